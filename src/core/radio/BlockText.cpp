/*
 * Reads and composes block bytes by nibble. nibbleDigits goes through nibbleAt and that through
 * byteOr, where the end of the bytes is checked.
 */
#include "radio/BlockText.h"

namespace q5 {

namespace blockbytes {

int byteOr(const QByteArray& bytes, int index, int missing) {
  // Without quint8, a byte such as 0xF0 would come out negative where char is signed.
  return index >= 0 && index < bytes.size() ? quint8(bytes.at(index)) : missing;
}

int nibbleAt(const QByteArray& bytes, int position) {
  const int byte = byteOr(bytes, position / 2, -1);
  // Position -1 divided by 2 is 0, so byteOr alone would accept it and read byte 0.
  if (position < 0 || byte < 0) return -1;
  return position % 2 == 0 ? byte >> 4 : byte & 0xF;
}

QString nibbleDigits(const QByteArray& bytes, int position, int count) {
  QString digits;
  for (int i = position; i < position + count; ++i) {
    const int nibble = nibbleAt(bytes, i);
    if (nibble < 0) break;
    digits += QString::number(nibble, 16).toUpper();
  }
  return digits;
}

QByteArray bytesOfNibbles(const QList<int>& nibbles) {
  QByteArray bytes;
  for (int i = 0; i + 1 < nibbles.size(); i += 2)
    bytes += char(((nibbles.at(i) & 0xF) << 4) | (nibbles.at(i + 1) & 0xF));
  return bytes;
}

QList<int> decimalNibbles(const QString& digits) {
  QList<int> nibbles;
  for (const QChar digit : digits) nibbles << digit.unicode() - u'0';
  return nibbles;
}

}  // namespace blockbytes

namespace blocktext {

bool isDecimal(const QString& text) {
  if (text.isEmpty()) return false;
  for (QChar c : text) {
    // Digits of other scripts are refused too, since decimalNibbles subtracts '0' from the
    // character code.
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return true;
}

}  // namespace blocktext

}  // namespace q5
