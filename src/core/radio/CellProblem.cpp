/*
 * Checks one grid cell in two stages: whether its text can be encoded, then whether the encoded
 * value lies in the permitted range. cellProblem runs them in that order because rangeProblem
 * parses the hex that the encoders return, and refused text has none. Encoding a channel uses
 * cellEncodingProblem alone, so a value that is merely out of range does not stop it. cellMessage
 * adds the channel and column to whatever reason was found.
 */
#include "radio/CellProblem.h"

#include "base/Wording.h"
#include "cells/ChannelCells.h"
#include "cells/TextForms.h"
#include "radio/BlockText.h"
#include "radio/ChannelRecord.h"
#include "radio/ToneCode.h"

namespace q5 {

namespace {

QString columnName(int column) {
  switch (column) {
    case ChannelColumns::RxFrequencyColumn:
      return wording(Wording::ColumnRxFrequency);
    case ChannelColumns::RxToneColumn:
      return wording(Wording::ColumnRxTone);
    case ChannelColumns::TxFrequencyColumn:
      return wording(Wording::ColumnTxFrequency);
    case ChannelColumns::TxToneColumn:
      return wording(Wording::ColumnTxTone);
    case ChannelColumns::PowerColumn:
      return wording(Wording::ColumnPower);
    case ChannelColumns::BandwidthColumn:
      return wording(Wording::ColumnBandwidth);
    case ChannelColumns::PttIdColumn:
      return wording(Wording::ColumnPttId);
    // The on/off columns 7 to 10 share one name; the column number in the message tells them
    // apart.
    default:
      return wording(Wording::ColumnOnOff);
  }
}

// The words a word column holds in the current language.
QStringList columnWords(int column, const DisplayWords& words) {
  if (column == ChannelColumns::PowerColumn) return {words.high, words.mid, words.low};
  if (column == ChannelColumns::BandwidthColumn) return {words.wide, words.narrow};
  return {words.on, words.off};
}

QString quotedList(const QStringList& texts) {
  QStringList quoted;
  for (const QString& text : texts) quoted << QLatin1Char('"') + text + QLatin1Char('"');
  return quoted.join(QStringLiteral(", "));
}

bool isFrequencyColumn(int column) {
  return column == ChannelColumns::RxFrequencyColumn || column == ChannelColumns::TxFrequencyColumn;
}

bool isToneColumn(int column) {
  return column == ChannelColumns::RxToneColumn || column == ChannelColumns::TxToneColumn;
}

// Why the radio would not use an encodable cell as meant: a frequency outside the band, a
// CTCSS tone outside the range the radio decodes.
QString rangeProblem(int column, const QString& text, const DisplayWords& words,
                     const std::optional<BandEdges>& band) {
  constexpr qint64 TensOfHertzPerMegahertz = 100000;
  // An empty transmit cell encodes as FFFFFFFF, which toLongLong would turn into 0 and so report
  // as below the band; it is skipped instead.
  if (isFrequencyColumn(column) && band && !text.isEmpty()) {
    const qint64 tens = frequencyField(text).hex.toLongLong();
    // Both edges belong to the band. With 400 to 470, "435.12500" becomes 43512500 and passes
    // between 40000000 and 47000000.
    if (tens < band->low * TensOfHertzPerMegahertz || tens > band->high * TensOfHertzPerMegahertz) {
      return wording(Wording::CellOutsideBand)
          .arg(text, QString::number(band->low), QString::number(band->high));
    }
  }
  if (isToneColumn(column)) {
    const QString word = writecode(text, words.off).hex;
    // The first nibble tells the kind of tone and the other three hold tenths of a hertz in
    // hexadecimal: digits 375 are 885, or 88.5 Hz. Words of another kind have no range to check.
    if (blocktext::nibbleAt(word, 0) == tonecode::KindCtcss) {
      const int tenths = word.mid(1).toInt(nullptr, 16);
      if (tenths < tonecode::LowestCtcss || tenths > tonecode::HighestCtcss) {
        return wording(Wording::CellCtcssOutside)
            .arg(text, formatCtcss(tonecode::LowestCtcss, QLatin1Char('.')),
                 formatCtcss(tonecode::HighestCtcss, QLatin1Char('.')));
      }
    }
  }
  return QString();
}

}  // namespace

QString cellMessage(int channel, int column, const QString& problem) {
  // All four texts go into one arg call, so a "%1" typed into a cell and quoted in the problem is
  // not taken for a placeholder.
  return wording(Wording::CellMessage)
      .arg(QStringLiteral("%1").arg(channel, 2, 10, QLatin1Char('0')), QString::number(column),
           columnName(column), problem);
}

QString cellEncodingProblem(int column, const QString& text, const DisplayWords& words) {
  if (isFrequencyColumn(column)) return frequencyField(text).problem;
  if (isToneColumn(column)) return writecode(text, words.off).problem;
  const QStringList known = columnWords(column, words);
  // The match is exact and case-sensitive, so the cells and `words` must come from the same
  // language.
  if (known.contains(text)) return QString();
  return wording(Wording::CellNotAWord).arg(text, quotedList(known));
}

QString cellProblem(int column, const QString& text, const DisplayWords& words,
                    const std::optional<BandEdges>& band) {
  // This must come before the encoding check, which would treat column 0 or 12 as an on/off column
  // and refuse its text.
  if (column < ChannelColumns::RxFrequencyColumn || column > ChannelColumns::PttIdColumn) return {};
  const QString problem = cellEncodingProblem(column, text, words);
  return problem.isEmpty() ? rangeProblem(column, text, words, band) : problem;
}

}  // namespace q5
