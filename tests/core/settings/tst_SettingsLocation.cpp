/*
 * Checks where locateSettings puts sysini.ini: in the program folder if that can be written,
 * otherwise in the user's folder, which is then given a copy of the first default found. init
 * builds a new folder tree for each test and data row, and the tests pass these paths in, so the
 * real installation is not touched. The result tells the path, whether it is per user, where a
 * copy came from and any message.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "TestFiles.h"
#include "settings/SettingsLocation.h"

using q5::locateSettings;
using q5::SettingsLocation;

class SettingsLocationTest : public QObject {
  Q_OBJECT
 private slots:
  // Every test starts from fresh folders.
  void init() {
    // The new folder replaces the one of the test before, which is deleted with its contents. The
    // paths below are built from it, so this has to come first.
    rootDir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(rootDir_->isValid());
    programDir_ = pathIn("bin");
    // The user folder is named but not created, so that tests can see whether locateSettings makes
    // it.
    userDir_ = pathIn("config/Q5");
    defaultFile_ = pathIn("share/q5/sysini.ini");
    QVERIFY(QDir().mkpath(programDir_));
    QVERIFY(QDir().mkpath(pathIn("share/q5")));
    QVERIFY(q5::test::writeFile(defaultFile_, "[Open]\ncom=2\n"));
  }

  void cleanup() {
    // Undoes the read-only row. QtTest calls cleanup after a failed or skipped test too.
    QFile::setPermissions(programDir_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  void aWritableProgramFolderHoldsTheFile() {
    const SettingsLocation location = locateSettings(programDir_, userDir_, {defaultFile_});
    QCOMPARE(location.filePath, QDir(programDir_).filePath("sysini.ini"));
    QVERIFY(!location.perUser);
    QVERIFY(location.seededFrom.isEmpty());
    // A default is on offer, yet nothing is copied and no user folder appears.
    QVERIFY(!QDir(userDir_).exists());
  }

  void aProgramFolderThatCannotBeWrittenFallsBackToTheUserFolder_data() {
    QTest::addColumn<QString>("folder");
    QTest::newRow("read-only folder") << "read-only";
    QTest::newRow("no such folder") << "not-installed/bin";
#ifdef Q_OS_LINUX
    // Refuses new files whatever the permission bits say, even to the superuser.
    QTest::newRow("kernel folder") << "/proc";
#endif
  }
  void aProgramFolderThatCannotBeWrittenFallsBackToTheUserFolder() {
    QFETCH(QString, folder);
    // Relative names are placed in the temporary tree; "/proc" is used as it is.
    QString programDir = QDir::isAbsolutePath(folder) ? folder : pathIn(folder);
    if (folder == "read-only") {
      programDir = programDir_;
      QFile::setPermissions(programDir, QFile::ReadOwner | QFile::ExeOwner);
      // A superuser can write in spite of the permission bits, so the row is skipped when the
      // probe still succeeds.
      if (q5::settingsFolderIsWritable(programDir)) {
        QSKIP("this user may write into read-only folders (superuser)");
      }
    }
    const SettingsLocation location = locateSettings(programDir, userDir_, {defaultFile_});
    QVERIFY(location.perUser);
    QCOMPARE(location.filePath, QDir(userDir_).filePath("sysini.ini"));
    QCOMPARE(location.seededFrom, defaultFile_);
    QVERIFY2(location.message.isEmpty(), qPrintable(location.message));
    QCOMPARE(q5::test::readFile(location.filePath), QByteArray("[Open]\ncom=2\n"));
  }

  void theUsersOwnFileIsNeverReplacedByTheDefault() {
    QVERIFY(QDir().mkpath(userDir_));
    // The value 7 differs from the default's 2, so the content shows which file survived.
    QVERIFY(q5::test::writeFile(QDir(userDir_).filePath("sysini.ini"), "[Open]\ncom=7\n"));
    const SettingsLocation location = locateSettings(pathIn("absent"), userDir_, {defaultFile_});
    QVERIFY(location.seededFrom.isEmpty());
    QCOMPARE(q5::test::readFile(location.filePath), QByteArray("[Open]\ncom=7\n"));
  }

  void theFirstDefaultThatExistsIsCopied() {
    const SettingsLocation location =
        locateSettings(pathIn("absent"), userDir_, {pathIn("nowhere/sysini.ini"), defaultFile_});
    QCOMPARE(location.seededFrom, defaultFile_);
  }

  void withoutAnyDefaultTheUserFolderStartsEmpty() {
    const SettingsLocation location = locateSettings(pathIn("absent"), userDir_, {});
    QVERIFY(location.perUser);
    QVERIFY(location.message.isEmpty());
    // The path names a file that is still to be written, and the lack of a default is no problem
    // to report.
    QVERIFY(!QFile::exists(location.filePath));
  }

  void theInstalledDefaultLiesInTheShareFolderBesideBin() {
    const QStringList defaults = q5::installedSettingsDefaults("/opt/q5/bin");
    // The program's own folder is searched first; the share folder is found by going up from bin.
    QCOMPARE(defaults.first(), QString("/opt/q5/bin/sysini.ini"));
    QVERIFY(defaults.contains("/opt/q5/share/q5/sysini.ini"));
  }

 private:
  QString pathIn(const QString& name) const {
    return rootDir_->filePath(name);
  }

  // Held by pointer so that init can exchange it.
  std::unique_ptr<QTemporaryDir> rootDir_;
  QString programDir_;
  QString userDir_;
  QString defaultFile_;
};

QTEST_GUILESS_MAIN(SettingsLocationTest)
#include "tst_SettingsLocation.moc"
