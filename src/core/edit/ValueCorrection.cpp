/*
 * Tells whether a correction changed a cell's value and words the message about it. Two texts that
 * both read as numbers are compared digit by digit, without going through floating point;
 * otherwise they are compared as written.
 */
#include "edit/ValueCorrection.h"

#include "base/Wording.h"
#include "cells/FrequencySnap.h"

namespace q5 {

namespace {

// The digits of a number without the zeros that do not change its value.
QString significantWhole(const DecimalText& number) {
  QString whole = number.whole;
  while (whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
  return whole;
}

QString significantFraction(const DecimalText& number) {
  QString fraction = number.fraction;
  while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
  return fraction;
}

bool sameValue(const DecimalText& a, const DecimalText& b) {
  const QString whole = significantWhole(a);
  const QString fraction = significantFraction(a);
  if (whole != significantWhole(b) || fraction != significantFraction(b)) return false;
  // A zero has no significant digits on either side of the separator, so its sign is dropped: -0.0
  // equals 0, while -5 and 5 differ.
  const bool zero = whole.isEmpty() && fraction.isEmpty();
  return zero || a.negative == b.negative;
}

}  // namespace

QString ValueCorrection::text() const {
  // The three texts go in through one arg call, so that a "%1" typed in the cell is not taken for
  // a placeholder.
  return wording(withoutBand ? Wording::ValueCorrectedWithoutBand : Wording::ValueCorrected)
      .arg(row)
      .arg(header, typed, result);
}

bool changesValue(const QString& typed, const QString& result, QChar separator) {
  if (typed.trimmed().isEmpty()) return false;
  const std::optional<DecimalText> typedNumber = readDecimalText(typed, separator);
  const std::optional<DecimalText> resultNumber = readDecimalText(result, separator);
  if (typedNumber && resultNumber) return !sameValue(*typedNumber, *resultNumber);
  return typed != result;
}

}  // namespace q5
