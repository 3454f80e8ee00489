/*
 * Checks reading and writing of a line-based channel file: model, band, 25 settings and 16 channel
 * rows on 46 lines. The reading tests start from one sound list of lines, change the line under
 * test, join the list into bytes and compare the status, the reported line and the contents that
 * come back. The writing tests start from sample contents and look at the bytes, or read them
 * again to show that nothing was lost. File lines, channels and columns are counted from 1 in the
 * test data, while lists and arrays count from 0, hence the many "- 1" terms. Each test builds its
 * own input and shares only constants, so the tests do not depend on their order.
 */
#include <QRandomGenerator>
#include <QtTest>

#include "TestFiles.h"
#include "TestPaths.h"
#include "file/ChannelFile.h"
#include "file/CodePage.h"

using namespace q5;

namespace {

// The code page handed to the reader and writer as the configured one. Most tests use this one
// because it can hold the Chinese cell words.
constexpr int kGbk = 936;
// This code page has no Chinese characters. Reading Chinese text under it works only when the
// bytes are recognised as UTF-8, and writing must refuse or replace such text.
constexpr int kWestern = 1252;

// A sound file with every setting at its start value and no channel.
QStringList plainLines() {
  QStringList lines{"TARVOS MEMORY CHANNEL", "", "", "TYPE0 SKIF", "BAND 400-470MHz"};
  lines << "0 OFF"
        << "2 2"
        << "1 TO"
        << "3 30"
        << "1 Chinese"
        << "3 1:4";
  lines << "1 Power-on tone"
        << "0 End tone"
        << "1 Battery save"
        << "1 Key tone"
        << "0 Transmit inhibit"
        << "1 Low battery tone"
        << "0 Fan off on TX";
  lines << "0 OFF"
        << "1 Monitor"
        << "0 OFF"
        << "5 Power"
        << "0 OFF"
        << "0 OFF";
  lines << "0 Rental timer"
        << "1 VOX inhibit on RX"
        << "2 3"
        << "2 3S"
        << "3123"
        << "5 100ms";
  for (int row = 1; row <= 16; ++row)
    lines << QStringLiteral("CH%1 | ").arg(row, 3, 10, QChar('0')) + QString(" | ").repeated(12);
  return lines;
}

// Ends every line in CR LF, the last one too, so a file built here never looks cut off. The text
// is encoded as UTF-8, which gives the same bytes as GBK while the lines are plain ASCII.
QByteArray crlf(const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines) bytes += line.toUtf8() + "\r\n";
  return bytes;
}

// Every cell is followed by a separator, the last one included, so a full line ends in a blank.
// The cut-off tests count back from that ending. Passing fewer than 12 cells gives a shorter line,
// and passing more gives a longer one.
QString channelLine(int row, const QStringList& cells) {
  QString line = QStringLiteral("CH%1 | ").arg(row, 3, 10, QChar('0'));
  for (const QString& cell : cells) line += cell + " | ";
  return line;
}

// Turns a row into a list so that it can be compared with the expected lists and their slices.
QStringList cellsOf(const ChannelLineCells& cells) {
  return QStringList(cells.begin(), cells.end());
}

// One complete row in column order, with a distinct word in the fifth, sixth and twelfth cells.
// Its receive frequency must stay filled: a row with an empty first cell reads as wholly empty.
const QStringList kEnglishChannel = {"435.12500", "OFF", "435.12500", "67.0", "High", "Wide",
                                     "ON",        "OFF", "ON",        "OFF",  "OFF",  "Comp"};
// What an unused row looks like after reading: twelve empty cells, not a list without entries.
const QStringList kNoCells = QStringList(12, QString());

