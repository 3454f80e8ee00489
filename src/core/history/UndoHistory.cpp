/*
 * Keeps a linear undo history in which each step holds the whole editable state before and after
 * it. Watched controls and the channel editor report changes: a control's change waits in pending_
 * for settle(), a grid step goes straight to record(), and record() compares a fresh capture with
 * current_ to see whether there is a step at all. While quiet_ is above zero, in a batch or a
 * restore, nothing is recorded. index_ counts the steps now applied; cleanIndex_ is the index_ at
 * which the data counts as saved, or -1 when no step leads there. After any change current_ must
 * match the live data, or the next settle() records the difference as a step.
 */
#include "history/UndoHistory.h"

#include <QFileInfo>
#include <type_traits>
#include <utility>

#include "base/ShownText.h"
#include "base/Wording.h"
#include "cells/ChannelFields.h"
#include "controls/ControlState.h"
#include "edit/ChannelEditor.h"
#include "edit/ChannelTable.h"
#include "edit/FunctionSettings.h"
#include "info/DeviceInfo.h"
#include "settings/ShellState.h"

namespace q5 {

namespace {

// Holds changes off the history's watch while it lives.
class Quiet {
 public:
  // Counting the depth, rather than setting a flag, lets a Quiet inside a batch end without ending
  // the batch's own hold.
  explicit Quiet(int& depth) : depth_(depth) { ++depth_; }
  ~Quiet() { --depth_; }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;

