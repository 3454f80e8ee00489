#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <variant>

#include "cells/ChannelCells.h"
#include "values/Channel.h"

namespace q5 {

class ChannelEditor;
class ChannelTable;
class CheckSetting;
class DeviceInfo;
class FunctionSettings;
class ListSetting;
class ShellState;
class TextSetting;
class UpDownSetting;
struct GridStep;

// What a step did, in no language's words (see stepText): the Edit menu names it in the language
// of the moment.
struct StepName {
  enum class Kind {
    Edit,           // changes that came by no named way
    Cell,           // a cell committed or left: column, row
    Toggle,         // a cell switched by a click: column, row
    DeleteChannel,  // row
    DeleteAll,
    MoveUp,    // row before the move
    MoveDown,  // row before the move
    Setting,   // control, by its key: "settings/squelchLevel", "deviceInfo/userNameToWrite"
    Open,      // file: the path opened
    New,
    Read,
    Import,       // file: the channel list imported
    PartialRead,  // what a read that failed had read, shown at the user's asking
    Restore,      // file: the backup written back to the radio and shown
  };
  StepName(Kind kind = Kind::Edit, int column = 0, int row = 0)
      : kind(kind), column(column), row(row) {}

  Kind kind;
  int column;
  int row;
  QString control;
  QString file;

  bool operator==(const StepName& other) const {
    return kind == other.kind && column == other.column && row == other.row &&
           control == other.control && file == other.file;
  }
};

// One control's value as a step keeps it: a list's entry number (with its entries where they
// are data, as the band list's are), a check box as 1 or 0, an up-down position, a text box's
// text, and the note of a value a file gave that the control cannot hold.
struct ControlValue {
  int number = 0;
  QString text;
  QStringList entries;
  QString unheld;

  bool operator==(const ControlValue& other) const {
    return number == other.number && text == other.text && entries == other.entries &&
           unheld == other.unheld;
  }
  bool operator!=(const ControlValue& other) const { return !(*this == other); }
};

// Where the data being edited came from: a channel file, a read of the radio, a backup written
// back to the radio, or nothing (New, start-up). The title names it, and the question before
// changes are thrown away says what Save would keep.
struct DataOrigin {
  enum class Kind { None, File, Radio, Backup };
  Kind kind = Kind::None;
  // File, Backup: the file's absolute path. Radio: the radio's user name, empty when it has none.
  QString name;

  static DataOrigin file(const QString& path) { return {Kind::File, path}; }
  static DataOrigin radio(const QString& userName) { return {Kind::Radio, userName}; }
  static DataOrigin backup(const QString& path) { return {Kind::Backup, path}; }

  bool operator==(const DataOrigin& other) const {
    return kind == other.kind && name == other.name;
  }
  bool operator!=(const DataOrigin& other) const { return !(*this == other); }
};

// Everything a step can change, taken at one moment: the 16 channels as values with the notes of
// their cells, every control of the function settings, the device information, the model, the
// band list and its selection, the caption, and where the data came from.
struct EditableState {
  Channels channels;                              // [row - 1]
  std::array<ChannelCells, kChannelCount> notes;  // [row - 1][column]; column 0 unused
  QList<ControlValue> controls;  // in the order of UndoHistory::controlKeys()
  QString caption;
  DataOrigin origin;

  bool operator==(const EditableState& other) const {
    return channels == other.channels && notes == other.notes && controls == other.controls &&
           caption == other.caption && origin == other.origin;
  }
  bool operator!=(const EditableState& other) const { return !(*this == other); }
};

// The undo history of the data being edited, and whether that data is saved.
//
// A step keeps the state before and after it, and its name. Undo puts back, of the state before
// the step, exactly the parts the step changed; redo puts back those parts of the state after
// it. What changed apart from any step (a write fills the device information) is therefore
// kept; a language switch changes no channel, only how the grid shows them.
//
// The steps come three ways:
// - the channel editor ends a change of the grid (ChannelEditor::stepEnded): a committed cell,
//   a toggle, a row operation;
// - the user changes a function setting, the user name of the device information or the band:
//   everything that one event changed is one step, named after the first control it changed,
//   and typing on in the same text box or number box adds to the step before;
// - a command runs as a batch (beginBatch ... endBatch): Open, New, a read of the radio and a
//   restore of a backup that went well are one step each, a write none.
//
// The data is clean after Open, Save, New, and a read, write or restore that went well, and again
// when undo or redo come back to that step.
class UndoHistory : public QObject {
  Q_OBJECT
 public:
  // The oldest steps go beyond this many.
  static constexpr int kMaxSteps = 100;