// Contents that can be written in either code page, as all texts are ASCII. Only channel 1 is
// filled.
ChannelFileContents sampleContents() {
  ChannelFileContents contents;
  contents.modelIndex = 0;
  contents.modelText = "SKIF";
  contents.bandText = "400-470MHz";
  // Numbers alternate between 0 and 1, valid for both list positions and flags, and the texts
  // carry their index. A line written in the wrong place therefore shows: setting 7 must come out
  // as "1 text7".
  for (int i = 0; i < kSettingLineCount; ++i) {
    contents.settings[size_t(i)] = {i % 2, QStringLiteral("text%1").arg(i)};
  }
  // This setting is stored as a length and a code, so the number has to equal the length of the
  // text. The loop's value, 1 with "text23", would not fit that form.
  contents.settings[23] = {3, "12#"};  // Edit8
  for (int column = 0; column < 12; ++column)
    contents.channels[0][size_t(column)] = kEnglishChannel[column];
  return contents;
}

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data only supplies rows,
// and the slot of the same name without the ending runs once for each of them.
class ChannelFileTest : public QObject {
  Q_OBJECT
 private slots:
  void readsTheModelBandAndSettings() {
    const ChannelFileRead read = readChannelFile(crlf(plainLines()), kGbk);
    QCOMPARE(read.status, ChannelFileRead::Status::Read);
    QCOMPARE(read.contents.modelIndex, 0);
    QCOMPARE(read.contents.modelText, QString("SKIF"));
    QCOMPARE(read.contents.bandText, QString("400-470MHz"));
    QList<int> numbers;
    for (const SettingValue& value : read.contents.settings) numbers << value.number;
    QCOMPARE(numbers, QList<int>({0, 2, 1, 3, 1, 3, 1, 0, 1, 1, 0, 1, 0,
                                  0, 1, 0, 5, 0, 0, 0, 1, 2, 2, 3, 5}));
    QCOMPARE(read.contents.settings[23].text, QString("123"));
  }

