#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <map>

namespace q5 {

// The radio's memory as the programming mode reads and writes it: 8-byte blocks by address, and
// which blocks are known. A read fills an image block by block; a write is encoded into one.
class RadioImage {
 public:
  // Stores a block given as 16 hex digits; anything else is not stored and returns false.
  bool setBlock(quint16 address, const QString& hex16);
  void setBytes(quint16 address, const QByteArray& bytes8);
  void forget(quint16 address) { blocks_.erase(address); }

  bool holds(quint16 address) const { return blocks_.count(address) != 0; }
  // The block's 16 hex digits in upper case; empty when the block is not known.
  QString block(quint16 address) const;
  // Two consecutive blocks as one 32-digit record (a channel, the function settings); empty
  // unless both are known.
  QString record(quint16 firstAddress) const;
  QByteArray bytes(quint16 address) const;
  // The known blocks' addresses, in ascending order.
  QList<quint16> addresses() const;
  bool isEmpty() const { return blocks_.empty(); }

  bool operator==(const RadioImage& other) const { return blocks_ == other.blocks_; }
  bool operator!=(const RadioImage& other) const { return !(*this == other); }

 private:
  std::map<quint16, QByteArray> blocks_;
};

}  // namespace q5
