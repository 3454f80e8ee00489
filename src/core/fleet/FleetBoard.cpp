/*
 * Keeps one row per port that could be opened and runs searches and writes over chosen rows
 * through a FleetExchange. findRadios, writeAll and retryFailed check the request and end in
 * start(), which marks the rows and hands the targets over. The exchange's signals come back to
 * the take functions, which find the row through targetRows_ and announce it with rowChanged. Each
 * record also goes into history_, from which the counts and the report are made, while the texts
 * of a row come from the row itself.
 */
#include "fleet/FleetBoard.h"

#include <QDir>

#include "base/ShownText.h"
#include "base/Wording.h"
#include "file/BackupFile.h"
#include "fleet/FleetNames.h"
#include "lang/Texts.h"
#include "link/PortSurvey.h"
#include "session/ImageBinding.h"
#include "session/Session.h"

namespace q5 {

namespace {

// A reason of several sentences and lines, on the one line of a table cell.
QString oneLine(const QString& text) {
  return text.simplified();
}

}  // namespace

FleetBoard::FleetBoard(Session& session, QObject* parent)
    : QObject(parent), session_(session), fleet_(session.ports()), backupDir_(defaultBackupDir()) {
  // The window's fleet runs show in the communication log beside the session's own exchanges.
  fleet_.setFrameSink(
      [&log = session.communicationLog](const QString& port, QChar direction, const QString& text) {
        // The log is captured by reference, so the session must outlive the exchange that calls
        // this.
        log.add(direction, text, port);
      });
  connect(&fleet_, &FleetExchange::radioFinished, this, &FleetBoard::takeRecord);
  connect(&fleet_, &FleetExchange::radioProgress, this, &FleetBoard::takeProgress);
  connect(&fleet_, &FleetExchange::radioPhase, this, &FleetBoard::takePhase);
  connect(&fleet_, &FleetExchange::finished, this, &FleetBoard::end);
}

FleetBoard::~FleetBoard() = default;

// A row out of range or an unchanged value sends no signal, so a view that sets the value back on
// rowChanged does not go round in a loop.
void FleetBoard::setSelected(int row, bool selected) {
  if (row < 0 || row >= rows_.size() || rows_.at(row).selected == selected) return;
  rows_[row].selected = selected;
  emit rowChanged(row);
}

// The name is not checked here but in write(). start() copies it into the target, so a name
// changed during a run counts for the next one.
void FleetBoard::setUserName(int row, const QString& name) {
  if (row < 0 || row >= rows_.size() || rows_.at(row).userName == name) return;
  rows_[row].userName = name;
  emit rowChanged(row);
}

void FleetBoard::refreshPorts() {
  // targetRows_ holds row positions, which a new list would make point at other radios in the
  // middle of a run.
  if (running()) return;
  QList<FleetRow> rows;
  for (const PortState& state : probeAllPorts(session_.shell.portMap(), session_.ports())) {
    if (!state.ok) continue;
    FleetRow row;
    row.port = QStringLiteral("COM%1").arg(state.port);
    row.device = state.device;
    for (const FleetRow& earlier : std::as_const(rows_)) {
      // The same port with the same device keeps its whole row: tick, user name and last result.
      // If COM3 now belongs to another device, its row starts empty. The history is not touched
      // either way.
      if (earlier.port == row.port && earlier.device == row.device) row = earlier;
    }
    rows << row;
  }
  rows_ = rows;
  run_ = Run::None;
  targetRows_.clear();
  emit rowsReset();
}

Done FleetBoard::findRadios() {
  if (running()) return Problem(wording(Wording::FleetBusy));
  const QList<int> chosen = selectedRows();
  if (chosen.isEmpty()) return Problem(wording(Wording::FleetNoPortSelected));
  start(Run::Search, chosen,
        exchangePlanOf(session_, ExchangeKind::Identify, QDateTime::currentDateTime()));
  // Says only that the search was started; what each port gave arrives in takeRecord.
  return Done();
}

Done FleetBoard::writeAll(const QDateTime& now) {
  return write(selectedRows(), now);
}

// Goes by the last write of each row and not by the ticks. Only writes set a record, so a port
// that failed in a search is not retried.
Done FleetBoard::retryFailed(const QDateTime& now) {
  QList<int> failed;
  for (int index = 0; index < rows_.size(); ++index) {
    const std::optional<RadioRecord>& record = rows_.at(index).record;
    if (record && record->outcome == RadioOutcome::Failed) failed << index;
  }
  if (failed.isEmpty()) return Problem(wording(Wording::FleetNoneFailed));
  return write(failed, now);
}

Done FleetBoard::write(const QList<int>& chosen, const QDateTime& now) {
  if (running()) return Problem(wording(Wording::FleetBusy));
  if (chosen.isEmpty()) return Problem(wording(Wording::FleetNoPortSelected));
  for (const int index : chosen) {
    const FleetRow& row = rows_.at(index);
    // All names are checked before the plan is made and before a row changes, so one bad name
    // stops the whole write with no radio touched.
    if (Done fits = checkUserName(row.userName); !fits)
      return Problem(fits.problem().what, row.port, wording(Wording::FleetUserNameAdvice));
  }
  Result<ExchangePlan> planned = fleetWritePlan(session_, now);
  if (!planned) return planned.problem();
  // The Program menu's check items, as the read/write dialog takes them.
  ExchangePlan plan = std::move(planned).value();
  plan.safety.backup = session_.shell.backupBeforeWrite();
  plan.safety.verify = session_.shell.verifyAfterWrite();
  // Kept from the start of the run, since the menu item may be switched before takeRecord needs
  // it.
  verifying_ = plan.safety.verify;
  start(Run::Write, chosen, plan);
  return Done();
}

void FleetBoard::start(Run run, const QList<int>& chosen, const ExchangePlan& plan) {
  // Set before the exchange starts, because the take functions need both to place what it reports.
  run_ = run;
  targetRows_ = chosen;
  QList<FleetTarget> targets;
  for (const int index : chosen) {
    FleetRow& row = rows_[index];
    row.activity = run == Run::Search ? FleetActivity::Searching : FleetActivity::Writing;
    row.progress = 0;
    row.maximum = ExchangeProgressMaximum;
    row.message.clear();
    // A search drops the result of the last write, so retryFailed passes over these rows
    // afterwards. A write leaves the old record until takeRecord replaces it.
    if (run == Run::Search) {
      row.record.reset();
      row.verified = false;
    }
    std::optional<QString> userName;
    // An empty name is passed as no name at all, not as an empty one to be written.
    if (!row.userName.isEmpty()) userName = row.userName;
    // Every row is a port that opened, not one the user named: nothing answering is no radio.
    targets << FleetTarget{row.port, row.device, userName, true};
    emit rowChanged(index);
  }
  fleet_.setPlan(plan);
  fleet_.setBackupDir(backupDir_);
  fleet_.setSinglePortMode(session_.shell.SinglePortMode());
  fleet_.start(targets);
  emit runningChanged(true);
}

// Changes no row itself: a row goes back to Idle in takeRecord, and runningChanged(false) comes
// from end().
void FleetBoard::stop() {
  fleet_.stop();
}

Done FleetBoard::saveReport(const QString& path) {
  return history_.saveReport(path);
}

bool FleetBoard::hasSelection() const {
  return !selectedRows().isEmpty();
}

// The same test as in retryFailed, so a true answer means that there are rows to retry.
bool FleetBoard::hasFailed() const {
  for (const FleetRow& row : rows_) {
    if (row.record && row.record->outcome == RadioOutcome::Failed) return true;
  }
  return false;
}

// Searches do not count here, although they are in the history as well.
bool FleetBoard::hasRecords() const {
  return !history_.writes().isEmpty();
}

QList<int> FleetBoard::selectedRows() const {
  QList<int> chosen;
  for (int index = 0; index < rows_.size(); ++index) {
    if (rows_.at(index).selected) chosen << index;
  }
  return chosen;
}

void FleetBoard::takeRecord(int target, const RadioRecord& record) {
  // The target is a position in the list given to start(): with rows 0, 2 and 5 chosen, target 1
  // is row 2. A target outside the list gives -1 and is dropped.
  const int index = targetRows_.value(target, -1);
  if (index < 0 || index >= rows_.size()) return;
  history_.add(run_ == Run::Write ? FleetRunKind::Write : FleetRunKind::Search, record);
  FleetRow& row = rows_[index];
  row.activity = FleetActivity::Idle;
  row.found = record.outcome;
  // What the radio holds now, as far as the exchange read it.
  row.identity = record.identity;
  // Fills the bar even if the last progress report fell short of the maximum; other outcomes leave
  // it where it stopped.
  if (record.outcome == RadioOutcome::Succeeded) row.progress = row.maximum;
  if (run_ == Run::Write) {
    row.record = record;
    row.verified = verifying_ && record.outcome == RadioOutcome::Succeeded;
  }
  // resultText shows any message as a failure, so the text of another outcome must not be kept.
  row.message = record.outcome == RadioOutcome::Failed ? record.message : QString();
  emit rowChanged(index);
}

void FleetBoard::takeProgress(int target, int value, int maximum) {
  const int index = targetRows_.value(target, -1);
  if (index < 0 || index >= rows_.size()) return;
  rows_[index].progress = value;
  // Replaces the maximum set in start(), and takeRecord fills the bar up to this one.
  rows_[index].maximum = maximum;
  emit rowChanged(index);
}

void FleetBoard::takePhase(int target, ExchangePhase phase) {
  const int index = targetRows_.value(target, -1);
  if (index < 0 || index >= rows_.size()) return;
  switch (phase) {
    case ExchangePhase::Backup:
      rows_[index].activity = FleetActivity::BackingUp;
      break;
    case ExchangePhase::Write:
      rows_[index].activity = FleetActivity::Writing;
      break;
    case ExchangePhase::Verify:
      rows_[index].activity = FleetActivity::Verifying;
      break;
  }
  emit rowChanged(index);
}

// run_ and targetRows_ keep their values until the next start() or refreshPorts().
void FleetBoard::end() {
  emit runningChanged(false);
}

// The index must be that of a row; unlike in the setters it is not checked. A row not yet searched
// or written gives an empty text.
QString FleetBoard::foundText(int index) const {
  const FleetRow& row = rows_.at(index);
  if (!row.found) return QString();
  const MessageTexts& texts = session_.messages();
  if (*row.found == RadioOutcome::NoRadio) return textOr(texts.fleetNoRadio, "no radio");
  // A radio that failed before it said what it is shows as "?".
  QString text = row.identity.model.isEmpty() ? QStringLiteral("?") : row.identity.model;
  if (!row.identity.user.isEmpty())
    text += QStringLiteral("  ") + withControlsEscaped(row.identity.user);
  return text;
}

QString FleetBoard::resultText(int index) const {
  const FleetRow& row = rows_.at(index);
  const MessageTexts& texts = session_.messages();
  // What is going on now comes before any earlier result: during a write the row may still hold
  // the record of the write before.
  switch (row.activity) {
    case FleetActivity::Searching:
      return textOr(texts.fleetSearching, "Searching...");
    case FleetActivity::BackingUp:
      return textOr(texts.backupPhase, "Backing up the radio...");
    case FleetActivity::Writing:
      return textOr(texts.writePhase, "Writing...");
    case FleetActivity::Verifying:
      return textOr(texts.verifyPhase, "Verifying...");
    case FleetActivity::Idle:
      break;
  }
  if (!row.message.isEmpty())
    return textOr(texts.fleetFailed, "Failed: %1").arg(oneLine(row.message));
  // An empty found compares unequal here, so it needs no test of its own.
  if (row.found == RadioOutcome::NoRadio) return textOr(texts.fleetNoRadio, "no radio");
  // A search that found the radio says so in the radio's column.
  if (!row.record || row.record->outcome != RadioOutcome::Succeeded) return QString();
  return (row.verified ? textOr(texts.writtenVerified, "Written: %1 blocks changed, verified")
                       : textOr(texts.written, "Written: %1 blocks changed"))
      .arg(row.record->blocksWritten);
}

QString FleetBoard::summary() const {
  const MessageTexts& texts = session_.messages();
  if (rows_.isEmpty())
    return textOr(texts.fleetNoPort,
                  "No port can be opened. Connect the cables, then press Find radios.");
  if (running()) {
    return run_ == Run::Search ? textOr(texts.fleetSearching, "Searching...")
                               : textOr(texts.writePhase, "Writing...");
  }
  // refreshPorts keeps the history, so the counts stay in view after the ports are listed again.
  if (history_.isEmpty()) {
    return textOr(texts.fleetHint,
                  "Tick the ports to program. A user name goes to that row's radio only; an "
                  "empty one leaves the radio's own.");
  }
  return countsText();
}

// Before the first write, what the searches found; after it, what became of every radio.
QString FleetBoard::countsText() const {
  const MessageTexts& texts = session_.messages();
  const FleetCounts counts = history_.counts();
  if (history_.writes().isEmpty()) {
    // Every outcome counts as a port: 3 found, 1 failed and 2 absent read "3 of 6".
    return textOr(texts.fleetFound, "Radios found: %1 of %2 ports")
        .arg(counts.found)
        .arg(counts.found + counts.failed + counts.absent);
  }
  // The fourth number is shown only when it is not 0.
  if (counts.found == 0) {
    return textOr(texts.fleetWritten, "%1 written, %2 failed, %3 without a radio")
        .arg(counts.written)
        .arg(counts.failed)
        .arg(counts.absent);
  }
  return wording(Wording::FleetSessionCounts)
      .arg(counts.written)
      .arg(counts.failed)
      .arg(counts.absent)
      .arg(counts.found);
}

QString FleetBoard::reportText() const {
  if (history_.writes().isEmpty()) return QString();
  const QString path = QDir::toNativeSeparators(history_.reportPath());
  // Without a report path only the number of writes can be told.
  if (path.isEmpty()) return wording(Wording::FleetReportNone).arg(history_.writes().size());
  const int unsaved = history_.unsavedWrites();
  if (unsaved == 0)
    return textOr(session_.messages().fleetReportSaved, "Report saved: %1").arg(path);
  // Both values go in with one call: with two, a "%2" in the path would be taken for the place of
  // the number.
  return wording(Wording::FleetReportUnsaved).arg(path, QString::number(unsaved));
}

}  // namespace q5
