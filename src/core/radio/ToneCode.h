#pragma once

#include <QByteArray>

#include "radio/Encoded.h"
#include "values/Channel.h"

namespace q5 {

// A channel's receive or transmit tone is a 2-byte code word: the high nibble of the first byte
// is the kind (1 CTCSS, 2 DCS normal, 3 DCS inverted, anything else no tone), the other three
// nibbles the value (CTCSS in tenths of a hertz, DCS as the value of its three octal digits).
namespace tonecode {
constexpr int KindCtcss = 1;
constexpr int KindDcsNormal = 2;
constexpr int KindDcsInverted = 3;
constexpr int MaxValue = 0xFFF;
constexpr int CodeBytes = 2;
// The CTCSS tones the radio decodes, in tenths of a hertz.
constexpr int LowestCtcss = 550;
constexpr int HighestCtcss = 2550;
// No tone: F0 00.
inline const QByteArray NoTone = QByteArray::fromHex("F000");
}  // namespace tonecode

// The tone of a code word: kind 1 a CTCSS tone of the value, kinds 2 and 3 the DCS code of the
// value's lowest nine bits (three octal digits) with its polarity, anything else (erased FFFF,
// 0000) and a word shorter than two bytes no tone.
Tone toneOfCode(const QByteArray& code);

// The code word of a tone: F000 for none, 129E for 67.0 Hz, 2013 for D023N, 3013 for D023I.
// A CTCSS tone above 409.5 Hz or a DCS value beyond three octal digits has none.
Encoded toneCode(const Tone& tone);

}  // namespace q5
