/*
 * Turns the events of the grid, its in-place editors and the buttons into changes of the channel
 * table. Typed text is copied raw into the current cell as keys go up; a later commit snaps a
 * frequency, while tones are checked when their editor is left or Enter is pressed. Nearly
 * everything works on the current cell, so the grid must announce a selection before it makes it:
 * the old cell is committed first, then the current cell moves. Changes are closed by a stepEnded
 * signal, which groups them for the undo history.
 */
#include "edit/ChannelEditor.h"

#include <Qt>
#include <utility>

#include "cells/FrequencySnap.h"
#include "cells/TextForms.h"
#include "cells/ToneList.h"
#include "edit/ChannelTable.h"
#include "lang/ChannelWords.h"

namespace q5 {

namespace {

using Column = ChannelTable::Column;

constexpr int kLastDisplayedColumn = ChannelTable::kDisplayedColumns - 1;
// The Delete key empties the displayed columns only; column 12 keeps its text.
constexpr int kLastKeyClearedColumn = kLastDisplayedColumn;

// CTCSS tones the tone editor accepts, in tenths of a hertz.
constexpr int kLowestCtcss = 550;
// Both limits are themselves accepted. The value is compared in whole tenths, so checkTone looks
// at further digits separately to catch a text such as 255.04.
constexpr int kHighestCtcss = 2550;

bool isFrequencyColumn(int column) {
  return column == Column::RxFrequencyColumn || column == Column::TxFrequencyColumn;
}

bool isToneColumn(int column) {
  return column == Column::RxToneColumn || column == Column::TxToneColumn;
}

// Row 0 is the header row, so channel numbers and row numbers are the same and the last channel is
// row kChannels.
bool isChannelRow(int row) {
  return row >= 1 && row <= ChannelTable::kChannels;
}

bool isEnter(QChar key) {
  return key == ChannelEditor::kEnter || key == QLatin1Char('\n');
}

// Plain ASCII digits; QChar::isDigit would also let through digits of other scripts.
bool isDigit(QChar key) {
  return key >= QLatin1Char('0') && key <= QLatin1Char('9');
}

bool isSeparatorKey(QChar key) {
  return key == QLatin1Char('.') || key == QLatin1Char(',');
}

// Looks for both characters, so a text holding the separator of another locale does not get a
// second one.
bool holdsSeparator(const QString& text) {
  return text.contains(QLatin1Char('.')) || text.contains(QLatin1Char(','));
}

bool startsDcs(const QString& text) {
  return text.startsWith(QLatin1Char('D'));
}

KeyVerdict passes(QChar character) {
  return {true, character};
}

// A default KeyVerdict has passes false and a null character.
KeyVerdict dropped() {
  return {};
}

// Used in messages, and for a correction when the column's header cell is empty.
QString columnName(int column) {
  switch (column) {
    case Column::RxFrequencyColumn:
      return QStringLiteral("receive frequency");
    case Column::TxFrequencyColumn:
      return QStringLiteral("transmit frequency");
    case Column::RxToneColumn:
      return QStringLiteral("receive tone");
    case Column::TxToneColumn:
      return QStringLiteral("transmit tone");
    default:
      return QStringLiteral("column %1").arg(column);
  }
}

}  // namespace

QString EditorMessage::englishText() const {
  switch (id) {
    case Id::NoBandSelected:
      return QStringLiteral(
                 "No band is selected: the %1 of channel %2 was put on the channel raster (%3) "
                 "without being checked against a band.")
          .arg(columnName(column))
          .arg(row)
          .arg(text);
    case Id::UnreadableFrequency:
      // The column name and the cell text go in through one arg call, so a "%1" inside the cell
      // text is not taken for a placeholder.
      return QStringLiteral("Channel %1: the %2 \"%3\" is not a number, so it was left as it was.")
          .arg(row)
          .arg(columnName(column), text);
    case Id::UnreadableTone:
      return QStringLiteral(
                 "Channel %1: the %2 \"%3\" is neither a CTCSS value nor a DCS code, so the tone "
                 "was switched off.")
          .arg(row)
          .arg(columnName(column), text);
  }
  return {};
}

// The table is held by reference and must outlive the editor. The body runs after the members are
// initialised, so separator_ already has its default point when the tone list is built.
ChannelEditor::ChannelEditor(ChannelTable& table, QObject* parent)
    : QObject(parent),
      companderChooser({designOffWord(), QStringLiteral("压扩"), QStringLiteral("扰频")}),
      table_(table) {
  companderChooser.setObjectName(QStringLiteral("companderChooser"));
  toneChooser.setEntries(toneChooserEntries(separator_, designOffWord()));
}

// Refills the two lists but does not rewrite cells. Toggling and the tone check compare cell texts
// with these words, so a cell still holding a word of another language counts as an unknown value
// there.
void ChannelEditor::setDisplayWords(const DisplayWords& words) {
  words_ = words;
  wordsLoaded_ = true;
  refillLists();
}

void ChannelEditor::setDecimalSeparator(QChar separator) {
  separator_ = separator;
  refillLists();
}

// Until a language has given the display words, the lists keep their designed words.
void ChannelEditor::refillLists() {
  toneChooser.setEntries(
      toneChooserEntries(separator_, wordsLoaded_ ? words_.off : designOffWord()));
  if (wordsLoaded_) companderChooser.setEntries({words_.off, words_.compander, words_.scrambler});
}

// The source is asked again at each snap, so a change of band needs no notice to this class.
void ChannelEditor::setBandTextSource(std::function<QString()> source) {
  bandText_ = std::move(source);
}

void ChannelEditor::setBandText(const QString& bandText) {
  setBandTextSource([bandText] { return bandText; });
}

// Calling an empty std::function would throw, so a source that was not set reads as no band.
QString ChannelEditor::bandText() const {
  return bandText_ ? bandText_() : QString();
}

void ChannelEditor::setCurrentCell(int column, int row) {
  // Selecting the same cell again emits nothing, which also ends the round trip when the grid
  // answers currentCellChanged by selecting that cell.
  if (column == currentCol_ && row == currentRow_) return;
  currentCol_ = column;
  currentRow_ = row;
  emit currentCellChanged(currentCol_, currentRow_);
}

// --- Snapping and commit -------------------------------------------------------------------

bool ChannelEditor::sendcell(int column, int row) {
  const QString text = table_.cell(column, row);
  const SnappedFrequency snapped = snapFrequency(text, separator_, bandEdgesOf(bandText()));
  if (snapped.outcome == SnappedFrequency::Outcome::NotANumber) {
    emit messageRaised({EditorMessage::Id::UnreadableFrequency, column, row, text});
    return false;
  }
  // Written even when the value is unchanged, because the snapped text may spell the same number
  // differently. Such a change of spelling is not reported as a correction.
  table_.setCell(column, row, snapped.text);
  // One message says what became of the value: a correction names the missing band itself.
  const bool withoutBand = snapped.outcome == SnappedFrequency::Outcome::SnappedWithoutBand;
  if (changesValue(text, snapped.text, separator_)) {
    reportCorrection(column, row, text, snapped.text, withoutBand);
  } else if (withoutBand) {
    emit messageRaised({EditorMessage::Id::NoBandSelected, column, row, snapped.text});
  }
  return true;
}

void ChannelEditor::reportCorrection(int column, int row, const QString& typed,
                                     const QString& result, bool withoutBand) {
  QString header = table_.cell(column, 0);  // row 0 holds the headers
  if (header.isEmpty()) header = columnName(column);
  emit valueCorrected({column, row, header, typed, result, withoutBand});
}

// The commit comes before the step is ended, so the snapped text and a new channel's values belong
// to the same undo step as the typing. The step is ended even when the commit stops early.
void ChannelEditor::sendallcell() {
  commitCurrentCell();
  endCellStep();
}

void ChannelEditor::endCellStep() {
  emit stepEnded({GridStep::Kind::Cell, currentCol_, currentRow_});
}

// The row is passed in because a move has already changed currentRow_ by the time its step ends.
void ChannelEditor::endStep(GridStep::Kind kind, int row) {
  emit stepEnded({kind, currentCol_, row});
}

// Chooses one of three cases by the state of the row, not just by the current column. The order
// matters: an existing channel without a receive tone is taken as new, and would otherwise just
// have its current frequency snapped and never get its starting values.
void ChannelEditor::commitCurrentCell() {
  const int column = currentCol_;
  const int row = currentRow_;
  if (!isChannelRow(row)) return;
  if (table_.channelExists(row) && table_.cell(Column::RxToneColumn, row).isEmpty()) {
    // A receive frequency has just been typed into an empty channel. A text that is not a
    // frequency stops the commit here, before the channel gets values built on it.
    if (!sendcell(Column::RxFrequencyColumn, row)) return;
    // Copied after the snap, so the transmit frequency starts as the corrected receive frequency
    // and not as the typed text.
    table_.setCell(Column::TxFrequencyColumn, row, table_.cell(Column::RxFrequencyColumn, row));
    giveNewChannelValues(row);
  } else if (!table_.cell(column, row).isEmpty() && isFrequencyColumn(column)) {
    // The result is not needed: a text that is not a number stays in the cell and sendcell has
    // raised the message.
    sendcell(column, row);
  } else if (!table_.channelExists(row)) {
    // Goes up to the last column, so the hidden column 12 is emptied too, unlike with the Delete
    // key.
    table_.clearColumns(row, Column::RxToneColumn, ChannelTable::kLastColumn);
  }
}

void ChannelEditor::giveNewChannelValues(int row) {
  const ChannelCells values = newChannelCells(words_);
  for (int column = Column::RxToneColumn; column <= ChannelTable::kLastColumn; ++column) {
    // The transmit frequency was copied from the receive frequency just before and must not be
    // overwritten.
    if (column != Column::TxFrequencyColumn) table_.setCell(column, row, values[size_t(column)]);
  }
}

// --- The grid -------------------------------------------------------------------------------

void ChannelEditor::gridSelectingCell() {
  // Runs while the current cell is still the one being left; gridClicked moves it afterwards.
  sendallcell();
}

// An empty channel opens the frequency editor in the receive column and nothing else, since its
// other cells mean nothing without a receive frequency. The click does not commit;
// gridSelectingCell has to come first.
void ChannelEditor::gridClicked(int column, int row) {
  hideEditors();
  setCurrentCell(column, row);
  if (!isChannelRow(row)) return;
  const bool exists = table_.channelExists(row);
  if (column == Column::RxFrequencyColumn) {
    showOverCurrentCell(frequencyEditor);
  } else if (!exists) {
    return;
  } else if (column == Column::TxFrequencyColumn) {
    showOverCurrentCell(frequencyEditor);
  } else if (isToneColumn(column)) {
    showOverCurrentCell(toneEditor);
  } else if (column >= Column::PowerColumn && column <= kLastDisplayedColumn) {
    toggleCurrentCell();
  }
}

void ChannelEditor::toggleCurrentCell() {
  // The flag swallows one toggle and is then cleared, so the next click on the cell switches it.
  if (suppressToggle_) {
    suppressToggle_ = false;
    return;
  }
  const QString now = table_.cell(currentCol_, currentRow_);
  QString next;
  if (currentCol_ == Column::PowerColumn) {
    // Goes high, mid, low and back to high. A text that is none of these words, an empty one
    // included, becomes high.
    next = now == words_.high ? words_.mid : now == words_.mid ? words_.low : words_.high;
  } else if (currentCol_ == Column::BandwidthColumn) {
    next = now == words_.wide ? words_.narrow : words_.wide;
  } else {
    // The remaining toggled columns are switches. A text other than the off word becomes off, so
    // an unknown value needs a second click to reach on.
    next = now == words_.off ? words_.on : words_.off;
  }
  table_.setCell(currentCol_, currentRow_, next);
  endStep(GridStep::Kind::Toggle, currentRow_);
}

bool ChannelEditor::movesSelection(int key) {
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      return false;
  }
}

