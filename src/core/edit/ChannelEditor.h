#pragma once

#include <QChar>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <functional>

#include "controls/ControlState.h"
#include "edit/InPlaceEditor.h"
#include "edit/ValueCorrection.h"
#include "lang/Texts.h"

namespace q5 {

class ChannelTable;

// Something the channel editor tells the user. The id and the cell let the window word it in
// the current language; englishText() words it in English.
struct EditorMessage {
  enum class Id {
    // Status: a frequency was put on the channel raster, but no band is selected to check it
    // against. text is the snapped frequency.
    NoBandSelected,
    // Error: a frequency cell (only a loaded file can hold one) is not a number and was left as
    // it was. text is the cell's text.
    UnreadableFrequency,
    // Error: the tone editor held neither a CTCSS value nor a DCS code when it was left; the tone
    // was switched off. text is the editor's text.
    UnreadableTone,
  };
  Id id = Id::NoBandSelected;
  int column = 0;
  int row = 0;  // the channel number
  QString text;

  bool isError() const { return id != Id::NoBandSelected; }
  QString englishText() const;
};

// A change of the grid that the user has ended, which the undo history takes as one step:
// everything the grid changed since the last step. For Cell it is the cell being edited (also
// when nothing changed, which makes no step).
struct GridStep {
  enum class Kind {
    Cell,           // a cell committed, or left
    Toggle,         // a click that switched a cell to its next value
    DeleteChannel,  // the Delete button or key
    DeleteAll,
    MoveUp,  // row is the channel's row before the move
    MoveDown,
  };
  Kind kind = Kind::Cell;
  int column = 0;
  int row = 0;
};

// A key filter's decision: whether the key reaches the editor, and the character it enters
// there (a typed "d" enters "D").
struct KeyVerdict {
  bool passes = false;
  QChar character;
};

// The editing logic of the channel editor window over the channel table: the current
// cell, the three in-place editors of the grid, their key filters and checks, the commit that
// snaps frequencies and gives a new channel its values, and the row operations.
//
// The window forwards each event of the grid, the editors and its buttons to the method named
// after it, mirrors the editors' states (InPlaceEditor) with its widgets, and shows the messages.
// Keys reach the key-press handlers as characters; Enter as kEnter and Backspace as kBackspace.
class ChannelEditor : public QObject {
  Q_OBJECT
 public:
  static constexpr QChar kEnter{u'\r'};
  static constexpr QChar kBackspace{u'\b'};
  static constexpr int kFrequencyEditorLength = 9;  // "435.12500"
  static constexpr int kToneEditorLength = 5;       // "D023N", "254.1"

  explicit ChannelEditor(ChannelTable& table, QObject* parent = nullptr);

  // The words of the current language. Also rebuilds the tone chooser and the compander list,
  // whose first entry is the off word.
  void setDisplayWords(const DisplayWords& words);
  const DisplayWords& displayWords() const { return words_; }
  // The system's decimal separator, in which frequency and CTCSS texts are written and typed.
  // Rebuilds the tone chooser in it; before any display words were set its first entry stays
  // the designed off word.
  void setDecimalSeparator(QChar separator);
  QChar decimalSeparator() const { return separator_; }
  // Where the text of the band selected in the main window comes from; empty when none is.
  void setBandTextSource(std::function<QString()> source);
  void setBandText(const QString& bandText);
  QString bandText() const;

  // The cell that the editors and the row operations work on; (1, 1) at start.
  int CurrentCol() const { return currentCol_; }
  int CurrentRow() const { return currentRow_; }
  void setCurrentCell(int column, int row);
  // Set by the keys that move the grid's selection and by the mouse wheel so that the click the
  // grid runs after moving its selection does not toggle the cell it lands on.
  bool SuppressToggle() const { return suppressToggle_; }