 private:
  int& depth_;
};

StepName::Kind kindOf(GridStep::Kind kind) {
  switch (kind) {
    case GridStep::Kind::Cell:
      return StepName::Kind::Cell;
    case GridStep::Kind::Toggle:
      return StepName::Kind::Toggle;
    case GridStep::Kind::DeleteChannel:
      return StepName::Kind::DeleteChannel;
    case GridStep::Kind::DeleteAll:
      return StepName::Kind::DeleteAll;
    case GridStep::Kind::MoveUp:
      return StepName::Kind::MoveUp;
    case GridStep::Kind::MoveDown:
      return StepName::Kind::MoveDown;
  }
  // A kind that the switch does not name becomes a plain edit.
  return StepName::Kind::Edit;
}

// Where the data came from, as the title names it: the file's name, the radio, the backup.
QString originInWords(const DataOrigin& origin) {
  switch (origin.kind) {
    case DataOrigin::Kind::None:
      return QString();
    case DataOrigin::Kind::File:
      return QFileInfo(origin.name).fileName();
    case DataOrigin::Kind::Radio:
      return origin.name.isEmpty()
                 ? wording(Wording::OriginRadioUnnamed)
                 : wording(Wording::OriginRadio).arg(withControlsEscaped(origin.name));
    case DataOrigin::Kind::Backup:
      return wording(Wording::OriginBackup).arg(QFileInfo(origin.name).fileName());
  }
  return QString();
}

}  // namespace

UndoHistory::UndoHistory(ChannelTable& channels, ChannelEditor& editor, FunctionSettings& functions,
                         DeviceInfo& deviceInfo, ShellState& shell, QObject* parent)
    : QObject(parent),
      channels_(channels),
      editor_(editor),
      functions_(functions),
      deviceInfo_(deviceInfo),
      shell_(shell) {
  // The list must be filled before the rest: watch() takes indexes into controls_, and capture()
  // reads every entry for the state that the first change is compared with.
  trackControls();
  for (int i = 0; i < controls_.size(); ++i) {
    if (controls_.at(i).userEdits) watch(i);
  }
  connect(&editor_, &ChannelEditor::stepEnded, this, &UndoHistory::takeGridStep);
  connect(&shell_, &ShellState::captionChanged, this, [this] { emit titleChanged(windowTitle()); });
  current_ = capture();
}

UndoHistory::~UndoHistory() = default;

// The order of this list is the order in which restore() puts values back. Captured states hold
// their values by position in it, so it must not change once a state has been captured.
void UndoHistory::trackControls() {
  // The model first: selecting it loads the language again and sets the caption, which the
  // other parts may then correct.
  controls_.append({QStringLiteral("shell/model"), &shell_.modelList, true});
  Control band{QStringLiteral("shell/band"), &shell_.bandList};
  // The band's index is kept together with its entries, since the same index selects something
  // else in another list.
  band.withEntries = true;
  band.userEdits = true;
  controls_.append(band);

  for (const FunctionSettings::NamedMember& named : FunctionSettings::dataControls()) {
    // The null pointer only fills ref until the visit below stores the address of the real member.
    Control control{QStringLiteral("settings/") + named.name, static_cast<ListSetting*>(nullptr)};
    control.userEdits = true;
    std::visit(
        [&](auto member) {
          auto* state = &(functions_.*member);
          control.ref = state;
          using State = std::remove_pointer_t<decltype(state)>;
          // Texts and numbers change keystroke by keystroke, so successive changes of one such
          // control may join into one step; a list or check box gets a step for each change.
          control.typed =
              std::is_same_v<State, TextSetting> || std::is_same_v<State, UpDownSetting>;
          control.holdsNote =
              std::is_same_v<State, ListSetting> || std::is_same_v<State, CheckSetting>;
        },
        named.member);
    controls_.append(control);
  }

  // These fields are captured and restored like the others but not marked as user edits, so a
  // change to them alone posts no settle().
  const std::pair<const char*, TextSetting*> shown[] = {
      {"model", &deviceInfo_.model},
      {"band", &deviceInfo_.band},
      {"administrator", &deviceInfo_.administrator},
      {"saleDate", &deviceInfo_.saleDate},
      {"productionDate", &deviceInfo_.productionDate},
      {"storedUserName", &deviceInfo_.storedUserName}};
  for (const auto& [name, state] : shown)
    controls_.append({QStringLiteral("deviceInfo/") + QLatin1String(name), state});
  Control userName{QStringLiteral("deviceInfo/userNameToWrite"), &deviceInfo_.userNameToWrite};
  userName.userEdits = true;
  userName.typed = true;
  controls_.append(userName);
  Control writeUser{QStringLiteral("deviceInfo/writeUserName"), &deviceInfo_.writeUserName};
  writeUser.userEdits = true;
  controls_.append(writeUser);
}

void UndoHistory::watch(int index) {
  auto note = [this, index] { noteUserChange(index); };
  std::visit(
      [&](auto* state) {
        using State = std::remove_pointer_t<decltype(state)>;
        if constexpr (std::is_same_v<State, ListSetting>) {
          connect(state, &ListSetting::indexChanged, this, note);
        } else if constexpr (std::is_same_v<State, CheckSetting>) {
          connect(state, &CheckSetting::toggled, this, note);
        } else if constexpr (std::is_same_v<State, TextSetting>) {
          connect(state, &TextSetting::textChanged, this, note);
        } else {
          connect(state, &UpDownSetting::valueChanged, this, note);
        }
      },
      controls_.at(index).ref);
}

QStringList UndoHistory::controlKeys() const {
  QStringList keys;
  for (const Control& control : controls_) keys << control.key;
  return keys;
}

// --- Recording -------------------------------------------------------------------------------

// A control's change is settled once the event that made it has run its course, so that
// everything the one event changed (a value and the values that follow it) is one step.
void UndoHistory::noteUserChange(int index) {
  if (quiet_ > 0) return;
  // The first control to report names the step. Controls that follow it within the same event do
  // not rename it.
  if (!pending_) {
    const Control& control = controls_.at(index);
    StepName name(StepName::Kind::Setting);
    name.control = control.key;
    pending_ = Pending{name, control.typed};
  }
  // One queued call is enough for all the changes of an event. If settle() runs directly before
  // it, the queued call finds no difference and records nothing.
  if (settlePosted_) return;
  settlePosted_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        settlePosted_ = false;
        settle();
      },
      Qt::QueuedConnection);
}

void UndoHistory::takeGridStep(const GridStep& step) {
  if (quiet_ > 0) return;
  // record() captures everything, so a control change still pending becomes part of this grid
  // step, and the later settle() finds nothing new.
  record(StepName(kindOf(step.kind), step.column, step.row), false);
}

void UndoHistory::settle() {
  if (quiet_ > 0) return;
  const std::optional<Pending> pending = std::exchange(pending_, std::nullopt);
  if (pending) {
    record(pending->name, pending->typed);
  } else {
    // A difference that no control announced still becomes a step, under a default StepName, so
    // that it is not mixed into the next named one.
    record(StepName(), false);
  }
}

// Typing joins the last step only if that step is typed, has the same name and is the newest, with
// nothing to redo. At the clean mark a new step starts, so that undo can return to exactly the
// saved state.
bool UndoHistory::addsToLastStep(const StepName& name, bool typed) const {
  if (!typed || index_ == 0 || index_ != steps_.size() || cleanIndex_ == index_) return false;
  const Step& last = steps_.last();
  return last.typed && last.name == name;
}

