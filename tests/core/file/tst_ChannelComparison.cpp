/*
 * Checks how two sets of channels are compared and how the differences are put into words. Cell
 * texts are read into channels with channelOfCells, two ChannelSet values go to
 * compareChannelSets, and differenceLines turns the result into lines. The first test runs through
 * a table of texts for channel 1; the second builds its sides from Chinese and English cells and
 * changes one field afterwards.
 */
#include <QtTest>

#include "file/ChannelComparison.h"
#include "lang/ChannelWords.h"
#include "lang/Texts.h"

using namespace q5;

namespace {

// The words go by position, so swapping two of them would make a cell read as another value.
const DisplayWords kWords = {"OFF", "ON", "High", "Mid", "Low", "Wide", "Narrow", "Comp", "Scr"};

// Channel 1 of a side, columns 1 to 12 read from "rx|rxTone|...|comp"; the other channels empty.
ChannelSet sideWithChannel1(const QString& texts, bool carriesCompander = true) {
  ChannelSet side;
  const QStringList parts = texts.split('|');
  ChannelCells cells;
  // Where the texts run out, value() gives an empty string, so a short or empty input leaves empty
  // cells.
  for (int column = 1; column <= kChannelCellCount; ++column)
    cells[size_t(column)] = parts.value(column - 1);
  side.channels[0] = channelOfCells(cells, u'.', kWords);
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

    // The closing bar leaves column 12 empty; appending a word to this string fills it.
    const QString channel = "435.12500|OFF|435.12500|OFF|High|Wide|ON|OFF|ON|OFF|OFF|";
    QTest::newRow("empty is OFF") << channel << channel + "OFF" << true << QStringList();
    QTest::newRow("empty against Comp")
        << channel << channel + "Comp" << true
        << QStringList{"Channel 1: compander/scrambler OFF -> Comp"};
    QTest::newRow("one side without it")
        << channel + "Scr" << channel + "Comp" << false << QStringList();
    // With no RX frequency the channel does not exist, so its Comp is no difference from an empty
    // channel.
    QTest::newRow("in a channel that does not exist")
        << "|||||||||||Comp" << QString() << true << QStringList();
    // The first side's Comp shows as (empty) because that channel does not exist.
    QTest::newRow("a channel on one side only")
        << "|||||||||||Comp" << channel + "Scr" << true
        << QStringList{
               "Channel 1: RX frequency (empty) -> 435.12500; RX tone (empty) -> OFF; "
               "TX frequency (empty) -> 435.12500; TX tone (empty) -> OFF; power (empty) "
               "-> High; bandwidth (empty) -> Wide; scan add (empty) -> ON; busy lock "
               "(empty) -> OFF; tail elimination (empty) -> ON; VOX (empty) -> OFF; PTT "
               "ID (empty) -> OFF; compander/scrambler (empty) -> Scr"};
    // "|OFF|High" occurs once, at column 4, so the replacement changes the TX tone and none of the
    // other OFF cells. Both differences share one line, in column order.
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
    // The first side keeps the default and carries column 12; a false bothCarry takes it from the
    // second side alone.
    const ChannelSet b = sideWithChannel1(second, bothCarry);
    QCOMPARE(differenceLines(compareChannelSets(a, b), kWords, u'.'), lines);
  }

  // The sides are values: a side read in Chinese words and one read in English compare as what
  // they mean, and the differences are worded in the words asked for.
  void comparesValuesWhateverTheirWords() {
    const DisplayWords chinese = {"禁用", "启用", "高功率", "中功率", "低功率",
                                  "宽带", "窄带", "压扩",   "扰频"};
    // The first entry is index 0, so the RX frequency of column 1 is the second entry.
    ChannelCells inChinese{"",     "435,12500", "禁用", "435,12500", "67,0", "高功率", "宽带",
                           "启用", "禁用",      "启用", "禁用",      "禁用", "压扩"};
    ChannelCells inEnglish{"",   "435.12500", "OFF", "435.12500", "67.0", "High", "Wide",
                           "ON", "OFF",       "ON",  "OFF",       "OFF",  "Comp"};
    ChannelSet a;
    a.channels[0] = channelOfCells(inChinese, u',', chinese);
    ChannelSet b;
    b.channels[0] = channelOfCells(inEnglish, u'.', kWords);
    QCOMPARE(compareChannelSets(a, b).size(), 0);

    b.channels[0].busyLock = ChannelField<bool>::of(true);
    const QList<ChannelDifference> differences = compareChannelSets(a, b);
    QCOMPARE(differenceLines(differences, kWords, u'.'),
             QStringList{"Channel 1: busy lock OFF -> ON"});
    // The words given change the values; the label "busy lock" stays in English.
    QCOMPARE(differenceLines(differences, chinese, u','),
             QStringList{"Channel 1: busy lock 禁用 -> 启用"});
  }
};

QTEST_GUILESS_MAIN(ChannelComparisonTest)
#include "tst_ChannelComparison.moc"
