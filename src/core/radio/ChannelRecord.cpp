/*
 * Turns the radio's 16-byte channel record into a Channel and back. Decoding starts with the
 * receive frequency, which alone decides whether there is a channel at all, and then reads the
 * other fields from their fixed positions. Encoding first gathers a message for each field that
 * has no encoding; the helpers that pack the flags read their values unchecked, so they may run
 * only once that list is empty. The bytes are then appended in record order, ending with one that
 * compares the two frequencies as text.
 */
#include "radio/ChannelRecord.h"

#include <QStringList>

#include "base/Wording.h"
#include "cells/ChannelCells.h"
#include "cells/FieldWords.h"
#include "cells/TextForms.h"
#include "radio/CellProblem.h"
#include "radio/MemoryMap.h"
#include "radio/ToneCode.h"

namespace q5 {

namespace {

using namespace channelflags;

// Byte positions in the record.
constexpr int RxFrequencyByte = 0;
constexpr int TxFrequencyByte = 4;
constexpr int RxToneByte = 8;
constexpr int TxToneByte = 10;
constexpr int FlagsAByte = 13;   // low nibble; the high nibble is filler
constexpr int FlagsBCByte = 14;  // flags B high, flags C low
constexpr int FrequencyBytes = 4;
constexpr int FrequencyDigits = 8;
constexpr qint64 HighestFrequency = 99999999;

constexpr char FillerByte = char(0xFF);
constexpr char FillerHighNibble = char(0xF0);
constexpr char OrderEqualByte = char(0xFC);
constexpr char OrderReceiveAfterByte = char(0xFD);
constexpr char OrderReceiveBeforeByte = char(0xFE);

QByteArray erased(int bytes) {
  return QByteArray(bytes, FillerByte);
}

template <typename T>
ChannelField<T> valued(T value) {
  return ChannelField<T>::of(value);
}

// The frequency as the grid would have written it, for the order byte.
QString orderText(const ChannelField<qint64>& field) {
  if (!field.text.isEmpty()) return field.text;
  return field.value ? formatFrequency(*field.value, QLatin1Char('.')) : QString();
}

// Characters are compared, not numbers. A receive text 450.5 against a transmit value 45050000,
// written 450.50000, is a prefix of it and gives OrderReceiveBeforeByte although the frequencies
// are equal. Without a transmit frequency the second text is empty, so the receive frequency sorts
// after it.
char orderByte(const Channel& values) {
  const int order = QString::compare(orderText(values.rxFrequency), orderText(values.txFrequency),
                                     Qt::CaseSensitive);
  if (order == 0) return OrderEqualByte;
  return order > 0 ? OrderReceiveAfterByte : OrderReceiveBeforeByte;
}

// The field's text for a message: its own, else its value written with a point.
QString fieldText(int column, const Channel& values) {
  return englishCellOf(column, values);
}

// No band is passed and faults other than NoEncoding are skipped, so a tone the radio merely does
// not decode can still be written. The loop does not stop at the first fault, so one refusal names
// all the fields concerned.
QStringList encodingProblems(int channel, const Channel& values) {
  QStringList problems;
  for (int column = ChannelColumns::RxFrequencyColumn; column <= ChannelColumns::PttIdColumn;
       ++column) {
    if (cellFault(column, values, std::nullopt) != CellFault::NoEncoding) continue;
    const QString problem = faultText(column, CellFault::NoEncoding, fieldText(column, values),
                                      englishColumnWords(column), std::nullopt);
    problems << cellMessage(channel, column, problem);
  }
  return problems;
}

// Needs encodingProblems to have found nothing, because the optionals are dereferenced unchecked.
// The result holds flags A in bits 8 to 11, B in bits 4 to 7 and C in bits 0 to 3. The bits of
// columns 7, 8 and 10 are set for off, those of column 9 and the PTT ID for on.
int flagsOf(const Channel& values) {
  int flagsA = AlwaysSetA;
  if (!*values.scanAdd.value) flagsA |= Column7Off;
  if (!*values.vox.value) flagsA |= Column10Off;
  if (*values.pttId.value) flagsA |= PttIdOn;

  int flagsB = AlwaysSetB;
  if (*values.power.value == Power::High) {
    flagsB |= PowerHigh << PowerShift;
  } else if (*values.power.value == Power::Mid) {
    flagsB |= PowerMid << PowerShift;
  }
  if (!*values.busyLock.value) flagsB |= Column8Off;

  int flagsC = AlwaysSetC;
  if (*values.tailElimination.value) flagsC |= Column9On;
  if (*values.bandwidth.value == Bandwidth::Wide) flagsC |= Wide;
  return (flagsA << 8) | (flagsB << 4) | flagsC;
}

Tone toneOrNone(const ChannelField<Tone>& field) {
  return field.value.value_or(Tone::none());
}

}  // namespace

// Digits are read high nibble first: bytes 45 01 25 00 give 45012500, which is 450.125 MHz. One
// nibble above 9 makes the whole field no frequency.
std::optional<qint64> frequencyOfField(const QByteArray& field) {
  if (field.size() != FrequencyBytes) return std::nullopt;
  qint64 value = 0;
  for (const char byte : field) {
    for (const int digit : {quint8(byte) >> 4, quint8(byte) & 0xF}) {
      if (digit > 9) return std::nullopt;
      value = value * 10 + digit;
    }
  }
  return value;
}

Encoded frequencyField(const std::optional<qint64>& tensOfHertz) {
  if (!tensOfHertz) return erased(FrequencyBytes);
  if (*tensOfHertz < 0 || *tensOfHertz > HighestFrequency)
    return Problem(
        wording(Wording::FrequencyRefused).arg(formatFrequency(*tensOfHertz, QLatin1Char('.'))));
  // Padding to eight digits keeps the field at four bytes: 9800000 becomes 09800000 and then 09 80
  // 00 00.
  return QByteArray::fromHex(QByteArray::number(*tensOfHertz).rightJustified(FrequencyDigits, '0'));
}

Channel decodeChannel(const QByteArray& record16) {
  // Cutting and padding to exactly 16 bytes keeps the fixed positions read below in range for a
  // record of any length.
  const QByteArray record =
      record16.left(kChannelRecordBytes).leftJustified(kChannelRecordBytes, FillerByte);
  Channel values;
  const std::optional<qint64> rx = frequencyOfField(record.mid(RxFrequencyByte, FrequencyBytes));
  // Leaving here keeps tones and flags without values too, so leftover bytes behind an erased
  // frequency do not make a channel.
  if (!rx) return values;
  values.rxFrequency = valued(*rx);
  if (const std::optional<qint64> tx =
          frequencyOfField(record.mid(TxFrequencyByte, FrequencyBytes)))
    values.txFrequency = valued(*tx);
  values.rxTone = valued(toneOfCode(record.mid(RxToneByte, tonecode::CodeBytes)));
  values.txTone = valued(toneOfCode(record.mid(TxToneByte, tonecode::CodeBytes)));

  const int flagsA = quint8(record.at(FlagsAByte)) & 0xF;
  const int flagsB = quint8(record.at(FlagsBCByte)) >> 4;
  const int flagsC = quint8(record.at(FlagsBCByte)) & 0xF;
  values.scanAdd = valued(!(flagsA & Column7Off));
  values.vox = valued(!(flagsA & Column10Off));
  values.pttId = valued(bool(flagsA & PttIdOn));
  values.busyLock = valued(!(flagsB & Column8Off));
  // Codes above PowerHigh count as High and the remaining ones as Low, so no bit pattern leaves
  // the power without a value.
  const int power = (flagsB & PowerMask) >> PowerShift;
  values.power = valued(power >= PowerHigh  ? Power::High
                        : power == PowerMid ? Power::Mid
                                            : Power::Low);
  values.tailElimination = valued(bool(flagsC & Column9On));
  values.bandwidth = valued((flagsC & Wide) ? Bandwidth::Wide : Bandwidth::Narrow);
  return values;
}

Encoded encodeChannel(int channel, const Channel& values) {
  if (!values.exists()) return erased(kChannelRecordBytes);
  // No field falls back to a default: a field the record has no encoding for refuses the channel.
  const QStringList problems = encodingProblems(channel, values);
  if (!problems.isEmpty()) return Problem(problems.join(QLatin1Char('\n')));

  QByteArray record;
  // The order of these appends is the record layout; the position constants serve decoding only,
  // so both must change together.
  record += frequencyField(values.rxFrequency.value).value();
  record += frequencyField(values.txFrequency.value).value();
  record += toneCode(toneOrNone(values.rxTone)).value();
  record += toneCode(toneOrNone(values.txTone)).value();
  const int flags = flagsOf(values);
  record += FillerByte;
  record += char(FillerHighNibble | (flags >> 8));
  record += char(flags & 0xFF);
  record += orderByte(values);
  return record;
}

}  // namespace q5