void ChannelEditor::gridKeyDown(int key) {
  // The arrow keys, and the grid's other moving keys, land on a cell the user has not clicked.
  if (movesSelection(key)) {
    suppressToggle_ = true;
    return;
  }
  switch (key) {
    case Qt::Key_Delete:
      if (!isChannelRow(currentRow_)) break;
      // Hidden before the cells are emptied, so that the next key going up cannot copy the old
      // editor text back into the row.
      hideEditors();
      table_.clearColumns(currentRow_, Column::RxFrequencyColumn, kLastKeyClearedColumn);
      endStep(GridStep::Kind::DeleteChannel, currentRow_);
      break;
    case Qt::Key_Backspace:
      // Backspace on a full-length frequency, nine characters such as "435.12500", empties the
      // cell at once. A shorter or longer text is left alone here.
      if (isFrequencyColumn(currentCol_) && isChannelRow(currentRow_) &&
          table_.cell(currentCol_, currentRow_).size() == kFrequencyEditorLength) {
        table_.clearCell(currentCol_, currentRow_);
        frequencyEditor.setText(QString());
        frequencyEditor.requestCursorPosition(1);
      }
      break;
    default:
      break;
  }
}

void ChannelEditor::gridKeyPressed(QChar key) {
  if (!isChannelRow(currentRow_)) return;
  const bool exists = table_.channelExists(currentRow_);
  // Typing in the grid starts an edit in the receive frequency of any channel, but in the transmit
  // frequency just for a channel that exists.
  if (currentCol_ != Column::RxFrequencyColumn &&
      !(currentCol_ == Column::TxFrequencyColumn && exists)) {
    return;
  }
  if (isEnter(key)) {
    if (!exists) {
      // Enter on an empty channel clears whatever is left in its displayed columns and opens no
      // editor.
      table_.clearColumns(currentRow_, Column::RxFrequencyColumn, kLastDisplayedColumn);
    } else if (frequencyEditor.isVisible()) {
      frequencyEditor.requestFocus();
    } else {
      showOverCurrentCell(frequencyEditor);
    }
  } else if (isDigit(key)) {
    // A typed digit starts a new value in the frequency editor.
    if (!frequencyEditor.isVisible()) frequencyEditor.showOver(currentCol_, currentRow_);
    frequencyEditor.setText(QString(key));
    frequencyEditor.requestFocus();
    // Position 1 is right behind the digit just entered, so the next key is added after it.
    frequencyEditor.requestCursorPosition(1);
    // The key goes up in the frequency editor, which now has the focus.
    frequencyKeyReleased();
  }
}

