#pragma once

#include <QByteArray>
#include <QList>
#include <map>

namespace q5 {

// The radio's memory as the programming mode reads and writes it: 8-byte blocks by address, and
// which blocks are known. A read fills an image block by block; a write is encoded into one.
class RadioImage {
 public:
  // Stores a block: its first 8 bytes (a shorter block is kept as it is, for a file check to
  // name).
  void setBytes(quint16 address, const QByteArray& bytes8);
  // Stores a two-block record (a channel, the function settings): 16 bytes at `firstAddress`
  // and the block after it.
  void setRecordBytes(quint16 firstAddress, const QByteArray& bytes16);
  void forget(quint16 address) { blocks_.erase(address); }

  bool holds(quint16 address) const { return blocks_.count(address) != 0; }
  // The block's bytes; empty when the block is not known.
  QByteArray bytes(quint16 address) const;
  // Two consecutive blocks as one 16-byte record; empty unless both are known.
  QByteArray recordBytes(quint16 firstAddress) const;
  // The known blocks' addresses, in ascending order.
  QList<quint16> addresses() const;
  bool isEmpty() const { return blocks_.empty(); }

  bool operator==(const RadioImage& other) const { return blocks_ == other.blocks_; }
  bool operator!=(const RadioImage& other) const { return !(*this == other); }

 private:
  std::map<quint16, QByteArray> blocks_;
};

}  // namespace q5
