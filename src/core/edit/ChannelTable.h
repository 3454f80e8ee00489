#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <utility>

#include "cells/ChannelCells.h"
#include "cells/FrequencySnap.h"
#include "lang/Texts.h"
#include "values/Channel.h"

namespace q5 {

// The 16 channels as values, shown as the texts of the channel grid (see ChannelColumns) in the
// table's words and decimal separator; the header row and the channel numbers are texts.
//
// As a Qt model it presents what the grid displays: rows 1..16 and columns 1..11, with row 0
// as the horizontal header and column 0 as the vertical header; a cell's note is its tooltip.
class ChannelTable : public QAbstractTableModel, public ChannelColumns {
  Q_OBJECT
 public:
  explicit ChannelTable(QObject* parent = nullptr);

  // A cell as the grid shows it: a channel's field in the table's words (lang/ChannelWords).
  QString cell(int column, int row) const;
  // Reads the text into the channel's field; a text that reads as what the cell shows already
  // changes nothing.
  void setCell(int column, int row, const QString& text);

  // The channel of row 1 to 16, and all of them (index 0 channel 1).
  const Channel& channel(int row) const;
  Channels channels() const { return channels_; }
  // Replaces a row's channel; each field that changes loses its note.
  void setChannel(int row, const Channel& channel);
  // Sets the field of a column of a row to that of `source`.
  void setField(int column, int row, const Channel& source);

  // The words and decimal separator the channels are shown and read in. Changing them changes no
  // channel: the grid shows the same values in the new words.
  void setWords(const DisplayWords& words, QChar separator);
  const DisplayWords& words() const { return words_; }
  QChar separator() const { return separator_; }

  // Why the radio cannot hold a cell of an existing channel as meant (radio/CellProblem), worded
  // about the cell as shown; empty when it can, and for columns outside 1 to 11.
  QString cellProblem(int column, int row, const std::optional<BandEdges>& band) const;
  // Every cell of row n that cellProblem refuses, one message each naming the channel and the
  // column.
  QStringList channelProblems(int row, const std::optional<BandEdges>& band) const;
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
  static bool isChannelCell(int column, int row);
  void emitShown(int column, int row, const QList<int>& roles);
  void emitAllShown(const QList<int>& roles);

  Channels channels_;
  std::array<QString, kColumns> header_;
  std::array<QString, kRows> numbers_;
  DisplayWords words_;
  QChar separator_ = u'.';
  std::array<std::array<QString, kColumns>, kRows> notes_;
  std::array<std::array<bool, kColumns>, kRows> marks_{};
};

// The texts of a grid row, as the grid shows them.
ChannelCells rowCells(const ChannelTable& table, int row);

}  // namespace q5