void ChannelEditor::gridWheelTurned() {
  // The columns after the transmit tone are the ones a click toggles; in the others there is
  // nothing to suppress.
  if (currentCol_ > Column::TxToneColumn) suppressToggle_ = true;
}

void ChannelEditor::gridScrolled() {
  hideEditors();
}

// --- The editors ----------------------------------------------------------------------------

void ChannelEditor::showOverCurrentCell(InPlaceEditor& editor) {
  editor.setText(table_.cell(currentCol_, currentRow_));
  editor.showOver(currentCol_, currentRow_);
}

void ChannelEditor::hideEditors() {
  frequencyEditor.hide();
  toneEditor.hide();
  toneChooser.hide();
}

// Compares positions and not just visibility, so an editor that still lies over the current cell
// stays open.
void ChannelEditor::hideEditorsAwayFromCurrentCell() {
  for (InPlaceEditor* editor : {&frequencyEditor, &toneEditor, &toneChooser}) {
    if (editor->isVisible() && !editor->isShownOver(currentCol_, currentRow_)) editor->hide();
  }
}

void ChannelEditor::mirrorIntoCurrentCell(const InPlaceEditor& editor) {
  // A key that goes up after Enter hid the editor, or after the current cell moved away from
  // it, belongs to no cell.
  if (!editor.isShownOver(currentCol_, currentRow_) || !isChannelRow(currentRow_) ||
      currentCol_ < Column::RxFrequencyColumn || currentCol_ > kLastDisplayedColumn) {
    return;
  }
  // The text goes in exactly as typed, half-finished values included. Snapping or checking waits
  // until the cell is committed or left.
  table_.setCell(currentCol_, currentRow_, editor.text());
}

