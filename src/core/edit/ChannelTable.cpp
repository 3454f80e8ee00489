/*
 * Keeps channel values and turns them into grid text on demand: reading a cell converts a field
 * with the current words and separator, and editing a cell reads the text into a copy of the
 * channel. Every change to a channel ends in setField, which stores the one field, drops that
 * cell's note and all difference marks, and then signals. Grid coordinates count the header row
 * and the number column, so grid row r is channel index and model row r - 1, while notes and marks
 * are indexed by the grid row itself.
 */
#include "edit/ChannelTable.h"

#include "cells/ChannelFields.h"
#include "lang/ChannelWords.h"
#include "radio/CellProblem.h"

#include <utility>

namespace q5 {

ChannelTable::ChannelTable(QObject* parent) : QAbstractTableModel(parent) {}

bool ChannelTable::inRange(int column, int row) {
  return column >= 0 && column < kColumns && row >= 0 && row < kRows;
}

bool ChannelTable::isChannelCell(int column, int row) {
  return column > 0 && column < kColumns && row > 0 && row < kRows;
}

QString ChannelTable::cell(int column, int row) const {
  if (!inRange(column, row)) return QString();
  if (row == 0) return header_[size_t(column)];
  if (column == 0) return numbers_[size_t(row)];
  return cellOfChannel(column, channels_[size_t(row - 1)], words_, separator_);
}

void ChannelTable::setCell(int column, int row, const QString& text) {
  if (!inRange(column, row) || cell(column, row) == text) return;
  if (row == 0) {
    header_[size_t(column)] = text;
    // Sections count from 0 without the number column, so column 3 is section 2; the corner and
    // the undisplayed column have no section to announce.
    if (column > 0 && column < kDisplayedColumns)
      emit headerDataChanged(Qt::Horizontal, column - 1, column - 1);
  } else if (column == 0) {
    numbers_[size_t(row)] = text;
    emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
  } else {
    // The text is read into a copy so that setField can compare it with the stored channel and
    // take over just this column. setField also clears the note and signals, hence the return
    // before the lines below.
    Channel changed = channels_[size_t(row - 1)];
    setCellOfChannel(changed, column, text, separator_, words_);
    setField(column, row, changed);
    return;
  }
  notes_[size_t(row)][size_t(column)].clear();
  emit cellChanged(column, row);
}

const Channel& ChannelTable::channel(int row) const {
  // A reference must be returned even for a bad row, so it refers to a static default channel that
  // outlives the call.
  static const Channel none;
  return row >= 1 && row < kRows ? channels_[size_t(row - 1)] : none;
}

// Each differing field signals on its own, so a directly connected slot of cellChanged can see a
// row that is only partly replaced.
void ChannelTable::setChannel(int row, const Channel& channel) {
  for (int column = 1; column < kColumns; ++column) setField(column, row, channel);
}

void ChannelTable::setField(int column, int row, const Channel& source) {
  if (!isChannelCell(column, row)) return;
  Channel& target = channels_[size_t(row - 1)];
  // An equal field returns here, which keeps its note and leaves the difference marks standing.
  if (sameField(target, source, column)) return;
  copyField(target, source, column);
  // A note is about the field it was made for.
  notes_[size_t(row)][size_t(column)].clear();
  clearDifferenceMarks();
  // The signals come after the value, note and marks are settled, because a slot may read them
  // back. For the undisplayed column only cellChanged goes out.
  emitShown(column, row, {Qt::DisplayRole, Qt::ToolTipRole});
  emit cellChanged(column, row);
}

void ChannelTable::setWords(const DisplayWords& words, QChar separator) {
  words_ = words;
  separator_ = separator;
  // No cellChanged here: the values stay the same and only their display text is redone.
  emitAllShown({Qt::DisplayRole});
}

QString ChannelTable::cellProblem(int column, int row, const std::optional<BandEdges>& band) const {
  const Channel& values = channel(row);
  return faultText(column, cellFault(column, values, band), cell(column, row),
                   columnWords(column, words_), band);
}

QStringList ChannelTable::channelProblems(int row, const std::optional<BandEdges>& band) const {
  QStringList problems;
  for (int column = RxFrequencyColumn; column <= PttIdColumn; ++column) {
    const QString problem = cellProblem(column, row, band);
    if (!problem.isEmpty()) problems << cellMessage(row, column, problem);
  }
  return problems;
}

void ChannelTable::emitShown(int column, int row, const QList<int>& roles) {
  const QModelIndex shown = indexOfCell(column, row);
  if (shown.isValid()) emit dataChanged(shown, shown, roles);
}

void ChannelTable::emitAllShown(const QList<int>& roles) {
  emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), roles);
}

