/*
 * Checks what the channel editor does to a table row when a cell is committed. A test writes the
 * typed text straight into the table, makes that cell current and calls sendallcell, then compares
 * the row and the signals raised. A row without a receive tone is filled as a new channel, an
 * existing one has just its edited frequency moved to the raster and into the band, and an emptied
 * receive frequency clears the row. Signal spies have to be attached before the commit, or they
 * miss what it reports.
 */
#include <QSignalSpy>
#include <QtTest>

#include "ChannelEditorBench.h"

using namespace q5;
using q5::test::ChannelEditorBench;

class ChannelCommitTest : public QObject {
  Q_OBJECT
 private slots:
  void newChannelGetsItsValues_data() {
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("snapped");
    // 435.1234 lies 1.6 kHz below 435.125 and is moved up to it. The result is written with five
    // decimals and the separator the editor was given.
    QTest::newRow("point") << QChar('.') << "435.1234"
                           << "435.12500";
    QTest::newRow("comma") << QChar(',') << "435,1234"
                           << "435,12500";
    // Below the bench's band of 400-470MHz, so the lower edge is taken.
    QTest::newRow("below band") << QChar('.') << "399"
                                << "400.00000";
  }
  void newChannelGetsItsValues() {
    QFETCH(QChar, separator);
    QFETCH(QString, typed);
    QFETCH(QString, snapped);
    ChannelEditorBench bench(separator);
    bench.table.setCell(1, 4, typed);
    bench.editor.setCurrentCell(1, 4);
    bench.editor.sendallcell();
    // Columns count from 1 and this list from 0. The transmit frequency in column 3 is a copy of
    // the snapped receive frequency, not of the typed text.
    const QStringList expected = {snapped, "Off", snapped, "Off", "High", "Wide",
                                  "On",    "Off", "On",    "Off", "Off",  "Off"};
    QCOMPARE(bench.rowTexts(4), expected);
  }

