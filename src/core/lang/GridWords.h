#pragma once

namespace q5 {

class ChannelTable;
struct DisplayWords;

// Replaces the display words standing in the channel grid by the words of the current
// language. A cell is recognised only when it equals a word of one of the three languages
// exactly; frequencies, tones and empty cells stay as they are.
void convertGridWords(ChannelTable& table, const DisplayWords& words);

}  // namespace q5