  void readsEachLineForm_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("value");
    // Line 7 holds the squelch level (index form), line 13 the end tone (flag form), line 29
    // the DTMF code (length form).
    QTest::newRow("index: one digit") << 7 << "5 5" << 5 << "";
    QTest::newRow("index: two digits") << 7 << "12 text" << 12 << "";
    // A list with nothing selected is stored as -1 with an empty text, so the line is the number
    // and a blank. The sign is accepted here, unlike in the model line.
    QTest::newRow("index: none selected") << 7 << "-1 " << -1 << "";
    // A blank before the digit is skipped, so " 4" reads as 4.
    QTest::newRow("index: blank first") << 7 << " 4" << 4 << "";
    QTest::newRow("index: digit alone") << 7 << "6" << 6 << "";
    QTest::newRow("flag: on") << 13 << "1 End tone" << 1 << "";
    QTest::newRow("flag: off") << 13 << "0 End tone" << 0 << "";
    // The digit is kept as it is: applying the file notes that no check box holds it.
    QTest::newRow("flag: another digit is kept") << 13 << "7 End tone" << 7 << "";
    // The reader does not check a position against the length of its list, so 99 comes through
    // unchanged.
    QTest::newRow("index: beyond any list") << 7 << "99 text" << 99 << "";
    QTest::newRow("length: empty code") << 29 << "0" << 0 << "";
    QTest::newRow("length: four characters") << 29 << "4*#AB" << 4 << "*#AB";
    // The leading 2 takes "12" and the rest is dropped. The X is not checked either, although it
    // could not stand in a code.
    QTest::newRow("length: later characters ignored") << 29 << "212X" << 2 << "12";
  }
  void readsEachLineForm() {
    QFETCH(int, line);
    QFETCH(QString, text);
    QFETCH(int, number);
    QFETCH(QString, value);
    // Only the line under test differs from a sound file, so a failure points to how that one line
    // is read.
    QStringList lines = plainLines();
    lines[line - 1] = text;
    const ChannelFileRead read = readChannelFile(crlf(lines), kGbk);
    QCOMPARE(read.status, ChannelFileRead::Status::Read);
    const SettingValue& setting = read.contents.settings[size_t(line - kFirstSettingLine)];
    QCOMPARE(setting.number, number);
    QCOMPARE(setting.text, value);
  }

  void readsTheBandText_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("band");
    QTest::newRow("ten characters") << "BAND 400-430MHz"
                                    << "400-430MHz";
    // Reading keeps ten characters after the word and its blank. The writer refuses longer bands
    // for that reason.
    QTest::newRow("longer text cut to ten") << "BAND 400-430MHzXYZ"
                                            << "400-430MHz";
    QTest::newRow("empty") << "BAND "
                           << "";
    // A missing blank after the word is no error; the band is just empty.
    QTest::newRow("word alone") << "BAND"
                                << "";
  }
  void readsTheBandText() {
    QFETCH(QString, line);
    QFETCH(QString, band);
    QStringList lines = plainLines();
    lines[kBandLine - 1] = line;
    QCOMPARE(readChannelFile(crlf(lines), kGbk).contents.bandText, band);
  }

  void readsChannelLines_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("full channel") << channelLine(1, kEnglishChannel) << kEnglishChannel;
    // The first cell decides whether the channel is in use. When it is empty, the eleven filled
    // cells after it are dropped as well.
    QTest::newRow("empty receive frequency, other cells set")
        << channelLine(1, QStringList{""} + kEnglishChannel.mid(1)) << kNoCells;
    // A short line is accepted here because it has its line end and further lines follow. The same
    // kind of text at the very end of the bytes, without a line end, is refused as cut off.
    QTest::newRow("line too short") << "CH001" << kNoCells;
    QTest::newRow("empty line") << "" << kNoCells;
    QTest::newRow("fewer cells leave the rest empty")
        << "CH001 | 435.12500 | OFF | 435.12500 | "
        << QStringList({"435.12500", "OFF", "435.12500", "", "", "", "", "", "", "", "", ""});
    // An empty cell keeps its place, so the third value must not move into the second column.
    QTest::newRow("empty cell between others")
        << "CH001 | 435.12500 |  | 440.00000 | "
        << QStringList({"435.12500", "", "440.00000", "", "", "", "", "", "", "", "", ""});
    // The line stands at the first channel position and fills row 1 although its text says CH009.
    QTest::newRow("channel number not read") << channelLine(9, kEnglishChannel) << kEnglishChannel;
    QTest::newRow("cells beyond 12 ignored")
        << channelLine(1, kEnglishChannel + QStringList{"extra"}) << kEnglishChannel;
  }
  void readsChannelLines() {
    QFETCH(QString, line);
    QFETCH(QStringList, cells);
    QStringList lines = plainLines();
    lines[kFirstChannelLine - 1] = line;
    const ChannelFileRead read = readChannelFile(crlf(lines), kGbk);
    QCOMPARE(read.status, ChannelFileRead::Status::Read);
    QCOMPARE(cellsOf(read.contents.channels[0]), cells);
  }

  // The empty second line must still use up a row; otherwise channel 3 would land in row 2.
  void fillsRowsInTheOrderOfTheLines() {
    QStringList lines = plainLines().mid(0, kFirstChannelLine - 1);
    lines << channelLine(1, kEnglishChannel) << "CH002 |  |  | " << channelLine(3, kEnglishChannel);
    const ChannelFileRead read = readChannelFile(crlf(lines), kGbk);
    QCOMPARE(read.status, ChannelFileRead::Status::Read);
    QCOMPARE(cellsOf(read.contents.channels[0]), kEnglishChannel);
    QCOMPARE(cellsOf(read.contents.channels[1]), kNoCells);
    QCOMPARE(cellsOf(read.contents.channels[2]), kEnglishChannel);
  }

  // A file may stop after any whole channel line: this one has 40 lines, and rows 11 to 16 stay
  // empty. A file that stops among the settings is refused instead.
  void tenChannelLinesFillTenRows() {
    QStringList lines = plainLines().mid(0, kFirstChannelLine - 1);
    for (int row = 1; row <= 10; ++row) lines << channelLine(row, kEnglishChannel);
    const ChannelFileRead read = readChannelFile(crlf(lines), kGbk);
    QCOMPARE(read.status, ChannelFileRead::Status::Read);
    QCOMPARE(cellsOf(read.contents.channels[9]), kEnglishChannel);
    for (int row = 11; row <= 16; ++row)
      QCOMPARE(cellsOf(read.contents.channels[size_t(row - 1)]), kNoCells);
  }

  // The filled channel line is placed behind the 16 rows and would show up if it overwrote one of
  // them. Since all rows must stay empty, it was neither stored nor reported as an error.
  void aSeventeenthChannelLineIsNotRead() {
    QStringList lines = plainLines();
    lines << channelLine(17, kEnglishChannel) << "a 47th line";
    const ChannelFileRead read = readChannelFile(crlf(lines), kGbk);
    QCOMPARE(read.status, ChannelFileRead::Status::Read);
    for (const ChannelLineCells& cells : read.contents.channels) QCOMPARE(cellsOf(cells), kNoCells);
  }

  void acceptsLinesEndingInLineFeedAlone() {
    // Joining puts no line feed after the last line, so this also covers a last channel line that
    // is complete but has no line end.
    const ChannelFileRead read = readChannelFile(plainLines().join('\n').toUtf8(), kGbk);
    QCOMPARE(read.status, ChannelFileRead::Status::Read);
    QCOMPARE(read.contents.bandText, QString("400-470MHz"));
  }

  // The first line alone tells a channel file from another file and must match exactly, in case
  // and without a trailing blank. A mismatch gives a status of its own, not a malformed file with
  // a line number.
  void leavesOtherFilesAlone_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("lower case header")
        << crlf(QStringList{"tarvos memory channel"} + plainLines().mid(1));
    QTest::newRow("trailing blank")
        << crlf(QStringList{"TARVOS MEMORY CHANNEL "} + plainLines().mid(1));
    QTest::newRow("service file") << QByteArray("TARVOS SERVICE\r\n1\r\n2\r\n");
    // The fixed seed produces the same 4096 bytes on every run, so the outcome cannot change by
    // chance.
    QRandomGenerator random(7);
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i) garbage += char(random.bounded(256));
    QTest::newRow("binary garbage") << garbage;
  }
  void leavesOtherFilesAlone() {
    QFETCH(QByteArray, bytes);
    QCOMPARE(readChannelFile(bytes, kGbk).status, ChannelFileRead::Status::NotChannelFile);
  }

  void namesTheLineOfAMalformedFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("says");
    const QStringList lines = plainLines();
    // Returns a sound file with one line replaced. The line is counted from 1, the same as the
    // line the reader is expected to report.
    auto with = [&](int line, const QString& text) {
      QStringList changed = lines;
      changed[line - 1] = text;
      return crlf(changed);
    };
    QTest::newRow("cut short in the settings") << crlf(lines.mid(0, 20)) << 21 << "file ends";
    QTest::newRow("cut short after the header") << crlf(lines.mid(0, 1)) << 4 << "file ends";
    // The model position has to start with a digit, so the minus sign itself is quoted as the
    // offending character.
    QTest::newRow("model position -1") << with(4, "TYPE-1 ") << 4 << "\"-\"";
    QTest::newRow("model position missing") << with(4, "TYPE") << 4 << "model position";
    QTest::newRow("list position not a number") << with(7, "x5 5") << 7 << "squelch level";
    QTest::newRow("empty list position") << with(9, "") << 9 << "transmit time-out";
    QTest::newRow("flag not a digit") << with(14, "yes") << 14 << "battery save";
    // Length 5 is refused because the box holds four characters, even though five characters do
    // follow.
    QTest::newRow("code longer than its box") << with(29, "5ABCDA") << 29 << "at most 4";
    // The line promises three characters and holds two; the message gives the number found.
    QTest::newRow("code cut short") << with(29, "3AB") << 29 << "ends after 2";
    // DTMF letters run from A to D, so E is refused although the length is right.
    QTest::newRow("code with a non-DTMF digit") << with(29, "2EF") << 29 << "DTMF";
    QTest::newRow("control character in a cell")
        << with(33, channelLine(3, QStringList{"435.12500", QString("O\x01")})) << 33 << "U+0001";
    QTest::newRow("long line") << with(31, "CH001 | " + QString(100000, 'x')) << 31 << "bytes long";
    QTest::newRow("bytes not in the code page")
        << crlf(lines.mid(0, 31)) + "CH002 | \x81\x20 | \r\n"
        << 32 << "code page 936";
    // The size limit concerns the file as a whole, so the reported line is 0.
    QTest::newRow("file over 1 MiB")
        << crlf(lines.mid(0, 30)) + "CH001 | " + QByteArray(10 * 1024 * 1024, 'x') << 0
        << "larger than 1024 KiB";
    QTest::newRow("garbage after the model line")
        << crlf(lines.mid(0, 5)) + QByteArray::fromHex("000102030405060708090a0b0c0d0e0f") << 6
        << "auto power-off";
  }
  void namesTheLineOfAMalformedFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QString, says);
    const ChannelFileRead read = readChannelFile(bytes, kGbk);
    QCOMPARE(read.status, ChannelFileRead::Status::Malformed);
    QCOMPARE(read.line, line);
    QVERIFY2(read.problem.what.contains(says), qPrintable(read.problem.what));
  }

  void keepsTheModelLineOfAFileDamagedLater() {
    QStringList lines = plainLines();
    lines[3] = "TYPE3 OTHER";
    lines[10] = "x";
    const ChannelFileRead read = readChannelFile(crlf(lines), kGbk);
    QCOMPARE(read.line, 11);
    QCOMPARE(read.contents.modelIndex, 3);
    QCOMPARE(read.contents.modelText, QString("OTHER"));
  }

  void readsChineseFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("codePage");
    const QByteArray utf8 = test::fixture("core/file/chinese-utf8.tr19");
    QTest::newRow("GBK in code page 936") << test::fixture("core/file/chinese-gbk.tr19") << kGbk;
    QTest::newRow("UTF-8 in code page 936") << utf8 << kGbk;
    QTest::newRow("UTF-8 in code page 1252") << utf8 << kWestern;
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF") + utf8 << kGbk;
  }
  void readsChineseFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, codePage);
    // Stops at a missing or empty fixture with a clear message, since empty bytes would otherwise
    // show up as a wrong status from the reader.
    QVERIFY(!bytes.isEmpty());
    const ChannelFileRead read = readChannelFile(bytes, codePage);
    QCOMPARE(read.status, ChannelFileRead::Status::Read);
    QCOMPARE(read.contents.bandText, QString("400-430MHz"));
    QCOMPARE(cellsOf(read.contents.channels[0]),
             QStringList({"435.12500", "禁用", "435.12500", "67.0", "高功率", "宽带", "启用",
                          "禁用", "启用", "禁用", "禁用", "压扩"}));
    // The third channel has another word in its last cell than the first, which shows that rows
    // are decoded one by one.
    QCOMPARE(read.contents.channels[2][11], QString("扰频"));
    QCOMPARE(read.contents.settings[23].text, QString("2A#"));
  }

  // A file cut off inside its last channel line would empty the cells after the cut.
  void refusesAFileCutOffInAChannelLine_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("refusedLine");  // 0 when the file is read
    // The 30 lines before the channels, all sound, so a refusal can only come from the channel
    // lines added behind them.
    const QByteArray head = crlf(plainLines().mid(0, kFirstChannelLine - 1));
    const QByteArray full = channelLine(1, kEnglishChannel).toUtf8();
    const QByteArray empty = channelLine(2, kNoCells).toUtf8();
    // Twelve characters are "CH001 | 435.", so the line breaks off in its first cell.
    QTest::newRow("cut inside the frequency") << head + full.left(12) << 31;
    // Removing the final " | " leaves a line ending in "Comp". Without the separator there is no
    // telling whether the word is complete.
    QTest::newRow("cut before the last cell's separator")
        << head + full.left(full.size() - 3) << 31;
    // A row without a receive frequency holds nothing to lose, but a cut in it is still refused.
    // Four characters less also damage the eleventh separator.
    QTest::newRow("empty channel cut short")
        << head + full + "\r\n" + empty.left(empty.size() - 4) << 32;
    // The channel line itself is complete, so half a line end does no harm.
    QTest::newRow("cut in the line end") << head + full + "\r" << 0;
    QTest::newRow("cut after the last cell's separator") << head + full.left(full.size() - 1) << 0;
    QTest::newRow("whole last line without a line end") << head + full << 0;
    QTest::newRow("cut between lines") << head + full + "\r\n" << 0;
  }
  void refusesAFileCutOffInAChannelLine() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, refusedLine);
    const ChannelFileRead read = readChannelFile(bytes, kGbk);
    if (refusedLine == 0) {
      QCOMPARE(read.status, ChannelFileRead::Status::Read);
      // Cut right after the last separator, the last cell reads as empty: the reader drops
      // the line's last character, the blank it always ends with.
      QCOMPARE(cellsOf(read.contents.channels[0]).mid(0, 11), kEnglishChannel.mid(0, 11));
      return;
    }
    QCOMPARE(read.status, ChannelFileRead::Status::Malformed);
    QCOMPARE(read.line, refusedLine);
    QVERIFY2(read.problem.what.contains("cut off"), qPrintable(read.problem.what));
  }

  // UTF-8 or the configured code page: the byte-order mark decides at once; otherwise the
  // decoding in which the word cells are grid words; otherwise the code page.
  void decidesTheCodePage_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("powerWord");  // channel 1, column 5
    QTest::addColumn<QString>("modelText");
    QStringList lines = plainLines();
    // The first channel holds the words that the decision looks for; the ASCII lines around it
    // read the same in both encodings.
    lines[kFirstChannelLine - 1] =
        channelLine(1, {"435.12500", "禁用", "435.12500", "67.0", "高功率", "宽带", "启用", "禁用",
                        "启用", "禁用", "禁用", "压扩"});
    const QByteArray utf8 = crlf(lines);
    const QByteArray gbk = *encodeExactly(QString::fromUtf8(utf8), "GBK");
    // "小时" in GBK is D0 A1 CA B1, which is also valid UTF-8 ("Сʱ").
    QStringList hours = plainLines();
    hours[3] = "TYPE0 小时";
    const QByteArray hoursGbk = *encodeExactly(hours.join("\r\n") + "\r\n", "GBK");
    // These two checks confirm that the sample is truly ambiguous. If it were not valid UTF-8, the
    // row without words would pass without testing the fallback to the code page.
    QVERIFY(hoursGbk.contains(QByteArray::fromHex("D0A1CAB1")));
    QVERIFY(isUtf8(hoursGbk));
    QStringList hoursWithWords = hours;
    hoursWithWords[kFirstChannelLine - 1] = lines[kFirstChannelLine - 1];
    const QByteArray hoursGbkWithWords =
        *encodeExactly(hoursWithWords.join("\r\n") + "\r\n", "GBK");

    QTest::newRow("GBK words, code page 936") << gbk << kGbk << "高功率"
                                              << "SKIF";
    QTest::newRow("UTF-8 words, code page 936") << utf8 << kGbk << "高功率"
                                                << "SKIF";
    QTest::newRow("UTF-8 words, code page 1252") << utf8 << kWestern << "高功率"
                                                 << "SKIF";
    // Both decodings are possible and no word cell favours either, so the configured code page
    // wins. Taking UTF-8 because it is valid would give "Сʱ" as the model text.
    QTest::newRow("GBK that is also UTF-8, no words, code page 936") << hoursGbk << kGbk << ""
                                                                     << "小时";
    QTest::newRow("GBK that is also UTF-8, with words, code page 936")
        << hoursGbkWithWords << kGbk << "高功率"
        << "小时";
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") + utf8 << kGbk << "高功率"
                                     << "SKIF";
  }
  void decidesTheCodePage() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, codePage);
    QFETCH(QString, powerWord);
    QFETCH(QString, modelText);
    const ChannelFileRead read = readChannelFile(bytes, codePage);
    QCOMPARE(read.status, ChannelFileRead::Status::Read);
    QCOMPARE(read.contents.channels[0][4], powerWord);
    QCOMPARE(read.contents.modelText, modelText);
  }

  void aByteOrderMarkDecidesEvenAgainstTheWords() {
    const QByteArray gbk = *encodeExactly(channelLine(1, {"435.12500", "禁用"}) + "\r\n", "GBK");
    const QByteArray bytes =
        "\xEF\xBB\xBF" + crlf(plainLines().mid(0, kFirstChannelLine - 1)) + gbk;
    const ChannelFileRead read = readChannelFile(bytes, kGbk);
    QCOMPARE(read.status, ChannelFileRead::Status::Malformed);
    QCOMPARE(read.line, kFirstChannelLine);
    QVERIFY2(read.problem.what.contains("UTF-8"), qPrintable(read.problem.what));
  }

  void aCodePageWithoutConverterIsNamed() {
    const ChannelFileRead read =
        readChannelFile(test::fixture("core/file/chinese-gbk.tr19"), 99999);
    QCOMPARE(read.status, ChannelFileRead::Status::Malformed);
    QCOMPARE(read.line, 0);
    QVERIFY2(read.problem.what.contains("99999"), qPrintable(read.problem.what));
  }

  void writesTheFileLineByLine() {
    const Result<QByteArray> file = writeChannelFile(sampleContents(), kGbk);
    QVERIFY2(file.ok(), qPrintable(file.problem().text()));
    QVERIFY(file.value().endsWith("\r\n"));
    // Dropping the final line feed first keeps split from adding an empty entry, so the count is
    // exactly the number of lines. The CR stays on each entry and is checked below.
    const QList<QByteArray> lines = file.value().chopped(1).split('\n');
    QCOMPARE(lines.size(), kChannelFileLineCount);
    for (const QByteArray& line : lines) QVERIFY(line.endsWith('\r'));
    QCOMPARE(lines[0], QByteArray("TARVOS MEMORY CHANNEL\r"));
    QCOMPARE(lines[1], QByteArray("\r"));
    QCOMPARE(lines[3], QByteArray("TYPE0 SKIF\r"));
    QCOMPARE(lines[4], QByteArray("BAND 400-470MHz\r"));
    QCOMPARE(lines[5], QByteArray("0 text0\r"));   // index form
    QCOMPARE(lines[12], QByteArray("1 text7\r"));  // flag form
    QCOMPARE(lines[28], QByteArray("312#\r"));     // length form
    QCOMPARE(lines[30], QByteArray("CH001 | 435.12500 | OFF | 435.12500 | 67.0 | High | Wide | ON "
                                   "| OFF | ON | OFF | OFF | Comp | \r"));
    QCOMPARE(lines[45], QByteArray("CH016 | " + QByteArray(" | ").repeated(12) + "\r"));
  }

  void writesAnEmptyCodeAsZero() {
    ChannelFileContents contents = sampleContents();
    // An empty code is just its length, with no blank or text behind it, and must come back as an
    // empty text.
    contents.settings[23] = {0, ""};
    const Result<QByteArray> file = writeChannelFile(contents, kGbk);
    QVERIFY2(file.ok(), qPrintable(file.problem().text()));
    const QList<QByteArray> lines = file->split('\n');
    // Nothing is chopped here, so the line feed at the end adds one empty entry to the split.
    QCOMPARE(lines.size(), kChannelFileLineCount + 1);  // each line ends in CR LF
    QCOMPARE(lines.at(28), QByteArray("0\r"));
    QCOMPARE(readChannelFile(*file, kGbk).contents.settings[23].text, QString(""));
  }

  void writesInTheCodePage_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QByteArray>("offWord");
    // The two words are given as raw bytes, so the test does not rely on the converter it is
    // checking.
    QTest::newRow("GBK") << kGbk << QByteArray("\xBD\xFB\xD3\xC3");
    QTest::newRow("UTF-8") << 65001 << QString("禁用").toUtf8();
  }
  void writesInTheCodePage() {
    QFETCH(int, codePage);
    QFETCH(QByteArray, offWord);
    ChannelFileContents contents = sampleContents();
    contents.channels[0][1] = "禁用";
    const Result<QByteArray> file = writeChannelFile(contents, codePage);
    QVERIFY2(file.ok(), qPrintable(file.problem().text()));
    QVERIFY(file.value().contains("435.12500 | " + offWord + " | "));
    const ChannelFileRead read = readChannelFile(file.value(), codePage);
    QCOMPARE(read.contents.channels[0][1], QString("禁用"));
  }

  // The writer refuses contents that reading would return differently or that cannot be encoded. A
  // bar or line break inside a cell would be taken for the end of the cell or line.
  void refusesWhatWouldNotReadBack_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("says");
    QTest::newRow("cell with a bar") << kGbk << 2 << 5 << "Hi|gh"
                                     << "channel 2, column 5";
    QTest::newRow("cell with a line break") << kGbk << 1 << 12 << "Co\nmp"
                                            << "channel 1, column 12";
    QTest::newRow("receive frequency after a blank") << kGbk << 4 << 1 << " 435.12500"
                                                     << "blank";
    QTest::newRow("Chinese in a Western code page") << kWestern << 1 << 2 << "禁用"
                                                    << "line 31";
    // The cell equals the one already in the sample, so the code page alone causes the refusal.
    QTest::newRow("code page without converter") << 99999 << 1 << 1 << "435.12500"
                                                 << "99999";
  }
  void refusesWhatWouldNotReadBack() {
    QFETCH(int, codePage);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, cell);
    QFETCH(QString, says);
    ChannelFileContents contents = sampleContents();
    contents.channels[size_t(row - 1)][size_t(column - 1)] = cell;
    const Result<QByteArray> file = writeChannelFile(contents, codePage);
    QVERIFY(!file.ok());
    QVERIFY2(file.problem().what.contains(says), qPrintable(file.problem().what));
  }

  // Texts of list and flag settings are not read back, so losing them costs nothing and does not
  // stop the write. Each missing character becomes one question mark: two for the list text, five
  // for the caption.
  void replacesWhatTheCodePageLacksInTextsReadingSkips() {
    ChannelFileContents contents = sampleContents();
    contents.settings[0].text = "禁用";        // ComboBox1's list text
    contents.settings[6].text = "开机提示音";  // CheckBox1's caption
    const Result<QByteArray> file = writeChannelFile(contents, kWestern);
    QVERIFY2(file.ok(), qPrintable(file.problem().text()));
    const QList<QByteArray> lines = file.value().split('\n');
    QCOMPARE(lines.size(), kChannelFileLineCount + 1);  // each line ends in CR LF
    QCOMPARE(lines[5], QByteArray("0 ??\r"));
    QCOMPARE(lines[11], QByteArray("0 ?????\r"));
  }

  // Reading would cut this to "400-470MHz", so the writer refuses it and quotes the whole text.
  void refusesABandLongerThanTheLineKeeps() {
    ChannelFileContents contents = sampleContents();
    contents.bandText = "400-470MHz wide";
    const Result<QByteArray> file = writeChannelFile(contents, kGbk);
    QVERIFY(!file.ok());
    QVERIFY2(file.problem().what.contains("400-470MHz wide"), qPrintable(file.problem().what));
  }

  void writtenContentsReadBackAsTheyWere() {
    ChannelFileContents contents = sampleContents();
    // Only settings in the length form get their text back from a file. The other texts are
    // cleared first so that the comparison below can ask for equality throughout.
    for (int i = 0; i < kSettingLineCount; ++i) {
      if (kSettingLines[size_t(i)].form != SettingForm::Length)
        contents.settings[size_t(i)].text.clear();
    }
    // Adds the number shapes the sample lacks: one with two digits and one that is negative.
    contents.settings[1].number = 12;
    contents.settings[2].number = -1;
    // A second filled row with empty rows between shows that positions survive, and its empty last
    // cell shows that the line still ends properly.
    contents.channels[5] = contents.channels[0];
    contents.channels[5][11] = "";
    // If writing fails, empty bytes are read and the status check below fails, so a refused write
    // cannot pass unnoticed.
    const ChannelFileRead read =
        readChannelFile(writeChannelFile(contents, kGbk).valueOr({}), kGbk);
    QCOMPARE(read.status, ChannelFileRead::Status::Read);
    QCOMPARE(read.contents.modelIndex, contents.modelIndex);
    QCOMPARE(read.contents.modelText, contents.modelText);
    QCOMPARE(read.contents.bandText, contents.bandText);
    for (int i = 0; i < kSettingLineCount; ++i) {
      QCOMPARE(read.contents.settings[size_t(i)].number, contents.settings[size_t(i)].number);
      QCOMPARE(read.contents.settings[size_t(i)].text, contents.settings[size_t(i)].text);
    }
    for (int row = 0; row < kChannelCount; ++row) {
      QCOMPARE(cellsOf(read.contents.channels[size_t(row)]),
               cellsOf(contents.channels[size_t(row)]));
    }
  }

  // Damaged copies of a sound file are either read or refused with a line of the file; none
  // takes the reader down.
  void damagedFilesAreReadOrRefused() {
    const QByteArray sound = test::fixture("core/file/chinese-gbk.tr19");
    QVERIFY(!sound.isEmpty());
    // A fixed seed makes a failing round repeatable.
    QRandomGenerator random(20240601);
    for (int round = 0; round < 3000; ++round) {
      QByteArray bytes = sound;
      // One to eight changes a copy, each a replaced byte, a removed run or an inserted run of one
      // byte value. Runs are at most 39 bytes long.
      const int changes = 1 + random.bounded(8);
      for (int i = 0; i < changes; ++i) {
        const int at = random.bounded(int(bytes.size()));
        switch (random.bounded(3)) {
          case 0:
            bytes[at] = char(random.bounded(256));
            break;
          case 1:
            bytes.remove(at, random.bounded(40));
            break;
          default:
            bytes.insert(at, QByteArray(random.bounded(40), char(random.bounded(256))));
            break;
        }
      }
      const ChannelFileRead read = readChannelFile(bytes, kGbk);
      if (read.status == ChannelFileRead::Status::Malformed) {
        QVERIFY(read.line >= 0 && read.line <= kChannelFileLineCount);
        QVERIFY(!read.problem.what.isEmpty());
      }
    }
  }

  void namesCodePages_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("Simplified Chinese") << 936 << QByteArray("GBK");
    QTest::newRow("Western") << 1252 << QByteArray("windows-1252");
    QTest::newRow("UTF-8") << 65001 << QByteArray("UTF-8");
    QTest::newRow("Traditional Chinese") << 950 << QByteArray("Big5");
    // Unknown and negative numbers give an empty name instead of a guess.
    QTest::newRow("unknown") << 99999 << QByteArray();
    QTest::newRow("negative") << -1 << QByteArray();
  }
  void namesCodePages() {
    QFETCH(int, codePage);
    QFETCH(QByteArray, name);
    QCOMPARE(codePageName(codePage), name);
  }
};

// Runs the tests without a graphical application. The generated moc code has to be included after
// the class because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(ChannelFileTest)
#include "tst_ChannelFile.moc"
