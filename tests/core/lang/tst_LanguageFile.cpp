/*
 * Checks how a language file of "number=text" lines is read, found and turned into words. The
 * parsing tests hand bytes straight to parseLanguageText, while the search tests write files into
 * temporary folders and go through loadLanguageFile. A line that can't be read costs just that
 * line: the rest of the table is kept and problems() says what was skipped. The last tests take
 * finished tables and check which number feeds which display word or message.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "TestFiles.h"
#include "lang/LanguageFile.h"

using q5::LanguageTable;
using q5::loadLanguageFile;
using q5::parseLanguageText;

class LanguageFileTest : public QObject {
  Q_OBJECT
 private slots:
  // The first "=" ends the number, so "1=a=b" is text 1 with "a=b". Blanks around the number are
  // dropped, but those in the text are part of it.
  void readsTheTextOfALine_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << QByteArray("17=Read") << 17 << "Read";
    QTest::newRow("chinese") << QByteArray("74=宽带\n") << 74 << "宽带";
    QTest::newRow("blanks kept") << QByteArray("60=  two  words  ") << 60 << "  two  words  ";
    QTest::newRow("blanks around number") << QByteArray(" 17 =Read") << 17 << "Read";
    QTest::newRow("equals in text") << QByteArray("1=a=b") << 1 << "a=b";
    // An empty text still counts as given: contains(5) is true here, unlike for a number that the
    // file doesn't have.
    QTest::newRow("empty text") << QByteArray("5=") << 5 << "";
    QTest::newRow("CR LF line end") << QByteArray("5=text\r\n6=x\r\n") << 5 << "text";
    // The literal is split because a hex escape takes in every hex digit that follows, and "\xBF2"
    // would be read as one escape. The mark itself must be dropped, or it would become part of the
    // number.
    QTest::newRow("byte order mark") << QByteArray(
                                            "\xEF\xBB\xBF"
                                            "2=OK")
                                     << 2 << "OK";
    // The file holds a backslash and an "r", not a carriage return; the parser makes the control
    // character.
    QTest::newRow("two carriage returns")
        << QByteArray("60=failed!\\r\\rcheck") << 60 << "failed!\r\rcheck";
    QTest::newRow("tab and line feed") << QByteArray("9=a\\tb\\nc") << 9 << "a\tb\nc";
    // The file holds C:\\radio. Escapes have to be taken from left to right: the first backslash
    // uses up the second, and the "r" is an ordinary letter. Replacing "\r" on its own first would
    // put a carriage return into the path.
    QTest::newRow("escaped backslash before r") << QByteArray("9=C:\\\\radio") << 9 << "C:\\radio";
    QTest::newRow("trailing escaped backslash") << QByteArray("9=end\\\\") << 9 << "end\\";
  }
  void readsTheTextOfALine() {
    QFETCH(QByteArray, contents);
    QFETCH(int, number);
    QFETCH(QString, expected);
    const LanguageTable table = parseLanguageText(contents);
    QVERIFY(table.contains(number));
    QCOMPARE(table.text(number), expected);
    QCOMPARE(table.problems(), QStringList());
  }

  // A "#" starts a comment even after blanks, and lines that are empty or hold just blanks are
  // passed over without being reported as problems.
  void commentsAndBlankLinesAreNoTexts() {
    const LanguageTable table =
        parseLanguageText("# 1=commented out\n\n   \n  # 2=indented\n3=x\n");
    QCOMPARE(table.numbers(), QList<int>{3});
    QCOMPARE(table.problems(), QStringList());
  }

  // Asking for an absent number is allowed and gives an empty string, which is why captions can be
  // composed from an incomplete table.
  void aMissingNumberReadsAsEmpty() {
    const LanguageTable table = parseLanguageText("1=a\n");
    QVERIFY(!table.contains(2));
    QCOMPARE(table.text(2), QString());
  }

  void skipsALineItCannotRead_data() {
    QTest::addColumn<QByteArray>("badLine");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no equals sign") << QByteArray("17 Read") << "no \"=\"";
    QTest::newRow("no number") << QByteArray("=Read") << "no text number";
    QTest::newRow("word for number") << QByteArray("abc=Read") << "\"abc\" is no text number";
    QTest::newRow("negative number") << QByteArray("-4=Read") << "no text number";
    QTest::newRow("number too large") << QByteArray("70000=Read") << "no text number";
    QTest::newRow("unknown escape") << QByteArray("4=a\\qb") << "unknown escape \"\\q\"";
    QTest::newRow("lone backslash") << QByteArray("4=ab\\") << "lone backslash";
    // 0xBF can't begin a character in UTF-8, so the line is reported instead of being filled with
    // replacement characters.
    QTest::newRow("not UTF-8") << QByteArray("4=\xBF\xFA\xC6\xB5") << "not valid UTF-8";
    // The first three bytes are a whole character; the last two start another that needs a third.
    // A decoder that waits for more input would let this pass unless the end of the line is
    // checked as well.
    QTest::newRow("a character cut off at the end")
        << QByteArray("4=\xE7\xA6\x81\xE7\x94") << "not valid UTF-8";
  }
  void skipsALineItCannotRead() {
    QFETCH(QByteArray, badLine);
    QFETCH(QString, reason);
    // The bad line stands between two good ones, so the test shows that reading goes on after it
    // and that lines are counted from 1.
    const LanguageTable table = parseLanguageText("1=before\n" + badLine + "\n3=after\n");
    QCOMPARE(table.numbers(), (QList<int>{1, 3}));
    QCOMPARE(table.problems().size(), 1);
    const QString problem = table.problems().first();
    QVERIFY2(problem.startsWith("line 2: "), qPrintable(problem));
    QVERIFY2(problem.contains(reason), qPrintable(problem));
    QVERIFY2(problem.endsWith("line skipped"), qPrintable(problem));
  }

  // The later line wins, but the repetition is still reported, under the number of the second
  // line.
  void aNumberGivenTwiceKeepsItsLaterText() {
    const LanguageTable table = parseLanguageText("5=first\n5=second\n");
    QCOMPARE(table.text(5), QString("second"));
    QCOMPARE(table.problems().size(), 1);
    QVERIFY(table.problems().first().startsWith("line 2: text 5 given again"));
  }

  // The limit is 253 bytes of UTF-8, and a cut has to fall between characters. "a" and 84 Chinese
  // characters make 1 + 252 = 253 bytes and fit. With "ab" in front they make 254, so the last
  // character goes as a whole and 2 + 83 = 85 characters stay, in 251 bytes.
  void cutsALongTextAtACharacterBoundary_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("keptCharacters");
    const QString han = QStringLiteral("频");           // three bytes in UTF-8
    const QString face = QStringLiteral("\U0001F600");  // four bytes, two UTF-16 units
    QTest::newRow("ascii 253 bytes kept") << QString(253, 'a') << 253;
    QTest::newRow("ascii 254 bytes cut") << QString(254, 'a') << 253;
    QTest::newRow("chinese fits exactly") << "a" + han.repeated(84) << 85;
    QTest::newRow("chinese cut before a character") << han.repeated(100) << 84;
    QTest::newRow("chinese cut one byte in") << "ab" + han.repeated(84) << 85;
    // 63 of these take 252 bytes and a 64th would need 256. Each is two units in a QString, hence
    // 126.
    QTest::newRow("four-byte characters") << face.repeated(70) << 63 * 2;
  }
  void cutsALongTextAtACharacterBoundary() {
    QFETCH(QString, text);
    // Counted in UTF-16 units, as QString::left and QString::size count.
    QFETCH(int, keptCharacters);
    const LanguageTable table = parseLanguageText("7=" + text.toUtf8());
    const QString kept = table.text(7);
    QCOMPARE(kept, text.left(keptCharacters));
    QVERIFY(kept.toUtf8().size() <= LanguageTable::kMaxTextBytes);
    // A cut inside a character would leave bytes that decode to the replacement character.
    QVERIFY(!kept.contains(QChar::ReplacementCharacter));
    const bool wasCut = keptCharacters < text.size();
    QCOMPARE(table.problems().size(), wasCut ? 1 : 0);
    if (wasCut) QVERIFY(table.problems().first().contains("cut to"));
  }

  // The whole file name has to match apart from case: the base name and then ".lng". A longer
  // name, something after the extension or another extension doesn't count.
  void findsTheFileWithoutRegardToCase_data() {
    QTest::addColumn<QString>("fileOnDisk");
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<bool>("found");
    QTest::newRow("menu asks upper case") << "cha_dll.lng"
                                          << "CHA_DLL" << true;
    QTest::newRow("mixed case asked") << "eng_dll.lng"
                                      << "eng_DLL" << true;
    QTest::newRow("upper case on disk") << "ENG_DLL.LNG"
                                        << "eng_dll" << true;
    QTest::newRow("same case") << "ty.lng"
                               << "ty" << true;
    QTest::newRow("other language") << "cha_dll.lng"
                                    << "eng_dll" << false;
    QTest::newRow("longer name") << "tyx.lng"
                                 << "ty" << false;
    QTest::newRow("other extension") << "ty.lng.bak"
                                     << "ty" << false;
    QTest::newRow("old library") << "ty.dll"
                                 << "ty" << false;
  }
  void findsTheFileWithoutRegardToCase() {
    QFETCH(QString, fileOnDisk);
    QFETCH(QString, baseName);
    QFETCH(bool, found);
    QTemporaryDir dir;
    QVERIFY(q5::test::writeFile(dir.filePath(fileOnDisk), "34=OFF\n"));
    const std::optional<LanguageTable> table = loadLanguageFile(baseName, {dir.path()});
    QCOMPARE(table.has_value(), found);
    if (found) QCOMPARE(table->text(34), QString("OFF"));
  }

  // "absent" doesn't exist and "first" is empty, and neither ends the search. The file in "second"
  // is then taken before the one in "third", whose name differs just in case.
  void searchesTheFoldersInOrder() {
    QTemporaryDir root;
    QDir(root.path()).mkdir("first");
    QDir(root.path()).mkdir("second");
    QDir(root.path()).mkdir("third");
    QVERIFY(q5::test::writeFile(root.filePath("second/ty.lng"), "1=second\n"));
    QVERIFY(q5::test::writeFile(root.filePath("third/TY.lng"), "1=third\n"));
    const QStringList dirs = {root.filePath("absent"), root.filePath("first"),
                              root.filePath("second"), root.filePath("third")};
    const std::optional<LanguageTable> table = loadLanguageFile("ty", dirs);
    QVERIFY(table.has_value());
    QCOMPARE(table->text(1), QString("second"));
  }

  // A folder without the file, no folders at all and an empty base name all give no table.
  void aMissingFileGivesNothing() {
    QTemporaryDir dir;
    QVERIFY(!loadLanguageFile("eng_dll", {dir.path()}).has_value());
    QVERIFY(!loadLanguageFile("eng_dll", {}).has_value());
    QVERIFY(!loadLanguageFile("", {dir.path()}).has_value());
  }

  void problemsNameTheFileAndLine() {
    QTemporaryDir dir;
    QVERIFY(q5::test::writeFile(dir.filePath("cha_dll.lng"), "# header\n34=禁用\n35 启用\n"));
    const std::optional<LanguageTable> table = loadLanguageFile("CHA_DLL", {dir.path()});
    QVERIFY(table.has_value());
    QCOMPARE(table->text(34), QString("禁用"));
    QCOMPARE(table->problems().size(), 1);
    // The problem names the file as it is called on disk, not as it was asked for, and the comment
    // line counts, so the bad line is the third.
    QVERIFY2(table->problems().first().startsWith("cha_dll.lng line 3: "),
             qPrintable(table->problems().first()));
  }

  void anUnreadableFileLetsTheSearchGoOn() {
    QTemporaryDir root;
    QDir(root.path()).mkdir("locked");
    QDir(root.path()).mkdir("open");
    const QString locked = root.filePath("locked/eng_dll.lng");
    QVERIFY(q5::test::writeFile(locked, "1=locked\n"));
    QVERIFY(q5::test::writeFile(root.filePath("open/eng_dll.lng"), "1=open\n"));
    QFile::setPermissions(locked, QFileDevice::Permissions());
    QFile probe(locked);
    // Some users, such as root, can read a file without any permissions. The case can't be set up
    // for them, so the test is skipped instead of failing.
    if (probe.open(QIODevice::ReadOnly)) QSKIP("file permissions do not stop this user");
    const std::optional<LanguageTable> table =
        loadLanguageFile("eng_dll", {root.filePath("locked"), root.filePath("open")});
    // A file that is found but can't be opened is treated like a missing one, and the next folder
    // is tried.
    QVERIFY(table.has_value());
    QCOMPARE(table->text(1), QString("open"));
  }

  void searchDirsStartBesideTheExecutable() {
    const QStringList dirs = q5::languageSearchDirs();
    const QString exeDir = QCoreApplication::applicationDirPath();
    QVERIFY(dirs.size() >= 2);
    QCOMPARE(dirs.first(), QDir::cleanPath(exeDir));
    // cleanPath resolves the "..", so an executable in /usr/bin gives /usr/share/q5.
    QCOMPARE(dirs.at(1), QDir::cleanPath(exeDir + "/../share/q5"));
  }

  // Languages are numbered from 1 to 3. Another number gives an empty name, for which
  // loadLanguageFile finds nothing.
  void baseNameOfEachLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("baseName");
    QTest::newRow("simplified chinese") << 1 << "cha_dll";
    QTest::newRow("english") << 2 << "eng_dll";
    QTest::newRow("traditional chinese") << 3 << "ty";
    QTest::newRow("none below") << 0 << "";
    QTest::newRow("none above") << 4 << "";
  }
  void baseNameOfEachLanguage() {
    QFETCH(int, language);
    QFETCH(QString, baseName);
    QCOMPARE(q5::languageBaseName(language), baseName);
  }

  void wordsAndMessagesComeFromTheirNumbers() {
    LanguageTable table;
    for (int number : {24, 34, 35, 36, 37, 58, 59, 60, 62, 64, 74, 75, 78, 79}) {
      // Each text is its own number, so the comparisons below show directly which number a field
      // was read from.
      table.setText(number, QString::number(number));
    }
    const q5::DisplayWords words = q5::displayWordsFrom(table);
    const QStringList wordTexts = {words.off,    words.on,        words.high,
                                   words.mid,    words.low,       words.wide,
                                   words.narrow, words.compander, words.scrambler};
    // The middle power is text 24, outside the run from 34 to 37 that holds off, on, high and low.
    QCOMPARE(wordTexts, (QStringList{"34", "35", "36", "24", "37", "74", "75", "78", "79"}));
    const q5::MessageTexts messages = q5::messageTextsFrom(table);
    QCOMPARE((QStringList{messages.caption, messages.portFailed, messages.linkFailed,
                          messages.newCaption, messages.newQuestion}),
             (QStringList{"58", "59", "60", "62", "64"}));
  }

  // An empty table stands for a missing file; the words and messages are then empty, with no
  // built-in text put in their place.
  void noFileLeavesWordsEmpty() {
    const q5::DisplayWords words = q5::displayWordsFrom(LanguageTable());
    QVERIFY(words.off.isEmpty());
    QVERIFY(words.scrambler.isEmpty());
    QVERIFY(q5::messageTextsFrom(LanguageTable()).newQuestion.isEmpty());
  }
};

// The search folder test asks for the executable's folder, which needs a QCoreApplication; this
// macro creates one without needing a display.
QTEST_GUILESS_MAIN(LanguageFileTest)
#include "tst_LanguageFile.moc"
