/*
 * Converts frequencies and tones between cell texts and whole numbers, so that no floating-point
 * rounding comes in. Decimal texts are read by decimalOfForm, which checks the form by position;
 * toneOfText first sorts a text by its last letter into DCS or CTCSS. Decimal values are written
 * with a point, which withSeparator swaps at the end.
 */
#include "cells/TextForms.h"

#include "base/Wording.h"

namespace q5 {

namespace {

QString withSeparator(QString text, QChar separator) {
  return separator == QLatin1Char('.') ? text : text.replace(QLatin1Char('.'), separator);
}

// Compares with '0' to '9' instead of asking for a Unicode digit, so digits of other scripts are
// refused, as is an empty text.
bool isDecimalText(const QString& text) {
  if (text.isEmpty()) return false;
  for (QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return true;
}

bool isOctalDigit(QChar c) {
  return c >= QLatin1Char('0') && c <= QLatin1Char('7');
}

// Up to three digits, one separator character that is no letter or digit, then `decimals`
// digits; the value in units of 10^-decimals.
std::optional<qint64> decimalOfForm(const QString& text, int decimals) {
  // Counted from the end: "435.12500" with 5 decimals gives 9 - 5 - 1 = 3, "67.0" with 1 decimal
  // gives 2.
  const int separatorAt = int(text.size()) - decimals - 1;
  if (separatorAt < 1 || separatorAt > 3) return std::nullopt;
  const QString whole = text.left(separatorAt);
  const QString fraction = text.right(decimals);
  if (!isDecimalText(whole) || text.at(separatorAt).isLetterOrNumber() || !isDecimalText(fraction))
    return std::nullopt;
  qint64 scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  // "435.12500" gives 435 x 100000 + 12500 = 43512500.
  return whole.toLongLong() * scale + fraction.toLongLong();
}

// "D" + three octal digits + "N" or "I".
ToneReading dcsOfText(const QString& text) {
  if (text.size() != 5 || text.at(0) != QLatin1Char('D') || !isOctalDigit(text.at(1)) ||
      !isOctalDigit(text.at(2)) || !isOctalDigit(text.at(3))) {
    return {std::nullopt, wording(Wording::DcsRefused).arg(text)};
  }
  // The digits are read in base 8, so "023" becomes 19.
  return {Tone::dcs(text.mid(1, 3).toInt(nullptr, 8), text.at(4) == QLatin1Char('I')), QString()};
}

ToneReading ctcssOfText(const QString& text) {
  constexpr int Decimals = 1;
  const std::optional<qint64> tenths = decimalOfForm(text, Decimals);
  if (!tenths) return {std::nullopt, wording(Wording::ToneRefused).arg(text)};
  // "409.5" gives 4095 and still passes; "409.6" is refused.
  if (*tenths > kHighestStorableCtcss)
    return {std::nullopt, wording(Wording::CtcssTooHigh).arg(text)};
  return {Tone::ctcss(int(*tenths)), QString()};
}

}  // namespace

std::optional<qint64> frequencyOfText(const QString& text) {
  constexpr int Decimals = 5;
  return decimalOfForm(text, Decimals);
}

ToneReading toneOfText(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return {Tone::none(), QString()};
  // The last letter alone decides, so a text such as "OFF" goes on to the CTCSS form and is
  // refused there.
  if (trimmed.endsWith(QLatin1Char('N')) || trimmed.endsWith(QLatin1Char('I')))
    return dcsOfText(trimmed);
  return ctcssOfText(trimmed);
}

QString formatFrequency(qint64 tensOfHertz, QChar separator) {
  const QString sign = tensOfHertz < 0 ? QStringLiteral("-") : QString();
  // The sign is written apart because the division would lose it below one megahertz: -50000
  // becomes "-0.50000".
  const qint64 magnitude = tensOfHertz < 0 ? -tensOfHertz : tensOfHertz;
  const QString text = QStringLiteral("%1%2.%3")
                           .arg(sign)
                           .arg(magnitude / 100000)
                           .arg(magnitude % 100000, 5, 10, QLatin1Char('0'));
  return withSeparator(text, separator);
}

QString formatCtcss(int tenthsOfHertz, QChar separator) {
  const QString text = QStringLiteral("%1.%2").arg(tenthsOfHertz / 10).arg(tenthsOfHertz % 10);
  return withSeparator(text, separator);
}

QString formatDcs(int octalValue, bool inverted) {
  // The mask keeps nine bits, which is three octal digits; 19 is padded to "023".
  return QStringLiteral("D%1%2")
      .arg(octalValue & 0777, 3, 8, QLatin1Char('0'))
      .arg(inverted ? QLatin1Char('I') : QLatin1Char('N'));
}

}  // namespace q5
