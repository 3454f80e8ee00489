/*
 * Finds what is wrong with one cell of a channel and words it for the user. cellFault picks the
 * check for the column and gives a CellFault; faultText turns that fault and the text shown into a
 * reason; cellMessage puts the channel and column in front. The steps share no state, so the
 * caller must pass the same column and band to the first two for the text to fit the fault.
 */
#include "radio/CellProblem.h"

#include "base/Wording.h"
#include "cells/ChannelCells.h"
#include "cells/TextForms.h"
#include "radio/ChannelRecord.h"
#include "radio/ToneCode.h"

namespace q5 {

namespace {

// Frequencies are held in tens of hertz and band edges in megahertz: an edge of 400 becomes
// 40000000.
constexpr qint64 TensOfHertzPerMegahertz = 100000;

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
    default:
      // Any column not listed above gets this name, the four option columns among them.
      return wording(Wording::ColumnOnOff);
  }
}

QString quotedList(const QStringList& texts) {
  QStringList quoted;
  for (const QString& text : texts) quoted << QLatin1Char('"') + text + QLatin1Char('"');
  return quoted.join(QStringLiteral(", "));
}

// The encoding is checked before the band, so a value that fails both is reported as NoEncoding.
// Both edges belong to the band, and without a band any frequency that encodes passes.
CellFault frequencyFault(const ChannelField<qint64>& field, const std::optional<BandEdges>& band) {
  if (field.isEmpty()) return CellFault::None;
  if (!field.value || !frequencyField(field.value)) return CellFault::NoEncoding;
  const qint64 tens = *field.value;
  if (band &&
      (tens < band->low * TensOfHertzPerMegahertz || tens > band->high * TensOfHertzPerMegahertz))
    return CellFault::OutsideBand;
  return CellFault::None;
}

CellFault toneFault(const ChannelField<Tone>& field) {
  if (field.isEmpty()) return CellFault::None;
  if (!field.value || !toneCode(*field.value)) return CellFault::NoEncoding;
  const Tone& tone = *field.value;
  // Only CTCSS tones have a range to keep here; a tone of another kind passes once toneCode
  // accepts it.
  if (tone.kind == Tone::Kind::Ctcss &&
      (tone.code < tonecode::LowestCtcss || tone.code > tonecode::HighestCtcss))
    return CellFault::CtcssOutside;
  return CellFault::None;
}

// An empty cell is no exception here, unlike in the frequency and tone checks: without a value it
// is NoEncoding.
template <typename T>
CellFault wordFault(const ChannelField<T>& field) {
  return field.value ? CellFault::None : CellFault::NoEncoding;
}

QString noEncodingText(int column, const QString& shown, const QStringList& columnWords) {
  switch (column) {
    case ChannelColumns::RxFrequencyColumn:
    case ChannelColumns::TxFrequencyColumn:
      return wording(Wording::FrequencyRefused).arg(shown);
    case ChannelColumns::RxToneColumn:
    case ChannelColumns::TxToneColumn: {
      const QString problem = toneOfText(shown).problem;
      // toneOfText reads the text again to learn why it was refused. When it finds no problem, the
      // text is a readable tone that toneCode could not encode, which is worded as a CTCSS tone
      // too high.
      return problem.isEmpty() ? wording(Wording::CtcssTooHigh).arg(shown) : problem;
    }
    default:
      return wording(Wording::CellNotAWord).arg(shown, quotedList(columnWords));
  }
}

}  // namespace

CellFault cellFault(int column, const Channel& channel, const std::optional<BandEdges>& band) {
  // A channel that does not exist has no faults, so its empty word cells are not reported.
  if (!channel.exists()) return CellFault::None;
  switch (column) {
    case ChannelColumns::RxFrequencyColumn:
      return frequencyFault(channel.rxFrequency, band);
    case ChannelColumns::TxFrequencyColumn:
      return frequencyFault(channel.txFrequency, band);
    case ChannelColumns::RxToneColumn:
      return toneFault(channel.rxTone);
    case ChannelColumns::TxToneColumn:
      return toneFault(channel.txTone);
    case ChannelColumns::PowerColumn:
      return wordFault(channel.power);
    case ChannelColumns::BandwidthColumn:
      return wordFault(channel.bandwidth);
    // The four option columns lie side by side; the offsets 0 to 3 must stay in step with the
    // column order.
    case ChannelColumns::FirstOptionColumn:
      return wordFault(channel.scanAdd);
    case ChannelColumns::FirstOptionColumn + 1:
      return wordFault(channel.busyLock);
    case ChannelColumns::FirstOptionColumn + 2:
      return wordFault(channel.tailElimination);
    case ChannelColumns::FirstOptionColumn + 3:
      return wordFault(channel.vox);
    case ChannelColumns::PttIdColumn:
      return wordFault(channel.pttId);
    default:
      return CellFault::None;
  }
}

QString faultText(int column, CellFault fault, const QString& shown, const QStringList& columnWords,
                  const std::optional<BandEdges>& band) {
  switch (fault) {
    case CellFault::None:
      return QString();
    case CellFault::NoEncoding:
      return noEncodingText(column, shown, columnWords);
    case CellFault::OutsideBand:
      // A missing band would show both edges as 0; cellFault gives OutsideBand only when it had
      // one.
      return wording(Wording::CellOutsideBand)
          .arg(shown, QString::number(band ? band->low : 0),
               QString::number(band ? band->high : 0));
    case CellFault::CtcssOutside:
      return wording(Wording::CellCtcssOutside)
          .arg(shown, formatCtcss(tonecode::LowestCtcss, QLatin1Char('.')),
               formatCtcss(tonecode::HighestCtcss, QLatin1Char('.')));
  }
  // Reached only by a value that is none of the enumerators. With no default case above, a
  // compiler can warn when a new fault has no text.
  return QString();
}

QString cellMessage(int channel, int column, const QString& problem) {
  // The channel is padded to two digits, so 3 shows as 03; the column number is shown as passed.
  return wording(Wording::CellMessage)
      .arg(QStringLiteral("%1").arg(channel, 2, 10, QLatin1Char('0')), QString::number(column),
           columnName(column), problem);
}

}  // namespace q5
