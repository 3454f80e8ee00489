#include "radio/HeldBlocks.h"

#include "base/Wording.h"
#include "cells/ChannelCells.h"
#include "lang/Texts.h"
#include "link/HexText.h"
#include "radio/ChannelRecord.h"
#include "radio/MemoryMap.h"
#include "radio/RentalBlock.h"
#include "radio/SettingsRecord.h"

namespace q5 {

namespace {

using namespace memorymap;

constexpr int FrequencyFieldsHexLength = 16;  // the receive and the transmit frequency

// Any words do for a record decoded and encoded again; these are the grid's English ones.
const DisplayWords kWords{QStringLiteral("OFF"),    QStringLiteral("ON"), QStringLiteral("H"),
                          QStringLiteral("M"),      QStringLiteral("L"),  QStringLiteral("Wide"),
                          QStringLiteral("Narrow"), QStringLiteral("C"),  QStringLiteral("S")};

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

bool holdsEither(const RadioImage& image, quint16 first) {
  return image.holds(first) || image.holds(first + BlockSize);
}

QString blockPairName(quint16 first) {
  return addressText(first) + QStringLiteral(", ") + addressText(first + BlockSize);
}

QStringList channelRecordProblems(int channel, const QString& record,
                                  const std::optional<BandEdges>& band) {
  const QString name =
      wording(Wording::HeldChannel).arg(channel).arg(blockPairName(channelAddress(channel)));
  const ChannelCells cells = decodeChannel(record, kWords, QLatin1Char('.'));
  const EncodedHex encoded = encodeChannel(channel, cells, kWords);
  if (!encoded.ok()) return {encoded.problem};
  if (cells[ChannelColumns::RxFrequencyColumn].isEmpty()) {
    if (encoded.hex == record) return {};
    return {wording(Wording::HeldChannelNotErased).arg(name, record)};
  }
  const QString fields = record.left(FrequencyFieldsHexLength);
  if (encoded.hex.left(FrequencyFieldsHexLength) != fields) {
    return {wording(Wording::HeldNotAsEncoded)
                .arg(name, fields, encoded.hex.left(FrequencyFieldsHexLength))};
  }
  return channelProblems(channel, cells, kWords, band);
}

// A block or record that must come back from its encoder byte for byte.
QStringList encodedAgainProblems(const QString& name, const QByteArray& bytes,
                                 const Encoded& encoded) {
  if (!encoded) return {encoded.problem().what};
  if (encoded.value() == bytes) return {};
  return {
      wording(Wording::HeldNotAsEncoded).arg(name, BytesToHex(bytes), BytesToHex(encoded.value()))};
}

}  // namespace

QStringList unheldBlocks(const RadioImage& image, const std::optional<BandEdges>& band) {
  QStringList problems;
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    if (holdsEither(image, channelAddress(channel)))
      problems << channelRecordProblems(channel,
                                        BytesToHex(recordOf(image, channelAddress(channel))), band);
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
