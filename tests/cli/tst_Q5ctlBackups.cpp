/*
 * Saves backups into temporary folders, runs the backups verb of q5ctl on them and compares the
 * exit code and both output streams with what the listing must give. Each test builds its own
 * folder and passes it by --backup-dir or, for the default, through the environment, so no test
 * depends on another.
 */
#include <QtTest>

#include "Q5ctlBench.h"
#include "TestFiles.h"
#include "file/BackupFile.h"

using namespace q5;

namespace {

// Only the user and the time vary, so the model and factory date columns are the same in each
// expected line.
Backup backupOf(const QString& user, const QDateTime& taken) {
  Backup backup;
  backup.header.programVersion = "1.0";
  backup.header.taken = taken;
  backup.header.model = "SKIF";
  backup.header.user = user;
  backup.header.factoryDate = "2016-05-09  08:00:00";
  backup.image.setBlock(0x4100, "2046400020464000");
  return backup;
}

// q5ctl backups reads no settings file.
test::Q5ctlOutcome runBackups(const QStringList& arguments,
                              const QStringList& environment = QStringList()) {
  return test::runQ5ctl(QStringList{"backups"} + arguments, QString(), QByteArray(), environment);
}

}  // namespace

class Q5ctlBackupsTest : public QObject {
  Q_OBJECT
 private slots:
  // One line per backup, newest first; a file that is no backup is named on stderr, and a name
  // from a radio cannot put control characters on the terminal.
  void listsNewestFirst() {
    QTemporaryDir dir;
    const QString older = dir.filePath("older.q5backup");
    const QString newer = dir.filePath("newer.q5backup");
    QVERIFY(saveBackup(older, backupOf("OLD", QDateTime(QDate(2026, 12, 1), QTime(9, 30)))));
    // The tab would split a column and the escape character could steer a terminal; each is
    // expected as one question mark, N?E?W.
    QVERIFY(saveBackup(newer, backupOf("N\tE\x1bW", QDateTime(QDate(2026, 12, 16), QTime(8, 15)))));
    QVERIFY(test::writeFile(dir.filePath("broken.q5backup"), "not a backup\n"));

    const test::Q5ctlOutcome outcome = runBackups({"--backup-dir", dir.path()});
    // The broken file costs a message on stderr but does not make the listing fail.
    QCOMPARE(outcome.exitCode, 0);
    QCOMPARE(outcome.out.split('\n', Qt::SkipEmptyParts),
             QStringList({"SKIF\tN?E?W\t2016-05-09  08:00:00\t2026-12-16 08:15:00\t" + newer,
                          "SKIF\tOLD\t2016-05-09  08:00:00\t2026-12-01 09:30:00\t" + older}));
    QVERIFY2(outcome.err.contains("broken.q5backup, line 1"), qPrintable(outcome.err));
  }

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
    QVERIFY(QDir(dir.path()).mkdir("empty"));
    QVERIFY(test::writeFile(dir.filePath("file"), "x"));
    QVERIFY(QDir(dir.path()).mkdir("shut"));
    // Write permission alone takes away reading. The check below must come after this, since it
    // asks whether the change has any effect for this user.
    QFile::setPermissions(dir.filePath("shut"), QFile::WriteOwner);
    if (folder == "shut" && QFileInfo(dir.filePath("shut")).isReadable())
      QSKIP("This user (root) may read any folder.");
    const test::Q5ctlOutcome outcome = runBackups({"--backup-dir", dir.filePath(folder)});
    // Access is given back before the checks, because a failed check returns at once and
    // QTemporaryDir must still be able to delete the folder.
    QFile::setPermissions(dir.filePath("shut"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(outcome.exitCode, exitCode);
    // Even the rows that exit with 0 print nothing here: the explanation goes to stderr.
    QCOMPARE(outcome.out, QString());
    QVERIFY2(outcome.err.contains(said), qPrintable(outcome.err));
    QVERIFY2(outcome.err.contains(dir.filePath(folder)), qPrintable(outcome.err));
  }

  // Without --backup-dir, the folder that q5 saves its backups in too.
  void defaultFolder() {
    QTemporaryDir data;
    // Q5/backups is not there yet, so this passes only if saveBackup creates the folders.
    QVERIFY(saveBackup(data.filePath("Q5/backups/a.q5backup"),
                       backupOf("DEMO", QDateTime(QDate(2026, 12, 16), QTime(8, 15)))));
    const test::Q5ctlOutcome outcome = runBackups({}, {"XDG_DATA_HOME=" + data.path()});
    QCOMPARE(outcome.exitCode, 0);
    QVERIFY2(outcome.out.endsWith(data.filePath("Q5/backups/a.q5backup") + "\n"),
             qPrintable(outcome.out));
  }
};

QTEST_GUILESS_MAIN(Q5ctlBackupsTest)
#include "tst_Q5ctlBackups.moc"
