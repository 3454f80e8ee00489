/*
 * Checks that the text of a grid cell survives being read into a Channel and shown again.
 * setCellOfChannel reads one cell with a decimal separator and a set of display words, and
 * cellOfChannel writes it back with the same two settings. A word known in some language becomes a
 * value and is shown in the current words, while a text that isn't understood is kept as typed.
 * Frequencies can carry both a value and their own text, which the later tests look at directly.
 */
#include <QtTest>

#include "lang/ChannelWords.h"
#include "lang/Texts.h"

using namespace q5;

namespace {

// The words are given by position, in the order off, on, high, mid, low, wide, narrow, compander,
// scrambler.
const DisplayWords English{"OFF",  "ON",     "High", "Mid",      "Low",
                           "Wide", "Narrow", "Comp", "scrambler"};
const DisplayWords Simplified{"禁用", "启用", "高功率", "中功率", "低功率",
                              "宽带", "窄带", "压扩",   "扰频"};
// All words are empty, as when no language file has been read.
const DisplayWords None;

// Returns a reference to one of the three constants, never a copy, because everyTextComesBack
// recognises None by its address. A name other than the first two, such as "none", gives None.
const DisplayWords& wordsNamed(const QString& name) {
  if (name == "English") return English;
  if (name == "Simplified") return Simplified;
  return None;
}

// Fills one cell of a default Channel. The other columns keep their defaults, so two results can
// be compared as a whole and differ just by what was read.
Channel read(int column, const QString& text, QChar separator, const DisplayWords& words) {
  Channel channel;
  setCellOfChannel(channel, column, text, separator, words);
  return channel;
}

}  // namespace

