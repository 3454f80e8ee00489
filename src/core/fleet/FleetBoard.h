#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

#include "base/Result.h"
#include "fleet/FleetExchange.h"
#include "fleet/FleetReport.h"

namespace q5 {

class Session;

// What a row of the fleet window is doing now.
enum class FleetActivity { Idle, Searching, BackingUp, Writing, Verifying };

// One port of the fleet window: its radio, the user name it is to get, and how its last search
// and write went.
struct FleetRow {
  QString port;    // "COM3"
  QString device;  // "/dev/ttyUSB2"
  bool selected = true;
  // The user name the next write gives this radio; empty leaves the radio's own.
  QString userName;
  // What the last search or write found on the port; none before the first.
  std::optional<RadioOutcome> found;
  RadioIdentity identity;
  FleetActivity activity = FleetActivity::Idle;
  int progress = 0;
  int maximum = ExchangeProgressMaximum;
  // The last write's record; none before the first write and after a search, which starts the
  // row's results anew.
  std::optional<RadioRecord> record;
  // The last write read its blocks back.
  bool verified = false;
  // Why the last search or write failed, in sentences; empty when it did not fail.
  QString message;
};

// The state of the fleet window: one row per port that can be opened, which of them are
// selected, and a search or a write of the session's channels and settings on the selected rows
// at once. The window only shows and edits it.
class FleetBoard : public QObject {
  Q_OBJECT
 public:
  explicit FleetBoard(Session& session, QObject* parent = nullptr);
  ~FleetBoard() override;

  const QList<FleetRow>& rows() const { return rows_; }
  void setSelected(int row, bool selected);
  void setUserName(int row, const QString& name);
  // Where writes keep their backups; defaultBackupDir() unless set.
  void setBackupDir(const QString& dir) { backupDir_ = dir; }

  // A row for every port the port dialog would enable, probed now. A port that had a row keeps
  // it, with its selection, user name and results. Nothing changes while the board runs.
  void refreshPorts();
  // Asks the radio on every selected row who it is, all at once. The rows searched show only
  // what the search finds: another radio may have been plugged in since their last write.
  Done findRadios();
  // Writes the session's channels and settings to the radio on every selected row at once, each
  // with its row's user name, backed up and verified as the Program menu says. Refused, with
  // nothing sent, when a value cannot be stored or a row's user name cannot be.
  Done writeAll(const QDateTime& now = QDateTime::currentDateTime());
  // The same, on only the rows whose last write failed, selected or not.
  Done retryFailed(const QDateTime& now = QDateTime::currentDateTime());
  // Each radio stops after its current channel or block.
  void stop();
  // Adds to the report at `path` a row for every write of every radio since the board was made,
  // in the order they finished, that the file does not hold yet: the rows q5ctl --report gives.
  Done saveReport(const QString& path);
  const FleetHistory& history() const { return history_; }

  bool running() const { return fleet_.running(); }
  bool hasSelection() const;
  bool hasFailed() const;
  bool hasRecords() const;

  // What a row's radio is, in the session's language: "SKIF  ALPHA", "no radio", a failure;
  // empty before a search.
  QString foundText(int row) const;
  // How the row's last search or write went, or what it does now, in the session's language.
  QString resultText(int row) const;
  // What runs now, or how every radio found or written since the board was made fared, each
  // counted once by its latest outcome, in the session's language.
  QString summary() const;
  // Which report the writes' results were saved to, and how many are not in it yet, in the
  // session's language; empty before the first write.
  QString reportText() const;

 signals:
  // The rows were made anew.
  void rowsReset();
  void rowChanged(int row);
  void runningChanged(bool running);

 private:
  enum class Run { None, Search, Write };

  Done write(const QList<int>& chosen, const QDateTime& now);
  void start(Run run, const QList<int>& chosen, const ExchangePlan& plan);
  void takeRecord(int target, const RadioRecord& record);
  void takeProgress(int target, int value, int maximum);
  void takePhase(int target, ExchangePhase phase);
  void end();
  QList<int> selectedRows() const;
  QString countsText() const;

  Session& session_;
  FleetExchange fleet_;
  QList<FleetRow> rows_;
  QString backupDir_;
  FleetHistory history_;
  // What runs now, or ran last; the row each target of the fleet stands for.
  Run run_ = Run::None;
  QList<int> targetRows_;
  bool verifying_ = false;
};

}  // namespace q5
