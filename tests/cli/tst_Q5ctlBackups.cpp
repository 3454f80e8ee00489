/*
 * Runs the q5ctl command and checks its exit code, its two output streams and what a simulated
 * radio holds afterwards. The listing tests fill a temporary folder with backups and compare the
 * printed lines. The restore tests build a backup from the sample radio's memory, change it,
 * restore it through a simulator on a pseudo-terminal, and compare the memory image loaded after
 * the simulator has stopped. The tests share one bench, set up before the first of them, and reuse
 * file names on it, so several begin by removing what an earlier run left.
 */
#include <QtTest>

#include "ImageFile.h"
#include "Q5ctlBench.h"
#include "RadioBackup.h"
#include "RadioMemory.h"
#include "RunningSim.h"
#include "SimulatedRadio.h"
#include "TestFiles.h"
#include "file/BackupFile.h"
#include "radio/IdentityBlocks.h"
#include "radio/MemoryMap.h"

using namespace q5;

namespace {

// A small backup for the listing tests: a full header, of which only the user name and the time
// taken vary, and eight bytes at 4100, the first block of channel 1.
Backup backupOf(const QString& user, const QDateTime& taken) {
  Backup backup;
  backup.header.programVersion = "1.0";
  backup.header.taken = taken;
  backup.header.model = "SKIF";
  backup.header.user = user;
  backup.header.factoryDate = "2016-05-09  08:00:00";
  backup.image.setBytes(0x4100, QByteArray::fromHex("2046400020464000"));
  return backup;
}

// q5ctl backups reads no settings file.
test::Q5ctlOutcome runBackups(const QStringList& arguments,
                              const QStringList& environment = QStringList()) {
  // The arguments follow the subcommand; environment entries have the form NAME=value.
  return test::runQ5ctl(QStringList{"backups"} + arguments, QString(), QByteArray(), environment);
}

}  // namespace

// Qt Test calls each private slot as a test, and runs one with a matching _data function once per
// row, fetching the row's values by column name.
class Q5ctlBackupsTest : public QObject {
  Q_OBJECT
  test::Q5ctlBench bench_;

  // q5ctl restore of the backup file to the sample radio (with radiosim's further options), and
  // the radio's memory afterwards; nothing when the radio could not be run.
  struct RestoreRun {
    test::Q5ctlOutcome outcome;
    QByteArray memory;
  };
  // Nothing is returned only when the simulator fails to start or stop or its image cannot be
  // loaded. A restore that q5ctl refuses is still a result, with its exit code and messages in
  // outcome, so callers check the optional first and the exit code after.
  std::optional<RestoreRun> restoreToSample(const QString& file, const QStringList& options,
                                            const QStringList& radio = QStringList()) {
    const QString image = bench_.filePath("restored.img");
    // Each run uses the same image path, so the image of the run before must not be there when the
    // simulator starts.
    QFile::remove(image);
    test::RunningSim sim;
    if (!sim.start(QStringList{"--pty", "--sample", "--image", image} + radio)) return std::nullopt;
    RestoreRun run;
    run.outcome = bench_.run(QStringList{"restore", "--port", sim.device, "-i", file} + options);
    QString error;
    // The image is loaded only after the simulator has stopped; if stopping fails, loading is not
    // tried.
    if (!sim.stop() || !sim::loadImage(image, run.memory, error)) return std::nullopt;
    return run;
  }

 private slots:
  // Qt Test calls this before the other slots and runs none of them if it fails, so they may rely
  // on bench_.
  void initTestCase() { QVERIFY(bench_.setUp()); }

  // One line per backup, newest first; a file that is no backup is named on stderr, and a name
  // from a radio cannot put control characters on the terminal.
  void listsNewestFirst() {
    QTemporaryDir dir;
    const QString older = dir.filePath("older.q5backup");
    const QString newer = dir.filePath("newer.q5backup");
    QVERIFY(saveBackup(older, backupOf("OLD", QDateTime(QDate(2026, 12, 1), QTime(9, 30)))));
    // The tab would add a column to the tab-separated line and the escape character could steer
    // the terminal; each is expected as a question mark, N?E?W. The hex escape ends at 1b because
    // W is no hex digit.
    QVERIFY(saveBackup(newer, backupOf("N\tE\x1bW", QDateTime(QDate(2026, 12, 16), QTime(8, 15)))));
    QVERIFY(test::writeFile(dir.filePath("broken.q5backup"), "not a backup\n"));

    const test::Q5ctlOutcome outcome = runBackups({"--backup-dir", dir.path()});
    QCOMPARE(outcome.exitCode, 0);
    // Comparing the whole list fixes the order and the number of lines, so the broken file must
    // not show on stdout. Skipping empty parts drops the one after the last newline.
    QCOMPARE(outcome.out.split('\n', Qt::SkipEmptyParts),
             QStringList({"SKIF\tN?E?W\t2016-05-09  08:00:00\t2026-12-16 08:15:00\t" + newer,
                          "SKIF\tOLD\t2016-05-09  08:00:00\t2026-12-01 09:30:00\t" + older}));
    QVERIFY2(outcome.err.contains("broken.q5backup, line 1"), qPrintable(outcome.err));
  }