// The grid's texts read into Channels and shown again.
class ChannelWordsTest : public QObject {
  Q_OBJECT
 private slots:
  // Every text that a file, the radio or the keyboard can put into a cell is shown again as it
  // was, in whichever words and separator it was read.
  void everyTextComesBack_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("words");
    const struct {
      const char* name;
      int column;
      const char* text;
    } cells[] = {
        {"frequency", 1, "435.12500"},
        {"frequency with a comma", 1, "435,12500"},
        {"frequency below 100 MHz", 3, "43.50000"},
        {"frequency with a leading zero", 1, "043.50000"},
        {"frequency with a blank as separator", 1, "435 12500"},
        {"frequency of four decimals", 3, "435.1250"},
        {"frequency of letters", 1, "abc"},
        {"empty transmit frequency", 3, ""},
        {"CTCSS", 2, "67.0"},
        {"CTCSS with a comma", 4, "67,0"},
        {"CTCSS between the listed ones", 2, "68.3"},
        {"CTCSS with blanks", 2, " 88.5 "},
        {"CTCSS beyond the code word", 2, "409.6"},
        {"DCS", 4, "D023N"},
        {"DCS inverted", 4, "D754I"},
        {"DCS with an 8", 4, "D128N"},
        {"English off", 2, "OFF"},
        {"Chinese off", 4, "禁用"},
        {"off with a blank", 2, " OFF"},
        {"English power", 5, "Mid"},
        {"Simplified power", 5, "低功率"},
        {"power of no language", 5, "Max"},
        {"Traditional bandwidth", 6, "寬帶"},
        {"English option", 9, "ON"},
        {"Traditional option", 7, "啟用"},
        {"empty option", 10, ""},
        {"compander", 12, "Comp"},
        {"scrambler", 12, "扰频"},
        {"compander word of no language", 12, "xyz"},
    };
    // Each text gets six rows, two separators times three sets of words, because neither setting
    // may lose a text: "435,12500" has to come back under "." as well.
    for (const auto& cell : cells) {
      for (const char* separator : {".", ","}) {
        for (const char* words : {"English", "Simplified", "none"}) {
          QTest::addRow("%s, %s, %s words", cell.name, separator, words)
              << cell.column << QString::fromUtf8(cell.text) << separator << words;
        }
      }
    }
  }
  void everyTextComesBack() {
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QString, words);
    const DisplayWords& current = wordsNamed(words);
    const Channel channel = read(column, text, separator.at(0), current);
    // From the power column on, cells hold words. In the columns before it the off words are the
    // ones that count, and they are recognised with blanks around them, so " OFF" is one too.
    const bool isWord = column >= ChannelColumns::PowerColumn || text.trimmed() == "OFF" ||
                        text.trimmed() == "禁用";
    // A word of a language is shown in the current words, once there are some.
    if (isWord && isGridWord(column, text) && &current != &None) return;
    // What gets this far must come back unchanged: numbers, tones, words of no language such as
    // "Max", and, when there are no current words, even known words such as "Mid".
    QCOMPARE(cellOfChannel(column, channel, current, separator.at(0)), text);
  }

  // A word of any language is its value, shown in the current words; a word of no language is
  // kept with no value.
  void wordsOfEveryLanguageAreValues_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("English off in a tone column") << 2 << "OFF"
                                                  << "禁用";
    QTest::newRow("Traditional on") << 11 << "啟用"
                                    << "启用";
    QTest::newRow("English power") << 5 << "High"
                                   << "高功率";
    QTest::newRow("Traditional bandwidth") << 6 << "窄帶"
                                           << "窄带";
    QTest::newRow("English compander") << 12 << "scrambler"
                                       << "扰频";
    QTest::newRow("power of no language") << 5 << "Max"
                                          << "Max";
  }
  void wordsOfEveryLanguageAreValues() {
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    const Channel channel = read(column, text, '.', Simplified);
    QCOMPARE(cellOfChannel(column, channel, Simplified, '.'), shown);
    // Reading the word as shown gives an equal Channel, so the language in which it was first
    // written leaves no trace in the value.
    QVERIFY(channel == read(column, shown, '.', Simplified));
    const ChannelCells cells = cellsOfChannel(channel, Simplified, '.');
    // The whole row makes the same round trip. The two functions take the words and the separator
    // in opposite order.
    QVERIFY(channelOfCells(cells, '.', Simplified) == channel);
  }

  // A frequency keeps its text when the text is not how its value is written here, with the
  // value it gives.
  void frequencyTextIsKeptWithItsValue_data() {
    // The value counts units of the fifth decimal: "435.12500" is 43512500 and "043.50000" is
    // 4350000. The second keeps its text, since writing 4350000 out again would lose the leading
    // zero.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<qint64>("value");  // -1 for none
    QTest::newRow("as written here") << "435.12500"
                                     << "." << false << qint64(43512500);
    QTest::newRow("comma in a point system") << "435,12500"
                                             << "." << true << qint64(43512500);
    QTest::newRow("comma in a comma system") << "435,12500"
                                             << "," << false << qint64(43512500);
    QTest::newRow("leading zero") << "043.50000"
                                  << "." << true << qint64(4350000);
    // One decimal isn't enough for a frequency, so there is no value and the text is all that is
    // left to show.
    QTest::newRow("no frequency") << "435.1"
                                  << "." << true << qint64(-1);
  }
  void frequencyTextIsKeptWithItsValue() {
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(bool, kept);
    QFETCH(qint64, value);
    const Channel channel = read(ChannelColumns::RxFrequencyColumn, text, separator.at(0), English);
    // An empty text means that the value alone is enough to write the cell as it was.
    QCOMPARE(channel.rxFrequency.text, kept ? text : QString());
    QCOMPARE(channel.rxFrequency.value.value_or(-1), value);
  }

  // newChannelCells and newChannel describe the same new channel, once as texts and once as
  // values, and have to agree. Power starts at high and the receive frequency is empty.
  void newChannelCellsShowNewChannel() {
    const ChannelCells cells = newChannelCells(English);
    QCOMPARE(channelOfCells(cells, '.', English), newChannel());
    QCOMPARE(cells[ChannelColumns::PowerColumn], QString("High"));
    QCOMPARE(cells[ChannelColumns::RxFrequencyColumn], QString());
  }

  // The order byte compares the frequencies as the grid shows them.
  void frequenciesAsShownKeepTheirTexts() {
    // With a comma as separator, "435,12500" is how its value is written here, so no text is kept
    // for it, while "435.12500" keeps its own.
    Channel channel = read(ChannelColumns::RxFrequencyColumn, "435,12500", ',', English);
    setCellOfChannel(channel, ChannelColumns::TxFrequencyColumn, "435.12500", ',', English);
    // Fills in the text that was left out and leaves the kept one alone, so both can be compared
    // as texts even though they have the same value.
    const Channel shown = withFrequenciesAsShown(channel, ',');
    QCOMPARE(shown.rxFrequency.text, QString("435,12500"));
    QCOMPARE(shown.txFrequency.text, QString("435.12500"));
    QCOMPARE(*shown.rxFrequency.value, qint64(43512500));
  }
};

QTEST_GUILESS_MAIN(ChannelWordsTest)
#include "tst_ChannelWords.moc"