QString ChannelTable::cellNote(int column, int row) const {
  return inRange(column, row) ? notes_[size_t(row)][size_t(column)] : QString();
}

void ChannelTable::setCellNote(int column, int row, const QString& note) {
  if (!inRange(column, row) || notes_[size_t(row)][size_t(column)] == note) return;
  notes_[size_t(row)][size_t(column)] = note;
  emitShown(column, row, {Qt::ToolTipRole});
}

int ChannelTable::noteCount() const {
  int count = 0;
  for (const auto& row : notes_) {
    for (const QString& note : row) count += note.isEmpty() ? 0 : 1;
  }
  return count;
}

void ChannelTable::clearColumns(int row, int first, int last) {
  for (int column = first; column <= last; ++column) clearCell(column, row);
}

void ChannelTable::swapRows(int rowA, int rowB) {
  if (rowA < 1 || rowB < 1 || rowA >= kRows || rowB >= kRows || rowA == rowB) return;
  // channel() returns a reference into the table, so row A is copied before it is overwritten. The
  // notes are copied too, since setChannel clears those of fields that change; writing them back
  // last also moves notes on fields equal in both rows.
  const Channel a = channel(rowA);
  const auto notesA = notes_[size_t(rowA)];
  const auto notesB = notes_[size_t(rowB)];
  setChannel(rowA, channel(rowB));
  setChannel(rowB, a);
  for (int column = 1; column < kColumns; ++column) {
    setCellNote(column, rowA, notesB[size_t(column)]);
    setCellNote(column, rowB, notesA[size_t(column)]);
  }
}

void ChannelTable::markDifferences(const QList<std::pair<int, int>>& cells) {
  clearDifferenceMarks();
  for (const auto& [column, row] : cells) {
    if (!inRange(column, row) || row == 0 || column == 0) continue;
    marks_[size_t(row)][size_t(column)] = true;
    emitShown(column, row, {DifferenceRole});
  }
}

void ChannelTable::clearDifferenceMarks() {
  // setField calls this for every changed field, so without marks it returns before asking views
  // to refresh the whole grid.
  if (markCount() == 0) return;
  marks_ = {};
  emitAllShown({DifferenceRole});
}

bool ChannelTable::isMarked(int column, int row) const {
  return inRange(column, row) && marks_[size_t(row)][size_t(column)];
}

int ChannelTable::markCount() const {
  int count = 0;
  for (const auto& row : marks_) {
    for (const bool marked : row) count += marked ? 1 : 0;
  }
  return count;
}

bool ChannelTable::channelExists(int row) const {
  return channel(row).exists();
}

int ChannelTable::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kChannels;
}

int ChannelTable::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kDisplayedColumns - 1;
}

QVariant ChannelTable::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return cell(columnOf(index), rowOf(index));
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  if (role == DifferenceRole) return isMarked(columnOf(index), rowOf(index));
  if (role == Qt::ToolTipRole) {
    const QString note = cellNote(columnOf(index), rowOf(index));
    return note.isEmpty() ? QVariant() : QVariant(note);
  }
  return {};
}

QVariant ChannelTable::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  if (role != Qt::DisplayRole) return {};
  // Horizontal section 0 is grid cell (1, 0) and vertical section 0 is (0, 1); a section past the
  // end yields an empty text through the range check in cell.
  return orientation == Qt::Horizontal ? cell(section + 1, 0) : cell(0, section + 1);
}

QModelIndex ChannelTable::indexOfCell(int column, int row) const {
  if (column < 1 || column >= kDisplayedColumns || row < 1 || row >= kRows) return {};
  return index(row - 1, column - 1);
}

ChannelCells rowCells(const ChannelTable& table, int row) {
  ChannelCells cells;
  for (int column = 0; column < ChannelTable::kColumns; ++column) {
    cells[size_t(column)] = table.cell(column, row);
  }
  return cells;
}

}  // namespace q5
