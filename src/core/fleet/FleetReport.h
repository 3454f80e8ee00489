#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "base/Result.h"
#include "protocol/ExchangeRun.h"

namespace q5 {

// The exit codes of q5ctl, which a fleet's report also gives for each radio.
enum ExitCode : int {
  ExitSuccess = 0,
  ExitExchangeFailed = 1,  // the radio did not go through the exchange; the step is named
  ExitBadUsage = 2,        // a bad option or a bad file, named with its line
  ExitPortFailed = 3,      // the port cannot be opened; the system's reason is given
  ExitVerifyFailed = 4,    // the write finished, but blocks read back differ from what was sent
};

// The exit code of one exchange's result.
int exitCodeOf(const ExchangeResult& result);

// Who and what a radio is, as its identification blocks show it.
struct RadioIdentity {
  QString model;  // the model's name, empty when the identifier was not read or names no model
  QString band;   // "400-470MHz", empty when not read or never set
  QString user;
  QString factoryDate;
  QString salesDate;
};
// `models` are the model names by index.
RadioIdentity identityOf(const RadioImage& blocks, const QStringList& models);

// How one radio of a fleet fared.
enum class RadioOutcome {
  Succeeded,
  Failed,
  // Nothing answered the hand-shake on a port that was only tried (every port): skipped.
  NoRadio,
};

// One radio of a fleet, as a line of output and a row of the report show it.
struct RadioRecord {
  QDateTime time;  // when it finished, local time
  QString port;    // the port as the user named it: "COM3", or the device given
  QString device;  // the serial device, "/dev/ttyUSB0"
  RadioIdentity identity;
  // Who the radio was when the exchange identified it, before a write changed its names and
  // dates: how the fleet window tells this radio from the one the port had before. Not in the
  // report.
  RadioIdentity identityRead;
  RadioOutcome outcome = RadioOutcome::Failed;
  // The step that failed, for Failed.
  ExchangeStep step = ExchangeStep::None;
  int channel = 0;
  int exitCode = ExitSuccess;
  int blocksWritten = 0;
  QString backup;
  // Why it failed, in sentences; empty otherwise. Not in the report.
  QString message;

  // The report's result: "ok", "no radio", "failed: channel 5", "failed: verify".
  QString resultText() const;
};

// What a fleet's radios came to, counted record by record: what a summary and an exit code
// need, without keeping every record of a production line that runs for days.
struct FleetTally {
  int succeeded = 0;
  int failed = 0;
  // Ports that were only tried, where no radio answered.
  int absent = 0;
  // The highest exit code of the radios that answered.
  int highestExitCode = ExitSuccess;

  void add(const RadioRecord& record);
  int records() const { return succeeded + failed + absent; }
  bool answered() const { return succeeded + failed > 0; }
};

// The report's columns, in order.
QStringList reportColumns();
// A record's row, in the order of reportColumns().
QStringList reportRow(const RadioRecord& record);

// Checks, before any radio is touched, that the report at `path` can take rows: a file that
// exists must be a report (its first line is the header) and be writable; a new one must be
// creatable.
Done checkReportFile(const QString& path);
// Adds the records' rows to the report at `path`, after its old rows; a new file starts with the
// header, saved safely. The old rows are left as they are and the new ones added at the end; a
// failure leaves the old file as it was. Every cell of a new row is guarded (guardedCell), so
// that a spreadsheet never takes a user name for a formula; reading takes the guards off.
Done appendToReport(const QString& path, const QList<RadioRecord>& records);

// What a search or a write of the fleet window did to a radio.
enum class FleetRunKind { Search, Write };

// The radios of a fleet window's session, each counted once, by its latest outcome.
struct FleetCounts {
  int written = 0;  // the latest write succeeded
  int found = 0;    // a search found it, and it has not been written
  int failed = 0;   // the latest write failed, or, before any write, the latest search
  int absent = 0;   // ports where the latest search or write found no radio
};

// Every search and write of the fleet window since it opened, radio by radio: which radio each
// record is about, how each radio fared last, and every write's record in the order the radios
// finished, which are the report's rows.
//
// A record is about the radio its port had last, unless what the exchange identified differs
// from that radio's names and dates: then another radio was plugged in. A search only tells
// that a radio is there, so it changes no written or failed radio's outcome.
class FleetHistory {
 public:
  void add(FleetRunKind kind, const RadioRecord& record);

  FleetCounts counts() const;
  bool isEmpty() const { return radios_.isEmpty() && absentPorts_.isEmpty(); }
  const QList<RadioRecord>& writes() const { return writes_; }

  // Adds to the report at `path` every write it does not hold yet: all of them the first time
  // this file takes rows, then only the later ones, so that saving again adds no row twice.
  Done saveReport(const QString& path);
  // The report that took rows last, an absolute path; empty before the first.
  const QString& reportPath() const { return reportPath_; }
  // The writes that report does not hold yet.
  int unsavedWrites() const;

 private:
  struct Radio {
    RadioIdentity identity;
    RadioOutcome outcome = RadioOutcome::Failed;
    bool wasWritten = false;
  };

  int radioOf(const QString& port, const RadioRecord& record);

  QList<Radio> radios_;
  // By "port device": the radio the port had last, its index in radios_.
  QHash<QString, int> portRadios_;
  QSet<QString> absentPorts_;
  QList<RadioRecord> writes_;
  // By absolute path: how many writes, from the first, each report holds.
  QHash<QString, int> savedWrites_;
  QString reportPath_;
};

}  // namespace q5