  // A missing or empty folder is no error, exit code 0; a path that is no folder, or one that
  // cannot be read, gives 2.
  void folders_data() {
    QTest::addColumn<QString>("folder");  // below a new temporary folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    QTest::newRow("missing") << "none" << 0 << "does not exist";
    QTest::newRow("empty") << "empty" << 0 << "no backups in";
    QTest::newRow("a file") << "file" << 2 << "not a folder";
    QTest::newRow("unreadable") << "shut" << 2 << "cannot be read";
  }
  void folders() {
    QFETCH(QString, folder);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    QTemporaryDir dir;
    // Each row builds all of these and picks one by name; "none" is never made, which is what the
    // missing row needs.
    QVERIFY(QDir(dir.path()).mkdir("empty"));
    QVERIFY(test::writeFile(dir.filePath("file"), "x"));
    QVERIFY(QDir(dir.path()).mkdir("shut"));
    QFile::setPermissions(dir.filePath("shut"), QFile::WriteOwner);
    // Root reads a folder whatever its permission bits, so the unreadable row cannot be set up for
    // that user.
    if (folder == "shut" && QFileInfo(dir.filePath("shut")).isReadable())
      QSKIP("This user (root) may read any folder.");
    const test::Q5ctlOutcome outcome = runBackups({"--backup-dir", dir.filePath(folder)});
    // The permissions come back before the checks, since a failed check returns from the function
    // at once and the temporary folder must still be removable.
    QFile::setPermissions(dir.filePath("shut"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(outcome.exitCode, exitCode);
    QCOMPARE(outcome.out, QString());
    QVERIFY2(outcome.err.contains(said), qPrintable(outcome.err));
    QVERIFY2(outcome.err.contains(dir.filePath(folder)), qPrintable(outcome.err));
  }

  // Without --backup-dir, the folder that q5 saves its backups in too.
  void defaultFolder() {
    QTemporaryDir data;
    // Nothing here creates Q5/backups first, so saveBackup has to make the folders on the way.
    QVERIFY(saveBackup(data.filePath("Q5/backups/a.q5backup"),
                       backupOf("DEMO", QDateTime(QDate(2026, 12, 16), QTime(8, 15)))));
    const test::Q5ctlOutcome outcome = runBackups({}, {"XDG_DATA_HOME=" + data.path()});
    QCOMPARE(outcome.exitCode, 0);
    // The path is the last column of the line, so the end of the output shows which file was
    // found.
    QVERIFY2(outcome.out.endsWith(data.filePath("Q5/backups/a.q5backup") + "\n"),
             qPrintable(outcome.out));
  }

  // restore writes a backup only to the radio it was taken from, of its model and band; another
  // radio with --other-radio, which keeps its name and dates unless --with-identity.
  void restoreWritesOnlyTheBackupsRadio_data() {
    QTest::addColumn<bool>("otherRadiosBackup");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("radio");  // radiosim's options besides the sample's
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("userAfter");
    const QString refusal =
        "q5ctl: restore failed: The backup backup.q5backup is of the radio "
        "OTHER (factory date 2015-01-01  00:00:00); the radio on the port is "
        "DEMO (factory date 2016-03-02  09:15:00). Nothing was written to "
        "the radio. To write it to this radio anyway, give --other-radio";
    const QStringList none;
    // The test changes two blocks of the backup, one of channel 1 and one of the settings; only
    // blocks that differ from the radio are counted as written.
    QTest::newRow("its own radio")
        << false << none << none << 0 << "Wrote 2 of 35 blocks (channel 1; settings), verified"
        << "DEMO";
    QTest::newRow("another radio") << true << none << none << 2 << refusal << "DEMO";
    QTest::newRow("--other-radio") << true << QStringList{"--other-radio"} << none << 0
                                   << "Wrote 2 of 35 blocks (channel 1; settings)"
                                   << "DEMO";
    // The identity adds four blocks to those considered, 39 instead of 35, and two of them are
    // written: the user name and the factory date.
    QTest::newRow("--other-radio --with-identity")
        << true << QStringList{"--other-radio", "--with-identity"} << none << 0
        << "Wrote 4 of 39 blocks (channel 1; user name; factory date; settings)"
        << "OTHER";
    QTest::newRow("another model")
        << false << none << QStringList{"--model", "1"} << 1
        << "The radio's model identifier 54522D785A08FF06 names no model this program serves."
        << "DEMO";
  }
  void restoreWritesOnlyTheBackupsRadio() {
    QFETCH(bool, otherRadiosBackup);
    QFETCH(QStringList, options);
    QFETCH(QStringList, radio);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    QFETCH(QString, userAfter);
    using namespace memorymap;
    // The sample's memory is built in-process from the same sample option, which gives the state
    // before the restore without reading it from the running simulator.
    sim::RadioOptions sample;
    sample.sample = true;
    const QByteArray before = sim::SimulatedRadio(sample).memory();
    Backup backup = test::backupOfMemory(before);
    if (otherRadiosBackup) backup = test::asOtherRadios(backup);
    // Its channel 1 holds what the radio holds in channel 2, and its settings differ.
    backup.image.setBytes(channelAddress(1), before.mid(channelAddress(2), BlockSize));
    QByteArray settings = backup.image.bytes(SettingsBlockA);
    // Flipping the lowest bit gives a different byte whatever the sample holds, for example 00
    // becomes 01 and 01 becomes 00.
    settings[0] = char(settings.at(0) ^ 0x01);
    backup.image.setBytes(SettingsBlockA, settings);
    const QString file = bench_.filePath("backup.q5backup");
    QFile::remove(file);
    QVERIFY(saveBackup(file, backup));

    const std::optional<RestoreRun> run = restoreToSample(file, options, radio);
    QVERIFY(run);
    const test::Q5ctlOutcome& restored = run->outcome;
    const QByteArray& after = run->memory;
    QCOMPARE(restored.exitCode, exitCode);
    QVERIFY2(restored.err.contains(said), qPrintable(restored.err));

    const bool written = exitCode == 0;
    // Equality itself is compared with written, so a refused row must also find the block
    // different from the backup's, not merely skip the check.
    QCOMPARE(after.mid(channelAddress(1), BlockSize) == backup.image.bytes(channelAddress(1)),
             written);
    QCOMPARE(after.mid(SettingsBlockA, BlockSize) == settings, written);
    QCOMPARE(nameFromBlock(after.mid(UserNameBlock, BlockSize)), userAfter);
    const bool identityWritten = options.contains("--with-identity");
    QCOMPARE(after.mid(FactoryDateBlock, BlockSize) == before.mid(FactoryDateBlock, BlockSize),
             !identityWritten);
    // The sales date stays the radio's own in each row, even with --with-identity.
    QCOMPARE(after.mid(SalesDateBlock, BlockSize), before.mid(SalesDateBlock, BlockSize));
  }

  // A channel file read from a radio and written back leaves the radio's rental time as it was,
  // which the file does not carry; diff of the write's backup and the file says so.
  void aFileWrittenBackKeepsWhatItDoesNotCarry() {
    const QString image = bench_.filePath("kept.img");
    const QString file = bench_.filePath("kept.tr19");
    QFile::remove(image);
    // Restores in other tests may have left backups here; the count of one further down needs an
    // empty start.
    QDir(bench_.backupDir()).removeRecursively();
    test::RunningSim sim;
    QVERIFY(sim.start({"--pty", "--sample", "--image", image}));
    const test::Q5ctlOutcome read = bench_.run({"read", "--port", sim.device, "-o", file});
    QCOMPARE(read.exitCode, 0);
    const test::Q5ctlOutcome written = bench_.run({"write", "--port", sim.device, "-i", file});
    QVERIFY(sim.stop());
    QVERIFY2(written.exitCode == 0, qPrintable(written.err));
    QVERIFY2(written.err.contains("kept the radio's fan switch, long-press time and rental time"),
             qPrintable(written.err));

    QByteArray after;
    QString error;
    // The rental time is two bytes, high byte first: 2 x 144 + 3 x 6 + 5 = 311, which is 0137 in
    // hex.
    QVERIFY2(sim::loadImage(image, after, error), qPrintable(error));
    // 2 days, 3 hours and 50 minutes in ten-minute units.
    QCOMPARE(sim::hexText(after.mid(memorymap::RentalDtmfBlock, 2)), QString("0137"));

    const QStringList backups = QDir(bench_.backupDir()).entryList({"*.q5backup"}, QDir::Files);
    QCOMPARE(backups.size(), 1);
    const test::Q5ctlOutcome diff =
        bench_.run({"diff", bench_.backupDir() + "/" + backups.first(), file});
    // What the channel file does not carry is no difference: stdout stays empty and the exit code
    // is 0, with the notes on stderr.
    QCOMPARE(diff.exitCode, 0);
    QCOMPARE(diff.out, QString());
    QVERIFY2(diff.err.contains("q5ctl: Rental time: not in kept.tr19 (" + backups.first() +
                               ": 2 d 3 h 50 min)\n"),
             qPrintable(diff.err));
    QVERIFY2(diff.err.contains("Long-press time: not in kept.tr19"), qPrintable(diff.err));
  }

  // A backup changed since it was taken is refused, with nothing sent, unless --edited is given,
  // and then only when the radio can hold each of its blocks; a backup without a digest is
  // restored with a warning.
  void restoreChecksAChangedBackup_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("written");  // else the radio holds what it held before
    using memorymap::channelAddress;
    sim::RadioOptions sample;
    sample.sample = true;
    // Taken from the sample's unchanged memory, so a hand edit is the only thing in which file and
    // radio differ.
    const Backup backup = test::backupOfMemory(sim::SimulatedRadio(sample).memory());
    const QString erased(16, 'F');
    // Sixteen hex digits make one eight-byte block.
    const QByteArray aaaa = test::handEditedFile(backup, {{channelAddress(1), QString(16, 'A')}});
    const QByteArray held = test::handEditedFile(backup, {{channelAddress(1), "4301250043012500"}});
    const QStringList edited{"--edited"};
    QTest::newRow("edited")
        << aaaa << QStringList() << 2
        << "q5ctl: " + bench_.filePath("backup.q5backup") +
               ": its blocks do not match the digest written when the backup was taken: the file "
               "was edited or damaged. Restore another backup."
        << false;
    // With --edited the digest no longer stops the restore, but the contents are then checked, and
    // one bad channel keeps everything from being written.
    QTest::newRow("--edited, a channel the radio cannot hold")
        << aaaa << edited << 2
        << "the backup was edited, and the radio cannot hold these of its blocks as they are:\n"
           "channel 1 (blocks 4100, 4108) holds no receive frequency, yet is not erased: "
           "AAAAAAAAAAAAAAAA"
        << false;
    // Erased blocks are refused for the settings record.
    QTest::newRow("--edited, settings erased")
        << test::handEditedFile(
               backup, {{memorymap::SettingsBlockA, erased}, {memorymap::SettingsBlockB, erased}})
        << edited << 2 << "the function settings record (blocks 4080, 4088) holds " + erased
        << false;
    QTest::newRow("--edited, a channel the radio holds")
        << held << edited << 0 << "Wrote 1 of 35 blocks (channel 1), verified" << true;
    // The contents are the edited ones, yet --edited is not needed: without a digest there is
    // nothing to compare them with, so only a warning is given.
    QTest::newRow("no digest")
        << test::withoutDigest(held) << QStringList() << 0
        << "q5ctl: warning: The backup backup.q5backup carries no digest of its blocks" << true;
  }
  void restoreChecksAChangedBackup() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    QFETCH(bool, written);
    const QString path = bench_.filePath("backup.q5backup");
    // The row's bytes go to disk as they are, which keeps their outdated or missing digest.
    QVERIFY(test::writeFile(path, file));
    const std::optional<RestoreRun> run = restoreToSample(path, options);
    QVERIFY(run);
    const QByteArray& after = run->memory;
    QCOMPARE(run->outcome.exitCode, exitCode);
    QVERIFY2(run->outcome.err.contains(said), qPrintable(run->outcome.err));

    const quint16 channel1 = memorymap::channelAddress(1);
    if (written) {
      QCOMPARE(after.mid(channel1, memorymap::BlockSize), parseBackup(file)->image.bytes(channel1));
    } else {
      sim::RadioOptions sample;
      sample.sample = true;
      // A refusal is checked over the whole memory, not just channel 1, so a write to any block
      // would show.
      QCOMPARE(after, sim::SimulatedRadio(sample).memory());
    }
  }

  void restoreHelpNamesTheRadioOptions() {
    const test::Q5ctlOutcome help = bench_.run({"restore", "--help"});
    QCOMPARE(help.exitCode, 0);
    for (const char* option : {"--other-radio", "--with-identity", "--edited"})
      QVERIFY2(help.out.contains(option), qPrintable(help.out));
  }
};

// Needs no display, as no GUI application object is made. The moc file is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(Q5ctlBackupsTest)
#include "tst_Q5ctlBackups.moc"
