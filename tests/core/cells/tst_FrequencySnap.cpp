/*
 * Typed frequencies are moved into a band and up to a channel raster by snapFrequency, and the
 * band limits it needs are read from a band text by bandEdgesOf. The first table tests the two
 * chained together, checking the text and the outcome; the second tests the band reading alone. An
 * unreadable band still gives a snapped frequency but another outcome, while unreadable input
 * gives an empty text. Results have five decimals and keep the separator that was passed in.
 */
#include <QtTest>

#include "cells/FrequencySnap.h"

using namespace q5;
using Outcome = SnappedFrequency::Outcome;

class FrequencySnapTest : public QObject {
  Q_OBJECT
 private slots:
  void snapsIntoBandAndRaster_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("snapped");
    QTest::addColumn<Outcome>("outcome");
    const QChar point('.');
    const QChar comma(',');
    const QString band = "400-470MHz";
    // Snapping goes upward: 435.1234 is 3.4 kHz above 435.120, and the next raster point is
    // 435.125.
    QTest::newRow("up to 5 kHz") << "435.1234" << point << band << "435.12500" << Outcome::Snapped;
    QTest::newRow("5 kHz first") << "435.003" << point << band << "435.00500" << Outcome::Snapped;
    // 435.006 is already past the 5 kHz point, so 6.25 kHz is the next one up. In the row below,
    // 7.5 kHz is past both and goes on to 10 kHz.
    QTest::newRow("6.25 kHz first")
        << "435.006" << point << band << "435.00625" << Outcome::Snapped;
    QTest::newRow("past 6.25 kHz")
        << "435.0075" << point << band << "435.01000" << Outcome::Snapped;
    QTest::newRow("below band") << "399" << point << band << "400.00000" << Outcome::Snapped;
    QTest::newRow("above band") << "480" << point << band << "470.00000" << Outcome::Snapped;
    QTest::newRow("on raster") << "435.12500" << point << band << "435.12500" << Outcome::Snapped;
    // The text is cut to 435.0024 before snapping. It then goes up to 435.005, although 435.000 is
    // slightly nearer, which tells rounding up from rounding to the nearest point.
    QTest::newRow("digits past 100 Hz dropped")
        << "435.00249999" << point << band << "435.00500" << Outcome::Snapped;
    // Cut to 469.9999, the value snaps up to exactly 470, which the band still includes.
    QTest::newRow("just under top edge")
        << "469.99999" << point << band << "470.00000" << Outcome::Snapped;
    QTest::newRow("just under bottom edge")
        << "399.99999" << point << band << "400.00000" << Outcome::Snapped;
    QTest::newRow("whole megahertz") << "435" << point << band << "435.00000" << Outcome::Snapped;
    QTest::newRow("separator last") << "435." << point << band << "435.00000" << Outcome::Snapped;
    // The upper limit comes from the band text: 435 is inside 400-470 but is pulled down to 430
    // here.
    QTest::newRow("narrow band") << "435" << point << "400-430MHz"
                                 << "430.00000" << Outcome::Snapped;
    QTest::newRow("comma, up to 5 kHz")
        << "435,1234" << comma << band << "435,12500" << Outcome::Snapped;
    QTest::newRow("comma, 6.25 kHz")
        << "435,006" << comma << band << "435,00625" << Outcome::Snapped;
    QTest::newRow("comma, past 6.25 kHz")
        << "435,0075" << comma << band << "435,01000" << Outcome::Snapped;
    QTest::newRow("comma, below band") << "399" << comma << band << "400,00000" << Outcome::Snapped;
    QTest::newRow("comma, above band") << "480" << comma << band << "470,00000" << Outcome::Snapped;
    // Without edges nothing pulls the value down to 470; it moves only from 480.0031 to 480.005.
    QTest::newRow("no band: raster only") << "480.0031" << point << ""
                                          << "480.00500" << Outcome::SnappedWithoutBand;
    QTest::newRow("no band: below 400 kept") << "399" << point << ""
                                             << "399.00000" << Outcome::SnappedWithoutBand;
    // A band text with letters where the numbers belong counts as no band, so the frequency is
    // still snapped and the outcome tells the caller that no limits were applied.
    QTest::newRow("band edges not numbers") << "435.1234" << point << "UHF-BANDMHz"
                                            << "435.12500" << Outcome::SnappedWithoutBand;
    // The 5 kHz step would turn 600.0001 into 600.005. Here the value keeps its 100 Hz digit and
    // is just written with five decimals.
    QTest::newRow("no raster from 550 MHz") << "600.0001" << point << ""
                                            << "600.00010" << Outcome::SnappedWithoutBand;
    // Only the separator passed in is accepted. A comma under a point setting is refused rather
    // than read as a point or skipped, and the text stays empty.
    QTest::newRow("other separator") << "435,1234" << point << band << "" << Outcome::NotANumber;
    QTest::newRow("two separators") << "435.12.5" << point << band << "" << Outcome::NotANumber;
    QTest::newRow("letters") << "abc" << point << band << "" << Outcome::NotANumber;
    QTest::newRow("empty") << "" << point << band << "" << Outcome::NotANumber;
  }
  void snapsIntoBandAndRaster() {
    QFETCH(QString, typed);
    QFETCH(QChar, separator);
    QFETCH(QString, band);
    QFETCH(QString, snapped);
    QFETCH(Outcome, outcome);
    const SnappedFrequency result = snapFrequency(typed, separator, bandEdgesOf(band));
    // The outcome is compared first: a failed QCOMPARE leaves the slot, so a wrong classification
    // is reported before any difference in the text.
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.text, snapped);
  }

  void bandEdgesFromTheBandText_data() {
    QTest::addColumn<QString>("band");
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::newRow("400-470") << "400-470MHz" << true << 400 << 470;
    QTest::newRow("400-430") << "400-430MHz" << true << 400 << 430;
    // For an unknown band the two zeros merely fill the columns; the test returns before it
    // compares them.
    QTest::newRow("none selected") << "" << false << 0 << 0;
    QTest::newRow("letters") << "UHF-BANDMHz" << false << 0 << 0;
    QTest::newRow("too short") << "400" << false << 0 << 0;
  }
  void bandEdgesFromTheBandText() {
    QFETCH(QString, band);
    QFETCH(bool, known);
    QFETCH(int, low);
    QFETCH(int, high);
    const std::optional<BandEdges> edges = bandEdgesOf(band);
    QCOMPARE(edges.has_value(), known);
    // Reading through an empty optional is undefined behaviour, so the edges may be touched only
    // when the band is known.
    if (!known) return;
    QCOMPARE(edges->low, low);
    QCOMPARE(edges->high, high);
  }
};

QTEST_GUILESS_MAIN(FrequencySnapTest)
#include "tst_FrequencySnap.moc"