KeyVerdict ChannelEditor::frequencyKeyPressed(QChar key) {
  if (isDigit(key) || key == kBackspace) return passes(key);
  if (isEnter(key)) {
    // Hidden before the commit: when the Enter key goes up, the mirroring finds no editor over the
    // cell and cannot replace the snapped text with the typed one.
    frequencyEditor.hide();
    emit gridFocusRequested();
    sendallcell();
    return dropped();
  }
  // The separator may follow the whole megahertz, never earlier and only once.
  const QString& text = frequencyEditor.text();
  // With "43" in the editor the separator is dropped, with "435" it passes, and with "435." a
  // second one is dropped.
  if (key == separator_ && text.size() >= 3 && !holdsSeparator(text)) return passes(key);
  return dropped();
}

void ChannelEditor::frequencyKeyReleased() {
  mirrorIntoCurrentCell(frequencyEditor);
}

KeyVerdict ChannelEditor::toneKeyPressed(QChar key) {
  const QString text = toneEditor.text();
  const bool dcs = startsDcs(text);
  if (key == kBackspace) {
    // The off word goes as a whole, so one Backspace makes room for a tone.
    if (text == words_.off) toneEditor.setText(QString());
    return passes(key);
  }
  if (isEnter(key)) {
    // The focus goes to the grid, and leaving checks the tone.
    checkTone();
    // Hidden before the focus is handed over, because toneEditorLeft then returns at once.
    // Otherwise the tone would be checked and the step ended a second time.
    toneEditor.hide();
    endCellStep();
    emit gridFocusRequested();
    return passes(key);
  }
  if (isSeparatorKey(key)) {
    // The length limit set below follows from the digits so far: after "88" it is 4, which "88.5"
    // fills, and after "254" it is 5, which "254.1" fills.
    if (key != separator_ || text.size() < 2 || dcs || holdsSeparator(text)) return dropped();
    // Exactly one decimal digit may follow.
    toneEditor.setMaxLength(int(text.size()) + 2);
    return passes(key);
  }
  if (key >= QLatin1Char('0') && key <= QLatin1Char('7')) {
    // A DCS code has three octal digits after the "D".
    return dcs && text.size() > 3 ? dropped() : passes(key);
  }
  // These are not octal digits, so they fit a CTCSS value but not a DCS code.
  if (key == QLatin1Char('8') || key == QLatin1Char('9')) return dcs ? dropped() : passes(key);
  if (key == QLatin1Char('D') || key == QLatin1Char('d')) {
    // A "D" discards what was typed before and starts a DCS code, in whichever case the key came.
    toneEditor.setText(QString());
    return passes(QLatin1Char('D'));
  }
  const QChar upper = key.toUpper();
  if (upper == QLatin1Char('N') || upper == QLatin1Char('I')) {
    // The closing letter fits just after the "D" and three digits, as in "D023".
    if (!dcs || text.size() != 4) return dropped();
    // An earlier decimal separator may have lowered the limit to 4, which would leave no room for
    // the fifth character.
    toneEditor.setMaxLength(kToneEditorLength);
    return passes(upper);
  }
  return dropped();
}

