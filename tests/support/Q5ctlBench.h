// q5ctl as a separate process, run against a settings file of its own.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

namespace q5::test {

// The settings file q5ctl reads in the tests: English, the radio's hand-shake word, the GBK code
// page and the two bands, the first selected.
inline constexpr char Q5ctlSettings[] =
    "[Open]\r\ncom=1\r\nlang=2\r\nhandshake=TARVOS\r\ncodepage=936\r\n"
    "[list]\r\nlistcount=2\r\nlistnow=0\r\ncombo0=400-470MHz\r\ncombo1=400-430MHz\r\n";

// How a run of q5ctl ended: its exit code (-1 when it crashed or hung) and what it printed.
struct Q5ctlOutcome {
  int exitCode = -1;
  QString out;
  QString err;
  // Standard output as it came, for a file q5ctl saved there ("-o -").
  QByteArray outBytes;
};

// Runs q5ctl with the settings file given (none when empty, for a verb that reads none), `input`
// on its standard input and `environment` ("NAME=value") added to an environment without the
// passwords q5ctl takes from it. childSetup, when given, runs in the child process before q5ctl
// starts (to limit its resources).
Q5ctlOutcome runQ5ctl(const QStringList& arguments, const QString& settingsPath,
                      const QByteArray& input = QByteArray(),
                      const QStringList& environment = QStringList(),
                      const std::function<void()>& childSetup = {});

// A folder for the files of a run, holding the settings file Q5ctlSettings, and q5ctl run
// against that file.
class Q5ctlBench {
 public:
  // Writes the settings file; false when the folder or the file cannot be made.
  [[nodiscard]] bool setUp();

  QString filePath(const QString& name) const { return dir_.filePath(name); }
  QString settingsPath() const { return filePath(QStringLiteral("sysini.ini")); }

  // Runs q5ctl to its end (see runQ5ctl). Its per-user data, the backups among them, go to
  // the folder's "data" folder.
  Q5ctlOutcome run(const QStringList& arguments, const QByteArray& input = QByteArray(),
                   const QStringList& environment = QStringList(),
                   const std::function<void()>& childSetup = {}) const {
    return runQ5ctl(arguments, settingsPath(), input,
                    QStringList{QStringLiteral("XDG_DATA_HOME=") + dataHome()} + environment,
                    childSetup);
  }
  // Where q5ctl keeps its per-user data in these runs.
  QString dataHome() const { return filePath(QStringLiteral("data")); }
  QString backupDir() const { return dataHome() + QStringLiteral("/Q5/backups"); }
  // Starts q5ctl in the process, for a test that talks to it while it runs.
  [[nodiscard]] bool start(QProcess& process, const QStringList& arguments) const;

 private:
  QTemporaryDir dir_;
};

}  // namespace q5::test
