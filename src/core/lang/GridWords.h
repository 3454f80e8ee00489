#pragma once

#include <QString>

#include "cells/ChannelCells.h"

namespace q5 {

struct DisplayWords;

// Replaces the display words standing in one grid row by the words of the current language. A
// cell is recognised only when it equals a word of one of the three languages exactly;
// frequencies, tones and empty cells stay as they are. Returns how many cells changed.
int convertRowWords(ChannelCells& cells, const DisplayWords& words);

// Whether a text is one of the words that column (2 and 4: the off word; 5 to 12: the column's
// words) holds in any of the three languages.
bool isGridWord(int column, const QString& text);

// The words a new channel gets in columns 2 and 4 to 12: no tones, high power, wide band, scan
// add and tail elimination on, busy lock, VOX, PTT ID and compander/scrambler off. Columns 0, 1
// and 3 stay empty.
ChannelCells newChannelCells(const DisplayWords& words);

}  // namespace q5
