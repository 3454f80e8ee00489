#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <array>
#include <utility>

#include "cells/ChannelCells.h"

namespace q5 {

// The 16 channels as the texts of the channel grid (see ChannelColumns).
//
// As a Qt model it presents what the grid displays: rows 1..16 and columns 1..11, with row 0
// as the horizontal header and column 0 as the vertical header; a cell's note is its tooltip.
class ChannelTable : public QAbstractTableModel, public ChannelColumns {
  Q_OBJECT
 public:
  explicit ChannelTable(QObject* parent = nullptr);

  QString cell(int column, int row) const;
  void setCell(int column, int row, const QString& text);
  void clearCell(int column, int row) { setCell(column, row, QString()); }
  // Clears columns first..last of one row.
  void clearColumns(int row, int first, int last);
  // Exchanges columns 1..12 of two rows.
  void swapRows(int rowA, int rowB);
  // A note on a cell: why its text is not what the radio can take (set by Open). The grid shows
  // it as the cell's tooltip. A note goes when the cell's text changes, and moves with its row.
  QString cellNote(int column, int row) const;
  void setCellNote(int column, int row, const QString& note);
  // How many cells carry a note.
  int noteCount() const;

  // Cells that differ from a file the user compared with: the grid marks them (DifferenceRole)
  // until the next change of a channel's cell, which clears every mark.
  static constexpr int DifferenceRole = Qt::UserRole + 1;
  void markDifferences(const QList<std::pair<int, int>>& cells);  // (column, row) each
  void clearDifferenceMarks();
  bool isMarked(int column, int row) const;
  int markCount() const;

  // A channel exists exactly when its receive frequency (column 1) is not empty.
  bool channelExists(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // The model index that shows cell (column, row), invalid for header cells and column 12.
  QModelIndex indexOfCell(int column, int row) const;
  static int columnOf(const QModelIndex& index) { return index.column() + 1; }
  static int rowOf(const QModelIndex& index) { return index.row() + 1; }

 signals:
  void cellChanged(int column, int row);

 private:
  static bool inRange(int column, int row);
  std::array<std::array<QString, kColumns>, kRows> cells_;
  std::array<std::array<QString, kColumns>, kRows> notes_;
  std::array<std::array<bool, kColumns>, kRows> marks_{};
};

// The texts of a grid row, and the shown row of a decoded record (columns 1 to 12; column 12,
// which the radio does not hold, is emptied as a read does).
ChannelCells rowCells(const ChannelTable& table, int row);
void showChannel(ChannelTable& table, int row, const ChannelCells& cells);

struct DisplayWords;
// Replaces the display words standing in the channel grid by the words of the current
// language (see convertRowWords). Returns how many cells changed.
int convertGridWords(ChannelTable& table, const DisplayWords& words);

}  // namespace q5