void ChannelEditor::toneKeyReleased() {
  mirrorIntoCurrentCell(toneEditor);
}

void ChannelEditor::toneEditorLeft() {
  // A hidden editor was hidden without committing (or already checked by Enter).
  if (!toneEditor.isVisible()) return;
  // Checks against the current cell, so this must run before a selection moves that cell.
  checkTone();
  endCellStep();
}

// Turns the editor's text into a tone the cell may keep: the off word, a full-length DCS code, or
// a CTCSS value brought into range and to one decimal. The copy of the text taken at the start
// stays the typed text in reports, even where the editor is given a limit value.
void ChannelEditor::checkTone() {
  if (!isToneColumn(currentCol_) || !isChannelRow(currentRow_)) return;
  const QString text = toneEditor.text();
  if (text.isEmpty() || text == words_.off) {
    setCurrentTone(words_.off);
    return;
  }
  if (startsDcs(text)) {
    // "D023N" has the full five characters and is kept; "D02" or "D023" is unfinished and switches
    // the tone off, which is reported if it counts as a change of value.
    setCheckedTone(text, text.size() < kToneEditorLength ? words_.off : text);
    return;
  }
  const std::optional<DecimalText> number = readDecimalText(text, separator_);
  if (!number) {
    emit messageRaised({EditorMessage::Id::UnreadableTone, currentCol_, currentRow_, text});
    setCurrentTone(words_.off);
    return;
  }
  // Digits after the first decimal are cut off here, so 88.57 gives 885. The limits are tested on
  // this cut value, and rounding comes last.
  const qint64 tenths = number->truncatedUnits(1);
  const bool exact = !number->hasDigitsBeyond(1);
  if (number->negative || tenths < kLowestCtcss) {
    toneEditor.setText(QStringLiteral("55"));
    setCheckedTone(text, formatCtcss(kLowestCtcss, separator_));
  } else if (tenths > kHighestCtcss || (tenths == kHighestCtcss && !exact)) {
    // 255.0 gives 2550 with nothing beyond it and is kept, while 255.04 also gives 2550 but is
    // over the limit.
    toneEditor.setText(QStringLiteral("255"));
    setCheckedTone(text, formatCtcss(kHighestCtcss, separator_));
  } else {
    // The second decimal decides: 88.54 stays at 885 tenths and 88.55 becomes 886. Rounding cannot
    // leave the range, since 254.95 goes from 2549 to 2550, the highest value allowed.
    const bool roundUp = number->fraction.size() > 1 && number->fraction.at(1) >= QLatin1Char('5');
    setCheckedTone(text, formatCtcss(int(tenths) + (roundUp ? 1 : 0), separator_));
  }
}

