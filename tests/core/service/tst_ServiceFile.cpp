/*
 * Checks the text file that stores the adjustment fields, from composing and parsing bytes to
 * saving and loading on disk. Texts come from a CalibrationValues, are composed in a given code
 * page, and are compared with InitialFile or parsed back into a map. Parsing is lenient about what
 * the values mean but strict about bytes, line length and field length, while composing refuses
 * what the code page cannot hold. The disk tests also require that a refused save leaves the
 * earlier file as it was.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "TestFiles.h"
#include "service/CalibrationValues.h"
#include "service/ServiceFile.h"

using namespace q5;

namespace {

// The code page number behind most tests; codecNames ties 936 to the GBK codec. InitialFile is
// pure ASCII, so it would have the same bytes in UTF-8.
constexpr int Gbk = 936;

// The file of a fresh adjustment window.
const QByteArray InitialFile =
    "VR-300\r\n\r\n"
    "00\r\n0D\r\n87\r\n60\r\n"
    "0\r\n0\r\n0\r\n0\r\n45\r\n62\r\n0\r\n0\r\n0\r\n0\r\n0\r\n51\r\n0\r\n0\r\n0\r\n"
    "\r\n";

QByteArray lines(const QList<QByteArray>& lines, const QByteArray& end = "\r\n") {
  QByteArray bytes;
  // The end is added after the last line as well, which matches how InitialFile closes.
  for (const QByteArray& line : lines) bytes += line + end;
  return bytes;
}

// A service file whose field lines are these texts, in file order.
QByteArray fileWith(int lineNumber, const QByteArray& text) {
  QList<QByteArray> all = InitialFile.split('\n');
  // InitialFile ends with a line feed, so the split leaves an empty piece after it. That piece has
  // to go before the next loop, which takes one carriage return off each line.
  all.removeLast();
  for (QByteArray& line : all) line.chop(1);
  all[lineNumber - 1] = text;
  return lines(all);
}

}  // namespace

// The service adjustment file (*.r17).
class ServiceFileTest : public QObject {
  Q_OBJECT
 private slots:
  void initialWindowGivesTheKnownFile() {
    CalibrationValues values;
    const Result<QByteArray> bytes = composeServiceFile(values.texts(), Gbk);
    QVERIFY2(bytes.ok(), qPrintable(bytes.problem().text()));
    QCOMPARE(*bytes, InitialFile);
  }

  void readsWhatItWrote() {
    CalibrationValues values;
    values.setTexts({{413, "4095"}, {401, "63"}, {201, "1A"}, {410, "7"}});
    // If composing failed, valueOr would hand empty bytes to the parser, and the comparison below
    // would fail because the expected texts are not empty.
    const Result<CalibrationTexts> read =
        parseServiceFile(composeServiceFile(values.texts(), Gbk).valueOr({}), Gbk);
    QVERIFY2(read.ok(), qPrintable(read.problem().text()));
    QCOMPARE(*read, values.texts());
  }

  // Open takes the texts as they stand: no check of the first lines, of the values, or of the
  // line ends.
  void takesTextsAsTheyStand_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("another first line") << fileWith(1, "QMR-204") << 401 << "0";
    // 999 does not fit in one byte, but it has three characters and so passes the parser. Such a
    // value is refused when the calibration block is encoded, not when the file is opened.
    QTest::newRow("a value no field could send") << fileWith(11, "999") << 405 << "999";
    QTest::newRow("a level that is not hex") << fileWith(3, "zz") << 201 << "zz";
    QTest::newRow("lines ended by LF only")
        << QByteArray(InitialFile).replace("\r\n", "\n") << 412 << "51";
    // The two bytes B8 DF are one character in GBK. The level keeps it as text although it is no
    // hex number.
    QTest::newRow("a Chinese level in GBK")
        << fileWith(6, QByteArray("\xB8\xDF", 2)) << 204 << QString::fromUtf8("高");
    QTest::newRow("missing lines give empty texts")
        << lines({"VR-300", "", "00", "0D", "87", "60", "5"}) << 402 << "";
    QTest::newRow("the last line present")
        << lines({"VR-300", "", "00", "0D", "87", "60", "5"}) << 401 << "5";
  }
  void takesTextsAsTheyStand() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, number);
    QFETCH(QString, text);
    const Result<CalibrationTexts> read = parseServiceFile(bytes, Gbk);
    QVERIFY2(read.ok(), qPrintable(read.problem().text()));
    // There are four levels and fifteen numbered fields from 401 to 415. All 19 must be in the map
    // even when their lines are missing, so that a load replaces the whole window.
    QCOMPARE(read->size(), 19);
    QCOMPARE(read->value(number), text);
  }

  // A file that cannot be a service file changes nothing and says where it went wrong.
  void refusesFilesThatAreNoServiceFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("message");
    // The length 3 is given because the NUL would otherwise end the text. The literal is split
    // because \0 followed directly by 2 would be read as the single octal escape \02.
    QTest::newRow("NUL byte") << fileWith(8, QByteArray("1\0"
                                                        "2",
                                                        3))
                              << Gbk << "line 8 holds a NUL byte";
    // 81 opens a two-byte GBK character, but 20 cannot be its second byte.
    QTest::newRow("bytes that are no GBK") << fileWith(9, "\x81\x20") << Gbk << "line 9";
    QTest::newRow("a character cut at the line end") << fileWith(4, "0\xB8") << Gbk << "line 4";
    // C3 opens a two-byte UTF-8 sequence, and 28 is not a continuation byte, which would lie
    // between 80 and BF.
    QTest::newRow("bytes that are no UTF-8") << fileWith(5, "\xC3\x28") << 65001 << "line 5";
    QTest::newRow("a line over 1000 characters")
        << fileWith(2, QByteArray(1001, 'x')) << Gbk << "Line 2 is longer than 1000";
    // The limit is a number of characters, not a value: 1234 is too long for field 401, while
    // field 413 takes the four characters of 4095.
    QTest::newRow("a text longer than its field")
        << fileWith(7, "1234") << Gbk << "Line 7 holds \"1234\" for the field Edit401";
    QTest::newRow("a code page with no codec") << InitialFile << 12345 << "code page 12345";
    // Code page 1200 is UTF-16, which has a codec, so this refusal has another cause than the
    // unknown page in the row above.
    QTest::newRow("a code page that writes no lines of bytes")
        << InitialFile << 1200 << "cannot be read in code page 1200";
  }
  void refusesFilesThatAreNoServiceFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, codePage);
    QFETCH(QString, message);
    const Result<CalibrationTexts> read = parseServiceFile(bytes, codePage);
    QVERIFY(!read.ok());
    QVERIFY2(read.problem().text().contains(message), qPrintable(read.problem().text()));
  }

  void writesInTheCodePage_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QByteArray>("level");
    QTest::newRow("GBK") << Gbk << QByteArray("\xB8\xDF\xCE\xC2", 4);
    QTest::newRow("UTF-8") << 65001 << QByteArray("\xE9\xAB\x98\xE6\xB8\xA9");
  }
  void writesInTheCodePage() {
    QFETCH(int, codePage);
    QFETCH(QByteArray, level);
    CalibrationValues values;
    values.highTemperatureLevel.setText(QString::fromUtf8("高温"));
    const Result<QByteArray> bytes = composeServiceFile(values.texts(), codePage);
    QVERIFY2(bytes.ok(), qPrintable(bytes.problem().text()));
    // The line ends on both sides make sure that the encoded text fills its line, with nothing
    // before or after it.
    QVERIFY(bytes->contains("\r\n" + level + "\r\n"));
  }

  void refusesTextsTheCodePageCannotHold() {
    CalibrationValues values;
    values.highTemperatureLevel.setText(QString::fromUtf8("高温"));
    const Result<QByteArray> bytes = composeServiceFile(values.texts(), 1252);
    QVERIFY(!bytes.ok());
    const QString error = bytes.problem().text();
    // Code page 1252 has no Chinese characters. The message must give both the field and the code
    // page, since changing either one could solve the problem.
    QVERIFY2(error.contains("Edit203") && error.contains("1252"), qPrintable(error));
  }

  // UTF-16 (1200) writes every character in two bytes: the program could not find the lines
  // of such a file again, so it writes none rather than one that Open refuses.
  void refusesCodePagesThatWriteNoLinesOfBytes() {
    CalibrationValues values;
    const Result<QByteArray> bytes = composeServiceFile(values.texts(), 1200);
    QVERIFY(!bytes.ok());
    QVERIFY2(bytes.problem().text().contains("cannot be written in code page 1200"),
             qPrintable(bytes.problem().text()));

    QTemporaryDir dir;
    const QString path = dir.filePath("radio.r17");
    // A good file is written first, so that the refused save on the next line has something it
    // could damage.
    QVERIFY(saveServiceFile(path, values.texts(), Gbk).ok());
    QVERIFY(!saveServiceFile(path, values.texts(), 1200).ok());
    QCOMPARE(test::readFile(path), InitialFile);
  }

  void codecNames_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("codec");
    QTest::newRow("936") << 936 << "GBK";
    QTest::newRow("1252") << 1252 << "windows-1252";
    QTest::newRow("65001") << 65001 << "UTF-8";
    QTest::newRow("unknown") << 4 << "";
  }
  void codecNames() {
    QFETCH(int, codePage);
    QFETCH(QString, codec);
    QCOMPARE(codecNameForCodePage(codePage), codec);
  }

  void savesAndLoadsThroughTheDisk() {
    QTemporaryDir dir;
    const QString path = dir.filePath("radio.r17");
    CalibrationValues values;
    values.narrowDeviation.setText("17");
    QVERIFY(saveServiceFile(path, values.texts(), Gbk).ok());
    // Text "0" becomes "17", one byte more, and nothing else in the file may change its length.
    QCOMPARE(test::readFile(path).size(), InitialFile.size() + 1);
    const Result<CalibrationTexts> read = loadServiceFile(path, Gbk);
    QVERIFY2(read.ok(), qPrintable(read.problem().text()));
    QCOMPARE(read->value(409), QString("17"));
  }

  void refusedSaveLeavesTheOldFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("radio.r17");
    CalibrationValues values;
    QVERIFY(saveServiceFile(path, values.texts(), Gbk).ok());
    // This character exists in GBK but not in code page 1252, so the second save fails on its
    // content and not on the path or the disk.
    values.lowVoltageAlertLevel.setText(QString::fromUtf8("高"));
    QVERIFY(!saveServiceFile(path, values.texts(), 1252).ok());
    QCOMPARE(test::readFile(path), InitialFile);
  }

  void reportsTheSystemsReason_data() {
    QTest::addColumn<bool>("saving");
    QTest::newRow("save into a missing folder") << true;
    QTest::newRow("open a missing file") << false;
  }
  void reportsTheSystemsReason() {
    QFETCH(bool, saving);
    QTemporaryDir dir;
    // The folder is not created, so both saving and opening must fail in the file system. The
    // contents play no part.
    const QString path = dir.filePath("no such folder/radio.r17");
    CalibrationValues values;
    const QString error = saving ? saveServiceFile(path, values.texts(), Gbk).problem().text()
                                 : loadServiceFile(path, Gbk).problem().text();
    QVERIFY2(error.startsWith(path + " cannot be"), qPrintable(error));
    // The words " cannot be" take 10 of the characters after the path. Asking for more than 20
    // means that a bare " cannot be written" is not enough and that a reason has to follow.
    QVERIFY2(error.size() > path.size() + 20, qPrintable(error));
  }
};

QTEST_GUILESS_MAIN(ServiceFileTest)
#include "tst_ServiceFile.moc"
