/*
 * Keeps the channel grid's texts, with a note and a difference mark for each cell, and presents
 * them as a Qt model. Text changes go through setCell, which ignores an equal text and otherwise
 * drops the cell's note, clears the marks when a channel's cell changed, and signals first the
 * views and then cellChanged. Grid coordinates count the header row and column, so cell (3, 5) is
 * model column 2, row 4. Column 12 is stored and reported by cellChanged but has no model index.
 * The free functions at the end carry whole rows and write through setCell too.
 */
#include "edit/ChannelTable.h"

#include "lang/GridWords.h"

#include <utility>

namespace q5 {

ChannelTable::ChannelTable(QObject* parent) : QAbstractTableModel(parent) {}

bool ChannelTable::inRange(int column, int row) {
  return column >= 0 && column < kColumns && row >= 0 && row < kRows;
}

QString ChannelTable::cell(int column, int row) const {
  return inRange(column, row) ? cells_[row][column] : QString();
}

void ChannelTable::setCell(int column, int row, const QString& text) {
  // An equal text leaves the note and the marks standing and signals nothing, so callers can write
  // a whole row back without disturbing the cells that stay the same.
  if (!inRange(column, row) || cells_[row][column] == text) return;
  cells_[row][column] = text;
  // A note is about the text it was made for.
  notes_[row][column].clear();
  // Header words and the captions in column 0 are not channel data, so changing them keeps the
  // marks.
  if (row > 0 && column > 0) clearDifferenceMarks();
  if (row == 0 && column > 0 && column < kDisplayedColumns) {
    emit headerDataChanged(Qt::Horizontal, column - 1, column - 1);
  } else if (column == 0 && row > 0) {
    emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
  } else if (row > 0 && column < kDisplayedColumns) {
    const QModelIndex shown = indexOfCell(column, row);
    emit dataChanged(shown, shown, {Qt::DisplayRole, Qt::ToolTipRole});
  }
  // Comes last, so a slot that reads the table finds the note and the marks already updated. It is
  // the only signal for column 12.
  emit cellChanged(column, row);
}

QString ChannelTable::cellNote(int column, int row) const {
  return inRange(column, row) ? notes_[row][column] : QString();
}

void ChannelTable::setCellNote(int column, int row, const QString& note) {
  if (!inRange(column, row) || notes_[row][column] == note) return;
  notes_[row][column] = note;
  const QModelIndex shown = indexOfCell(column, row);
  if (shown.isValid()) emit dataChanged(shown, shown, {Qt::ToolTipRole});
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
  for (int column = 1; column < kColumns; ++column) {
    const QString a = cells_[rowA][column];
    // Both notes must be read before the texts move, because setCell clears the note of a cell
    // whose text changes. They are put back afterwards. Two cells with equal texts still exchange
    // their notes.
    const QString noteA = notes_[rowA][column];
    const QString noteB = notes_[rowB][column];
    setCell(column, rowA, cells_[rowB][column]);
    setCell(column, rowB, a);
    setCellNote(column, rowA, noteB);
    setCellNote(column, rowB, noteA);
  }
}

void ChannelTable::markDifferences(const QList<std::pair<int, int>>& cells) {
  clearDifferenceMarks();
  for (const auto& [column, row] : cells) {
    // Header cells and positions outside the table are skipped. A cell of column 12 is marked and
    // counted, but no view is told of it.
    if (!inRange(column, row) || row == 0 || column == 0) continue;
    marks_[row][column] = true;
    const QModelIndex shown = indexOfCell(column, row);
    if (shown.isValid()) emit dataChanged(shown, shown, {DifferenceRole});
  }
}

void ChannelTable::clearDifferenceMarks() {
  // setCell calls this for each changed channel cell; leaving early spares the views a repaint of
  // the whole grid when nothing is marked.
  if (markCount() == 0) return;
  marks_ = {};
  emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {DifferenceRole});
}

bool ChannelTable::isMarked(int column, int row) const {
  return inRange(column, row) && marks_[row][column];
}

int ChannelTable::markCount() const {
  int count = 0;
  for (const auto& row : marks_) {
    for (const bool marked : row) count += marked ? 1 : 0;
  }
  return count;
}

bool ChannelTable::channelExists(int row) const {
  return !cell(RxFrequencyColumn, row).isEmpty();
}

int ChannelTable::rowCount(const QModelIndex& parent) const {
  // A table has no child rows, so a valid parent must give 0.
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
  // Sections count from 0 and skip the corner cell: horizontal section 0 is cell (1, 0), vertical
  // section 0 is cell (0, 1).
  return orientation == Qt::Horizontal ? cell(section + 1, 0) : cell(0, section + 1);
}

QModelIndex ChannelTable::indexOfCell(int column, int row) const {
  if (column < 1 || column >= kDisplayedColumns || row < 1 || row >= kRows) return {};
  return index(row - 1, column - 1);
}

}  // namespace q5

namespace q5 {

ChannelCells rowCells(const ChannelTable& table, int row) {
  ChannelCells cells;
  for (int column = 0; column < ChannelTable::kColumns; ++column) {
    cells[column] = table.cell(column, row);
  }
  return cells;
}

void showChannel(ChannelTable& table, int row, const ChannelCells& cells) {
  // Column 0 is left alone, so the row keeps its own caption whatever cells[0] holds.
  for (int column = ChannelTable::RxFrequencyColumn; column < ChannelTable::CompanderColumn;
       ++column) {
    table.setCell(column, row, cells[column]);
  }
  table.clearCell(ChannelTable::CompanderColumn, row);
}

int convertGridWords(ChannelTable& table, const DisplayWords& words) {
  int changed = 0;
  for (int row = 1; row <= ChannelTable::kChannels; ++row) {
    ChannelCells cells = rowCells(table, row);
    changed += convertRowWords(cells, words);
    for (int column = 0; column < ChannelTable::kColumns; ++column) {
      // Cells that were not converted come back equal and keep their notes; a converted cell loses
      // its note.
      table.setCell(column, row, cells[column]);
    }
  }
  return changed;
}

}  // namespace q5
