#include "radio/RadioImage.h"

#include "radio/MemoryMap.h"

namespace q5 {

void RadioImage::setBytes(quint16 address, const QByteArray& bytes8) {
  blocks_[address] = bytes8.left(memorymap::BlockSize);
}

void RadioImage::setRecordBytes(quint16 firstAddress, const QByteArray& bytes16) {
  setBytes(firstAddress, bytes16.left(memorymap::BlockSize));
  setBytes(quint16(firstAddress + memorymap::BlockSize), bytes16.mid(memorymap::BlockSize));
}

QByteArray RadioImage::bytes(quint16 address) const {
  const auto found = blocks_.find(address);
  return found == blocks_.end() ? QByteArray() : found->second;
}

QByteArray RadioImage::recordBytes(quint16 firstAddress) const {
  const quint16 second = quint16(firstAddress + memorymap::BlockSize);
  if (!holds(firstAddress) || !holds(second)) return QByteArray();
  return bytes(firstAddress) + bytes(second);
}

QList<quint16> RadioImage::addresses() const {
  QList<quint16> known;
  for (const auto& [address, bytes] : blocks_) known << address;
  return known;
}

}  // namespace q5
