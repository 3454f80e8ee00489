#pragma once

#include <QChar>
#include <QString>

#include "radio/Encoded.h"

namespace q5 {

// A channel's receive or transmit tone is a 2-byte code word: the first hex digit is the kind
// (1 CTCSS, 2 DCS normal, 3 DCS inverted, anything else no tone), the other three the value
// (CTCSS in tenths of a hertz, DCS as the value of its three octal digits).
namespace tonecode {
constexpr int KindCtcss = 1;
constexpr int KindDcsNormal = 2;
constexpr int KindDcsInverted = 3;
constexpr int MaxValue = 0xFFF;
// The CTCSS tones the radio decodes, in tenths of a hertz.
constexpr int LowestCtcss = 550;
constexpr int HighestCtcss = 2550;
inline const QString NoTone = QStringLiteral("F000");
}  // namespace tonecode

// The code word of a tone cell's text: the off word or an empty cell give F000, "D023N" gives
// 2013, "D023I" 3013, "67.0" 129E. The CTCSS text may use any decimal separator ("67,0").
// A text that is none of these forms is refused.
EncodedHex writecode(const QString& cellText, const QString& offWord);

// The tone cell's text for a code word: kind 1 as "%.1f" hertz with the separator, kinds 2 and 3
// as "D" + three octal digits + "N" or "I", anything else (erased FFFF, 0000) the off word.
QString readcode(const QString& word, const QString& offWord, QChar separator);

}  // namespace q5