  UndoHistory(ChannelTable& channels, ChannelEditor& editor, FunctionSettings& functions,
              DeviceInfo& deviceInfo, ShellState& shell, QObject* parent = nullptr);
  ~UndoHistory() override;

  // The key of each control a state holds, in its order: "shell/model", "settings/autoPowerOff".
  QStringList controlKeys() const;

  // Neither during a batch.
  bool canUndo() const;
  bool canRedo() const;
  // The step undo or redo would take back or do again; an Edit step when there is none.
  StepName undoName() const;
  StepName redoName() const;
  // The in-place editors are hidden first; what they held is a step of its own.
  void undo();
  void redo();

  // Whether the data has changed since it was last clean.
  bool isModified() const;
  // The channel file the data was last opened from or saved to (an absolute path); empty after
  // New and after a read or restore, whose data no file holds.
  QString fileName() const;
  const DataOrigin& origin() const { return origin_; }
  // The main window's title: the caption, then " - " and where the data came from (the file's
  // name, the radio it was read from, the backup restored), then " *" when the data has changed.
  QString windowTitle() const;

  // Everything that changes from beginBatch to endBatch is the one step named, or, without a
  // name, no step at all (a write). Batches nest; only the outermost one ends the step. What
  // the user changed before is settled first as a step of its own.
  void beginBatch();
  void endBatch(const std::optional<StepName>& step);
  // The file the data belongs to: within a batch part of its step (Open, New), outside one no
  // step. An empty path: the data comes from no file.
  void setFileName(const QString& path);
  // Where the data came from, as setFileName() sets it for a file.
  void setOrigin(const DataOrigin& origin);
  // The data as it stands is what a file or the radio holds now.
  void markClean();
  // Save: the data is in this file.
  void markSaved(const QString& path);
  // Runs a change that is no step of the user's (a language switch): what the user changed
  // before is settled as a step, what the change does is kept without one.
  void apart(const std::function<void()>& change);
  // No steps, no file, clean: the state after start-up.
  void reset();
  // Makes a step of what the user has changed and not yet made one of.
  void settle();

 signals:
  // The steps, the clean mark or the file changed.
  void changed();
  void titleChanged(const QString& title);

 private:
  using ControlRef = std::variant<ListSetting*, CheckSetting*, TextSetting*, UpDownSetting*>;
  struct Control {
    QString key;
    ControlRef ref;
    bool model = false;        // the model list: selecting a model runs modelSelected
    bool withEntries = false;  // the list's entries are data too
    bool userEdits = false;    // the user changes it directly, and the change is a step
    bool typed = false;        // typing on in it adds to the step before
    bool holdsNote = false;    // a function setting that can carry an unheld value's note
  };
  struct Step {
    StepName name;
    bool typed = false;
    EditableState before;
    EditableState after;
  };
  struct Pending {
    StepName name;
    bool typed = false;
  };

  void trackControls();
  void watch(int index);
  void noteUserChange(int index);
  void takeGridStep(const GridStep& step);
  void record(const StepName& name, bool typed);
  bool addsToLastStep(const StepName& name, bool typed) const;
  void rebase();
  void notify();
  EditableState capture() const;
  ControlValue valueOf(const Control& control) const;
  void put(const Control& control, const ControlValue& value);
  // Puts back the parts in which `from` and `to` differ, as `to` has them.
  void restore(const EditableState& from, const EditableState& to);

  ChannelTable& channels_;
  ChannelEditor& editor_;
  FunctionSettings& functions_;
  DeviceInfo& deviceInfo_;
  ShellState& shell_;
  QList<Control> controls_;
  QList<Step> steps_;
  // Steps before index_ are done; index_ is where the next one goes.
  int index_ = 0;
  // The index at which the data is clean; -1 when no step leads back to it.
  int cleanIndex_ = 0;
  // Changes are not watched while above 0: a batch, a restore, a change apart.
  int quiet_ = 0;
  EditableState current_;
  DataOrigin origin_;
  std::optional<Pending> pending_;
  bool settlePosted_ = false;
};

}  // namespace q5
