#pragma once

#include <QString>

namespace q5 {

// Hex digits of single bytes and nibbles, where a value is shown or read as hex text: a
// calibration level field, a duty byte a message quotes, and the hex fixtures of the codec tests.
// A text's nibble 2k is the high half of its byte k.
namespace hexdigits {

// The nibble at a character position, or -1 when the position is missing or not a hex digit.
int nibbleAt(const QString& hex, int position);
// A value in 0..255 as two upper-case hex digits ("%.2X").
QString byteText(int value);
// A value in 0..15 as one upper-case hex digit.
QString nibbleText(int value);
// True when the text is exactly `length` hex digits.
bool isHex(const QString& text, int length);

}  // namespace hexdigits

}  // namespace q5
