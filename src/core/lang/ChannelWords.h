#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include "cells/ChannelCells.h"
#include "values/Channel.h"

namespace q5 {

struct DisplayWords;

// The words edge of the channels: a Channel rendered as the grid's texts in a language and with
// the system's decimal separator, and the texts of a grid row, a file or the keyboard read back
// into a Channel.
//
// A text is read as the value it writes. A word of any of the three languages, or of the current
// words, is its value; the current words render it. A frequency or tone text in another form
// than the one its value renders in ("435,12500" with a point separator, " 67.0"), and a text
// of no value at all, is kept as it is, with its value when it has one, and renders as itself:
// so every text comes back unchanged. While the current words lack a word (no language loaded),
// a word of a language is kept as it is too.

// A channel's cell of column 1 to 12 in the words and with the separator given; column 0 and
// columns outside the row are empty.
QString cellOfChannel(int column, const Channel& channel, const DisplayWords& words,
                      QChar separator);
// Columns 1 to 12 of a channel's row; column 0 stays empty.
ChannelCells cellsOfChannel(const Channel& channel, const DisplayWords& words, QChar separator);

// Sets the field of column 1 to 12 from its text, read as the header says.
void setCellOfChannel(Channel& channel, int column, const QString& text, QChar separator,
                      const DisplayWords& current);
// The channel of a row's columns 1 to 12; column 0 is not read.
Channel channelOfCells(const ChannelCells& cells, QChar separator, const DisplayWords& current);

// The channel with each frequency that has a value and no text of its own given the text the
// grid shows for it: what the record's order byte compares.
Channel withFrequenciesAsShown(Channel channel, QChar separator);

// The words a word column (5 to 12) takes in these words, in list order; none for the others.
QStringList columnWords(int column, const DisplayWords& words);
// The grid's English words, as the English language file gives them.
const DisplayWords& englishWords();

// Whether a text is one of the words that column (2 and 4: the off word; 5 to 12: the column's
// words) holds in any of the three languages.
bool isGridWord(int column, const QString& text);

// The words a new channel gets in columns 2 and 4 to 12: no tones, high power, wide band, scan
// add and tail elimination on, busy lock, VOX, PTT ID and compander/scrambler off. Columns 0, 1
// and 3 stay empty.
ChannelCells newChannelCells(const DisplayWords& words);

}  // namespace q5