void UndoHistory::record(const StepName& name, bool typed) {
  EditableState now = capture();
  if (now == current_) return;
  if (addsToLastStep(name, typed)) {
    Step& last = steps_.last();
    last.after = now;
    // Typed back to what it was: the step has gone.
    if (last.after == last.before) {
      // With the clean mark at 2 and a typed step that made index_ 3, typing the old text again
      // brings index_ back to 2 and the data counts as unmodified.
      steps_.removeLast();
      --index_;
    }
  } else {
    // A new change drops the steps that could be redone. If the saved state lay among them, it can
    // no longer be reached.
    steps_.erase(steps_.begin() + index_, steps_.end());
    if (cleanIndex_ > index_) cleanIndex_ = -1;
    steps_.append({name, typed, current_, now});
    ++index_;
    if (steps_.size() > kMaxSteps) {
      steps_.removeFirst();
      --index_;
      // Dropping the oldest step moves every position down by one: a mark at 3 becomes 2. A mark
      // at 0 stood before the dropped step, so it becomes -1.
      cleanIndex_ = cleanIndex_ > 0 ? cleanIndex_ - 1 : -1;
    }
  }
  current_ = std::move(now);
  notify();
}

// Takes the live data as the new base without making a step. The steps already there stay, and
// undoing them still touches only the parts they changed.
void UndoHistory::rebase() {
  pending_.reset();
  current_ = capture();
  notify();
}

void UndoHistory::notify() {
  emit changed();
  emit titleChanged(windowTitle());
}

// --- Batches and marks -----------------------------------------------------------------------

void UndoHistory::beginBatch() {
  // Changes made before the batch become their own step; inside an outer batch this does nothing.
  settle();
  ++quiet_;
}

// Only the end of the outermost batch counts. With a name, all that the batch changed becomes one
// step; without one, it joins the base and cannot be undone.
void UndoHistory::endBatch(const std::optional<StepName>& step) {
  if (quiet_ > 0) --quiet_;
  if (quiet_ > 0) return;
  if (step) {
    pending_.reset();
    record(*step, false);
  } else {
    rebase();
  }
}

void UndoHistory::setFileName(const QString& path) {
  setOrigin(path.isEmpty() ? DataOrigin() : DataOrigin::file(path));
}

void UndoHistory::setOrigin(const DataOrigin& origin) {
  origin_ = origin;
  // Inside a batch the new origin is left for endBatch() to capture, so undoing the batch's step
  // brings the old origin back too.
  if (quiet_ == 0) rebase();
}

QString UndoHistory::fileName() const {
  return origin_.kind == DataOrigin::Kind::File ? origin_.name : QString();
}

void UndoHistory::markClean() {
  settle();
  cleanIndex_ = index_;
  notify();
}

void UndoHistory::markSaved(const QString& path) {
  // Settling must come before the origin changes, or the new file name would be recorded as part
  // of a step; rebase() then takes it in without one.
  settle();
  origin_ = DataOrigin::file(path);
  rebase();
  cleanIndex_ = index_;
  notify();
}

void UndoHistory::apart(const std::function<void()>& change) {
  // Inside a batch or another quiet stretch the change is left to whoever began it, and becomes
  // part of that batch's outcome.
  const bool outermost = quiet_ == 0;
  if (outermost) settle();
  {
    const Quiet quiet(quiet_);
    change();
  }
  if (outermost) rebase();
}

void UndoHistory::reset() {
  steps_.clear();
  index_ = 0;
  cleanIndex_ = 0;
  origin_ = DataOrigin();
  rebase();
}

// --- Undo and redo ---------------------------------------------------------------------------

bool UndoHistory::canUndo() const {
  return quiet_ == 0 && index_ > 0;
}

bool UndoHistory::canRedo() const {
  return quiet_ == 0 && index_ < steps_.size();
}

StepName UndoHistory::undoName() const {
  return index_ > 0 ? steps_.at(index_ - 1).name : StepName();
}

StepName UndoHistory::redoName() const {
  return index_ < steps_.size() ? steps_.at(index_).name : StepName();
}

void UndoHistory::undo() {
  if (quiet_ > 0) return;
  // This comes before settle() so that any change it makes to the channels is recorded first and
  // is then the step undone.
  editor_.windowDeactivated();
  settle();
  // Asked only now, since settle() may just have added the first step.
  if (!canUndo()) return;
  const Step& step = steps_.at(index_ - 1);
  restore(step.after, step.before);
  --index_;
  // Captured afresh rather than copied from the step, because changes taken in by rebase() survive
  // the undo and are not in the step's states.
  current_ = capture();
  notify();
}

