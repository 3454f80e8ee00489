#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <functional>

#include "ImageFile.h"
#include "RadioMemory.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "controls/SystemLocale.h"
#include "io/SafeFile.h"
#include "link/PortFactory.h"
#include "service/CalibrationValues.h"
#include "service/ServiceFile.h"
#include "session/ChannelFileCommands.h"
#include "session/Session.h"
#include "settings/IniFile.h"
#include "settings/ShellSettings.h"

using namespace q5;

namespace {

const QByteArray kOldFile = "[Open]\r\ncom=1\r\n; the file as it was\r\n";

struct SaveOutcome {
  bool ok = false;
  QString message;
};

// Runs a save in a child process whose files may not grow past limit bytes, so that the system
// refuses the write part way with EFBIG, as a full disk refuses it with ENOSPC. SIGXFSZ, which
// would end the child, is ignored. The child sends back what the save said; nothing when it did
// not end normally.
std::optional<SaveOutcome> saveUnderSizeLimit(const std::function<SaveOutcome()>& save,
                                              rlim_t limit) {
  int pipe[2];
  if (::pipe(pipe) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) ::_exit(3);
    const SaveOutcome outcome = save();
    const QByteArray report = (outcome.ok ? "1" : "0") + outcome.message.toUtf8();
    const bool sent = ::write(pipe[1], report.constData(), size_t(report.size())) == report.size();
    ::_exit(sent ? 0 : 4);
  }
  ::close(pipe[1]);
  if (child < 0) {
    ::close(pipe[0]);
    return std::nullopt;
  }
  QByteArray report;
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) report.append(buffer, got);
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.isEmpty()) return std::nullopt;
  return SaveOutcome{report.startsWith('1'), QString::fromUtf8(report.mid(1))};
}

// A started program, for the channel file.
struct Program {
  Program() : locale('.', true) {
    session.setLanguageDirs({test::sourceDir() + "/lang"});
    ShellSettings settings;
    settings.bands = {"400-470MHz"};
    settings.bandIndex = 0;
    session.startUp(settings);
  }
  FixedLocale locale;
  Session session{locale, std::make_unique<MemoryPortFactory>()};
};

// Each save of the program, by the name of what it saves.
SaveOutcome runSave(const QString& what, const QString& path) {
  if (what == "any file") {
    const Done saved = saveFileSafely(path, QByteArray(1000, 'x'));
    return {saved.ok(), saved.problem().within(path).text()};
  }
  if (what == "channel file") {
    Program program;
    const Done saved = saveChannelFile(program.session, path);
    return {saved.ok(), saved.problem().text()};
  }
  if (what == "service file") {
    const Done saved = saveServiceFile(path, CalibrationValues().texts(), 936);
    return {saved.ok(), saved.problem().text()};
  }
  if (what == "settings file") {
    const Done saved = saveShellSettings(path, ShellSettings());
    return {saved.ok(), saved.problem().text()};
  }
  QString error;
  const bool saved = sim::saveImage(path, QByteArray(sim::ImageSize, '\xFF'), error);
  return {saved, error};
}

}  // namespace

// The one function every save goes through: the file holds the complete new content, or, when
// the system refuses a write, the old content untouched, and the reason is told.
class SafeFileTest : public QObject {
  Q_OBJECT
 private slots:
  void aSaveReplacesTheWholeFileAndLeavesNothingBeside() {
    QTemporaryDir dir;
    const QString path = dir.filePath("file.tr19");
    QVERIFY(saveFileSafely(path, "first\r\n").ok());
    QCOMPARE(test::readFile(path), QByteArray("first\r\n"));
    QVERIFY(saveFileSafely(path, "second").ok());
    QCOMPARE(test::readFile(path), QByteArray("second"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"file.tr19"});
  }

  void aRefusedPathIsNotTouched() {
    const Done saved = saveFileSafely("/dev/null", "data");
    QVERIFY(!saved.ok());
    QVERIFY2(saved.problem().what.contains("a device"), qPrintable(saved.problem().what));
    QVERIFY(!QFileInfo("/dev/null").isFile());
  }

  void everySaveKeepsTheOldFileWhenTheSystemRefusesTheWrite_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("any file") << "any file";
    QTest::newRow("channel file") << "channel file";
    QTest::newRow("service file") << "service file";
    QTest::newRow("settings file") << "settings file";
    QTest::newRow("simulated radio's image") << "image";
  }
  void everySaveKeepsTheOldFileWhenTheSystemRefusesTheWrite() {
    QFETCH(QString, what);
    QTemporaryDir dir;
    const QString path = dir.filePath("saved");
    QVERIFY(test::writeFile(path, kOldFile));

    // Smaller than every new content, so that each write fails part way.
    const std::optional<SaveOutcome> outcome =
        saveUnderSizeLimit([&] { return runSave(what, path); }, 16);
    QVERIFY(outcome);
    QVERIFY(!outcome->ok);
    QVERIFY2(outcome->message.contains(path), qPrintable(outcome->message));
    QVERIFY2(outcome->message.contains("file too large", Qt::CaseInsensitive),
             qPrintable(outcome->message));
    QCOMPARE(test::readFile(path), kOldFile);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"saved"});

    // Without the limit, the same save goes through.
    const SaveOutcome free = runSave(what, path);
    QVERIFY2(free.ok, qPrintable(free.message));
    QVERIFY(test::readFile(path) != kOldFile);
  }
};

QTEST_GUILESS_MAIN(SafeFileTest)
#include "tst_SafeFile.moc"
