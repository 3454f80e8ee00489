/*
 * Runs a FleetExchange to its end in a local event loop and reports on each radio as it finishes.
 * The fleet's signals bring each record to the text line, the JSON and the report row, and
 * failures on the way are kept in flags. Those flags, the fleet's tally and a stop signal together
 * give the exit code. JSON output has to be chosen before the run, since records are kept or
 * printed only as they arrive; the document and the exit code are for afterwards.
 */
#include "FleetRun.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "JsonOutput.h"
#include "StopSignals.h"
#include "VerbRun.h"
#include "base/ShownText.h"

namespace q5::cli {

QString radioLine(const RadioRecord& record, bool writes) {
  const RadioIdentity& identity = record.identity;
  if (!writes) {
    // The values go in through one arg call, which replaces the places in a single pass. With
    // chained calls, a "%4" inside a radio's user name would be taken for a place to fill.
    return QStringLiteral("%1: %2, user \"%3\", %4")
        .arg(record.port,
             identity.model.isEmpty() ? QStringLiteral("model unknown") : identity.model,
             withControlsEscaped(identity.user), record.resultText());
  }
  return QStringLiteral("%1: %2, user \"%3\", %4, %5 blocks written, %6")
      .arg(record.port, identity.model.isEmpty() ? QStringLiteral("model unknown") : identity.model,
           withControlsEscaped(identity.user), record.resultText(),
           QString::number(record.blocksWritten),
           record.backup.isEmpty() ? QStringLiteral("no backup")
                                   : QStringLiteral("backup ") + record.backup);
}

FleetRun::FleetRun(FleetExchange& fleet, const QString& done, const QString& reportPath)
    : fleet_(fleet), done_(done), reportPath_(reportPath) {
  // The connection has no context object and captures this, so this object must outlive any radio
  // that the fleet still has to finish.
  QObject::connect(
      &fleet_, &FleetExchange::radioFinished,
      [this](int target, const RadioRecord& record) { radioFinished(target, record); });
}

void FleetRun::run(const QList<FleetTarget>& targets, bool watching) {
  watching_ = watching;
  StopSignals stopSignals([this] {
    printNote(watching_ ? QStringLiteral("stopping: the radios in progress are finished first")
                        : QStringLiteral("stopping: each radio stops after its current block"));
    fleet_.stop();
  });
  if (watching) {
    QObject::connect(&fleet_, &FleetExchange::radioStarted, [this](int target) {
      printNote(QStringLiteral("%1: a radio answered; it is being written")
                    .arg(fleet_.targets().at(target).port));
    });
  }
  QEventLoop loop;
  // Connected before the fleet starts, so that its end cannot be missed.
  QObject::connect(&fleet_, &FleetExchange::finished, &loop, &QEventLoop::quit);
  watching ? fleet_.watch(targets) : fleet_.start(targets);
  // A fleet that already finished inside start or watch has no further finished signal to quit the
  // loop, so the loop is entered only while it runs.
  if (fleet_.running()) loop.exec();
  // A fleet without targets finishes through the event loop too.
  QCoreApplication::processEvents();
  printSummary();
  // A production line ends with a signal as its way of ending; other runs were cut short.
  if (!watching) stoppedBy_ = stopSignals.exitCode();
}

void FleetRun::reportJson(bool lines) {
  json_ = true;
  jsonLines_ = lines;
}

void FleetRun::fillDocument(QJsonObject& document) const {
  // With --json-lines the radios were already printed one by one and radios_ is empty, so only the
  // counts go in.
  if (!jsonLines_) document.insert("radios", radios_);
  insertFields(document, tallyJson(fleet_.tally()));
}

void FleetRun::radioFinished(int, const RadioRecord& record) {
  // Each kind of exchange other than Read gets the longer line, with blocks and backup.
  printOutput(radioLine(record, fleet_.plan().kind != ExchangeKind::Read));
  if (jsonLines_) {
    QJsonObject line = radioJson(record);
    // A line of --json-lines stands alone and carries its own format and type; the entries kept
    // for --json do not.
    line.insert("format", "q5ctl/1");
    line.insert("type", "radio");
    printJson(line, true);
  } else if (json_) {
    radios_.append(radioJson(record));
  }
  // Radios in progress still come through here after the stop. The flag keeps the message and the
  // stop to the first time, and their report rows are still added.
  if (outputLost() && !outputFailed_) {
    // Nobody reads the lines any more (a closed ssh session, a pipe into head): the radios in
    // progress finish, and no other starts.
    outputFailed_ = true;
    printError(
        QStringLiteral("standard output cannot be written; stopping after the radios in "
                       "progress"));
    fleet_.stop();
  }
  if (record.outcome == RadioOutcome::Failed)
    printError(QStringLiteral("%1: %2").arg(record.port, record.message));
  if (reportPath_.isEmpty()) return;
  // The row is added as soon as the radio finishes, so a run cut short keeps the rows it had. A
  // failed append does not stop the fleet, and the next radio tries again.
  if (Done added = appendToReport(reportPath_, {record}); !added) {
    reportFailed_ = true;
    printError(added.problem().text());
  }
}

void FleetRun::printSummary() const {
  const FleetTally& tally = fleet_.tally();
  // Ports without a radio are left out of the total: 3 succeeded, 1 failed and 2 absent with
  // "written" gives "3 of 4 radios written, 1 failed, 2 ports without a radio."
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
  // The larger code is kept, so a lost report raises a 1 to 2 but does not lower a higher code. A
  // signal's code, on the next line, replaces them all.
  if (reportFailed_ || outputFailed_) code = std::max(code, int(ExitBadUsage));
  return stoppedBy_ != 0 ? stoppedBy_ : code;
}

}  // namespace q5::cli
