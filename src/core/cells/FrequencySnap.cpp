/*
 * Turns a typed frequency into text that lies in the band and on the raster, using whole numbers
 * throughout. readDecimalText splits the text into digit strings, DecimalText scales them to whole
 * units, and snapFrequency clamps, steps upward and has formatFrequency write the result. The unit
 * changes on the way: 100 Hz while clamping, 10 Hz on the raster.
 */
#include "cells/FrequencySnap.h"

#include "cells/TextForms.h"

namespace q5 {

namespace {

// Twelve nines scaled by 10^4, and by 10 more for the raster, stay near 10^17 and fit a qint64.
constexpr int kMaxWholeDigits = 12;

// Frequencies are snapped in units of 10 Hz.
constexpr qint64 kTensOfHertzPerMegahertz = 100000;
constexpr qint64 kRasterLimit = 55000000;  // 550 MHz: no snapping above
constexpr qint64 kRaster5kHz = 500;
constexpr qint64 kRaster6k25Hz = 625;
// The step divides both rasters and the 100 Hz the value was truncated to, so stepping up cannot
// jump over a raster point.
constexpr qint64 kRasterStep = 5;  // 50 Hz
// The typed value is truncated to 100 Hz, i.e. to four decimals of a megahertz.
constexpr int kFrequencyDecimals = 4;

bool allDigits(const QString& text) {
  for (QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return true;
}

qint64 powerOfTen(int exponent) {
  qint64 value = 1;
  for (int i = 0; i < exponent; ++i) value *= 10;
  return value;
}

}  // namespace

qint64 DecimalText::truncatedUnits(int decimals) const {
  QString significant = whole;
  while (significant.startsWith(QLatin1Char('0'))) significant.remove(0, 1);
  if (significant.size() > kMaxWholeDigits)
    significant = QString(kMaxWholeDigits, QLatin1Char('9'));
  const qint64 wholeValue = significant.isEmpty() ? 0 : significant.toLongLong();
  // Padding gives the digits their place value: "5" with four decimals becomes 5000, not 5.
  const QString decimalDigits = fraction.left(decimals).leftJustified(decimals, QLatin1Char('0'));
  const qint64 fractionValue = decimals > 0 ? decimalDigits.toLongLong() : 0;
  return wholeValue * powerOfTen(decimals) + fractionValue;
}

bool DecimalText::hasDigitsBeyond(int decimals) const {
  for (QChar c : fraction.mid(decimals)) {
    if (c != QLatin1Char('0')) return true;
  }
  return false;
}

std::optional<DecimalText> readDecimalText(const QString& text, QChar separator) {
  QString rest = text.trimmed();
  DecimalText number;
  if (rest.startsWith(QLatin1Char('-')) || rest.startsWith(QLatin1Char('+'))) {
    number.negative = rest.front() == QLatin1Char('-');
    rest.remove(0, 1);
  }
  const qsizetype at = rest.indexOf(separator);
  number.whole = at < 0 ? rest : rest.left(at);
  number.fraction = at < 0 ? QString() : rest.mid(at + 1);
  // A second separator stays in the fraction and is refused here: "43.5.1" leaves "5.1".
  if (!allDigits(number.whole) || !allDigits(number.fraction)) return std::nullopt;
  // allDigits accepts empty text, so this line is what refuses "", "-" and a lone separator.
  if (number.whole.isEmpty() && number.fraction.isEmpty()) return std::nullopt;
  return number;
}

std::optional<BandEdges> bandEdgesOf(const QString& bandText) {
  bool lowOk = false;
  bool highOk = false;
  const int low = bandText.mid(0, 3).toInt(&lowOk);
  const int high = bandText.mid(4, 3).toInt(&highOk);
  if (!lowOk || !highOk) return std::nullopt;
  return BandEdges{low, high};
}

SnappedFrequency snapFrequency(const QString& text, QChar separator,
                               const std::optional<BandEdges>& band) {
  const std::optional<DecimalText> number = readDecimalText(text, separator);
  if (!number) return {};

  // The value in units of 100 Hz, truncated towards zero (what the radio gets) and towards minus
  // infinity (what compares exactly with the whole-megahertz band edges).
  const qint64 magnitude = number->truncatedUnits(kFrequencyDecimals);
  qint64 truncated = number->negative ? -magnitude : magnitude;
  qint64 floored = truncated;
  // "-0.00005" truncates to 0 but lies below it; floored becomes -1, so a band edge at 0 still
  // catches it.
  if (number->negative && number->hasDigitsBeyond(kFrequencyDecimals)) --floored;

  if (band) {
    const qint64 unitsPerMegahertz = powerOfTen(kFrequencyDecimals);
    const qint64 low = band->low * unitsPerMegahertz;
    const qint64 high = band->high * unitsPerMegahertz;
    if (floored < low) floored = truncated = low;
    // The upper edge itself is a permitted result. Both values are set, as the raster goes on from
    // `truncated`.
    if (high <= floored) floored = truncated = high;
  }

  qint64 tensOfHertz = truncated * (kTensOfHertzPerMegahertz / powerOfTen(kFrequencyDecimals));
  // 435.006 starts as 43500600 and stops five steps later at 43500625, a multiple of 625.
  // Whole-megahertz edges are multiples of 500, so stepping cannot carry a value past the upper
  // edge.
  while (tensOfHertz < kRasterLimit && tensOfHertz % kRaster5kHz != 0 &&
         tensOfHertz % kRaster6k25Hz != 0) {
    tensOfHertz += kRasterStep;
  }
  return {band ? SnappedFrequency::Outcome::Snapped : SnappedFrequency::Outcome::SnappedWithoutBand,
          formatFrequency(tensOfHertz, separator)};
}

}  // namespace q5
