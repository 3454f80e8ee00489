#include <QtTest>

#include "file/ChannelComparison.h"
#include "lang/Texts.h"

using namespace q5;

namespace {

const DisplayWords kWords = {"OFF", "ON", "High", "Mid", "Low", "Wide", "Narrow", "Comp", "Scr"};

// Channel 1 of a side, columns 1 to 12 from "rx|rxTone|...|comp"; the other channels empty.
ChannelSet sideWithChannel1(const QString& texts, bool carriesCompander = true) {
  ChannelSet side;
  const QStringList parts = texts.split('|');
  for (int column = 1; column <= kChannelCellCount; ++column)
    side.channels[0][size_t(column - 1)] = parts.value(column - 1);
  side.carriesCompander = carriesCompander;
  return side;
}

}  // namespace

class ChannelComparisonTest : public QObject {
  Q_OBJECT
 private slots:
  // Column 12 counts as the radio and a channel list take it, and only where both sides carry
  // it; the other columns compare as their texts.
  void comparesColumn12AsTheRadioTakesIt_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("bothCarry");
    QTest::addColumn<QStringList>("lines");

    const QString channel = "435.12500|OFF|435.12500|OFF|High|Wide|ON|OFF|ON|OFF|OFF|";
    QTest::newRow("empty is OFF") << channel << channel + "OFF" << true << QStringList();
    QTest::newRow("empty against Comp")
        << channel << channel + "Comp" << true
        << QStringList{"Channel 1: compander/scrambler OFF -> Comp"};
    QTest::newRow("one side without it")
        << channel + "Scr" << channel + "Comp" << false << QStringList();
    QTest::newRow("in a channel that does not exist")
        << "|||||||||||Comp" << QString() << true << QStringList();
    QTest::newRow("a channel on one side only")
        << "|||||||||||Comp" << channel + "Scr" << true
        << QStringList{
               "Channel 1: RX frequency (empty) -> 435.12500; RX tone (empty) -> OFF; "
               "TX frequency (empty) -> 435.12500; TX tone (empty) -> OFF; power (empty) "
               "-> High; bandwidth (empty) -> Wide; scan add (empty) -> ON; busy lock "
               "(empty) -> OFF; tail elimination (empty) -> ON; VOX (empty) -> OFF; PTT "
               "ID (empty) -> OFF; compander/scrambler (empty) -> Scr"};
    QTest::newRow("a tone and column 12")
        << channel + "Scr" << QString(channel).replace("|OFF|High", "|67.0|High") + "Comp" << true
        << QStringList{"Channel 1: TX tone OFF -> 67.0; compander/scrambler Scr -> Comp"};
  }
  void comparesColumn12AsTheRadioTakesIt() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, bothCarry);
    QFETCH(QStringList, lines);
    const ChannelSet a = sideWithChannel1(first);
    const ChannelSet b = sideWithChannel1(second, bothCarry);
    QCOMPARE(differenceLines(compareChannelSets(a, b, kWords)), lines);
  }
};

QTEST_GUILESS_MAIN(ChannelComparisonTest)
#include "tst_ChannelComparison.moc"
