#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "cells/ChannelCells.h"

// The simulated radio's own view of its memory: where every block lives and how each field is
// laid out in it. The radio does not interpret its memory when it answers reads and writes;
// these helpers build realistic contents (the default and sample images) and let tests state
// expected bytes in plain values.
namespace q5::sim {

// Programming address space: a 64 KiB image, offset = address.
constexpr int ImageSize = 0x10000;
constexpr int BlockSize = 8;
constexpr char ErasedByte = char(0xFF);

constexpr quint16 FactoryDateAddress = 0x4040;
constexpr quint16 UserNameAddress = 0x4048;
constexpr quint16 PasswordAddress = 0x4050;
constexpr quint16 SalesDateAddress = 0x4060;
constexpr quint16 AdministratorAddress = 0x4068;
constexpr quint16 ModelIdAddress = 0x4070;
constexpr quint16 BandAddress = 0x4078;
constexpr quint16 SettingsAddress = 0x4080;  // 16 bytes, two blocks
constexpr quint16 RentalAddress = 0x4090;
constexpr quint16 CalibrationAddress = 0x40A0;  // three blocks: 40A0, 40A8, 40B0
constexpr quint16 ChannelBase = 0x4100;
constexpr int ChannelStride = 0x10;
constexpr int ChannelRecordSize = 16;

// Address of channel n (1 to 16).
constexpr quint16 channelAddress(int n) {
  return quint16(ChannelBase + ChannelStride * (n - 1));
}

// Service address space: a second 64 KiB image reached only in service mode.
constexpr quint16 DutyBlockAddress = 0x01B0;  // d0..d15
constexpr int DutyBlockSize = 16;
constexpr quint16 SupplyCalibrationAddress = 0x01BE;  // the same byte as d14
constexpr quint8 DutyMarker = 0x0D;                   // d14 of a block the duty class may change

// A block of `size` bytes of FF.
QByteArray erased(int size = BlockSize);

// Decimal digits one per nibble, most significant first: bcd(4700, 4) is 47 00.
QByteArray bcd(quint64 value, int digits);

// Frequencies: 8 decimal digits in units of 10 Hz (46 01 25 00 is 460.12500 MHz).
QByteArray frequencyBytes(quint32 tensOfHz);

// Tone code words: kind digit and a 12-bit value.
constexpr quint16 NoTone = 0xF000;
constexpr quint16 ctcssWord(int tenthsOfHz) {
  return quint16(0x1000 | (tenthsOfHz & 0x0FFF));
}
// `code` is the DCS code's three octal digits written as a C++ octal literal (023, 0754).
constexpr quint16 dcsWord(int code, bool inverted = false) {
  return quint16((inverted ? 0x3000 : 0x2000) | (code & 0x01FF));
}

enum class Power { Low = 0, Mid = 1, High = 2 };

// One channel as the radio stores it. The on/off options keep the grid's column numbers
// (7 to 10); their meaning is the firmware's.
struct ChannelRecord {
  quint32 rxTensOfHz = 0;
  std::optional<quint32> txTensOfHz;  // none: the transmit digits stay erased
  quint16 rxTone = NoTone;
  quint16 txTone = NoTone;
  Power power = Power::High;
  bool wide = true;
  bool option7 = true;
  bool option8 = false;
  bool option9 = true;
  bool option10 = false;
  bool pttId = false;
};

// Bits of the three flag nibbles at record bytes 13 (low nibble), 14 (high) and 14 (low).
constexpr int FlagsAOption7Off = 0x1;
constexpr int FlagsAOption10Off = 0x2;
constexpr int FlagsAFixed = 0x4;
constexpr int FlagsAPttId = 0x8;
constexpr int FlagsBOption8Off = 0x1;
constexpr int FlagsBFixed = 0x2;
constexpr int FlagsBPowerShift = 2;
constexpr int FlagsCOption9On = 0x1;
constexpr int FlagsCFixed = 0x6;
constexpr int FlagsCWide = 0x8;

// Record byte 15: how the receive frequency's text sorts against the transmit frequency's.
constexpr quint8 OrderEqual = 0xFC;
constexpr quint8 OrderRxAfterTx = 0xFD;
constexpr quint8 OrderRxBeforeTx = 0xFE;

// The 16-byte record of a channel.
QByteArray channelRecord(const ChannelRecord& channel);

// Name block: up to 7 single-byte characters, FF after them, the count in byte 7.
constexpr int NameLength = BlockSize - 1;
QByteArray nameBlock(const QByteArray& name);

// Date block: yyyymmddhhmmss one digit per nibble, then FF.
QByteArray dateBlock(const QDateTime& when);

// Password block: the characters one per nibble, F up to nibble 15, the count in nibble 16.
// `digits` must hold at most 12 hexadecimal characters. No password is an erased block.
QByteArray passwordBlock(const QString& digits);

// Band limits: upper edge then lower edge as four BCD digits each (the megahertz and a 0),
// then the same four bytes again.
QByteArray bandBlock(int lowMHz, int highMHz);

// Model identifier: "TR-xZ", then 09 FF 06 for model 0 or 08 FF 06 for model 1.
QByteArray modelIdBlock(int model);

// The function settings record (16 bytes at 4080), by field.
struct FunctionSettings {
  int batterySaveIndex = 1;  // ratio 1:1 .. 1:4
  int longPressTenths = 15;
  int squelch = 5;
  int voicePrompt = 1;
  bool endTone = true;
  bool keyTone = true;
  bool fan = false;
  bool powerOnTone = true;
  bool lowVoltageTone = true;
  bool rental = false;
  bool batterySave = true;
  bool fanOffOnTransmit = false;
  bool voxReceiveInhibit = false;
  int scanResume = 0;  // 0 CO, 1 TO
  bool transmitInhibit = false;
  int autoPowerOff = 0;
  int transmitTimeout = 3;
  int voxSensitivity = 4;
  int voxDelay = 2;
  int p1Long = 1, p1Short = 2;
  int topLong = 3, topShort = 4;
  int p2Long = 5, p2Short = 0;
};

QByteArray settingsRecord(const FunctionSettings& settings);

// Rental time and DTMF block (8 bytes at 4090). `dtmf` holds up to 4 of 0-9, A-D, * and #.
QByteArray rentalBlock(int days, int hours, int minutes, int dtmfTimingIndex, const QString& dtmf);

// Hex text of bytes, upper case, no separators.
QString hexText(const QByteArray& bytes);
// Bytes of a hex text; spaces are skipped so that fixtures can group their bytes.
QByteArray hexBytes(const QString& text);

}  // namespace q5::sim
