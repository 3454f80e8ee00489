/*
 * Checks the text format of radio backups and their handling on disk. composeBackup turns a header
 * and a memory image into lines of text and parseBackup turns them back, naming the line at fault
 * when it refuses; the save, load and list functions are tested on files in temporary folders.
 * Most tests start from one plain backup and its expected lines, and change a single thing in
 * them. A digest over the block lines tells whether the blocks were changed, but a wrong or absent
 * one does not stop a file from being read.
 */
#include <QCryptographicHash>
#include <QtTest>

#include "TestFiles.h"
#include "file/BackupFile.h"

using namespace q5;

// QFETCH and addColumn carry values in Qt's meta-type system, which needs these types declared,
// outside any namespace.
Q_DECLARE_METATYPE(q5::BackupHeader)
Q_DECLARE_METATYPE(q5::Backup)
Q_DECLARE_METATYPE(q5::BlockDigest)

namespace {

// Local time, as no time spec is given; the file gets it with its offset from UTC.
const QDateTime kTaken(QDate(2026, 12, 16), QTime(8, 15, 0));

// passwordSet is left at its default, which plainLines() expects to be written as "no".
BackupHeader plainHeader() {
  BackupHeader header;
  header.programVersion = "1.0";
  header.taken = kTaken;
  header.port = "/dev/ttyUSB0";
  header.model = "SKIF";
  header.band = "400-470MHz";
  header.user = "DEMO";
  header.administrator = "user";
  header.salesDate = "2016-05-10  12:30:45";
  header.factoryDate = "2016-05-09  08:00:00";
  return header;
}

// The blocks are set out of address order on purpose for the checks: the file has to list them as
// 4040, 4100, 4108.
RadioImage plainImage() {
  RadioImage image;
  image.setBytes(0x4100, QByteArray::fromHex("2046400020464000"));
  image.setBytes(0x4040, QByteArray::fromHex("20160509080000FF"));
  image.setBytes(0x4108, QByteArray::fromHex("129EF000FFF546FC"));
  return image;
}

Backup plainBackup() {
  return {plainHeader(), plainImage()};
}

// A block line is the address in hex, one blank and 16 hex digits for the 8 bytes.
const QStringList kPlainBlockLines{"4040 20160509080000FF", "4100 2046400020464000",
                                   "4108 129EF000FFF546FC"};

// The digest line of blocks given as their lines.
QString digestLine(const QStringList& blockLines) {
  // The digest covers the text of the block lines, including the line end after the last one. The
  // header is not part of it, so changing a header line leaves the digest valid.
  const QByteArray lines = (blockLines.join('\n') + '\n').toLatin1();
  return "digest: sha256 " + QCryptographicHash::hash(lines, QCryptographicHash::Sha256).toHex();
}

// The file of plainBackup(), line by line.
QStringList plainLines() {
  // The tests below pick lines by their index here, which is one less than the line number in a
  // message: 3 is the port, 6 the user, 11 the count, 12 the digest, 13 the empty line that ends
  // the header, 14 to 16 the blocks. A line added or moved here shifts all of these.
  return QStringList{
             "Q5 radio backup 1",
             "program version: 1.0",
             "taken: " + kTaken.toOffsetFromUtc(kTaken.offsetFromUtc()).toString(Qt::ISODate),
             "port: /dev/ttyUSB0",
             "model: SKIF",
             "band: 400-470MHz",
             "user: DEMO",
             "administrator: user",
             "sales date: 2016-05-10  12:30:45",
             "factory date: 2016-05-09  08:00:00",
             "password set: no",
             "blocks: 3",
             digestLine(kPlainBlockLines),
             ""} +
         kPlainBlockLines;
}

// Ends the last line as well, so a file has as many line ends as lines: 17 for plainLines().
QByteArray fileOf(const QStringList& lines) {
  return (lines.join('\n') + '\n').toUtf8();
}

}  // namespace

class BackupFileTest : public QObject {
  Q_OBJECT
 private slots:
  void fileIsReadableText() {
    const Result<QByteArray> bytes = composeBackup(plainBackup());
    QVERIFY2(bytes, qPrintable(bytes.problem().text()));
    QCOMPARE(QString::fromUtf8(bytes.value()), QString::fromUtf8(fileOf(plainLines())));
  }

