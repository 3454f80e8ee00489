#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include "fleet/FleetExchange.h"
#include "fleet/FleetReport.h"

namespace q5::cli {

// The line on stdout for a radio that an exchange has finished with: port, model, user, result
// and, for a write, the blocks written and the backup.
QString radioLine(const RadioRecord& record, bool writes);

// A fleet's run on the command line: a line on stdout for each radio as it finishes, its failure
// on stderr, its row in the report, and at the end a summary line and the exit code.
class FleetRun {
 public:
  // `verb` names the work in the lines ("written", "read"); `reportPath` may be empty.
  FleetRun(FleetExchange& fleet, const QString& done, const QString& reportPath);

  // Runs every target once, or, watching, until SIGINT, SIGTERM or SIGHUP, after which the
  // radios in progress finish; a standard output that cannot be written ends it the same way.
  // Without watching, such a signal stops each radio after its current block. Returns when the
  // fleet has finished.
  void run(const QList<FleetTarget>& targets, bool watching);

  // For --json: each radio is kept for the document; with `lines` (--json-lines), each is
  // printed as a line of JSON as it ends instead.
  void reportJson(bool lines);
  // The radios kept for --json and the counts (succeeded, failed, absent), into the document.
  void fillDocument(QJsonObject& document) const;

  const QList<RadioRecord>& records() const { return fleet_.records(); }
  // 0 when every radio that answered succeeded and one answered; else the highest exit code of
  // a radio, 1 when none answered (a production line that ends without a radio exits 0). A
  // report that could not take its rows, or a standard output that could not take its lines,
  // makes it at least 2. A run without watching that a signal stopped gives the signal's code.
  int exitCode() const;

 private:
  void radioFinished(int target, const RadioRecord& record);
  void printSummary() const;

  FleetExchange& fleet_;
  QString done_;
  QString reportPath_;
  bool watching_ = false;
  bool json_ = false;
  bool jsonLines_ = false;
  QJsonArray radios_;
  bool reportFailed_ = false;
  bool outputFailed_ = false;
  int stoppedBy_ = 0;
};

}  // namespace q5::cli
