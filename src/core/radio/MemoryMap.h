#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "cells/ChannelCells.h"

namespace q5 {

// The radio's programmable memory as the program uses it: 8-byte blocks in a 16-bit address
// space, read and written through one-letter command frames. Frames, replies and blocks are
// bytes; hex text (two upper-case digits per byte) is only how the trace and the backup file
// write them.
namespace memorymap {

constexpr int BlockSize = 8;        // bytes per read or write request; the only size used
constexpr int RecordSize = 16;      // bytes of a two-block record (channel, settings)
constexpr int BlockHexLength = 16;  // hex characters of one block in a backup file's line

// Identification blocks.
constexpr quint16 FactoryDateBlock = 0x4040;    // date block
constexpr quint16 UserNameBlock = 0x4048;       // name block
constexpr quint16 PasswordBlock = 0x4050;       // communication password
constexpr quint16 SalesDateBlock = 0x4060;      // date block
constexpr quint16 AdministratorBlock = 0x4068;  // name block
constexpr quint16 ModelIdBlock = 0x4070;        // never written by a programming write
constexpr quint16 BandBlock = 0x4078;           // never written by a programming write

// Function settings: one 16-byte record in two blocks.
constexpr quint16 SettingsBlockA = 0x4080;
constexpr quint16 SettingsBlockB = 0x4088;
constexpr quint16 RentalDtmfBlock = 0x4090;

// Calibration values of the factory adjustment.
constexpr quint16 CalibrationBlockA = 0x40A0;
constexpr quint16 CalibrationBlockB = 0x40A8;
constexpr quint16 CalibrationBlockC = 0x40B0;

// Channel n (1..16) is a 16-byte record at ChannelBlockBase + ChannelStride * (n - 1): the
// frequencies in its first block, tones and flags in the second.
constexpr quint16 ChannelBlockBase = 0x4100;
constexpr quint16 ChannelStride = 0x10;
constexpr quint16 ChannelSecondBlockOffset = 0x08;

// Address of the first block of channel n (1..16).
constexpr quint16 channelAddress(int channel) {
  return quint16(ChannelBlockBase + ChannelStride * (channel - 1));
}

// Command bytes.
constexpr char ReadCommand = 0x52;   // 'R'
constexpr char WriteCommand = 0x57;  // 'W', also the read reply
constexpr char LengthByte = 0x08;
constexpr char HandshakeStart = 0x02;
inline const QByteArray Acknowledge = QByteArrayLiteral("\x06");  // a write's whole reply
inline const QByteArray EndFrame = QByteArrayLiteral("do");       // 64 6F: leave programming mode
constexpr int ReadReplySize = 12;       // 57, address, 08 and the 8 data bytes
constexpr int ReadReplyDataOffset = 4;  // where the data start in a read reply
constexpr int HandshakeReplySize = 7;   // 06 and the six letters

// 52, address, 08: ask for the 8 bytes at an address.
QByteArray readRequest(quint16 address);
// 57, address, 08 and the data: store 8 bytes.
QByteArray writeRequest(quint16 address, const QByteArray& data);
// 02 and the six letters of the hand-shake word in upper case.
QByteArray handshakeFrame(const QString& handshakeWord);
// The radio's answer to the hand-shake: 06 and the same letters in lower case.
QByteArray handshakeReply(const QString& handshakeWord);
// True when a read reply begins with the 'W' byte; the program checks nothing else of it.
bool isReadReply(const QByteArray& reply);
// The data bytes of a read reply: everything from its fifth byte on.
QByteArray readReplyData(const QByteArray& reply);

}  // namespace memorymap

// Bits of the channel record's three flag nibbles (hex characters 28, 29 and 30 of the record).
namespace channelflags {

// Flags A, the low nibble of byte 13.
constexpr int Column7Off = 0x1;
constexpr int Column10Off = 0x2;
constexpr int AlwaysSetA = 0x4;  // written 1, not read
constexpr int PttIdOn = 0x8;     // column 11

// Flags B, the high nibble of byte 14.
constexpr int Column8Off = 0x1;
constexpr int AlwaysSetB = 0x2;  // written 1, not read
constexpr int PowerShift = 2;    // bits 3-2: 0 low, 1 middle, 2 or 3 high
constexpr int PowerMask = 0xC;
constexpr int PowerLow = 0;
constexpr int PowerMid = 1;
constexpr int PowerHigh = 2;

// Flags C, the low nibble of byte 14.
constexpr int Column9On = 0x1;
constexpr int AlwaysSetC = 0x6;  // bits 1 and 2, written 1, not read
constexpr int Wide = 0x8;

// Positions (from 0) of the flag nibbles and the fixed filler in the record's hex text.
constexpr int FillerPosition = 24;  // "FFF", written and not read
constexpr int FlagsAPosition = 27;
constexpr int FlagsBPosition = 28;
constexpr int FlagsCPosition = 29;
constexpr int OrderPosition = 30;  // byte 15, frequency order, not read

// Byte 15: how the receive frequency text compares with the transmit frequency text.
inline const QString OrderEqual = QStringLiteral("FC");
inline const QString OrderReceiveAfter = QStringLiteral("FD");
inline const QString OrderReceiveBefore = QStringLiteral("FE");

}  // namespace channelflags

}  // namespace q5