  // Whatever a radio's names hold comes back as it was, and stays on its own line.
  void roundTrip_data() {
    QTest::addColumn<BackupHeader>("header");
    QTest::newRow("plain") << plainHeader();
    BackupHeader header = plainHeader();
    // Holds a backslash followed by u0041 as plain characters. If backslashes were not escaped on
    // writing, reading could turn this into the letter A.
    header.user = "A\nB\r\\u0041\\";
    QTest::newRow("line breaks and backslashes") << header;
    header = plainHeader();
    header.user = " AB ";
    header.administrator =
        QString::fromUtf8("\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF");
    QTest::newRow("blanks at the ends, an erased name") << header;
    header = plainHeader();
    // U+2028 is a line separator that some editors break lines at; like the two control characters
    // beside it, it has to come back unchanged.
    header.user = QString::fromUtf8("张三") + QChar(0x1B) + QChar(0x2028) + QChar(0x7F);
    // Half a surrogate pair has no UTF-8 form and would turn into a replacement character if
    // written directly. The emoji is a complete pair and must not be taken for a broken one.
    header.port = QString(QChar(0xD800)) + "x" + QString::fromUtf8("\xF0\x9F\x93\xBB");
    QTest::newRow("controls, a broken surrogate pair and an emoji") << header;
    header = plainHeader();
    header.band.clear();
    header.user.clear();
    header.passwordSet = true;
    // The 123 milliseconds must survive, although the plain file shows a time without a fraction.
    header.taken = QDateTime(QDate(2026, 6, 1), QTime(23, 59, 59, 123));
    QTest::newRow("empty values, password, milliseconds") << header;
    header = plainHeader();
    header.taken = QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
    QTest::newRow("time given in UTC") << header;
  }
  void roundTrip() {
    QFETCH(BackupHeader, header);
    const Backup backup{header, plainImage()};
    const Result<QByteArray> bytes = composeBackup(backup);
    QVERIFY2(bytes, qPrintable(bytes.problem().text()));
    // A name with a line break in it must not add a line, so the count stays at 17 for all these
    // headers.
    QCOMPARE(bytes->count('\n'), plainLines().size());
    const Result<Backup> read = parseBackup(bytes.value());
    QVERIFY2(read, qPrintable(read.problem().text()));
    QVERIFY(read->header == header);
    // QDateTime compares moments, so the header check above passes in any time zone; that the time
    // read is local needs its own check.
    QCOMPARE(read->header.taken.timeSpec(), Qt::LocalTime);
    QVERIFY(read->image == backup.image);
  }

