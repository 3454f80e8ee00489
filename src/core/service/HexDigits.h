#pragma once

#include <QString>

namespace q5 {

// Hex text where a service reply or frame is still composed and read as text (the duty block,
// the supply measurement) and where a calibration field shows a byte. A text's nibble 2k is the
// high half of its byte k.
namespace hexdigits {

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

}  // namespace hexdigits

}  // namespace q5
