/*
 * Builds command frames as hex text and takes the data out of read replies. Nothing is sent and no
 * length is checked here; that is left to the caller.
 */
#include "radio/MemoryMap.h"

namespace q5::memorymap {

namespace {

QString addressText(quint16 address) {
  // Four padded digits keep the layout fixed: 2 for the command, 4 for the address and 2 for the
  // length put the data at character 8.
  return QStringLiteral("%1").arg(address, 4, 16, QLatin1Char('0')).toUpper();
}

QString lettersHex(const QString& letters) {
  return QString::fromLatin1(letters.toLatin1().toHex()).toUpper();
}

}  // namespace

QString readRequest(quint16 address) {
  return ReadCommand + addressText(address) + LengthByte;
}

QString writeRequest(quint16 address, const QString& data16) {
  return WriteCommand + addressText(address) + LengthByte + data16;
}

QString handshakeFrame(const QString& handshakeWord) {
  return QStringLiteral("02") + lettersHex(handshakeWord.toUpper());
}

QString handshakeReply(const QString& handshakeWord) {
  return Acknowledge + lettersHex(handshakeWord.toLower());
}

bool isReadReply(const QString& rxHex) {
  return rxHex.startsWith(WriteCommand);
}

QString readReplyData(const QString& rxHex) {
  // A reply of eight characters or fewer gives an empty text.
  return rxHex.mid(ReadReplyDataPosition);
}

}  // namespace q5::memorymap