  InPlaceEditor frequencyEditor{QStringLiteral("frequencyEditor"), kFrequencyEditorLength};
  InPlaceEditor toneEditor{QStringLiteral("toneEditor"), kToneEditorLength};  // typed
  InPlaceEditor toneChooser{QStringLiteral("toneChooser"), kToneEditorLength};
  // The compander/scrambler choice of column 12. The grid never shows that column, so no action
  // shows this list.
  ListSetting companderChooser;

  // Snaps the frequency text of one cell into the band and onto the channel raster, and tells
  // when that changed its value (valueCorrected). Returns false, leaving the cell unchanged, when
  // its text is not a number.
  bool sendcell(int column, int row);
  // Commits the current cell: a frequency just typed into an empty channel is snapped and the
  // channel gets the new-channel values; an edited frequency is snapped; a channel whose receive
  // frequency was deleted is emptied.
  void sendallcell();

  // The grid is about to select a cell (also the one already selected).
  void gridSelectingCell();
  // The grid has selected (column, row), by mouse, keyboard or wheel.
  void gridClicked(int column, int row);
  // Whether the key (a Qt::Key) moves the grid's selection: the arrows, Tab, Backtab, Page Up,
  // Page Down, Home and End.
  static bool movesSelection(int key);
  // A key went down in the grid; key is a Qt::Key.
  void gridKeyDown(int key);
  void gridKeyPressed(QChar key);
  void gridWheelTurned();
  // The grid scrolled: the editors' widgets no longer lie over their cells.
  void gridScrolled();

  KeyVerdict frequencyKeyPressed(QChar key);
  // The key went up in the editor: its text is mirrored into the current cell.
  void frequencyKeyReleased();
  KeyVerdict toneKeyPressed(QChar key);
  void toneKeyReleased();
  // The focus moved from the tone editor to another control of the window: the tone check. Not for
  // the window losing activation, which leaves the typed text unchecked.
  void toneEditorLeft();
  void toneEditorDoubleClicked();
  // The user typed into or chose from the tone chooser.
  void toneChosen();
  KeyVerdict toneChooserKeyPressed(QChar key);
  void toneChooserLeft();
  void companderChosen();
  // Hides every editor without committing: a typed frequency stays in its cell as typed.
  void windowDeactivated();

  // Empties every channel; run once the user has confirmed it.
  void deleteAll();
  // Empties the current channel, column 12 included.
  void deleteChannel();
  // Exchange the current channel with the one above or below it.
  // CurrentRow follows the channel (currentCellChanged), and the grid's selection with it.
  void moveChannelUp();
  void moveChannelDown();

 signals:
  // The current cell moved: a selection of the grid's, or a row operation. The grid selects it.
  void currentCellChanged(int column, int row);
  void gridFocusRequested();
  void messageRaised(const q5::EditorMessage& message);
  // A commit or the tone check put another value in a cell than the one it held.
  void valueCorrected(const q5::ValueCorrection& correction);
  // A change of the user's has ended (see GridStep).
  void stepEnded(const q5::GridStep& step);

 private:
  void endCellStep();
  void endStep(GridStep::Kind kind, int row);
  void commitCurrentCell();
  void showOverCurrentCell(InPlaceEditor& editor);
  void hideEditors();
  void hideEditorsAwayFromCurrentCell();
  void mirrorIntoCurrentCell(const InPlaceEditor& editor);
  void toggleCurrentCell();
  void checkTone();
  void setCurrentTone(const QString& tone);
  void setCheckedTone(const QString& typed, const QString& tone);
  void reportCorrection(int column, int row, const QString& typed, const QString& result,
                        bool withoutBand = false);
  void giveNewChannelValues(int row);
  void afterMove();
  void refillLists();

  ChannelTable& table_;
  DisplayWords words_;
  bool wordsLoaded_ = false;
  QChar separator_ = QLatin1Char('.');
  std::function<QString()> bandText_;
  int currentCol_ = 1;
  int currentRow_ = 1;
  bool suppressToggle_ = false;
};

}  // namespace q5

Q_DECLARE_METATYPE(q5::EditorMessage)
