#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "cells/FrequencySnap.h"
#include "radio/CellProblem.h"

#include "cells/ChannelCells.h"
#include "lang/Texts.h"
#include "radio/Encoded.h"

namespace q5 {

// The radio's channel record fills columns 1 to 11 of a ChannelCells row; columns 0 and 12 hold
// nothing of the radio's memory.

// A frequency field: eight decimal digits, one per nibble, in units of 10 Hz. Eight digits give
// the "%.5f" megahertz text with the separator; anything else (an erased FFFFFFFF) the empty text.
QString frequencyFromField(const QString& fieldHex, QChar separator);
// The field of a frequency cell: empty gives FFFFFFFF; otherwise the text must be up to three
// digits, one separator character and five decimals ("435.12500", "435,12500").
EncodedHex frequencyField(const QString& cellText);

// The grid texts of a 16-byte channel record (32 hex characters). An empty or erased receive
// frequency leaves the whole row empty. Missing or non-hex characters read as erased memory.
ChannelCells decodeChannel(const QString& recordHex, const DisplayWords& words, QChar separator);

// The 32 hex characters of channel n's record from its row texts. An empty column 1 gives the
// erased record whatever the other cells hold. Every frequency or tone text that has no
// encoding, and every word that is not one of its column's words in the current language,
// refuses the row; the message has a line for each, naming the channel, the column and the text.
EncodedHex encodeChannel(int channel, const ChannelCells& cells, const DisplayWords& words);

// Every cell of channel n that cellProblem refuses, one message each naming the channel and the
// column. An empty channel has none.
QStringList channelProblems(int channel, const ChannelCells& cells, const DisplayWords& words,
                            const std::optional<BandEdges>& band);

}  // namespace q5