  // What editors do to a text file reads as what was saved.
  void editedFileStillReads_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("CR LF") << fileOf(plainLines()).replace("\n", "\r\n");
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + fileOf(plainLines());
    QTest::newRow("no line end at the end") << fileOf(plainLines()).chopped(1);
    QStringList lines = plainLines();
    // The digest still has to match, so it is worked out from the blocks as read and not from the
    // letters in the file.
    lines.replace(16, "4108 129ef000fff546fc");
    QTest::newRow("lower-case hex") << fileOf(lines);
    lines = plainLines();
    // Puts block 4108 ahead of 4040. The digest matches all the same, because the blocks are
    // brought into address order before it is taken.
    lines.move(16, 14);
    QTest::newRow("blocks out of order") << fileOf(lines);
    lines = plainLines();
    // toUpper changes the whole line, and the replace puts the label back, so just the hex digits
    // end up in upper case.
    lines.replace(12, lines.at(12).toUpper().replace("DIGEST: SHA256", "digest: sha256"));
    QTest::newRow("upper-case digest") << fileOf(lines);
  }
  void editedFileStillReads() {
    QFETCH(QByteArray, bytes);
    const Result<Backup> read = parseBackup(bytes);
    QVERIFY2(read, qPrintable(read.problem().text()));
    QVERIFY(read->header == plainHeader());
    QVERIFY(read->image == plainImage());
    QCOMPARE(read->digest, BlockDigest::Matches);
  }

  // The digest tells blocks as they were taken from blocks changed since; a backup taken before
  // backups carried one reads without it.
  void digestShowsChangedBlocks_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<BlockDigest>("digest");
    QTest::newRow("as taken") << fileOf(plainLines()) << BlockDigest::Matches;
    QStringList lines = plainLines();
    lines.removeAt(12);
    QTest::newRow("no digest line") << fileOf(lines) << BlockDigest::Missing;
    lines = plainLines();
    lines.replace(15, "4100 AAAAAAAAAAAAAAAA");
    QTest::newRow("a block changed") << fileOf(lines) << BlockDigest::Differs;
    lines = plainLines();
    lines.removeAt(16);
    // The count has to go down with the block; at 3 the file would be refused before its digest
    // mattered.
    lines.replace(11, "blocks: 2");
    QTest::newRow("a block left out") << fileOf(lines) << BlockDigest::Differs;
    lines = plainLines();
    // The bytes stay the same and the address alone changes, which shows that the digest covers
    // addresses too.
    lines.replace(15, "4110 2046400020464000");
    QTest::newRow("a block moved") << fileOf(lines) << BlockDigest::Differs;
  }
  void digestShowsChangedBlocks() {
    QFETCH(QByteArray, bytes);
    QFETCH(BlockDigest, digest);
    // Parsing succeeds in all these cases; a digest that is missing or differs is a finding for
    // the caller and not a problem.
    const Result<Backup> read = parseBackup(bytes);
    QVERIFY2(read, qPrintable(read.problem().text()));
    QCOMPARE(read->digest, digest);
    // Written again, a backup gets the digest of the blocks it holds.
    const Result<Backup> again = parseBackup(composeBackup(read.value()).value());
    QVERIFY(again);
    QCOMPARE(again->digest, BlockDigest::Matches);
  }

  void passwordBlockIsNeverWritten() {
    Backup backup = plainBackup();
    // Block 4050 is the one composeBackup leaves out. The header can still say that a password is
    // set, and the count stays at 3 because it counts the blocks written.
    backup.image.setBytes(0x4050, QByteArray::fromHex("4321FFFFFFFFFFF4"));
    backup.header.passwordSet = true;
    const Result<QByteArray> bytes = composeBackup(backup);
    QVERIFY(bytes);
    QVERIFY(!bytes->contains("4050"));
    QVERIFY(!bytes->contains("4321"));
    QVERIFY(bytes->contains("password set: yes\nblocks: 3\n"));
    const Result<Backup> read = parseBackup(bytes.value());
    QVERIFY(read);
    // The image read back equals the plain one, not the one handed in, as block 4050 is gone.
    QVERIFY(read->image == plainImage());
  }

  void unsoundBackupIsNotSaved_data() {
    QTest::addColumn<Backup>("backup");
    QTest::addColumn<QString>("said");
    Backup backup = plainBackup();
    // A default QDateTime is invalid, so there is no moment to write into the "taken" line.
    backup.header.taken = QDateTime();
    QTest::newRow("no time") << backup << "no valid time";
    backup = plainBackup();
    // A block has 8 bytes; one of 3 would give a line that parseBackup refuses, so it is stopped
    // before a file exists.
    backup.image.setBytes(0x4110, QByteArray(3, '\0'));
    QTest::newRow("short block") << backup << "block 4110 holds 3 bytes";
  }
  void unsoundBackupIsNotSaved() {
    QFETCH(Backup, backup);
    QFETCH(QString, said);
    const Result<QByteArray> bytes = composeBackup(backup);
    QVERIFY(!bytes);
    QVERIFY2(bytes.problem().text().contains(said), qPrintable(bytes.problem().text()));
  }

  // Every line that is not what it should be is named, and the file is refused.
  void badLinesAreNamed_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("said");
    const auto with = [](int index, const QString& line) {
      QStringList lines = plainLines();
      lines.replace(index, line);
      return fileOf(lines);
    };
    const auto without = [](int index) {
      QStringList lines = plainLines();
      lines.removeAt(index);
      return fileOf(lines);
    };
    QTest::newRow("another file") << with(0, "TARVOS MEMORY CHANNEL") << 1 << "no backup file";
    QTest::newRow("newer format") << with(0, "Q5 radio backup 2") << 1 << "newer version";
    QTest::newRow("unknown header line") << with(3, "colour: red") << 4 << "\"colour: red\"";
    QTest::newRow("header line twice") << with(4, "port: /dev/ttyS0") << 5 << "after line 4";
    // A missing line can be noticed no sooner than at the end of the header. With the port line
    // gone, the empty line moves from 14 to 13, and that is the line named.
    QTest::newRow("header line missing") << without(3) << 13 << "\"port:\"";
    QTest::newRow("no blank after the colon") << with(3, "port:/dev/ttyS0") << 4 << "blank";
    QTest::newRow("bad escape") << with(6, "user: A\\q") << 7 << "backslash";
    QTest::newRow("bad time") << with(2, "taken: yesterday") << 3 << "\"yesterday\"";
    QTest::newRow("bad yes or no") << with(10, "password set: maybe") << 11 << "yes nor no";
    QTest::newRow("bad count") << with(11, "blocks: -3") << 12 << "number of blocks";
    QTest::newRow("bad digest") << with(12, "digest: md5 0123") << 13 << "not a digest";
    // Leaves 62 of the 64 hex digits of a SHA-256 digest.
    QTest::newRow("short digest") << with(12, plainLines().at(12).chopped(2)) << 13
                                  << "not a digest";
    QTest::newRow("not hex") << with(15, "4100 20464000204640ZZ") << 16 << "not a block line";
    QTest::newRow("short block") << with(15, "4100 2046") << 16 << "not a block line";
    QTest::newRow("two blanks") << with(15, "4100  2046400020464000") << 16 << "not a block line";
    QTest::newRow("not a block's address")
        << with(15, "4101 2046400020464000") << 16 << "multiple of 8";
    QTest::newRow("same block twice") << with(16, "4100 2046400020464000") << 17 << "after line 16";
    // The password block is refused on reading as well, so one put into a file by hand does not
    // get into an image.
    QTest::newRow("password block")
        << with(14, "4050 4321FFFFFFFFFFF4") << 15 << "communication password";
    QTest::newRow("empty line among the blocks") << with(15, "") << 16 << "empty line";
    // The count line is named, not the end of the file, since it is the count of 3 that the two
    // remaining blocks contradict.
    QTest::newRow("a block cut off")
        << without(16) << 12 << "counts 3 blocks, but the file holds 2";
    // The byte FF occurs nowhere in valid UTF-8. The message still has to find its line, 7,
    // although the text cannot be decoded as a whole.
    QTest::newRow("not UTF-8") << fileOf(plainLines()).replace("user: DEMO", "user: \xFF") << 7
                               << "UTF-8";
    // A control character standing directly in the file is refused, while one in a name is written
    // in a form that roundTrip reads back.
    QTest::newRow("control character") << with(6, "user: A\tB") << 7 << "U+0009";
    // Five lines are there, so the line named is 6, the first one that is absent.
    QTest::newRow("ends in the header")
        << fileOf(plainLines().mid(0, 5)) << 6 << "inside its header";
    QTest::newRow("empty file") << QByteArray() << 1 << "empty";
    QTest::newRow("empty line after the blocks")
        << fileOf(plainLines() << "") << 18 << "empty line";
  }
  void badLinesAreNamed() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QString, said);
    const Result<Backup> read = parseBackup(bytes);
    QVERIFY(!read);
    const Problem& problem = read.problem();
    QCOMPARE(problem.where, QString("line %1").arg(line));
    QVERIFY2(problem.what.contains(said), qPrintable(problem.text()));
  }

  void fileOnDisk() {
    QTemporaryDir dir;
    // Neither folder exists yet; saveBackup has to make both.
    const QString path = dir.filePath("deeper/still/SKIF.q5backup");
    const Done saved = saveBackup(path, plainBackup());
    QVERIFY2(saved, qPrintable(saved.problem().text()));
    const Result<Backup> loaded = loadBackup(path);
    QVERIFY2(loaded, qPrintable(loaded.problem().text()));
    QVERIFY(loaded->header == plainHeader());
    QVERIFY(loaded->image == plainImage());

    // A backup is never replaced.
    Backup other = plainBackup();
    // A different user makes the two files differ, so the byte comparison below would notice a
    // replacement.
    other.header.user = "OTHER";
    const Done again = saveBackup(path, other);
    QVERIFY(!again);
    QVERIFY2(again.problem().text().contains("never replaces"), qPrintable(again.problem().text()));
    QCOMPARE(test::readFile(path), composeBackup(plainBackup()).value());
  }

  // Two programs take a backup of one user's radio in the same second: both choose the same
  // first name, and the one that saves second finds a file there. It gets the next name, and the
  // first file stays as it was; a link of the name counts as taken and is not followed.
  void backupsOfOneMomentGetAFileEach() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("deeper/still");
    const QString first = folder + "/SKIF-DEMO-20261216-081500.q5backup";
    const QByteArray otherRadios = "the other radio's backup\n";
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(test::writeFile(first, otherRadios));
    // The link points to a file that does not exist. QFile::exists answers false for such a link,
    // so a check by that alone would take the name as free, and writing through it would create
    // "nowhere".
    QVERIFY(QFile::link(dir.filePath("nowhere"), folder + "/SKIF-DEMO-20261216-081500-2.q5backup"));

    const Result<QString> saved = saveNewBackup(folder, plainBackup());
    QVERIFY2(saved, qPrintable(saved.problem().text()));
    QCOMPARE(saved.value(), folder + "/SKIF-DEMO-20261216-081500-3.q5backup");
    QCOMPARE(test::readFile(first), otherRadios);
    QVERIFY(!QFileInfo::exists(dir.filePath("nowhere")));
    QCOMPARE(test::readFile(saved.value()), composeBackup(plainBackup()).value());

    // The -3 file is now taken too, so the same backup goes to -4.
    const Result<QString> next = saveNewBackup(folder, plainBackup());
    QVERIFY2(next, qPrintable(next.problem().text()));
    QCOMPARE(next.value(), folder + "/SKIF-DEMO-20261216-081500-4.q5backup");
  }

  // In a folder that does not exist yet the backup takes the readable name; one that cannot be
  // made is named.
  void newBackupFolders() {
    QTemporaryDir dir;
    const Result<QString> saved = saveNewBackup(dir.filePath("new/folder"), plainBackup());
    QVERIFY2(saved, qPrintable(saved.problem().text()));
    QCOMPARE(saved.value(), dir.filePath("new/folder/SKIF-DEMO-20261216-081500.q5backup"));

    // A plain file stands where a folder would be needed, so "file/below" cannot be created.
    QVERIFY(test::writeFile(dir.filePath("file"), "x"));
    const Result<QString> refused = saveNewBackup(dir.filePath("file/below"), plainBackup());
    QVERIFY(!refused);
    QVERIFY2(refused.problem().text().contains("cannot be made"),
             qPrintable(refused.problem().text()));
  }

  void unloadableFiles_data() {
    QTest::addColumn<QString>("name");  // made by the test: big, a folder, a bad line
    QTest::addColumn<QString>("said");
    QTest::newRow("missing") << "none.q5backup"
                             << "does not exist";
    QTest::newRow("folder") << "folder.q5backup"
                            << "a folder";
    QTest::newRow("too large") << "big.q5backup"
                               << "larger than 1048576 bytes";
    QTest::newRow("bad line") << "bad.q5backup"
                              << "bad.q5backup, line 1:";
  }
  void unloadableFiles() {
    QFETCH(QString, name);
    QFETCH(QString, said);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder.q5backup"));
    // The filler alone has the size of the limit, so together with the lines in front the file is
    // over it. It begins as a good backup, which leaves its size as the first reason to refuse it.
    QVERIFY(test::writeFile(dir.filePath("big.q5backup"),
                            fileOf(plainLines()) + QByteArray(kMaxBackupFileBytes, 'x')));
    QVERIFY(test::writeFile(dir.filePath("bad.q5backup"), "hello\n"));
    const Result<Backup> loaded = loadBackup(dir.filePath(name));
    QVERIFY(!loaded);
    QVERIFY2(loaded.problem().text().contains(said), qPrintable(loaded.problem().text()));
    // The message has to name the file, since parseBackup itself knows no more than a line number.
    QVERIFY2(loaded.problem().text().contains(name), qPrintable(loaded.problem().text()));
  }

  // Newest first; what cannot be read is reported, what is no backup is not looked at.
  void listNewestFirst() {
    QTemporaryDir dir;
    // Saved in the order 3, 1, 7, so neither the order of writing nor its reverse gives the
    // expected 7, 3, 1.
    const QList<int> days{3, 1, 7};
    for (const int day : days) {
      Backup backup = plainBackup();
      backup.header.taken = QDateTime(QDate(2026, 12, day), QTime(9, 0));
      QVERIFY(saveBackup(dir.filePath(QString("day%1.q5backup").arg(day)), backup));
    }
    // The first line is right and the rest is absent: the ending gets the file looked at, and
    // reading it then fails.
    QVERIFY(test::writeFile(dir.filePath("broken.q5backup"), "Q5 radio backup 1\n"));
    QVERIFY(test::writeFile(dir.filePath("notes.txt"), "not a backup\n"));
    QVERIFY(QDir(dir.path()).mkdir("old"));
    // Taken on 16 December, later than the others, so it would come first if subfolders were
    // searched.
    QVERIFY(saveBackup(dir.filePath("old/day9.q5backup"), plainBackup()));

    const Result<BackupList> list = listBackups(dir.path());
    QVERIFY2(list, qPrintable(list.problem().text()));
    QStringList names;
    for (const BackupEntry& entry : list->backups) names << QFileInfo(entry.path).fileName();
    QCOMPARE(names, QStringList({"day7.q5backup", "day3.q5backup", "day1.q5backup"}));
    QCOMPARE(list->backups.first().header.taken, QDateTime(QDate(2026, 12, 7), QTime(9, 0)));
    QCOMPARE(list->unreadable.size(), 1);
    QVERIFY(list->unreadable.first().where.contains("broken.q5backup"));
    QVERIFY(!list->folderMissing);
  }

  // A folder that does not exist gives an empty list with folderMissing set, as before the first
  // backup; a path to a plain file is a problem.
  void listOfNoFolder() {
    QTemporaryDir dir;
    const Result<BackupList> missing = listBackups(dir.filePath("none"));
    QVERIFY(missing);
    QVERIFY(missing->folderMissing);
    QVERIFY(missing->backups.isEmpty());

    QVERIFY(test::writeFile(dir.filePath("file"), "x"));
    const Result<BackupList> file = listBackups(dir.filePath("file"));
    QVERIFY(!file);
    QVERIFY2(file.problem().text().contains("not a folder"), qPrintable(file.problem().text()));
  }

  void fileNames_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QDateTime>("taken");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "SKIF"
                           << "DEMO" << kTaken << "SKIF-DEMO-20261216-081500.q5backup";
    QTest::newRow("dashes kept") << "TR-5Z"
                                 << "a_b-c" << kTaken << "TR-5Z-a_b-c-20261216-081500.q5backup";
    // Dots and slashes are not kept, and none is left as a mark at either end: "../../etc" becomes
    // "etc" and "/x/.." becomes "x", so the name cannot point to another folder.
    QTest::newRow("no way out of the folder")
        << "../../etc"
        << "/x/.." << kTaken << "etc-x-20261216-081500.q5backup";
    // Inside a part, a run of such characters turns into a single underscore: the blanks and the
    // dot in "A  .  B" become "A_B".
    QTest::newRow("runs of others become one")
        << "SK IF"
        << "A  .  B" << kTaken << "SK_IF-A_B-20261216-081500.q5backup";
    // An empty part goes together with its dash. With neither model nor user left, "radio" takes
    // their place.
    QTest::newRow("nothing left") << "" << QString::fromUtf8("张三") << kTaken
                                  << "radio-20261216-081500.q5backup";
    // An invalid time gives "undated" instead of a date and time.
    QTest::newRow("dot files") << ".."
                               << "." << QDateTime() << "radio-undated.q5backup";
    // The user's 40 characters are cut to 32, which bounds the length of the file name.
    QTest::newRow("long") << "SKIF" << QString(40, 'x') << kTaken
                          << "SKIF-" + QString(32, 'x') + "-20261216-081500.q5backup";
  }
  void fileNames() {
    QFETCH(QString, model);
    QFETCH(QString, user);
    QFETCH(QDateTime, taken);
    QFETCH(QString, name);
    BackupHeader header = plainHeader();
    header.model = model;
    header.user = user;
    header.taken = taken;
    QCOMPARE(backupFileName(header), name);
  }

  // One folder for q5 and q5ctl, whatever the application's name.
  void defaultFolderIsShared() {
    QTemporaryDir dir;
    // Points the data folder of the XDG standard at the temporary one, so the result does not
    // depend on the home folder of whoever runs the test. The setting holds for the whole process
    // from here on.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    // Qt's application data folder contains the application's name, so a default built on it would
    // differ between the two names set here.
    QCoreApplication::setApplicationName("q5ctl");
    QCOMPARE(defaultBackupDir(), dir.path() + "/Q5/backups");
    QCoreApplication::setApplicationName("Q5");
    QCOMPARE(defaultBackupDir(), dir.path() + "/Q5/backups");
  }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included after
// it because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(BackupFileTest)
#include "tst_BackupFile.moc"
