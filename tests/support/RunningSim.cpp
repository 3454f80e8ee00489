#include "RunningSim.h"

#include "TestPaths.h"

namespace q5::test {

namespace {

constexpr int kLimitMs = 5000;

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
  log_.clear();
  process_.start(binDir() + QStringLiteral("/radiosim"), arguments);
  if (!process_.waitForStarted(kLimitMs)) return false;
  while (!process_.canReadLine())
    if (!process_.waitForReadyRead(kLimitMs)) return false;
  device = QString::fromLocal8Bit(process_.readLine()).trimmed();
  return !device.isEmpty();
}

bool RunningSim::stop(int signalNumber) {
  if (process_.state() == QProcess::NotRunning) return false;
  ::kill(pid_t(process_.processId()), signalNumber);
  const bool ended = process_.waitForFinished(kLimitMs);
  log_ += QString::fromLocal8Bit(process_.readAllStandardError());
  return ended && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
}

}  // namespace q5::test
