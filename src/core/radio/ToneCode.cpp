#include "radio/ToneCode.h"

#include "base/Wording.h"
#include "cells/TextForms.h"
#include "radio/BlockText.h"

namespace q5 {

namespace {

QString word(int kind, int value) {
  return blocktext::nibbleText(kind) +
         QStringLiteral("%1").arg(value, 3, 16, QLatin1Char('0')).toUpper();
}

bool isOctalDigit(QChar c) {
  return c >= QLatin1Char('0') && c <= QLatin1Char('7');
}

// "D" + three octal digits + "N" or "I".
EncodedHex dcsWord(const QString& text) {
  if (text.size() != 5 || text.at(0) != QLatin1Char('D') || !isOctalDigit(text.at(1)) ||
      !isOctalDigit(text.at(2)) || !isOctalDigit(text.at(3))) {
    return EncodedHex::refused(wording(Wording::DcsRefused).arg(text));
  }
  const int value = text.mid(1, 3).toInt(nullptr, 8);
  const bool inverted = text.at(4) == QLatin1Char('I');
  return EncodedHex::of(word(inverted ? tonecode::KindDcsInverted : tonecode::KindDcsNormal, value));
}

// One to three digits, one separator character of any kind, one decimal.
EncodedHex ctcssWord(const QString& text) {
  const int separatorAt = text.size() - 2;
  const QString whole = text.left(separatorAt);
  const QString tenth = text.right(1);
  const bool wellFormed = separatorAt >= 1 && separatorAt <= 3 && blocktext::isDecimal(whole) &&
                          !text.at(separatorAt).isLetterOrNumber() && blocktext::isDecimal(tenth);
  if (!wellFormed) {
    return EncodedHex::refused(wording(Wording::ToneRefused).arg(text));
  }
  const int tenths = whole.toInt() * 10 + tenth.toInt();
  if (tenths > tonecode::MaxValue) {
    return EncodedHex::refused(wording(Wording::CtcssTooHigh).arg(text));
  }
  return EncodedHex::of(word(tonecode::KindCtcss, tenths));
}

}  // namespace

EncodedHex writecode(const QString& cellText, const QString& offWord) {
  const QString text = cellText.trimmed();
  if (text.isEmpty() || text == offWord) return EncodedHex::of(tonecode::NoTone);
  if (text.endsWith(QLatin1Char('N')) || text.endsWith(QLatin1Char('I'))) return dcsWord(text);
  return ctcssWord(text);
}

QString readcode(const QString& word, const QString& offWord, QChar separator) {
  const int kind = blocktext::nibbleAt(word, 0);
  int value = 0;
  for (int position = 1; position <= 3; ++position) {
    const int nibble = blocktext::nibbleAt(word, position);
    if (nibble < 0) return offWord;
    value = value * 16 + nibble;
  }
  switch (kind) {
    case tonecode::KindCtcss:
      return formatCtcss(value, separator);
    case tonecode::KindDcsNormal:
      return formatDcs(value, false);
    case tonecode::KindDcsInverted:
      return formatDcs(value, true);
    default:
      return offWord;
  }
}

}  // namespace q5
