/*
 * Turns bytes into hex text and back, finds the first bad pair and shortens hex text for messages;
 * hexDigitValue judges the digits for both the search and the decoder, and both take size / 2
 * pairs, so they refuse the same texts and neither looks at an odd last digit.
 */
#include "base/HexText.h"

#include "base/Wording.h"

namespace q5 {

int hexDigitValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  return -1;
}

qsizetype firstBadHexPair(const QString& hex) {
  const qsizetype pairs = hex.size() / 2;
  for (qsizetype i = 0; i < pairs; ++i) {
    if (hexDigitValue(hex.at(2 * i)) < 0 || hexDigitValue(hex.at(2 * i + 1)) < 0) return 2 * i;
  }
  return -1;
}

QByteArray HexToBytes(const QString& hex, bool* ok) {
  const qsizetype pairs = hex.size() / 2;
  QByteArray bytes(pairs, '\0');
  for (qsizetype i = 0; i < pairs; ++i) {
    const int high = hexDigitValue(hex.at(2 * i));
    const int low = hexDigitValue(hex.at(2 * i + 1));
    if (high < 0 || low < 0) {
      if (ok) *ok = false;
      return {};
    }
    // For "Fc" this is 15 << 4 | 12 = 252, the byte FC.
    bytes[i] = char(high << 4 | low);
  }
  if (ok) *ok = true;
  return bytes;
}

QString BytesToHex(const QByteArray& bytes) {
  return QString::fromLatin1(bytes.toHex().toUpper());
}

QString quotedHex(const QString& hex) {
  if (hex.size() <= QuotedHexLength) return hex;
  return wording(Wording::QuotedHexCut)
      .arg(hex.left(QuotedHexLength), QString::number(hex.size() / 2));
}

}  // namespace q5
