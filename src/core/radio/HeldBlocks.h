#pragma once

#include <QStringList>
#include <optional>

#include "cells/FrequencySnap.h"
#include "radio/RadioImage.h"

namespace q5 {

// Why the radio cannot hold the channel, settings and rental blocks of `image` as they are, one
// message per channel record, settings record or rental block; empty when every one it holds
// does. Each goes through its decoder and back through its encoder:
// - a channel record is erased (all FF, as the radio holds an empty channel) or has a receive
//   frequency; both frequency fields must come back as they are (a field of other digits is no
//   frequency), and each cell must be one the radio holds (channelProblems, with the band when
//   given). Tones and flags hold no value the radio cannot take; the filler and order bytes are
//   not read.
// - the settings record and the rental block must come back byte for byte: a list entry beyond
//   its list, a long press out of range, a timing or a code the radio has no entry for, or bytes
//   that hold no setting changed, all come back otherwise.
// A block whose other half is missing is taken with erased memory there, as the decoders read it.
QStringList unheldBlocks(const RadioImage& image, const std::optional<BandEdges>& band);

}  // namespace q5