void UndoHistory::redo() {
  if (quiet_ > 0) return;
  editor_.windowDeactivated();
  settle();
  // settle() may have recorded a change and so dropped the steps to redo.
  if (!canRedo()) return;
  const Step& step = steps_.at(index_);
  restore(step.before, step.after);
  ++index_;
  current_ = capture();
  notify();
}

bool UndoHistory::isModified() const {
  // index_ is not negative, so a clean mark of -1 keeps the data modified until it is marked
  // again.
  return index_ != cleanIndex_;
}

QString UndoHistory::windowTitle() const {
  QString title = shell_.caption();
  const QString origin = originInWords(origin_);
  if (!origin.isEmpty()) title += QStringLiteral(" - ") + origin;
  if (isModified()) title += QStringLiteral(" *");
  return title;
}

// --- States ----------------------------------------------------------------------------------

ControlValue UndoHistory::valueOf(const Control& control) const {
  ControlValue value;
  std::visit(
      [&](auto* state) {
        using State = std::remove_pointer_t<decltype(state)>;
        if constexpr (std::is_same_v<State, ListSetting>) {
          value.number = state->index();
          if (control.withEntries) value.entries = state->entries();
        } else if constexpr (std::is_same_v<State, CheckSetting>) {
          value.number = state->isChecked() ? 1 : 0;
        } else if constexpr (std::is_same_v<State, TextSetting>) {
          value.text = state->text();
        } else {
          value.number = state->value();
        }
        if (control.holdsNote) value.unheld = functions_.unheldValue(state);
      },
      control.ref);
  return value;
}

EditableState UndoHistory::capture() const {
  EditableState state;
  state.channels = channels_.channels();
  for (int row = 1; row <= kChannelCount; ++row) {
    for (int column = 1; column <= ChannelTable::kLastColumn; ++column) {
      // Rows count from 1 but are stored from 0, while columns keep their number: column 3 of row
      // 5 lies at notes[4][3].
      state.notes[size_t(row - 1)][size_t(column)] = channels_.cellNote(column, row);
    }
  }
  state.controls.reserve(controls_.size());
  for (const Control& control : controls_) state.controls.append(valueOf(control));
  state.caption = shell_.caption();
  state.origin = origin_;
  return state;
}

void UndoHistory::put(const Control& control, const ControlValue& value) {
  std::visit(
      [&](auto* state) {
        using State = std::remove_pointer_t<decltype(state)>;
        if constexpr (std::is_same_v<State, ListSetting>) {
          // The entries go in before the index, which refers to them.
          if (control.withEntries) state->setEntries(value.entries);
          // Compared before setIndex(), after which the two would no longer differ. The model's
          // follow-up work runs only when the selection really changes.
          const bool selects = state->index() != value.number;
          state->setIndex(value.number);
          if (control.model && selects) shell_.modelSelected();
        } else if constexpr (std::is_same_v<State, CheckSetting>) {
          state->setChecked(value.number != 0);
        } else if constexpr (std::is_same_v<State, TextSetting>) {
          state->setText(value.text);
        } else {
          state->setValue(value.number);
        }
        if constexpr (std::is_same_v<State, ListSetting> || std::is_same_v<State, CheckSetting>) {
          if (!control.holdsNote) return;
          // Setting the value has dropped the note; the note of the state comes back.
          if (value.unheld.isEmpty()) {
            functions_.forgetUnheldValue(state);
          } else {
            functions_.noteUnheldValue(*state, value.unheld);
          }
        }
      },
      control.ref);
}

// Compares the step's two states, not the live data, and writes only where they differ. Quiet
// keeps the signals of these writes from being noted as user changes.
void UndoHistory::restore(const EditableState& from, const EditableState& to) {
  const Quiet quiet(quiet_);
  for (int i = 0; i < controls_.size(); ++i) {
    if (from.controls.at(i) != to.controls.at(i)) put(controls_.at(i), to.controls.at(i));
  }
  for (int row = 1; row <= kChannelCount; ++row) {
    const size_t r = size_t(row - 1);
    for (int column = 1; column <= ChannelTable::kLastColumn; ++column) {
      const size_t c = size_t(column);
      if (sameField(from.channels[r], to.channels[r], column) && from.notes[r][c] == to.notes[r][c])
        continue;
      channels_.setField(column, row, to.channels[r]);
      channels_.setCellNote(column, row, to.notes[r][c]);
    }
  }
  // The caption follows the controls, because selecting a model sets a caption of its own.
  if (from.caption != to.caption) shell_.setCaption(to.caption);
  if (from.origin != to.origin) origin_ = to.origin;
}

}  // namespace q5
