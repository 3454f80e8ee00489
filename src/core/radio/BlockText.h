#pragma once

#include <QString>

namespace q5 {

// Small helpers for reading and composing the hex text of the radio's blocks. Positions count
// characters from 0 here; a block's byte k is characters 2k and 2k+1.
namespace blocktext {

// The nibble at a character position, or -1 when the position is missing or not a hex digit.
int nibbleAt(const QString& hex, int position);
// The byte at a byte index, or -1 when either of its characters is missing or not a hex digit.
int byteAt(const QString& hex, int byteIndex);
// A value in 0..255 as two upper-case hex digits ("%.2X").
QString byteText(int value);
// A value in 0..15 as one upper-case hex digit.
QString nibbleText(int value);
// True when the text is exactly `length` hex digits.
bool isHex(const QString& text, int length);
// True when every character is a decimal digit 0-9 (and the text is not empty).
bool isDecimal(const QString& text);

}  // namespace blocktext

}  // namespace q5
