#pragma once

#include <QString>
#include <array>

#include "values/Channel.h"

namespace q5 {

// The layout of the channel grid: a 17 x 13 table of texts where row 0 is the header row,
// column 0 the channel number and columns 1 to 12 the channel's values. Column 12
// (compander/scrambler) is stored, moved, saved and loaded but never displayed.
struct ChannelColumns {
  static constexpr int kRows = kChannelCount + 1;
  static constexpr int kColumns = 13;
  static constexpr int kChannels = kChannelCount;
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
};

// The texts of one grid row, indexed by the grid's columns (0..12).
using ChannelCells = std::array<QString, ChannelColumns::kColumns>;

}  // namespace q5
