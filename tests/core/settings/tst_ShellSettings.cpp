/*
 * Checks how ShellSettings are read from sysini.ini at start-up and written back at exit. Text
 * goes through IniFile into readShellSettings, or a path through loadShellSettings, and comes out
 * as settings plus a list of problems: a bad value gives a usable setting and a message, not a
 * failure. saveShellSettings then puts the settings into the file that is already there, so
 * foreign keys, comments and spellings have to survive. The system locale is passed in because the
 * language depends on it.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "TestFiles.h"
#include "controls/SystemLocale.h"
#include "settings/IniFile.h"
#include "settings/ShellSettings.h"

using q5::FixedLocale;
using q5::IniFile;
using q5::SettingsRead;
using q5::ShellSettings;

namespace {

// The two locales differ in the second argument alone, which decides the language when the file
// does not: 2 with kEnglish, 1 with kChinese.
const FixedLocale kEnglish('.', false);
const FixedLocale kChinese('.', true);

// Reads from memory, so the tables of values need no files. The locale matters just for the
// language, and tests about other settings leave it at the default.
SettingsRead readText(const QByteArray& text, const q5::SystemLocale& locale = kEnglish) {
  IniFile ini;
  ini.setContents(text);
  return q5::readShellSettings(ini, locale);
}

QStringList filledLines(const QByteArray& text) {
  QStringList lines;
  // Splits at "\n" alone, so a stray carriage return would stay on its line and make a comparison
  // fail.
  for (const QString& line : QString::fromUtf8(text).split('\n')) {
    if (!line.trimmed().isEmpty()) lines << line;
  }
  return lines;
}

// One field of the settings by name, for tables of cases.
QVariant field(const ShellSettings& settings, const QString& name) {
  if (name == "port") return settings.port;
  if (name == "singlePortModeCopy") return settings.singlePortModeCopy;
  if (name == "modelIndex") return settings.modelIndex;
  if (name == "handshakeWord") return settings.handshakeWord;
  if (name == "codePage") return settings.codePage;
  if (name == "factory") return settings.factory;
  if (name == "backup") return settings.backup;
  if (name == "verify") return settings.verify;
  // An unknown name gives an invalid QVariant, which equals no expected value, so a misspelt name
  // in a table fails its row.
  return {};
}

}  // namespace

class ShellSettingsTest : public QObject {
  Q_OBJECT
 private slots:
  void aMissingFileGivesEveryDefault() {
    QTemporaryDir dir;
    // The file is never created. Its absence is no problem to report, and with the Chinese locale
    // the language comes out as 1.
    const SettingsRead read = q5::loadShellSettings(dir.filePath("sysini.ini"), kChinese);
    QVERIFY(read.problems.isEmpty());
    const ShellSettings& s = read.settings;
    QCOMPARE(s.port, 1);
    QCOMPARE(s.singlePortModeCopy, 0);
    QCOMPARE(s.modelIndex, 0);
    QCOMPARE(s.language, 1);
    QVERIFY(s.bands.isEmpty());
    QCOMPARE(s.bandIndex, 0);
    QCOMPARE(s.handshakeWord, QString("TARVOS"));
    QCOMPARE(s.codePage, 936);
    QCOMPARE(s.factory, false);
    QCOMPARE(s.backup, true);
    QCOMPARE(s.verify, true);
    QVERIFY(s.portDevices.isEmpty());
  }

  // A value that cannot be used gives the default together with one problem. The reported column
  // tells such a row from one where the default was really stored.
  void openSectionValues_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<bool>("reported");
    QTest::newRow("com 5") << "com"
                           << "5"
                           << "port" << QVariant(5) << false;
    // Ports run from 1 to 16. 16 is taken as it is, while 17 and 0 on either side of the range
    // fall back to port 1 and are reported.
    QTest::newRow("com 16") << "com"
                            << "16"
                            << "port" << QVariant(16) << false;
    QTest::newRow("com 17") << "com"
                            << "17"
                            << "port" << QVariant(1) << true;
    QTest::newRow("com 0") << "com"
                           << "0"
                           << "port" << QVariant(1) << true;
    // The value is a bare number; a port name such as COM3 is refused, and its digit is not picked
    // out.
    QTest::newRow("com not a number") << "com"
                                      << "COM3"
                                      << "port" << QVariant(1) << true;
    QTest::newRow("co_mode 1") << "co_mode"
                               << "1"
                               << "singlePortModeCopy" << QVariant(1) << false;
    // The number is kept although it is neither 0 nor 1, because the exit has to write back what
    // was read.
    QTest::newRow("co_mode 2 is kept") << "co_mode"
                                       << "2"
                                       << "singlePortModeCopy" << QVariant(2) << false;
    QTest::newRow("co_mode not a number") << "co_mode"
                                          << "yes"
                                          << "singlePortModeCopy" << QVariant(0) << true;
    QTest::newRow("M_type 0") << "M_type"
                              << "0"
                              << "modelIndex" << QVariant(0) << false;
    // -1 stands for no model selected and is a proper value, not an error.
    QTest::newRow("M_type none") << "M_type"
                                 << "-1"
                                 << "modelIndex" << QVariant(-1) << false;
    // The whole text has to be a number. Reading the leading digit would give 1 here, but the
    // result is the default 0.
    QTest::newRow("M_type not a number") << "M_type"
                                         << "1x"
                                         << "modelIndex" << QVariant(0) << true;
    QTest::newRow("handshake") << "handshake"
                               << "PROGRA"
                               << "handshakeWord" << QVariant("PROGRA") << false;
    // A word of four letters is refused, and so is one of the right length that holds a digit, as
    // in the next row. Either way the default word is used, never a part of the bad one.
    QTest::newRow("handshake too short") << "handshake"
                                         << "TARV"
                                         << "handshakeWord" << QVariant("TARVOS") << true;
    QTest::newRow("handshake with a digit") << "handshake"
                                            << "TARV0S"
                                            << "handshakeWord" << QVariant("TARVOS") << true;
    QTest::newRow("codepage 1252") << "codepage"
                                   << "1252"
                                   << "codePage" << QVariant(1252) << false;
    // The sign is not dropped: -936 is refused, and the 936 that comes out is the default.
    QTest::newRow("codepage negative") << "codepage"
                                       << "-936"
                                       << "codePage" << QVariant(936) << true;
    QTest::newRow("factory 1") << "factory"
                               << "1"
                               << "factory" << QVariant(true) << false;
    // Just 0 and 1 count as switches. An unknown value gives the setting's own default, which is
    // false for factory but true for backup and verify below.
    QTest::newRow("factory 2") << "factory"
                               << "2"
                               << "factory" << QVariant(false) << true;
    QTest::newRow("backup 0") << "backup"
                              << "0"
                              << "backup" << QVariant(false) << false;
    QTest::newRow("backup 1") << "backup"
                              << "1"
                              << "backup" << QVariant(true) << false;
    // The word "no" does not switch the backup off; it falls back to true and is reported.
    QTest::newRow("backup unknown") << "backup"
                                    << "no"
                                    << "backup" << QVariant(true) << true;
    QTest::newRow("verify 0") << "verify"
                              << "0"
                              << "verify" << QVariant(false) << false;
    QTest::newRow("verify unknown") << "verify"
                                    << "2"
                                    << "verify" << QVariant(true) << true;
  }
  void openSectionValues() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);
    QFETCH(bool, reported);
    const SettingsRead read = readText(QStringLiteral("[Open]\n%1=%2\n").arg(key, value).toUtf8());
    // The fetched column is also called field and hides the helper function, so the function needs
    // the leading "::".
    QCOMPARE(::field(read.settings, field), expected);
    QCOMPARE(read.problems.size(), reported ? 1 : 0);
    if (reported) {
      const QString& problem = read.problems.first();
      // The message has to hold both the key and the stored text, so that the user can find the
      // line.
      QVERIFY2(problem.contains(key) && problem.contains(value), qPrintable(problem));
    }
  }

  // Just a stored 3 holds against the system. A stored 1 or 2 gives way to the locale, so 2 on a
  // Chinese system reads as 1 and 1 on an English system as 2. Unknown and missing values go the
  // same way.
  void theLanguageFollowsTheSystemUnlessItIsTraditionalChinese_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("chineseSystem");
    QTest::addColumn<int>("language");
    QTest::newRow("2 on a Chinese system") << "2" << true << 1;
    QTest::newRow("1 on an English system") << "1" << false << 2;
    QTest::newRow("1 on a Chinese system") << "1" << true << 1;
    QTest::newRow("3 on an English system") << "3" << false << 3;
    QTest::newRow("3 on a Chinese system") << "3" << true << 3;
    QTest::newRow("7 on a Chinese system") << "7" << true << 1;
    QTest::newRow("7 on an English system") << "7" << false << 2;
    QTest::newRow("0 on an English system") << "0" << false << 2;
    QTest::newRow("not a number on a Chinese system") << "zh" << true << 1;
    QTest::newRow("missing on an English system") << "" << false << 2;
  }
  void theLanguageFollowsTheSystemUnlessItIsTraditionalChinese() {
    QFETCH(QString, stored);
    QFETCH(bool, chineseSystem);
    QFETCH(int, language);
    // An empty column means that the lang line is left out, which is not the same as a line with
    // an empty value.
    const QByteArray text = stored.isEmpty()
                                ? QByteArray("[Open]\n")
                                : QStringLiteral("[Open]\nlang=%1\n").arg(stored).toUtf8();
    const SettingsRead read = readText(text, chineseSystem ? kChinese : kEnglish);
    QCOMPARE(read.settings.language, language);
  }

  void theBandList_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QStringList>("bands");
    QTest::addColumn<int>("problems");
    QTest::newRow("two entries") << QByteArray(
                                        "listcount=2\ncombo0=400-430MHz\ncombo1=450-470MHz\n")
                                 << QStringList{"400-430MHz", "450-470MHz"} << 0;
    // The count asks for combo0 to combo2 and combo2 is missing. Its place is filled with
    // 400-470MHz and reported once, so the list keeps the length the count gives.
    QTest::newRow("count 3 with two entries")
        << QByteArray("listcount=3\ncombo0=400-430MHz\ncombo1=450-470MHz\n")
        << QStringList{"400-430MHz", "450-470MHz", "400-470MHz"} << 1;
    // The count decides, not the entries present: combo1 is passed over without a message.
    QTest::newRow("entries beyond the count are not read")
        << QByteArray("listcount=1\ncombo0=400-430MHz\ncombo1=450-470MHz\n")
        << QStringList{"400-430MHz"} << 0;
    QTest::newRow("count 0") << QByteArray("listcount=0\ncombo0=400-430MHz\n") << QStringList{}
                             << 0;
    // A count that is negative or not a number gives an empty list and one problem, whereas a
    // plain 0 above is accepted silently.
    QTest::newRow("negative count") << QByteArray("listcount=-2\n") << QStringList{} << 1;
    QTest::newRow("count not a number") << QByteArray("listcount=two\n") << QStringList{} << 1;
  }
  void theBandList() {
    QFETCH(QByteArray, list);
    QFETCH(QStringList, bands);
    QFETCH(int, problems);
    // These rows have no listnow. Its absence is not reported even when the list is empty, so the
    // number of problems concerns the count and the entries alone.
    const SettingsRead read = readText("[list]\n" + list);
    QCOMPARE(read.settings.bands, bands);
    QCOMPARE(read.problems.size(), problems);
  }

  void theListHoldsEveryBandTheFileHolds() {
    QByteArray list("[list]\nlistcount=70\nlistnow=68\n");
    // Writes combo0=0-470MHz up to combo69=69-470MHz. As every name holds its own index, the check
    // at 68 also shows that the order is kept.
    for (int i = 0; i < 70; ++i)
      list += QStringLiteral("combo%1=%2-470MHz\n").arg(i).arg(i).toUtf8();
    const SettingsRead read = readText(list);
    QVERIFY(read.problems.isEmpty());
    QCOMPARE(read.settings.bands.size(), 70);
    QCOMPARE(read.settings.bandIndex, 68);
    QCOMPARE(read.settings.bands.at(68), QString("68-470MHz"));
  }

  // Past the safety limit the first bands are read, and the selected one after them.
  void aCountPastTheLimitKeepsTheSelectedBand_data() {
    QTest::addColumn<int>("listnow");
    QTest::addColumn<int>("bands");
    QTest::addColumn<int>("bandIndex");
    QTest::addColumn<QString>("selected");
    // The limit is 1000 bands. combo0 to combo999 take the indexes 0 to 999, then combo1500 is
    // added at index 1000. That makes 1001 bands, and the selection moves from 1500 to 1000.
    QTest::newRow("selected beyond the limit") << 1500 << 1001 << 1000 << "selected";
    // Band 3 is among those read, so nothing is added and the index stays. The file has no combo3,
    // which is why its text is the filler 400-470MHz.
    QTest::newRow("selected within the limit") << 3 << 1000 << 3 << "400-470MHz";
    // With nothing selected no extra band is read. QList::value gives an empty string for index
    // -1, which matches the last column.
    QTest::newRow("none selected") << -1 << 1000 << -1 << "";
  }
  void aCountPastTheLimitKeepsTheSelectedBand() {
    QFETCH(int, listnow);
    QFETCH(int, bands);
    QFETCH(int, bandIndex);
    QFETCH(QString, selected);
    const SettingsRead read =
        readText(QStringLiteral("[list]\nlistcount=2000\ncombo1500=selected\nlistnow=%1\n")
                     .arg(listnow)
                     .toUtf8());
    QCOMPARE(read.settings.bands.size(), bands);
    QCOMPARE(read.settings.bandIndex, bandIndex);
    QCOMPARE(read.settings.bands.value(bandIndex), selected);
    // The count is reported ahead of the rest, so the first message is the one to check.
    QVERIFY(read.problems.first().contains("listcount=\"2000\""));
  }

  void aSelectionPastTheListIsReadAndReported_data() {
    QTest::addColumn<QString>("listnow");
    QTest::addColumn<int>("bandIndex");
    QTest::addColumn<bool>("reported");
    QTest::newRow("last band") << "1" << 1 << false;
    QTest::newRow("none") << "-1" << -1 << false;
    // Two bands have the indexes 0 and 1, so 2 is one too far. It is reported but not corrected;
    // the exit is what turns such a selection into -1.
    QTest::newRow("equal to the count") << "2" << 2 << true;
    // Text that is no number cannot be kept and falls back to the first band.
    QTest::newRow("not a number") << "first" << 0 << true;
  }
  void aSelectionPastTheListIsReadAndReported() {
    QFETCH(QString, listnow);
    QFETCH(int, bandIndex);
    QFETCH(bool, reported);
    const SettingsRead read =
        readText(QStringLiteral("[list]\nlistcount=2\ncombo0=a\ncombo1=b\nlistnow=%1\n")
                     .arg(listnow)
                     .toUtf8());
    QCOMPARE(read.settings.bandIndex, bandIndex);
    QCOMPARE(read.problems.size(), reported ? 1 : 0);
  }

  void portsSection() {
    // com3 and COM4 are taken, with the case of the key ignored. The other three give one problem
    // each: 17 is beyond the last port, com5 has no device, and modem is not a port key.
    const SettingsRead read = readText(
        "[Ports]\ncom3=/dev/ttyUSB1\nCOM4=/dev/rfcomm0\ncom17=/dev/x\ncom5=\nmodem=/dev/y\n");
    const QMap<int, QString> devices{{3, "/dev/ttyUSB1"}, {4, "/dev/rfcomm0"}};
    QCOMPARE(read.settings.portDevices, devices);
    QCOMPARE(read.problems.size(), 3);
  }

  // file1 to file8 in order; an empty or repeated entry and anything past file8 are left out.
  void recentFiles() {
    // The number in the key gives the order, not the place in the file, so file1 comes before
    // file2. file3 is empty and file4 repeats file1. file5 loses its outer spaces but keeps the
    // one inside the name. None of this is reported.
    const SettingsRead read = readText(
        "[Recent]\nfile2=/b.tr19\nFILE1=/a.tr19\nfile3=\nfile4=/a.tr19\nfile5= /c d.tr19 \n"
        "file9=/z.tr19\n");
    QCOMPARE(read.settings.recentFiles, QStringList({"/a.tr19", "/b.tr19", "/c d.tr19"}));
    QVERIFY(read.problems.isEmpty());
  }

  // The exit writes the list as it stands: a shorter list leaves none of a longer one behind.
  void theExitWritesTheRecentFiles_data() {
    QTest::addColumn<QStringList>("files");
    QTest::newRow("two") << QStringList{"/x.tr19", "/y.tr19"};
    QTest::newRow("none") << QStringList{};
  }
  void theExitWritesTheRecentFiles() {
    QFETCH(QStringList, files);
    QTemporaryDir dir;
    const QString path = dir.filePath("sysini.ini");
    // The file starts with three entries, more than either row writes, so leftovers would be seen.
    // mine=1 is a key the program does not know.
    QVERIFY(q5::test::writeFile(path, "[recent]\nfile1=/a\nfile2=/b\nfile3=/c\nmine=1\n"));
    ShellSettings settings;
    settings.recentFiles = files;
    QVERIFY(q5::saveShellSettings(path, settings).ok());
    const QStringList lines = filledLines(q5::test::readFile(path));
    // The filter picks the numbered entries. Cutting the expected list to the number of files
    // gives two lines for the first row and none for the second.
    QCOMPARE(lines.filter("file"),
             QStringList({"file1=/x.tr19", "file2=/y.tr19"}).mid(0, files.size()));
    QVERIFY(lines.contains("mine=1"));
    // Reading the file again has to give the same list, also when it is empty.
    QCOMPARE(q5::loadShellSettings(path, kEnglish).settings.recentFiles, files);
  }

  void problemsNameTheFileTheSectionAndTheLine() {
    QTemporaryDir dir;
    const QString path = dir.filePath("sysini.ini");
    // The third line is no setting and the second holds a bad value, which gives two problems; the
    // lang line gives none.
    QVERIFY(q5::test::writeFile(path, "[Open]\ncom=x\nnonsense\nlang=1\n"));
    const SettingsRead read = q5::loadShellSettings(path, kEnglish);
    QCOMPARE(read.problems.size(), 2);
    QVERIFY2(read.problems.at(0).contains(path + ", line 3"), qPrintable(read.problems.at(0)));
    QVERIFY2(read.problems.at(1).contains(path) && read.problems.at(1).contains("[Open] com"),
             qPrintable(read.problems.at(1)));
  }

  void readingNeverWrites() {
    QTemporaryDir dir;
    const QString path = dir.filePath("sysini.ini");
    // The values are out of range and get replaced in the settings, which must not reach the file.
    const QByteArray text("[OPEN]\nCOM=99\nlang=7\n[list]\nlistcount=100\n");
    QVERIFY(q5::test::writeFile(path, text));
    q5::loadShellSettings(path, kEnglish);
    q5::loadShellSettings(dir.filePath("absent.ini"), kEnglish);
    QCOMPARE(q5::test::readFile(path), text);
    // The second load had no file to read and must not have created one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"sysini.ini"}));
  }

  void theExitWritesItsValuesInOrder() {
    QTemporaryDir dir;
    const QString path = dir.filePath("sysini.ini");
    ShellSettings settings;
    settings.port = 3;
    settings.singlePortModeCopy = 1;
    // No model selected is written as -1, not left out.
    settings.modelIndex = -1;
    settings.language = 2;
    settings.bands = QStringList{"400-470MHz", "400-430MHz"};
    // The two bands have the indexes 0 and 1, so index 2 points past the end. It is written as
    // listnow=-1, meaning none selected.
    settings.bandIndex = 2;
    // The word is set but is missing from the lines expected below: the exit does not write
    // handshake, and it leaves out codepage and factory as well.
    settings.handshakeWord = "PROGRA";
    settings.backup = false;
    settings.portDevices = {{3, "/dev/ttyUSB1"}};
    QVERIFY(q5::saveShellSettings(path, settings).ok());
    // The order is part of the check. Switches are written as 0 or 1, listcount is the number of
    // bands, and new sections get lower case names.
    const QStringList expected{"[open]",
                               "com=3",
                               "co_mode=1",
                               "M_type=-1",
                               "lang=2",
                               "backup=0",
                               "verify=1",
                               "[list]",
                               "listnow=-1",
                               "listcount=2",
                               "combo0=400-470MHz",
                               "combo1=400-430MHz",
                               "[ports]",
                               "com3=/dev/ttyUSB1"};
    QCOMPARE(filledLines(q5::test::readFile(path)), expected);
  }

  void theSinglePortModeIsWrittenBackAsItWasRead_data() {
    QTest::addColumn<QString>("stored");
    QTest::newRow("0") << "0";
    QTest::newRow("1") << "1";
    QTest::newRow("2") << "2";
    QTest::newRow("-1") << "-1";
  }
  void theSinglePortModeIsWrittenBackAsItWasRead() {
    QFETCH(QString, stored);
    QTemporaryDir dir;
    const QString path = dir.filePath("sysini.ini");
    QVERIFY(q5::test::writeFile(path, QStringLiteral("[Open]\nco_mode=%1\n").arg(stored).toUtf8()));
    // What was read goes straight back to the same file. Had reading narrowed the number to 0 or
    // 1, the rows 2 and -1 would come back changed.
    QVERIFY(q5::saveShellSettings(path, q5::loadShellSettings(path, kEnglish).settings).ok());
    QVERIFY(filledLines(q5::test::readFile(path)).contains("co_mode=" + stored));
  }

  void theExitWritesUnderTheSectionStartUpRead() {
    QTemporaryDir dir;
    const QString path = dir.filePath("sysini.ini");
    // Section and key names are spelt unlike the ones the exit uses for a new file, to show that
    // existing names are found and used again.
    QVERIFY(q5::test::writeFile(path,
                                "[OPEN]\nCom=4\nhandshake=PROGRA\n; kept\nmine=1\n"
                                "[List]\nlistcount=3\ncombo0=a\ncombo1=b\ncombo2=c\nlistnow=0\n"));
    const SettingsRead read = q5::loadShellSettings(path, kChinese);
    QVERIFY(q5::saveShellSettings(path, read.settings).ok());
    const QByteArray written = q5::test::readFile(path);
    // A second section in the other spelling would split the settings in two, so each name has to
    // occur once and the lower case one not at all.
    QCOMPARE(written.count("[OPEN]"), 1);
    QVERIFY(!written.contains("[open]"));
    QCOMPARE(written.count("[List]"), 1);
    QVERIFY(!written.contains("[list]"));
    QVERIFY(written.contains("Com=4\n"));
    const QStringList lines = filledLines(written);
    // The exit does not write this key, so the user's own line has to come through untouched.
    QVERIFY(lines.contains("handshake=PROGRA"));
    // The comment has to stay directly above the line it was written for, though new keys are
    // added to the same section.
    QCOMPARE(lines.indexOf("; kept") + 1, lines.indexOf("mine=1"));
    // The file had no lang line. The Chinese locale gave 1, and the exit adds it.
    QVERIFY(written.contains("lang=1\n"));
    QVERIFY(written.contains("combo2=c\n"));
    // Read back, the file gives what was written.
    QCOMPARE(q5::loadShellSettings(path, kChinese).settings.bands, read.settings.bands);
  }

  void anUnreadableFileIsNotReplaced() {
    QTemporaryDir dir;
    const QString path = dir.filePath("sysini.ini");
    // A folder in place of the file makes both reading and writing fail for every user.
    QVERIFY(QDir(dir.path()).mkdir("sysini.ini"));
    const SettingsRead read = q5::loadShellSettings(path, kEnglish);
    // Reading still gives usable defaults, so the program can start; the problem names the path.
    QCOMPARE(read.settings.port, 1);
    QVERIFY(read.problems.first().contains(path));
    // Saving must report the failure and leave what is there, since its content could not be read
    // and would be lost.
    const q5::Done status = q5::saveShellSettings(path, read.settings);
    QVERIFY(!status.ok());
    QVERIFY2(status.problem().text().contains(path), qPrintable(status.problem().text()));
    QVERIFY(QFileInfo(path).isDir());
  }
};

// Needs no window system. The class is declared in this source file, so its moc output has to be
// included here.
QTEST_GUILESS_MAIN(ShellSettingsTest)
#include "tst_ShellSettings.moc"
