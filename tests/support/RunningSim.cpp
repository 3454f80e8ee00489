/*
 * Runs radiosim as a child process and talks to it through signals and its two output streams.
 * Stdout is read line by line, first for the device paths and then for one answer per signal,
 * while stderr gathers in log_. start() has to come first and drops what an earlier run left.
 */
#include "RunningSim.h"

#include <algorithm>

#include "EventWaits.h"
#include "TestPaths.h"

namespace q5::test {

namespace {

constexpr int kLimitMs = 5000;

// How many devices radiosim serves with these options.
int deviceCount(const QStringList& arguments) {
  // Both "--count 3" and "--count=3" give 3; 0 or a value that is no number gives 1.
  const QString option = QStringLiteral("--count");
  for (int i = 0; i < arguments.size(); ++i) {
    if (arguments.at(i) == option && i + 1 < arguments.size())
      return std::max(1, arguments.at(i + 1).toInt());
    if (arguments.at(i).startsWith(option + QLatin1Char('=')))
      return std::max(1, arguments.at(i).mid(option.size() + 1).toInt());
  }
  return 1;
}

}  // namespace

RunningSim::~RunningSim() {
  if (process_.state() == QProcess::NotRunning) return;
  if (!stop()) {
    process_.kill();
    process_.waitForFinished(kLimitMs);
  }
}

bool RunningSim::start(const QStringList& arguments) {
  device.clear();
  devices.clear();
  log_.clear();
  process_.start(binDir() + QStringLiteral("/radiosim"), arguments);
  if (!process_.waitForStarted(kLimitMs)) return false;
  for (int count = deviceCount(arguments); devices.size() < count;) {
    QString path;
    if (!readLine(path) || path.isEmpty()) return false;
    devices.append(path);
  }
  device = devices.first();
  return true;
}

bool RunningSim::signal(int signalNumber) {
  // processId() is 0 when nothing runs, and kill() with 0 would signal the test's own process
  // group.
  if (process_.state() == QProcess::NotRunning) return false;
  ::kill(pid_t(process_.processId()), signalNumber);
  QString answer;
  return readLine(answer);
}

bool RunningSim::readLine(QString& line) {
  // One wake-up may bring only part of a line, so the limit applies to each wait, not to the whole
  // line.
  while (!process_.canReadLine())
    if (!process_.waitForReadyRead(kLimitMs)) return false;
  line = QString::fromLocal8Bit(process_.readLine()).trimmed();
  return true;
}

bool RunningSim::waitForLog(const QString& text, int count, int limitMs) {
  return waitUntil(&process_, &QProcess::readyReadStandardError, limitMs,
                   [&] { return logCount(text) >= count; });
}

qsizetype RunningSim::logCount(const QString& text) {
  // Reading empties the stderr buffer, so the text is appended and the count covers the whole run.
  log_ += QString::fromLocal8Bit(process_.readAllStandardError());
  return log_.count(text);
}

bool RunningSim::stop(int signalNumber) {
  if (process_.state() == QProcess::NotRunning) return false;
  ::kill(pid_t(process_.processId()), signalNumber);
  const bool ended = process_.waitForFinished(kLimitMs);
  // Read after the exit, so that the last messages are kept too.
  log_ += QString::fromLocal8Bit(process_.readAllStandardError());
  return ended && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
}

}  // namespace q5::test
