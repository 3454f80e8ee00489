#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <cstddef>
#include <functional>
#include <vector>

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

// A refusal of the system, set up in a child process before its save; false when it cannot be.
using Refusal = std::function<bool()>;
Q_DECLARE_METATYPE(Refusal)

namespace {

const QByteArray kOldFile = "[Open]\r\ncom=1\r\n; the file as it was\r\n";

struct SaveOutcome {
  bool ok = false;
  QString message;
};

// Files may not grow past 16 bytes, smaller than every new content, so that the system refuses
// a write part way with EFBIG, as a full disk refuses it with ENOSPC. SIGXFSZ, which would end
// the process, is ignored.
bool limitFileSize() {
  constexpr rlim_t Limit = 16;
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit small{Limit, Limit};
  return ::setrlimit(RLIMIT_FSIZE, &small) == 0;
}

// Every call of the system calls `numbers` fails with `error` (a seccomp filter).
bool failSystemCalls(std::initializer_list<int> numbers, int error) {
  std::vector<sock_filter> filter{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
  for (const int number : numbers) {
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(number), 0, 1));
    filter.push_back(
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (__u32(error) & SECCOMP_RET_DATA)));
  }
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// The system refusing each step of a save: a write, the sync to the disk, and the rename that
// puts the new file in the old one's place; with the reason the save then gives.
const QList<std::tuple<const char*, Refusal, const char*>> kRefusals{
    {"write", limitFileSize, "file too large"},
    {"sync",
     [] {
       return failSystemCalls({__NR_fsync, __NR_fdatasync}, EIO);
     },
     "input/output error"},
    {"rename",
     [] {
       return failSystemCalls({__NR_rename, __NR_renameat, __NR_renameat2}, EXDEV);
     },
     "invalid cross-device link"},
};

// Runs a save in a child process under the refusal. The child sends back what the save said;
// nothing when it did not end normally.
std::optional<SaveOutcome> saveRefused(const std::function<SaveOutcome()>& save,
                                       const Refusal& refusal) {
  int pipe[2];
  if (::pipe(pipe) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    if (!refusal()) ::_exit(3);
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

  // Each save, refused at each of its steps.
  void everySaveKeepsTheOldFileWhenTheSystemRefuses_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<QString>("reason");
    const QStringList saves{"any file", "channel file", "service file", "settings file", "image"};
    for (const auto& [step, refusal, reason] : kRefusals) {
      for (const QString& what : saves) {
        QTest::addRow("%s, %s", qPrintable(what), step) << what << refusal << QString(reason);
      }
    }
  }
  void everySaveKeepsTheOldFileWhenTheSystemRefuses() {
    QFETCH(QString, what);
    QFETCH(Refusal, refusal);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("saved");
    QVERIFY(test::writeFile(path, kOldFile));

    const std::optional<SaveOutcome> outcome =
        saveRefused([&] { return runSave(what, path); }, refusal);
    QVERIFY(outcome);
    QVERIFY(!outcome->ok);
    QVERIFY2(outcome->message.contains(path), qPrintable(outcome->message));
    QVERIFY2(outcome->message.contains(reason, Qt::CaseInsensitive), qPrintable(outcome->message));
    QCOMPARE(test::readFile(path), kOldFile);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"saved"});

    // Without the refusal, the same save goes through.
    const SaveOutcome free = runSave(what, path);
    QVERIFY2(free.ok, qPrintable(free.message));
    QVERIFY(test::readFile(path) != kOldFile);
  }

  // A new file never takes the place of another, nor follows a link of its name.
  void aNewFileLeavesAnyFileOfItsNameAlone() {
    QTemporaryDir dir;
    const QString taken = dir.filePath("taken");
    QVERIFY(test::writeFile(taken, kOldFile));
    const QString link = dir.filePath("link");
    QVERIFY(QFile::link(dir.filePath("nowhere"), link));
    for (const QString& path : {taken, link}) {
      const Result<Creation> created = createFileSafely(path, "new");
      QVERIFY2(created, qPrintable(created.problem().text()));
      QCOMPARE(created.value(), Creation::PathTaken);
    }
    QCOMPARE(test::readFile(taken), kOldFile);
    QVERIFY(!QFileInfo::exists(dir.filePath("nowhere")));

    const Result<Creation> created = createFileSafely(dir.filePath("new"), "new");
    QVERIFY2(created, qPrintable(created.problem().text()));
    QCOMPARE(created.value(), Creation::Created);
    QCOMPARE(test::readFile(dir.filePath("new")), QByteArray("new"));
  }

  // A new file that the system refuses part way is removed again; the rename is not one of its
  // steps.
  void aNewFileIsRemovedWhenTheSystemRefuses_data() {
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<QString>("reason");
    for (const auto& [step, refusal, reason] : kRefusals)
      if (qstrcmp(step, "rename") != 0) QTest::newRow(step) << refusal << QString(reason);
  }
  void aNewFileIsRemovedWhenTheSystemRefuses() {
    QFETCH(Refusal, refusal);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("new");
    const std::optional<SaveOutcome> outcome = saveRefused(
        [&] {
          const Result<Creation> created = createFileSafely(path, QByteArray(1000, 'x'));
          return SaveOutcome{created.ok(), created.problem().text()};
        },
        refusal);
    QVERIFY(outcome);
    QVERIFY(!outcome->ok);
    QVERIFY2(outcome->message.contains(reason, Qt::CaseInsensitive), qPrintable(outcome->message));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
  }
};

QTEST_GUILESS_MAIN(SafeFileTest)
#include "tst_SafeFile.moc"
