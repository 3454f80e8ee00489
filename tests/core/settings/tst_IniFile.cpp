/*
 * Checks that IniFile edits an INI text while keeping what it was not asked to change: comments,
 * unknown keys, letter case, line ends and the byte-order mark. Tests feed it through load or
 * setContents, change it with setValue and look at contents or the saved file. Much of the rest
 * covers damaged input, where the rule is that a line to be lost or repaired is reported with its
 * number. Saving must also settle: text that has been written once reads back and is written again
 * as the same bytes.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "TestFiles.h"
#include "settings/IniFile.h"

using q5::IniFile;

namespace {

// The lines that carry something, so that checks do not depend on how blank lines are spread.
QStringList filledLines(const QByteArray& text) {
  // Splitting takes LF and CRLF alike, so this helper hides differences in line ends; tests that
  // care about them compare contents() directly. Lines are trimmed just for the blank test and
  // returned with their own spaces.
  QStringList lines;
  for (const QString& line : QString::fromUtf8(text).split(QRegularExpression("\r?\n"))) {
    if (!line.trimmed().isEmpty()) lines << line;
  }
  return lines;
}

}  // namespace

class IniFileTest : public QObject {
  Q_OBJECT
 private slots:
  void keepsWhatTheProgramDoesNotTouch() {
    QTemporaryDir dir;
    const QString path = dir.filePath("sysini.ini");
    QVERIFY(q5::test::writeFile(path,
                                "; Q5 settings\n"
                                "[OPEN]\n"
                                "COM = 3\n"
                                "; the word the radio answers to\n"
                                "Handshake=TARVOS\n"
                                "Extra=keep me\n"
                                "\n"
                                "[Vendor]\n"
                                "note=你好\n"
                                "\n"
                                "; closing remark\n"));
    IniFile ini;
    QVERIFY(ini.load(path).ok());
    // The section and key are given in lower case but stand in the file as [OPEN] and COM. The
    // existing line must be changed, not a second one added.
    ini.setValue("open", "com", "5");
    ini.setValue("open", "M_type", "0");
    ini.setValue("list", "listnow", "-1");
    QVERIFY(ini.save(path).ok());

    // The changed line keeps its upper-case key but loses the spaces round the equals sign. A new
    // key goes to the end of its section, and a new section goes after the last one but ahead of
    // the closing remark.
    const QStringList expected{
        "; Q5 settings",    "[OPEN]",        "COM=5",      "; the word the radio answers to",
        "Handshake=TARVOS", "Extra=keep me", "M_type=0",   "[Vendor]",
        "note=你好",        "[list]",        "listnow=-1", "; closing remark"};
    QCOMPARE(filledLines(q5::test::readFile(path)), expected);
  }

  void namesMatchWithoutRegardToCase_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::newRow("as written") << "Open"
                                << "co_mode";
    QTest::newRow("lower case") << "open"
                                << "co_mode";
    QTest::newRow("upper case") << "OPEN"
                                << "CO_MODE";
  }
  // Section and key are looked up in a file that spells them [Open] and co_mode, so the last row
  // differs from it in both names.
  void namesMatchWithoutRegardToCase() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    IniFile ini;
    ini.setContents("[Open]\nco_mode=1\n");
    QVERIFY(ini.contains(section, key));
    QCOMPARE(ini.value(section, key), QString("1"));
  }

  // For a repeated key the first value, 1, is the one read, and keys() lists the name once.
  // Setting it leaves a single line, so the old 4 cannot come back; foo was not set and keeps both
  // its lines.
  void aTwinKeyReadsItsFirstValueAndIsReplacedWhole() {
    IniFile ini;
    ini.setContents("[list]\nlistnow=1\nlistnow=4\nfoo=a\nfoo=b\n");
    QCOMPARE(ini.value("list", "listnow"), QString("1"));
    QCOMPARE(ini.keys("list"), QStringList({"listnow", "foo"}));
    ini.setValue("list", "listnow", "2");
    QCOMPARE(filledLines(ini.contents()), QStringList({"[list]", "listnow=2", "foo=a", "foo=b"}));
  }

  void byteOrderMarkAndLineEndsAreKept() {
    IniFile ini;
    ini.setContents("\xEF\xBB\xBF[Open]\r\ncom=1\r\n");
    // The mark directly precedes the first header. Were it taken as part of that line, section
    // Open would not be found.
    QCOMPARE(ini.value("Open", "com"), QString("1"));
    ini.setValue("Open", "com", "2");
    const QByteArray text = ini.contents();
    QVERIFY(text.startsWith("\xEF\xBB\xBF[Open]\r\ncom=2\r\n"));
    // A doubled carriage return would appear if a CR kept from the input were followed by a newly
    // written CRLF.
    QVERIFY(!text.contains("\r\r"));
  }

  // With no section in the file, nothing ties the comments to a setting, so the new section has to
  // be placed after them.
  void aFileOfCommentsKeepsThemAheadOfTheSettings() {
    IniFile ini;
    ini.setContents("; first\n\n; second\n");
    ini.setValue("open", "com", "1");
    QCOMPARE(filledLines(ini.contents()), QStringList({"; first", "; second", "[open]", "com=1"}));
  }

  // A missing file counts as a successful load with no settings, so a first start needs no special
  // case. Loading must not create the file either.
  void aMissingFileIsEmpty() {
    QTemporaryDir dir;
    IniFile ini;
    const q5::Done status = ini.load(dir.filePath("absent.ini"));
    QVERIFY(status.ok());
    QVERIFY(ini.keys("Open").isEmpty());
    QVERIFY(!QFile::exists(dir.filePath("absent.ini")));
  }

  void anUnreadableFileSaysWhichAndWhy() {
    QTemporaryDir dir;
    const QString path = dir.filePath("sysini.ini");
    // A folder under the file's name exists but cannot be read as a file, which separates this
    // case from a missing one without relying on access rights.
    QVERIFY(QDir(dir.path()).mkdir("sysini.ini"));
    IniFile ini;
    const q5::Done status = ini.load(path);
    QVERIFY(!status.ok());
    QVERIFY2(status.problem().text().contains(path), qPrintable(status.problem().text()));
    QVERIFY(ini.keys("Open").isEmpty());
  }

  // Each text holds exactly one bad line, and the number reported counts from 1 in the text as
  // given, section headers included.
  void linesThatWillNotBeKeptAreReported_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("where");
    QTest::newRow("no equals sign") << QByteArray("[Open]\ncom 4\ncom=1\n") << "line 2";
    QTest::newRow("no key name") << QByteArray("[Open]\n=4\ncom=1\n") << "line 2";
    QTest::newRow("unclosed section") << QByteArray("[Open\ncom=1\n") << "line 1";
    // B0 can only continue a UTF-8 character, never start one, so the value cannot be decoded.
    QTest::newRow("not UTF-8") << QByteArray("[list]\ncombo0=\xB0\xD7\n") << "line 2";
    // The length is given because QByteArray would otherwise stop at the NUL: 7 bytes for the
    // header line and 7 for the key line make 14.
    QTest::newRow("a NUL character") << QByteArray("[Open]\nc\0om=1\n", 14) << "line 2";
  }
  void linesThatWillNotBeKeptAreReported() {
    QFETCH(QByteArray, text);
    QFETCH(QString, where);
    IniFile ini;
    ini.setContents(text);
    QCOMPARE(ini.warnings().size(), 1);
    QVERIFY2(ini.warnings().first().contains(where), qPrintable(ini.warnings().first()));
  }

  // The INI library alone stops at a NUL character and loses every setting after it.
  void settingsAfterANulCharacterAreRead() {
    IniFile ini;
    ini.setContents(QByteArray("[Open]\nc\0om=1\n[list]\ncombo0=x\n", 30));
    // The NUL is dropped from the name, so "c\0om" is read as com. The second check shows that the
    // section after it is reached too.
    QCOMPARE(ini.value("Open", "com"), QString("1"));
    QCOMPARE(ini.value("list", "combo0"), QString("x"));
  }

  // A section header without its "]" is closed (one without a name is dropped): its keys stay in
  // that section, and saving again and again writes the same file, as the file that was meant
  // would be written (the library alone grew it by a line each time).
  void anUnclosedSectionHeaderIsClosed_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("meant");
    QTest::addColumn<QString>("where");
    QTest::newRow("after a section") << QByteArray("[Open]\ncom=3\n[list\ncombo1=5\n")
                                     << QByteArray("[Open]\ncom=3\n[list]\ncombo1=5\n") << "line 3";
    // The bracket is added at the end of the line, before its CRLF. The equals sign therefore
    // stays in the section name, and the line does not become a key.
    QTest::newRow("holding an equals sign") << QByteArray("[list x=1\r\ncombo1=5\r\n")
                                            << QByteArray("[list x=1]\r\ncombo1=5\r\n") << "line 1";
    // A lone carriage return also ends the header. Otherwise com1=/dev/ttyS0 would be swallowed by
    // the section name.
    QTest::newRow("ended by a lone carriage return")
        << QByteArray("[Open]\ncom=3\n[ports\rcom1=/dev/ttyS0\n")
        << QByteArray("[Open]\ncom=3\n[ports]\ncom1=/dev/ttyS0\n") << "line 3";
    // With the nameless header dropped, lang falls to the section above it and is written as a key
    // of Open.
    QTest::newRow("without a name") << QByteArray("; a\n[Open]\ncom=1\n[\nlang=2\n")
                                    << QByteArray("; a\n[Open]\ncom=1\nlang=2\n") << "line 4";
    QTest::newRow("with an empty name") << QByteArray("; a\n[Open]\ncom=1\n[ ]\nlang=2\n")
                                        << QByteArray("; a\n[Open]\ncom=1\nlang=2\n") << "line 4";
  }
  void anUnclosedSectionHeaderIsClosed() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, meant);
    QFETCH(QString, where);
    IniFile ini;
    ini.setContents(text);
    QCOMPARE(ini.warnings().size(), 1);
    QVERIFY2(ini.warnings().first().contains(where), qPrintable(ini.warnings().first()));
    IniFile written;
    // The well-formed text goes through IniFile as well, so both sides get the same layout and the
    // comparison shows just the effect of the repair.
    written.setContents(meant);
    QVERIFY(written.warnings().isEmpty());
    QCOMPARE(ini.contents(), written.contents());
    IniFile again;
    // Reading the output back and writing it once more must change nothing, or the file would grow
    // with each save.
    again.setContents(ini.contents());
    QCOMPARE(again.contents(), written.contents());
  }

  // After the last setting the library would drop every line; such lines are kept as they are.
  void linesAfterTheLastSettingAreKeptAsTheyAre() {
    // "loose words" has no equals sign, yet causes no warning here because it follows the last
    // setting and is kept. The same kind of line ahead of a setting is lost, and is reported.
    IniFile ini;
    ini.setContents("[Open]\ncom=1\n; remark\nloose words\n");
    QVERIFY(ini.warnings().isEmpty());
    QCOMPARE(ini.contents(), QByteArray("[Open]\ncom=1\n; remark\nloose words\n"));
  }

  // What a save writes saves again as the same bytes, whatever the file held.
  void aSavedFileSavesAgainAsItWas_data() {
    QTest::addColumn<QByteArray>("text");
    // A byte-order mark that is not the file's first starts a key name; saved first, it would
    // read back as the file's mark.
    QTest::newRow("a mark after blanks")
        << QByteArray("\t\t\t\t\xEF\xBB\xBF ug=0\n\n;K ulsst\xBF; cous");
    // The literal is split before a=1 because a is a hex digit and would otherwise be read as part
    // of the \xBF escape.
    QTest::newRow("a doubled mark") << QByteArray(
        "\xEF\xBB\xBF\xEF\xBB\xBF\n\xEF\xBB\xBF\xEF\xBB\xBF"
        "a=1");
    QTest::newRow("an empty key name behind a mark")
        << QByteArray("x\n\xEF\xBB\xBF=1\n[Open]\ncom=1\n");
    QTest::newRow("a header behind a mark, after the last setting")
        << QByteArray("a=1\n\xEF\xBB\xBF[; u");
    // The INI library reads up to the first NUL character.
    QTest::newRow("a NUL character") << QByteArray("[ \xFF\0\xFF]\n\xEF\xBB\xBF[; u", 14);
  }
  void aSavedFileSavesAgainAsItWas() {
    QFETCH(QByteArray, text);
    IniFile ini;
    ini.setContents(text);
    const QByteArray once = ini.contents();
    IniFile again;
    again.setContents(once);
    // The first output is the reference, not the input, since damaged input may be repaired once.
    // Hex makes marks and invalid bytes visible when the comparison fails.
    QCOMPARE(again.contents().toHex(' '), once.toHex(' '));
    // Equal bytes alone do not prove that the settings survived. A mark moved to the front would
    // be taken as the file's own on reading, and the key name would change.
    QCOMPARE(again.keys(QString()), ini.keys(QString()));
  }

  // Both comment signs are accepted, also after leading spaces. These lines stand ahead of the
  // last setting, where other lines without an equals sign are reported.
  void commentsAndBlankLinesAreNoCauseForWarning() {
    IniFile ini;
    ini.setContents("; a\n# b\n\n[Open]\n  ; indented\ncom=1\n");
    QVERIFY(ini.warnings().isEmpty());
  }

  void saveReplacesTheFileWhole() {
    QTemporaryDir dir;
    const QString path = dir.filePath("sysini.ini");
    QVERIFY(q5::test::writeFile(path, "[Open]\ncom=1\n"));
    IniFile ini;
    QVERIFY(ini.load(path).ok());
    ini.setValue("Open", "com", "9");
    QVERIFY(ini.save(path).ok());
    QCOMPARE(q5::test::readFile(path), QByteArray("[Open]\ncom=9\n"));
    // The listing must hold the one file: a save may not leave a temporary or backup copy beside
    // it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"sysini.ini"}));
  }

  void aFailedSaveSaysWhere() {
    QTemporaryDir dir;
    // The parent folder does not exist and save does not create it, so the write fails and the
    // message must name the full path.
    const QString path = dir.filePath("missing-folder/sysini.ini");
    IniFile ini;
    ini.setValue("Open", "com", "1");
    const q5::Done status = ini.save(path);
    QVERIFY(!status.ok());
    QVERIFY2(status.problem().text().contains(path), qPrintable(status.problem().text()));
  }
};

// Reading and writing settings needs no windows, so these tests also run where there is no
// display.
QTEST_GUILESS_MAIN(IniFileTest)
#include "tst_IniFile.moc"
