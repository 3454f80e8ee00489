/*
 * Writes frequencies and tones from whole units, so nothing is rounded; decimals are first written
 * with a point, which is then exchanged for the caller's separator.
 */
#include "cells/TextForms.h"

namespace q5 {

namespace {

QString withSeparator(QString text, QChar separator) {
  return separator == QLatin1Char('.') ? text : text.replace(QLatin1Char('.'), separator);
}

}  // namespace

QString formatFrequency(qint64 tensOfHertz, QChar separator) {
  // The sign is kept apart because -50000 / 100000 is 0 and would lose it.
  const QString sign = tensOfHertz < 0 ? QStringLiteral("-") : QString();
  const qint64 magnitude = tensOfHertz < 0 ? -tensOfHertz : tensOfHertz;
  // 43500625 splits into 435 and 625, padded to "435.00625".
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
  // The mask keeps nine bits, three octal digits: 19 gives "D023N".
  return QStringLiteral("D%1%2")
      .arg(octalValue & 0777, 3, 8, QLatin1Char('0'))
      .arg(inverted ? QLatin1Char('I') : QLatin1Char('N'));
}

}  // namespace q5
