/*
 * Reads and prints single hex digits and bytes, taking a negative hexDigitValue to mean "not a hex
 * digit".
 */
#include "service/HexDigits.h"

#include "base/HexText.h"

namespace q5::hexdigits {

int nibbleAt(const QString& hex, int position) {
  if (position < 0 || position >= hex.size()) return -1;
  return hexDigitValue(hex.at(position));
}

QString byteText(int value) {
  // The mask keeps the low eight bits: 0x1A5 gives A5 and -1 gives FF.
  return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

QString nibbleText(int value) {
  return QString::number(value & 0xF, 16).toUpper();
}

bool isHex(const QString& text, int length) {
  if (text.size() != length) return false;
  for (QChar c : text) {
    if (hexDigitValue(c) < 0) return false;
  }
  return true;
}

}  // namespace q5::hexdigits
