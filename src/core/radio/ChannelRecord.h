#pragma once

#include <QByteArray>
#include <optional>

#include "radio/Encoded.h"
#include "values/Channel.h"

namespace q5 {

// The radio's 16-byte channel record: receive and transmit frequency (4 bytes each), receive and
// transmit tone code (2 bytes each, see ToneCode), a filler, three flag nibbles and the order
// byte. It holds every field of a Channel but the compander/scrambler choice.
inline constexpr int kChannelRecordBytes = 16;

// A frequency field: eight decimal digits, one per nibble, in units of 10 Hz; anything else (an
// erased FFFFFFFF) is no frequency.
std::optional<qint64> frequencyOfField(const QByteArray& field);
// The field of a frequency: none gives FFFFFFFF; a frequency of more than eight digits has none.
Encoded frequencyField(const std::optional<qint64>& tensOfHertz);

// The channel of a record. An erased or non-decimal receive frequency gives the empty channel.
// A short record is decoded as far as it goes; missing bytes read as erased memory. Every field
// that the record holds gets a value, and no field a text.
Channel decodeChannel(const QByteArray& record16);

// The record of channel n. An empty receive frequency gives the erased record whatever the other
// fields hold. A field of columns 1 to 11 without an encoding (see cellFault) refuses the
// channel; the Problem's `what` has a line for each, naming the channel, the column and the
// field's text. The order byte says how the receive frequency as written compares with the
// transmit frequency as written, character by character: a field's text when it has one, else
// its value with five decimals and a point.
Encoded encodeChannel(int channel, const Channel& values);

}  // namespace q5
