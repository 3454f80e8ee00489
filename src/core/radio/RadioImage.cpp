/*
 * Keeps the known blocks as bytes in a map keyed by address, so storing a block again replaces the
 * earlier one. Hex text is checked and converted on the way in and made afresh on the way out. An
 * address without an entry reads as an empty result.
 */
#include "radio/RadioImage.h"

#include "base/HexText.h"
#include "radio/MemoryMap.h"

namespace q5 {

bool RadioImage::setBlock(quint16 address, const QString& hex16) {
  if (hex16.size() != memorymap::BlockHexLength) return false;
  for (const QChar c : hex16) {
    // QByteArray::fromHex skips characters that are not hex digits, so a bad one would otherwise
    // shorten the block unnoticed.
    if (hexDigitValue(c) < 0) return false;
  }
  blocks_[address] = QByteArray::fromHex(hex16.toLatin1());
  return true;
}

void RadioImage::setBytes(quint16 address, const QByteArray& bytes8) {
  blocks_[address] = bytes8.left(memorymap::BlockSize);
}

QString RadioImage::block(quint16 address) const {
  const auto found = blocks_.find(address);
  if (found == blocks_.end()) return QString();
  return QString::fromLatin1(found->second.toHex().toUpper());
}

QString RadioImage::record(quint16 firstAddress) const {
  const quint16 second = quint16(firstAddress + memorymap::BlockSize);
  if (!holds(firstAddress) || !holds(second)) return QString();
  return block(firstAddress) + block(second);
}

QByteArray RadioImage::bytes(quint16 address) const {
  const auto found = blocks_.find(address);
  return found == blocks_.end() ? QByteArray() : found->second;
}

QList<quint16> RadioImage::addresses() const {
  QList<quint16> known;
  for (const auto& [address, bytes] : blocks_) known << address;
  return known;
}

}  // namespace q5
