#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <csignal>
#include <functional>

#include "TestPaths.h"

namespace q5::test {

// The settings file q5ctl reads in the tests: English, the radio's hand-shake word, the GBK code
// page and the two bands, the first selected.
inline const char Q5ctlSettings[] =
    "[Open]\r\ncom=1\r\nlang=2\r\nhandshake=TARVOS\r\ncodepage=936\r\n"
    "[list]\r\nlistcount=2\r\nlistnow=0\r\ncombo0=400-470MHz\r\ncombo1=400-430MHz\r\n";

// How a run of q5ctl ended: its exit code (-1 when it crashed or hung) and what it printed.
struct Q5ctlOutcome {
  int exitCode = -1;
  QString out;
  QString err;
};

// Runs q5ctl with the settings file given, `input` on its standard input and `environment`
// ("NAME=value") added to an environment without the passwords q5ctl takes from it.
// childSetup, when given, runs in the child process before q5ctl starts (to limit its
// resources).
inline Q5ctlOutcome runQ5ctl(const QStringList& arguments, const QString& settingsPath,
                             const QByteArray& input = QByteArray(),
                             const QStringList& environment = QStringList(),
                             const std::function<void()>& childSetup = {}) {
  QProcess process;
  if (childSetup) process.setChildProcessModifier(childSetup);
  QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
  variables.remove(QStringLiteral("Q5_PASSWORD"));
  variables.remove(QStringLiteral("Q5_NEW_PASSWORD"));
  for (const QString& variable : environment)
    variables.insert(variable.section(QLatin1Char('='), 0, 0),
                     variable.section(QLatin1Char('='), 1));
  process.setProcessEnvironment(variables);
  process.start(binDir() + QStringLiteral("/q5ctl"),
                arguments + QStringList{QStringLiteral("--settings"), settingsPath});
  if (!process.waitForStarted(5000)) return {};
  process.write(input);
  process.closeWriteChannel();
  if (!process.waitForFinished(15000)) return {};
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

// radiosim serving a pseudo-terminal; stopped with SIGTERM, so that it saves its images.
class RunningSim {
 public:
  ~RunningSim() { stop(); }

  bool start(const QStringList& arguments) {
    process.start(binDir() + QStringLiteral("/radiosim"), arguments);
    if (!process.waitForStarted(5000)) return false;
    while (!process.canReadLine())
      if (!process.waitForReadyRead(5000)) return false;
    device = QString::fromLocal8Bit(process.readLine()).trimmed();
    return true;
  }
  // Ends the radio; returns what it wrote on stderr (its frame log with --log).
  QString stop() {
    if (process.state() == QProcess::NotRunning) return QString();
    ::kill(pid_t(process.processId()), SIGTERM);
    process.waitForFinished(5000);
    return QString::fromUtf8(process.readAllStandardError());
  }

  QProcess process;
  QString device;
};

}  // namespace q5::test
