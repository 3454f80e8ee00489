#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <array>

namespace q5 {

// The 16 channels as the texts of a 17 x 13 table: row 0 is the header row, column 0 the
// channel number, columns 1 to 12 the channel's values. Column 12 (compander/scrambler) is
// stored, moved, saved and loaded but never displayed.
//
// As a Qt model it presents what the grid displays: rows 1..16 and columns 1..11, with row 0
// as the horizontal header and column 0 as the vertical header; a cell's note is its tooltip.
class ChannelTable : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kRows = 17;
  static constexpr int kColumns = 13;
  static constexpr int kChannels = 16;
  static constexpr int kDisplayedColumns = 12;  // columns 0..11
  static constexpr int kLastColumn = 12;

  enum Column {
    NumberColumn = 0,
    RxFrequencyColumn = 1,
    RxToneColumn = 2,
    TxFrequencyColumn = 3,
    TxToneColumn = 4,
    PowerColumn = 5,
    BandwidthColumn = 6,
    FirstOptionColumn = 7,
    PttIdColumn = 11,
    CompanderColumn = 12,
  };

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
};

}  // namespace q5