  // A channel that already has a receive tone only has its edited frequency snapped.
  void existingChannelHasItsFrequencySnapped_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("snapped");
    // 440.0031 is 1.9 kHz from 440.005 and 3.1 kHz from 440.000, so it goes up.
    QTest::newRow("receive") << 1 << "440.0031"
                             << "440.00500";
    QTest::newRow("transmit") << 3 << "440.0031"
                              << "440.00500";
    QTest::newRow("transmit above band") << 3 << "471"
                                         << "470.00000";
  }
  void existingChannelHasItsFrequencySnapped() {
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, snapped);
    ChannelEditorBench bench;
    bench.putChannel(2);
    // A transmit tone other than the new-channel value Off: if the commit filled the row as a new
    // channel again, this tone would be lost.
    bench.table.setCell(4, 2, "D023N");
    bench.table.setCell(column, 2, typed);
    // Taken before the commit, with just the edited cell replaced, so a receive frequency that
    // also changed the transmit one would fail.
    QStringList expected = bench.rowTexts(2);
    expected[column - 1] = snapped;
    bench.editor.setCurrentCell(column, 2);
    bench.editor.sendallcell();
    QCOMPARE(bench.rowTexts(2), expected);
  }

  void otherColumnsOfAnExistingChannelAreLeftAlone() {
    ChannelEditorBench bench;
    bench.putChannel(2);
    bench.table.setCell(3, 2, "");  // no transmit frequency
    const QStringList before = bench.rowTexts(2);
    // Column 3 is empty here: its commit must neither fill in the receive frequency nor put a
    // number there.
    for (int column : {2, 3, 5, 11}) {
      bench.editor.setCurrentCell(column, 2);
      bench.editor.sendallcell();
    }
    QCOMPARE(bench.rowTexts(2), before);
  }

  void deletedReceiveFrequencyEmptiesTheRow() {
    ChannelEditorBench bench;
    bench.putChannel(7);
    // A value other than the new-channel one, so the row is seen to be emptied and not reset.
    bench.table.setCell(12, 7, "Scrambler");
    bench.table.setCell(1, 7, "");
    bench.editor.setCurrentCell(1, 7);
    bench.editor.sendallcell();
    QCOMPARE(bench.rowTexts(7), QStringList(12, QString()));
  }

  void frequencyThatIsNotANumberIsReportedAndKept() {
    ChannelEditorBench bench;
    bench.table.setCell(1, 3, "43x.125");  // as a damaged channel file can leave it
    QSignalSpy messages(&bench.editor, &ChannelEditor::messageRaised);
    bench.editor.setCurrentCell(1, 3);
    bench.editor.sendallcell();
    // The row has no receive tone, yet it gets no new-channel values: an unreadable frequency
    // stops the commit before the other cells are filled.
    QStringList expected(12, QString());
    expected[0] = "43x.125";
    QCOMPARE(bench.rowTexts(3), expected);
    QCOMPARE(messages.count(), 1);
    // The first signal's first argument, taken out of its QVariant.
    const auto message = messages.at(0).at(0).value<EditorMessage>();
    QCOMPARE(message.id, EditorMessage::Id::UnreadableFrequency);
    QVERIFY(message.isError());
    QCOMPARE(message.row, 3);
    QCOMPARE(message.column, 1);
    QCOMPARE(message.text, QString("43x.125"));
    QVERIFY(message.englishText().contains("Channel 3"));
    QVERIFY(message.englishText().contains("\"43x.125\""));
  }

  // Without a band the commit only snaps, and says so once: a frequency on the raster with the
  // no-band message, a moved one with its correction, which names the missing band.
  void withoutBandTheCommitSnapsAndSaysSo_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("snapped");
    QTest::addColumn<bool>("corrected");
    // 480 MHz is above the bench's usual band, so a result of 480.00500 also shows that no band
    // edge was applied.
    QTest::newRow("onto the raster") << "480.0031"
                                     << "480.00500" << true;
    QTest::newRow("on the raster already") << "480.005"
                                           << "480.00500" << false;
  }
  void withoutBandTheCommitSnapsAndSaysSo() {
    QFETCH(QString, typed);
    QFETCH(QString, snapped);
    QFETCH(bool, corrected);
    ChannelEditorBench bench('.', "");
    bench.table.setCell(1, 1, typed);
    QSignalSpy messages(&bench.editor, &ChannelEditor::messageRaised);
    QSignalSpy corrections(&bench.editor, &ChannelEditor::valueCorrected);
    // No cell was made current, so the commit works on column 1 of row 1, where the editor starts.
    bench.editor.sendallcell();
    QCOMPARE(bench.table.cell(1, 1), snapped);
    QCOMPARE(bench.table.cell(3, 1), snapped);
    QCOMPARE(bench.table.cell(5, 1), QString("High"));
    // Exactly one of the two signals is raised. The correction already names the missing band, so
    // a second message would say it twice.
    QCOMPARE(messages.count(), corrected ? 0 : 1);
    QCOMPARE(corrections.count(), corrected ? 1 : 0);
    if (corrected) {
      const auto correction = corrections.at(0).at(0).value<ValueCorrection>();
      QVERIFY(correction.withoutBand);
      QCOMPARE(correction.text(), "Channel 1 receive frequency: " + typed + " became " + snapped +
                                      " on the channel raster; no band is selected, so it was "
                                      "not checked against a band.");
    } else {
      const auto message = messages.at(0).at(0).value<EditorMessage>();
      QCOMPARE(message.id, EditorMessage::Id::NoBandSelected);
      QVERIFY(!message.isError());
      QVERIFY(message.englishText().contains("No band is selected"));
    }
  }

  // A commit that changes the value tells what the cell held and what it holds now, in the
  // column's header; one that only writes the value out in full tells nothing.
  void aCorrectedFrequencyIsReported_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reported");  // empty: no correction
    QTest::newRow("above the band") << 1 << "999"
                                    << "Channel 3 RX freq: 999 became 470.00000.";
    // Without a separator the text is read as 4460625 MHz, far above the band, and ends at the
    // upper edge.
    QTest::newRow("no separator") << 1 << "4460625"
                                  << "Channel 3 RX freq: 4460625 became 470.00000.";
    QTest::newRow("below the band") << 3 << "399.99"
                                    << "Channel 3 TX freq: 399.99 became 400.00000.";
    QTest::newRow("onto the raster") << 1 << "435.1234"
                                     << "Channel 3 RX freq: 435.1234 became 435.12500.";
    // 435.125 and 435.12500 are the same number, so the cell's text changes but no correction is
    // raised.
    QTest::newRow("on the raster, written short") << 1 << "435.125"
                                                  << "";
    QTest::newRow("whole megahertz") << 3 << "435"
                                     << "";
    QTest::newRow("already in full") << 1 << "435.00625"
                                     << "";
  }
  void aCorrectedFrequencyIsReported() {
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, reported);
    ChannelEditorBench bench;
    // Row 0 holds the column headers, which the correction text uses. The test without a band
    // leaves them empty and gets "receive frequency" instead.
    bench.table.setCell(1, 0, "RX freq");
    bench.table.setCell(3, 0, "TX freq");
    bench.putChannel(3);
    // Written after putChannel, which would otherwise overwrite it.
    bench.table.setCell(column, 3, typed);
    bench.editor.setCurrentCell(column, 3);
    QSignalSpy corrections(&bench.editor, &ChannelEditor::valueCorrected);
    QSignalSpy messages(&bench.editor, &ChannelEditor::messageRaised);
    bench.editor.sendallcell();
    QCOMPARE(messages.count(), 0);
    QCOMPARE(corrections.count(), reported.isEmpty() ? 0 : 1);
    if (reported.isEmpty()) return;
    const auto correction = corrections.at(0).at(0).value<ValueCorrection>();
    QCOMPARE(correction.column, column);
    QCOMPARE(correction.row, 3);
    QCOMPARE(correction.typed, typed);
    QCOMPARE(correction.result, bench.table.cell(column, 3));
    QVERIFY(!correction.withoutBand);
    QCOMPARE(correction.text(), reported);
  }

  void bandIsReadAtEachCommit() {
    ChannelEditorBench bench;
    QString band = "400-470MHz";
    // The lambda holds band by reference, so the change on the next line is seen only if the
    // editor asks again at the commit. 445 is inside the first band but above 430, the edge of the
    // second.
    bench.editor.setBandTextSource([&band] { return band; });
    band = "400-430MHz";
    bench.table.setCell(1, 1, "445");
    bench.editor.sendallcell();
    QCOMPARE(bench.table.cell(1, 1), QString("430.00000"));
  }

  void sendcellSnapsOneCellOnly() {
    ChannelEditorBench bench;
    bench.table.setCell(3, 9, "435.006");
    // sendcell takes the column first, then the row. 435.006 goes to 435.00625, 0.25 kHz away, and
    // the empty row gets no new-channel values as it would from sendallcell.
    QVERIFY(bench.editor.sendcell(3, 9));
    QCOMPARE(bench.rowTexts(9),
             QStringList({"", "", "435.00625", "", "", "", "", "", "", "", "", ""}));
  }
};

QTEST_GUILESS_MAIN(ChannelCommitTest)
#include "tst_ChannelCommit.moc"
