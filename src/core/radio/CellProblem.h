#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "cells/FrequencySnap.h"
#include "values/Channel.h"

namespace q5 {

// The checks of a channel's fields against what the radio's channel record can hold, on values.

// What the radio cannot hold of the field of a column 1 to 11 of an existing channel.
enum class CellFault {
  None,
  // No encoding: a field with no value (a text of no frequency or tone form, a word of no
  // language, an empty word cell), or a tone beyond what a code word stores.
  NoEncoding,
  // A frequency outside the band, when a band is given.
  OutsideBand,
  // A CTCSS tone outside 55.0 to 255.0 Hz, which the radio does not decode.
  CtcssOutside,
};

// The fault of a column's field; None for an empty channel, for columns outside 1 to 11, for an
// empty tone (no tone) or transmit frequency (none), and for tones between the listed ones and
// frequencies off the raster: a radio programmed elsewhere holds them and must get them back
// unchanged.
CellFault cellFault(int column, const Channel& channel, const std::optional<BandEdges>& band);

// The words of a fault about a cell as it is shown (`shown`, quoted); for a word column with no
// encoding, `columnWords` are the words the column takes, listed in the message.
QString faultText(int column, CellFault fault, const QString& shown, const QStringList& columnWords,
                  const std::optional<BandEdges>& band);

// A message about one cell: "Channel 03, column 5 (power): <problem>".
QString cellMessage(int channel, int column, const QString& problem);

}  // namespace q5
