#include "radio/ChannelRecord.h"

#include "base/Wording.h"
#include "cells/TextForms.h"
#include "radio/BlockText.h"
#include "radio/CellProblem.h"
#include "radio/MemoryMap.h"
#include "radio/ToneCode.h"

namespace q5 {

namespace {

using namespace channelflags;

constexpr int FrequencyHexLength = 8;
constexpr int RxFrequencyPosition = 0;
constexpr int TxFrequencyPosition = 8;
constexpr int RxTonePosition = 16;
constexpr int TxTonePosition = 20;
constexpr int ToneHexLength = 4;

// The on/off columns between the bandwidth column and the PTT ID column.
constexpr int OptionColumn7 = 7;
constexpr int OptionColumn8 = 8;
constexpr int OptionColumn9 = 9;
constexpr int OptionColumn10 = 10;

const QString ErasedFrequency = QStringLiteral("FFFFFFFF");
const QString Filler = QStringLiteral("FFF");

// A flag nibble; a character that is not a hex digit reads as erased memory.
int flagNibble(const QString& record, int position) {
  const int nibble = blocktext::nibbleAt(record, position);
  return nibble < 0 ? 0xF : nibble;
}

QString onOff(bool on, const DisplayWords& words) {
  return on ? words.on : words.off;
}

QString orderByte(const QString& rx, const QString& tx) {
  const int order = QString::compare(rx, tx, Qt::CaseSensitive);
  if (order == 0) return OrderEqual;
  return order > 0 ? OrderReceiveAfter : OrderReceiveBefore;
}

}  // namespace

QString frequencyFromField(const QString& fieldHex, QChar separator) {
  if (fieldHex.size() != FrequencyHexLength || !blocktext::isDecimal(fieldHex)) return QString();
  return formatFrequency(fieldHex.toLongLong(), separator);
}

EncodedHex frequencyField(const QString& cellText) {
  if (cellText.isEmpty()) return EncodedHex::of(ErasedFrequency);
  constexpr int Decimals = 5;
  const int separatorAt = cellText.size() - Decimals - 1;
  const QString whole = cellText.left(separatorAt);
  const QString decimals = cellText.right(Decimals);
  const bool wellFormed = separatorAt >= 1 && separatorAt <= 3 && blocktext::isDecimal(whole) &&
                          !cellText.at(separatorAt).isLetterOrNumber() &&
                          blocktext::isDecimal(decimals);
  if (!wellFormed) {
    return EncodedHex::refused(wording(Wording::FrequencyRefused).arg(cellText));
  }
  return EncodedHex::of(whole.rightJustified(3, QLatin1Char('0')) + decimals);
}

ChannelCells decodeChannel(const QString& recordHex, const DisplayWords& words, QChar separator) {
  // A short reply is decoded as far as it goes; what is missing reads as erased memory.
  const QString record =
      recordHex.left(memorymap::RecordHexLength).leftJustified(memorymap::RecordHexLength, 'F');
  ChannelCells cells;

  cells[ChannelColumns::RxFrequencyColumn] =
      frequencyFromField(record.mid(RxFrequencyPosition, FrequencyHexLength), separator);
  if (cells[ChannelColumns::RxFrequencyColumn].isEmpty()) return cells;

  cells[ChannelColumns::TxFrequencyColumn] =
      frequencyFromField(record.mid(TxFrequencyPosition, FrequencyHexLength), separator);
  cells[ChannelColumns::RxToneColumn] =
      readcode(record.mid(RxTonePosition, ToneHexLength), words.off, separator);
  cells[ChannelColumns::TxToneColumn] =
      readcode(record.mid(TxTonePosition, ToneHexLength), words.off, separator);

  const int flagsA = flagNibble(record, FlagsAPosition);
  const int flagsB = flagNibble(record, FlagsBPosition);
  const int flagsC = flagNibble(record, FlagsCPosition);

  cells[OptionColumn7] = onOff(!(flagsA & Column7Off), words);
  cells[OptionColumn10] = onOff(!(flagsA & Column10Off), words);
  cells[ChannelColumns::PttIdColumn] = onOff(flagsA & PttIdOn, words);
  cells[OptionColumn8] = onOff(!(flagsB & Column8Off), words);

  const int power = (flagsB & PowerMask) >> PowerShift;
  cells[ChannelColumns::PowerColumn] = power >= PowerHigh  ? words.high
                                       : power == PowerMid ? words.mid
                                                           : words.low;
  cells[OptionColumn9] = onOff(flagsC & Column9On, words);
  cells[ChannelColumns::BandwidthColumn] = (flagsC & Wide) ? words.wide : words.narrow;
  return cells;
}

QStringList channelProblems(int channel, const ChannelCells& cells, const DisplayWords& words,
                            const std::optional<BandEdges>& band) {
  QStringList problems;
  if (cells[ChannelColumns::RxFrequencyColumn].isEmpty()) return problems;
  for (int column = ChannelColumns::RxFrequencyColumn; column <= ChannelColumns::PttIdColumn;
       ++column) {
    const QString problem = cellProblem(column, cells[column], words, band);
    if (!problem.isEmpty()) problems << cellMessage(channel, column, problem);
  }
  return problems;
}

EncodedHex encodeChannel(int channel, const ChannelCells& cells, const DisplayWords& words) {
  const QString& rxText = cells[ChannelColumns::RxFrequencyColumn];
  const QString& txText = cells[ChannelColumns::TxFrequencyColumn];
  if (rxText.isEmpty()) return EncodedHex::of(QString(memorymap::RecordHexLength, QLatin1Char('F')));

  // No cell falls back to a default: a text the record has no encoding for refuses the row.
  QStringList problems;
  for (int column = ChannelColumns::RxFrequencyColumn; column <= ChannelColumns::PttIdColumn;
       ++column) {
    const QString problem = cellEncodingProblem(column, cells[column], words);
    if (!problem.isEmpty()) problems << cellMessage(channel, column, problem);
  }
  if (!problems.isEmpty()) return EncodedHex::refused(problems.join(QLatin1Char('\n')));

  QString record;
  for (int column :
       {int(ChannelColumns::RxFrequencyColumn), int(ChannelColumns::TxFrequencyColumn)})
    record += frequencyField(cells[column]).hex;
  for (int column : {int(ChannelColumns::RxToneColumn), int(ChannelColumns::TxToneColumn)})
    record += writecode(cells[column], words.off).hex;

  int flagsA = AlwaysSetA;
  if (cells[OptionColumn7] == words.off) flagsA |= Column7Off;
  if (cells[OptionColumn10] == words.off) flagsA |= Column10Off;
  if (cells[ChannelColumns::PttIdColumn] == words.on) flagsA |= PttIdOn;

  int flagsB = AlwaysSetB;
  const QString& power = cells[ChannelColumns::PowerColumn];
  if (power == words.high) {
    flagsB |= PowerHigh << PowerShift;
  } else if (power == words.mid) {
    flagsB |= PowerMid << PowerShift;
  }
  if (cells[OptionColumn8] == words.off) flagsB |= Column8Off;

  int flagsC = AlwaysSetC;
  if (cells[OptionColumn9] != words.off) flagsC |= Column9On;
  if (cells[ChannelColumns::BandwidthColumn] == words.wide) flagsC |= Wide;

  record += Filler + blocktext::nibbleText(flagsA) + blocktext::nibbleText(flagsB) +
            blocktext::nibbleText(flagsC) + orderByte(rxText, txText);
  return EncodedHex::of(record);
}

}  // namespace q5
