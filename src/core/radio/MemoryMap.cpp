/*
 * Builds the request and hand-shake frames of the programming mode and takes read replies apart.
 * Read and write requests share one four-byte head.
 */
#include "radio/MemoryMap.h"

namespace q5::memorymap {

namespace {

// A block request's head: the command, the address (high byte first) and the count.
QByteArray blockHead(char command, quint16 address) {
  QByteArray head;
  // The address goes out high byte first: a read of 0x4108 gives 52 41 08 08.
  head.append(command).append(char(address >> 8)).append(char(address & 0xFF)).append(LengthByte);
  return head;
}

}  // namespace

QByteArray readRequest(quint16 address) {
  return blockHead(ReadCommand, address);
}

QByteArray writeRequest(quint16 address, const QByteArray& data) {
  // The head announces 8 bytes whatever the size of `data`, so the caller must pass a full block.
  return blockHead(WriteCommand, address) + data;
}

QByteArray handshakeFrame(const QString& handshakeWord) {
  return HandshakeStart + handshakeWord.toUpper().toLatin1();
}

QByteArray handshakeReply(const QString& handshakeWord) {
  return Acknowledge + handshakeWord.toLower().toLatin1();
}

bool isReadReply(const QByteArray& reply) {
  return reply.startsWith(WriteCommand);
}

QByteArray readReplyData(const QByteArray& reply) {
  return reply.mid(ReadReplyDataOffset);
}

}  // namespace q5::memorymap
