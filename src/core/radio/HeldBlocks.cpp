/*
 * Finds the blocks of an image that would not survive being decoded and encoded again. Settings
 * and rental bytes are compared whole, while a channel record is compared in its two frequency
 * fields only and its decoded cells are then checked one by one. Blocks the image does not hold at
 * all are passed over, and the messages of all the others are collected into one list.
 */
#include "radio/HeldBlocks.h"

#include "base/Wording.h"
#include "cells/ChannelCells.h"
#include "base/HexText.h"
#include "cells/FieldWords.h"
#include "radio/CellProblem.h"
#include "radio/ChannelRecord.h"
#include "radio/MemoryMap.h"
#include "radio/RentalBlock.h"
#include "radio/SettingsRecord.h"

namespace q5 {

namespace {

using namespace memorymap;

constexpr int FrequencyFieldsSize = 8;  // the receive and the transmit frequency

// Padded to four upper-case hex digits, so address 26 is written 001A.
QString addressText(quint16 address) {
  return QStringLiteral("%1").arg(address, 4, 16, QLatin1Char('0')).toUpper();
}

// A block as the decoders read it: erased memory where the image holds nothing.
QByteArray blockOrErased(const RadioImage& image, quint16 address) {
  return image.holds(address) ? image.bytes(address) : QByteArray(BlockSize, char(0xFF));
}

QByteArray recordOf(const RadioImage& image, quint16 first) {
  return blockOrErased(image, first) + blockOrErased(image, first + BlockSize);
}

// Keeps a record with no held half out of the checks; recordOf would otherwise present it as
// erased memory.
bool holdsEither(const RadioImage& image, quint16 first) {
  return image.holds(first) || image.holds(first + BlockSize);
}

QString blockPairName(quint16 first) {
  return addressText(first) + QStringLiteral(", ") + addressText(first + BlockSize);
}

// What the radio would not use as meant of a decoded channel, each cell written as a read with
// English words and a point separator shows it.
QStringList decodedChannelProblems(int channel, const Channel& values,
                                   const std::optional<BandEdges>& band) {
  // Unlike the encoder's own check, this one passes the band on and reports each kind of fault, so
  // a channel that encodes can still be listed here.
  QStringList problems;
  for (int column = ChannelColumns::RxFrequencyColumn; column <= ChannelColumns::PttIdColumn;
       ++column) {
    const CellFault fault = cellFault(column, values, band);
    if (fault == CellFault::None) continue;
    const QString shown = englishCellOf(column, values);
    problems << cellMessage(channel, column,
                            faultText(column, fault, shown, englishColumnWords(column), band));
  }
  return problems;
}

// The checks run from coarse to fine and the first that fails ends them: a refused encoding, an
// empty channel, changed frequency fields, then single cells. Later checks would only repeat or
// blur the earlier finding.
QStringList channelRecordProblems(int channel, const QByteArray& record,
                                  const std::optional<BandEdges>& band) {
  const QString name =
      wording(Wording::HeldChannel).arg(channel).arg(blockPairName(channelAddress(channel)));
  const Channel values = decodeChannel(record);
  const Encoded encoded = encodeChannel(channel, values);
  if (!encoded) return {encoded.problem().what};
  if (!values.exists()) {
    // An empty channel encodes to all FF, so equality means the record is truly erased. A record
    // with a non-decimal receive frequency but other bytes set decodes as empty too and is
    // reported here.
    if (encoded.value() == record) return {};
    return {wording(Wording::HeldChannelNotErased).arg(name, BytesToHex(record))};
  }
  const QByteArray fields = record.left(FrequencyFieldsSize);
  // A transmit field 1A 23 45 67 is no frequency, so it comes back as FF FF FF FF and differs. The
  // bytes after the frequencies are left out of the comparison.
  if (encoded->left(FrequencyFieldsSize) != fields) {
    return {wording(Wording::HeldNotAsEncoded)
                .arg(name, BytesToHex(fields), BytesToHex(encoded->left(FrequencyFieldsSize)))};
  }
  return decodedChannelProblems(channel, values, band);
}

// A block or record that must come back from its encoder byte for byte.
QStringList encodedAgainProblems(const QString& name, const QByteArray& bytes,
                                 const Encoded& encoded) {
  // The encoder's refusal goes first, since a failed result has no bytes to compare.
  if (!encoded) return {encoded.problem().what};
  if (encoded.value() == bytes) return {};
  return {
      wording(Wording::HeldNotAsEncoded).arg(name, BytesToHex(bytes), BytesToHex(encoded.value()))};
}

}  // namespace

QStringList unheldBlocks(const RadioImage& image, const std::optional<BandEdges>& band) {
  QStringList problems;
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    // The band reaches the channel check alone; the settings and rental checks below do not depend
    // on it.
    if (holdsEither(image, channelAddress(channel)))
      problems << channelRecordProblems(channel, recordOf(image, channelAddress(channel)), band);
  }
  if (holdsEither(image, SettingsBlockA)) {
    const QByteArray record = recordOf(image, SettingsBlockA);
    problems << encodedAgainProblems(
        wording(Wording::HeldSettings).arg(blockPairName(SettingsBlockA)), record,
        encodeSettings(decodeSettings(record)));
  }
  if (image.holds(RentalDtmfBlock)) {
    const QByteArray block = image.bytes(RentalDtmfBlock);
    problems << encodedAgainProblems(wording(Wording::HeldRental).arg(addressText(RentalDtmfBlock)),
                                     block, encodeRentalDtmf(decodeRentalDtmf(block)));
  }
  return problems;
}

}  // namespace q5