void ChannelEditor::setCurrentTone(const QString& tone) {
  if (!isToneColumn(currentCol_) || !isChannelRow(currentRow_)) return;
  table_.setCell(currentCol_, currentRow_, tone);
}

void ChannelEditor::setCheckedTone(const QString& typed, const QString& tone) {
  // The cell is written before the correction is reported, so a receiver of the signal already
  // finds the new tone in the table.
  setCurrentTone(tone);
  if (changesValue(typed, tone, separator_))
    reportCorrection(currentCol_, currentRow_, typed, tone);
}

void ChannelEditor::toneEditorDoubleClicked() {
  if (!toneEditor.isVisible()) return;
  // The tone editor only ever lies over the grid's selected cell.
  setCurrentCell(toneEditor.column(), toneEditor.row());
  if (!isToneColumn(currentCol_) || !isChannelRow(currentRow_) ||
      !table_.channelExists(currentRow_)) {
    return;
  }
  toneChooser.showOver(currentCol_, currentRow_);
  const QString tone = table_.cell(currentCol_, currentRow_);
  // A tone that is not among the entries is not put into the chooser; the cell keeps it until
  // something is chosen or typed.
  if (toneChooser.entries().contains(tone)) toneChooser.setText(tone);
}

void ChannelEditor::toneChosen() {
  // The first entry is the off word as the list shows it, which before a language is loaded is the
  // designed word and not the still unset words_.off. An empty list gives an empty text.
  const QString offEntry = toneChooser.entries().value(0);
  if (toneChooser.text().isEmpty()) toneChooser.setText(offEntry);
  // Until the typed text matches an entry, the cell shows the off word.
  const QString text = toneChooser.text();
  // While "88" is being typed towards a longer entry the cell says off; the tone appears once the
  // whole entry matches.
  setCurrentTone(toneChooser.entries().contains(text) ? text : offEntry);
}

