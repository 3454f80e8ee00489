/*
 * Runs the q5ctl binary as a child process and collects its exit code and output. A run that does
 * not start within 5 seconds or end within 15 gives the default outcome, with exit code -1 and no
 * output.
 */
#include "Q5ctlBench.h"

#include <QProcessEnvironment>

#include "TestFiles.h"
#include "TestPaths.h"

namespace q5::test {

namespace {

constexpr int kStartLimitMs = 5000;
constexpr int kRunLimitMs = 15000;

QString q5ctlPath() {
  return binDir() + QStringLiteral("/q5ctl");
}

}  // namespace

Q5ctlOutcome runQ5ctl(const QStringList& arguments, const QString& settingsPath,
                      const QByteArray& input, const QStringList& environment,
                      const std::function<void()>& childSetup) {
  QProcess process;
  if (childSetup) process.setChildProcessModifier(childSetup);
  QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
  // Removed before the test's own variables go in: a password set in the shell that runs the tests
  // cannot reach q5ctl, while a test can still give one.
  variables.remove(QStringLiteral("Q5_PASSWORD"));
  variables.remove(QStringLiteral("Q5_NEW_PASSWORD"));
  // The first equals sign separates name from value, and later ones belong to the value: "A=b=c"
  // sets A to "b=c".
  for (const QString& variable : environment)
    variables.insert(variable.section(QLatin1Char('='), 0, 0),
                     variable.section(QLatin1Char('='), 1));
  process.setProcessEnvironment(variables);
  QStringList all = arguments;
  if (!settingsPath.isEmpty()) all << QStringLiteral("--settings") << settingsPath;
  process.start(q5ctlPath(), all);
  if (!process.waitForStarted(kStartLimitMs)) return {};
  process.write(input);
  // Without this, a q5ctl that reads its standard input to the end would wait until the time
  // limit.
  process.closeWriteChannel();
  if (!process.waitForFinished(kRunLimitMs)) return {};
  const QByteArray out = process.readAllStandardOutput();
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(out), QString::fromUtf8(process.readAllStandardError()), out};
}

bool Q5ctlBench::setUp() {
  return dir_.isValid() && writeFile(settingsPath(), Q5ctlSettings);
}

bool Q5ctlBench::start(QProcess& process, const QStringList& arguments) const {
  process.start(q5ctlPath(), arguments + QStringList{QStringLiteral("--settings"), settingsPath()});
  return process.waitForStarted(kStartLimitMs);
}

}  // namespace q5::test
