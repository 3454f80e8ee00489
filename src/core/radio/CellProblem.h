#pragma once

#include <QString>
#include <optional>

#include "cells/FrequencySnap.h"
#include "lang/Texts.h"

namespace q5 {

// The checks of single grid cells against what the radio's channel record can hold.

// A message about one cell: "Channel 03, column 5 (power): <problem>".
QString cellMessage(int channel, int column, const QString& problem);

// Why a cell of an existing channel (columns 1 to 11) has no encoding in the record, or the
// empty text: a frequency or tone text in none of the table's text forms, or a word that is not
// one of its column's words in the current language.
QString cellEncodingProblem(int column, const QString& text, const DisplayWords& words);

// Why the radio cannot hold a cell of an existing channel as meant, or the empty text when it
// can: no encoding, a frequency outside the band (when one is given), a CTCSS tone outside 55.0
// to 255.0 Hz. Tones between the listed ones and frequencies off the raster pass: a radio
// programmed elsewhere holds them and must get them back unchanged. Columns outside 1 to 11
// hold nothing of the radio's and always pass.
QString cellProblem(int column, const QString& text, const DisplayWords& words,
                    const std::optional<BandEdges>& band);

}  // namespace q5