KeyVerdict ChannelEditor::toneChooserKeyPressed(QChar key) {
  if (key == kBackspace) {
    if (toneChooser.text() == words_.off) toneChooser.setText(QString());
    return passes(key);
  }
  if (isEnter(key)) {
    // Enter needs no check here, because toneChosen has already put an entry or the off word into
    // the cell.
    toneChooser.hide();
    endCellStep();
    return passes(key);
  }
  const QChar upper = key.toUpper();
  if (upper == QLatin1Char('D') || upper == QLatin1Char('N') || upper == QLatin1Char('I')) {
    return passes(upper);
  }
  // The list's CTCSS entries may be typed with a point only, whatever the system's separator.
  if (isDigit(key) || key == QLatin1Char('.')) return passes(key);
  return dropped();
}

void ChannelEditor::toneChooserLeft() {
  toneChooser.hide();
  endCellStep();
}

void ChannelEditor::companderChosen() {
  if (!companderChooser.hasSelection() || !isChannelRow(currentRow_)) return;
  // Writes to the compander column of the current row, whichever column is current. The step
  // therefore names that column itself instead of going through endCellStep.
  table_.setCell(Column::CompanderColumn, currentRow_, companderChooser.text());
  emit stepEnded({GridStep::Kind::Cell, Column::CompanderColumn, currentRow_});
}

void ChannelEditor::windowDeactivated() {
  // Nothing is committed or checked. With the tone editor hidden, a loss of focus that follows
  // makes toneEditorLeft do nothing.
  hideEditors();
  // What was typed stays in its cell, and is a step of its own.
  endCellStep();
}

// --- Row operations -------------------------------------------------------------------------

// A row operation is a step of its own: what was typed before it is one too.
void ChannelEditor::deleteAll() {
  // Ends the step of the typing before the rows are emptied, so undoing the deletion brings the
  // typed text back.
  endCellStep();
  hideEditors();
  for (int row = 1; row <= ChannelTable::kChannels; ++row) {
    table_.clearColumns(row, Column::RxFrequencyColumn, ChannelTable::kLastColumn);
  }
  // Row 0 stands for the whole grid, as no single channel is meant.
  endStep(GridStep::Kind::DeleteAll, 0);
}

void ChannelEditor::deleteChannel() {
  if (!isChannelRow(currentRow_)) return;
  endCellStep();
  table_.clearColumns(currentRow_, Column::RxFrequencyColumn, ChannelTable::kLastColumn);
  hideEditors();
  endStep(GridStep::Kind::DeleteChannel, currentRow_);
}

void ChannelEditor::moveChannelUp() {
  // Remembered before the move, because the step reports the row the channel came from.
  const int row = currentRow_;
  // Commits before the swap, so a frequency is snapped, and an empty channel filled, while it is
  // still in its own row.
  sendallcell();
  if (currentCol_ > 0 && !table_.cell(currentCol_, currentRow_).isEmpty() && currentRow_ > 1 &&
      isChannelRow(currentRow_)) {
    table_.swapRows(currentRow_, currentRow_ - 1);
    setCurrentCell(currentCol_, currentRow_ - 1);
  }
  // From the header row no channel moves; the current cell just goes to the first channel.
  if (currentRow_ == 0) setCurrentCell(currentCol_, 1);
  afterMove();
  endStep(GridStep::Kind::MoveUp, row);
}

void ChannelEditor::moveChannelDown() {
  const int row = currentRow_;
  sendallcell();
  // The last channel has no row below it, and an empty current cell blocks the swap even if the
  // rest of the row is filled. The step is still ended in these cases.
  if (currentCol_ > 0 && !table_.cell(currentCol_, currentRow_).isEmpty() && currentRow_ > 0 &&
      currentRow_ < ChannelTable::kChannels) {
    table_.swapRows(currentRow_, currentRow_ + 1);
    setCurrentCell(currentCol_, currentRow_ + 1);
  }
  afterMove();
  endStep(GridStep::Kind::MoveDown, row);
}

void ChannelEditor::afterMove() {
  // The commit may have snapped the frequency and the swap may have changed the current row, so
  // the editor's text is read again from the table.
  if (isFrequencyColumn(currentCol_))
    frequencyEditor.setText(table_.cell(currentCol_, currentRow_));
  // An editor left over the cell the channel moved away from goes.
  hideEditorsAwayFromCurrentCell();
}

}  // namespace q5
