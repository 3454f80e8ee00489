#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "TestFiles.h"
#include "settings/SettingsLocation.h"

using q5::locateSettings;
using q5::SettingsHome;
using q5::SettingsLocation;

Q_DECLARE_METATYPE(SettingsHome)

namespace {

const QByteArray kDefault = "[Open]\ncom=2\n";
const QByteArray kPortableCopy = "[Open]\ncom=5\n";

}  // namespace

class SettingsLocationTest : public QObject {
  Q_OBJECT
 private slots:
  // Every test starts from fresh folders: bin/, share/q5/sysini.ini and an absent config/Q5.
  void init() {
    rootDir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(rootDir_->isValid());
    programDir_ = pathIn("bin");
    userDir_ = pathIn("config/Q5");
    defaultFile_ = pathIn("share/q5/sysini.ini");
    QVERIFY(QDir().mkpath(programDir_));
    QVERIFY(QDir().mkpath(pathIn("share/q5")));
    QVERIFY(q5::test::writeFile(defaultFile_, kDefault));
  }

  void cleanup() {
    // Undoes the read-only row. QtTest calls cleanup after a failed or skipped test too.
    QFile::setPermissions(programDir_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  // A portable copy and the build folder: a sysini.ini beside the program stays in use, on
  // every platform.
  void aWritableProgramFolderHoldingTheFileKeepsIt_data() {
    QTest::addColumn<SettingsHome>("home");
    QTest::newRow("linux and macos") << SettingsHome::BesideProgramWhenPresent;
    QTest::newRow("windows") << SettingsHome::BesideProgramWhenWritable;
  }
  void aWritableProgramFolderHoldingTheFileKeepsIt() {
    QFETCH(SettingsHome, home);
    QVERIFY(q5::test::writeFile(besideProgram(), kPortableCopy));
    const SettingsLocation location = locateSettings(programDir_, userDir_, defaults(), home);
    QCOMPARE(location.filePath, besideProgram());
    QVERIFY(!location.perUser);
    QVERIFY(location.seededFrom.isEmpty());
    QCOMPARE(q5::test::readFile(location.filePath), kPortableCopy);
    QVERIFY(!QDir(userDir_).exists());
  }

  // An installed program (cmake --install into ~/.local or /usr/local) may find its bin/
  // writable; with no sysini.ini there it keeps its settings in the user's folder. Windows
  // keeps them beside the program whenever it can write there. Either place is seeded from the
  // installed default.
  void aProgramFolderWithoutTheFileGetsTheDefault_data() {
    QTest::addColumn<SettingsHome>("home");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("perUser");
    const SettingsHome posixRule = SettingsHome::BesideProgramWhenPresent;
    const SettingsHome windowsRule = SettingsHome::BesideProgramWhenWritable;
    QTest::newRow("writable folder") << posixRule << "bin" << true;
    QTest::newRow("read-only folder") << posixRule << "read-only" << true;
    QTest::newRow("no such folder") << posixRule << "not-installed/bin" << true;
#ifdef Q_OS_LINUX
    // Refuses new files whatever the permission bits say, even to the superuser.
    QTest::newRow("kernel folder") << posixRule << "/proc" << true;
#endif
    QTest::newRow("windows, writable folder") << windowsRule << "bin" << false;
    QTest::newRow("windows, read-only folder") << windowsRule << "read-only" << true;
    QTest::newRow("windows, no such folder") << windowsRule << "not-installed/bin" << true;
  }
  void aProgramFolderWithoutTheFileGetsTheDefault() {
    QFETCH(SettingsHome, home);
    QFETCH(QString, folder);
    QFETCH(bool, perUser);
    const QString programDir = programFolder(folder);
    if (programDir.isEmpty()) QSKIP("this user may write into read-only folders (superuser)");
    const QString besideIt = QDir(programDir).filePath("sysini.ini");
    const SettingsLocation location =
        locateSettings(programDir, userDir_, {besideIt, defaultFile_}, home);
    QCOMPARE(location.perUser, perUser);
    QCOMPARE(location.filePath, perUser ? QDir(userDir_).filePath("sysini.ini") : besideIt);
    QCOMPARE(location.seededFrom, defaultFile_);
    QVERIFY2(location.message.isEmpty(), qPrintable(location.message));
    QCOMPARE(q5::test::readFile(location.filePath), kDefault);
    if (perUser) QVERIFY(!QFile::exists(besideIt));
  }

  // A portable copy on a medium that cannot be written: its settings go on in the user's folder.
  void aReadOnlyPortableCopySeedsTheUserFolder() {
    QVERIFY(q5::test::writeFile(besideProgram(), kPortableCopy));
    if (programFolder("read-only").isEmpty())
      QSKIP("this user may write into read-only folders (superuser)");
    const SettingsLocation location = locateSettings(programDir_, userDir_, defaults());
    QVERIFY(location.perUser);
    QCOMPARE(location.seededFrom, besideProgram());
    QCOMPARE(q5::test::readFile(location.filePath), kPortableCopy);
  }

  void theUsersOwnFileIsNeverReplacedByTheDefault() {
    QVERIFY(QDir().mkpath(userDir_));
    QVERIFY(q5::test::writeFile(QDir(userDir_).filePath("sysini.ini"), "[Open]\ncom=7\n"));
    const SettingsLocation location = locateSettings(programDir_, userDir_, defaults());
    QVERIFY(location.perUser);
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

  // No user folder (no home): beside the program, seeded, when it can be written there.
  void withoutAUserFolderTheProgramFolderServes() {
    const SettingsLocation location = locateSettings(programDir_, QString(), defaults());
    QVERIFY(!location.perUser);
    QCOMPARE(location.filePath, besideProgram());
    QCOMPARE(location.seededFrom, defaultFile_);
    QVERIFY(location.message.isEmpty());

    const SettingsLocation nowhere = locateSettings(pathIn("absent"), QString(), defaults());
    QVERIFY(!nowhere.perUser);
    QVERIFY2(nowhere.message.contains("cannot be written"), qPrintable(nowhere.message));
  }

  // The share folder beside bin/ comes before the prefix built in, so that a moved prefix reads
  // its own default.
  void theInstalledDefaultLiesInTheShareFolderBesideBin() {
    const QStringList defaults = q5::installedSettingsDefaults("/opt/q5/bin");
    QCOMPARE(defaults.value(0), QString("/opt/q5/bin/sysini.ini"));
    QCOMPARE(defaults.value(1), QString("/opt/q5/share/q5/sysini.ini"));
  }

  void q5AndQ5ctlShareTheUserFolder() {
    const QString folder = q5::userSettingsFolder();
    QCOMPARE(QFileInfo(folder).fileName(), QString("Q5"));
    QCOMPARE(QFileInfo(folder).absolutePath(),
             QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
  }

 private:
  QString pathIn(const QString& name) const {
    return rootDir_->filePath(name);
  }
  QString besideProgram() const {
    return QDir(programDir_).filePath("sysini.ini");
  }
  QStringList defaults() const {
    return {besideProgram(), defaultFile_};
  }

  // The program folder of a row: bin/, bin/ made read-only, a folder that does not exist or an
  // absolute path. Empty when the read-only folder can be written all the same.
  QString programFolder(const QString& folder) const {
    if (QDir::isAbsolutePath(folder)) return folder;
    if (folder == "bin") return programDir_;
    if (folder != "read-only") return pathIn(folder);
    QFile::setPermissions(programDir_, QFile::ReadOwner | QFile::ExeOwner);
    return q5::settingsFolderIsWritable(programDir_) ? QString() : programDir_;
  }

  // Held by pointer so that init can exchange it.
  std::unique_ptr<QTemporaryDir> rootDir_;
  QString programDir_;
  QString userDir_;
  QString defaultFile_;
};

QTEST_GUILESS_MAIN(SettingsLocationTest)
#include "tst_SettingsLocation.moc"
