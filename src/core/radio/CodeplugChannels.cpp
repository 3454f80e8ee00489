// The channel record's codec over values, for the Codeplug. Until the record's codec gives a
// Channel itself, it goes through the grid's cells in English words: a decoded channel carries
// each cell's text verbatim, and a channel's record is encoded from those texts, or from a value
// as the English grid shows it where a field has no text. Both record bytes round-trip exactly.
#include "cells/ChannelCells.h"
#include "cells/TextForms.h"
#include "lang/Texts.h"
#include "link/HexText.h"
#include "radio/ChannelRecord.h"
#include "radio/Codeplug.h"

namespace q5 {

namespace {

constexpr QChar kSeparator = u'.';

const DisplayWords kWords{QStringLiteral("OFF"),    QStringLiteral("ON"), QStringLiteral("H"),
                          QStringLiteral("M"),      QStringLiteral("L"),  QStringLiteral("Wide"),
                          QStringLiteral("Narrow"), QStringLiteral("C"),  QStringLiteral("S")};

template <typename T>
ChannelField<T> fieldOf(const QString& cell) {
  return cell.isEmpty() ? ChannelField<T>() : ChannelField<T>::verbatim(cell);
}

QString shown(qint64 frequency) {
  return formatFrequency(frequency, kSeparator);
}
QString shown(const Tone& tone) {
  switch (tone.kind) {
    case Tone::Kind::Ctcss:
      return formatCtcss(tone.code, kSeparator);
    case Tone::Kind::Dcs:
      return formatDcs(tone.code, tone.inverted);
    default:
      return kWords.off;
  }
}
QString shown(Power power) {
  return power == Power::High ? kWords.high : power == Power::Mid ? kWords.mid : kWords.low;
}
QString shown(Bandwidth bandwidth) {
  return bandwidth == Bandwidth::Wide ? kWords.wide : kWords.narrow;
}
QString shown(bool on) {
  return on ? kWords.on : kWords.off;
}
QString shown(CompanderScrambler choice) {
  return choice == CompanderScrambler::Compander   ? kWords.compander
         : choice == CompanderScrambler::Scrambler ? kWords.scrambler
                                                   : kWords.off;
}

template <typename T>
QString cellOf(const ChannelField<T>& field) {
  if (!field.text.isEmpty() || !field.value) return field.text;
  return shown(*field.value);
}

}  // namespace

Channel channelOfRecord(const QByteArray& record) {
  const ChannelCells cells = decodeChannel(BytesToHex(record), kWords, kSeparator);
  using C = ChannelColumns;
  Channel channel;
  channel.rxFrequency = fieldOf<qint64>(cells[C::RxFrequencyColumn]);
  channel.rxTone = fieldOf<Tone>(cells[C::RxToneColumn]);
  channel.txFrequency = fieldOf<qint64>(cells[C::TxFrequencyColumn]);
  channel.txTone = fieldOf<Tone>(cells[C::TxToneColumn]);
  channel.power = fieldOf<Power>(cells[C::PowerColumn]);
  channel.bandwidth = fieldOf<Bandwidth>(cells[C::BandwidthColumn]);
  channel.scanAdd = fieldOf<bool>(cells[C::FirstOptionColumn]);
  channel.busyLock = fieldOf<bool>(cells[C::FirstOptionColumn + 1]);
  channel.tailElimination = fieldOf<bool>(cells[C::FirstOptionColumn + 2]);
  channel.vox = fieldOf<bool>(cells[C::FirstOptionColumn + 3]);
  channel.pttId = fieldOf<bool>(cells[C::PttIdColumn]);
  channel.companderScrambler = fieldOf<CompanderScrambler>(cells[C::CompanderColumn]);
  return channel;
}

Encoded recordOfChannel(int number, const Channel& c) {
  const ChannelCells cells{QString::number(number),     cellOf(c.rxFrequency), cellOf(c.rxTone),
                           cellOf(c.txFrequency),       cellOf(c.txTone),      cellOf(c.power),
                           cellOf(c.bandwidth),         cellOf(c.scanAdd),     cellOf(c.busyLock),
                           cellOf(c.tailElimination),   cellOf(c.vox),         cellOf(c.pttId),
                           cellOf(c.companderScrambler)};
  const EncodedHex encoded = encodeChannel(number, cells, kWords);
  if (!encoded.ok()) return Problem(encoded.problem);
  return HexToBytes(encoded.hex);
}

}  // namespace q5
