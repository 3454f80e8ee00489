#include "FleetRun.h"

#include <fcntl.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <csignal>

#include "VerbRun.h"

namespace q5::cli {

namespace {

int stopPipe[2] = {-1, -1};

void onStopSignal(int signalNumber) {
  const char byte = char(signalNumber);
  [[maybe_unused]] const ssize_t written = ::write(stopPipe[1], &byte, 1);
}

// SIGINT and SIGTERM ask the fleet to stop, through a pipe that the event loop watches; the
// previous handlers come back when it is destroyed.
class StopSignals {
 public:
  explicit StopSignals(FleetExchange& fleet) {
    if (stopPipe[0] < 0 && ::pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(stopPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [&fleet] {
      char byte = 0;
      while (::read(stopPipe[0], &byte, 1) > 0) {
      }
      printWarning(QStringLiteral("stopping: the radios in progress are finished first"));
      fleet.stop();
    });
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &savedInterrupt_);
    sigaction(SIGTERM, &action, &savedTerminate_);
  }
  ~StopSignals() {
    if (!notifier_) return;
    sigaction(SIGINT, &savedInterrupt_, nullptr);
    sigaction(SIGTERM, &savedTerminate_, nullptr);
  }

 private:
  std::unique_ptr<QSocketNotifier> notifier_;
  struct sigaction savedInterrupt_ {};
  struct sigaction savedTerminate_ {};
};

QString radioLine(const RadioRecord& record, bool writes) {
  const RadioIdentity& identity = record.identity;
  if (!writes) {
    return QStringLiteral("%1: %2, user \"%3\", %4")
        .arg(record.port,
             identity.model.isEmpty() ? QStringLiteral("model unknown") : identity.model,
             identity.user, record.resultText());
  }
  return QStringLiteral("%1: %2, user \"%3\", %4, %5 blocks written, %6")
      .arg(record.port, identity.model.isEmpty() ? QStringLiteral("model unknown") : identity.model,
           identity.user, record.resultText(), QString::number(record.blocksWritten),
           record.backup.isEmpty() ? QStringLiteral("no backup")
                                   : QStringLiteral("backup ") + record.backup);
}

}  // namespace

FleetRun::FleetRun(FleetExchange& fleet, const QString& done, const QString& reportPath)
    : fleet_(fleet), done_(done), reportPath_(reportPath) {
  QObject::connect(
      &fleet_, &FleetExchange::radioFinished,
      [this](int target, const RadioRecord& record) { radioFinished(target, record); });
}

void FleetRun::run(const QList<FleetTarget>& targets, bool watching) {
  watching_ = watching;
  std::unique_ptr<StopSignals> stopSignals;
  if (watching) {
    stopSignals = std::make_unique<StopSignals>(fleet_);
    QObject::connect(&fleet_, &FleetExchange::radioStarted, [this](int target) {
      printWarning(QStringLiteral("%1: a radio answered; it is being written")
                       .arg(fleet_.targets().at(target).port));
    });
  }
  QEventLoop loop;
  QObject::connect(&fleet_, &FleetExchange::finished, &loop, &QEventLoop::quit);
  watching ? fleet_.watch(targets) : fleet_.start(targets);
  if (fleet_.running()) loop.exec();
  // A fleet without targets finishes through the event loop too.
  QCoreApplication::processEvents();
  printSummary();
}

void FleetRun::radioFinished(int, const RadioRecord& record) {
  printOutput(radioLine(record, fleet_.plan().kind != ExchangeKind::Read));
  if (record.outcome == RadioOutcome::Failed)
    printError(QStringLiteral("%1: %2").arg(record.port, record.message));
  if (reportPath_.isEmpty()) return;
  if (Done added = appendToReport(reportPath_, {record}); !added) {
    reportFailed_ = true;
    printError(added.problem().text());
  }
}

void FleetRun::printSummary() const {
  const FleetTally& tally = fleet_.tally();
  QString line = QStringLiteral("%1 of %2 radios %3, %4 failed")
                     .arg(tally.succeeded)
                     .arg(tally.succeeded + tally.failed)
                     .arg(done_)
                     .arg(tally.failed);
  if (tally.absent > 0) line += QStringLiteral(", %1 ports without a radio").arg(tally.absent);
  printOutput(line + QLatin1Char('.'));
}

int FleetRun::exitCode() const {
  const FleetTally& tally = fleet_.tally();
  int code = tally.highestExitCode;
  if (!tally.answered() && !watching_) code = ExitExchangeFailed;
  if (reportFailed_) code = std::max(code, int(ExitBadUsage));
  return code;
}

}  // namespace q5::cli
