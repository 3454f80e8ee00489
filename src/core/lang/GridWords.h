#pragma once

#include <QString>

namespace q5 {

class ChannelTable;
struct DisplayWords;

// Replaces the display words standing in the channel grid by the words of the current
// language. A cell is recognised only when it equals a word of one of the three languages
// exactly; frequencies, tones and empty cells stay as they are. Returns how many cells changed.
int convertGridWords(ChannelTable& table, const DisplayWords& words);

// Whether a text is one of the words that column (2 and 4: the off word; 5 to 12: the column's
// words) holds in any of the three languages.
bool isGridWord(int column, const QString& text);

}  // namespace q5
