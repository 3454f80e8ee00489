/*
 * Builds the byte blocks of a simulated radio's memory from plain values. The builders keep no
 * state and return new arrays, leaving it to the caller to place them at an address. They share a
 * few pieces: decimal digits packed two to a byte, words with the high byte first, nibble pairs
 * and runs of the erased byte.
 */
#include "RadioMemory.h"

namespace q5::sim {

namespace {

// The frequency as the program's grid writes it, for the order byte: megahertz with five
// decimals; no transmit frequency is the empty text.
QString frequencyText(std::optional<quint32> tensOfHz) {
  if (!tensOfHz) return QString();
  // 46000500 splits into 460 and 500; the zero fill turns that into 460.00500 instead of 460.500.
  return QStringLiteral("%1.%2")
      .arg(*tensOfHz / 100000)
      .arg(*tensOfHz % 100000, 5, 10, QLatin1Char('0'));
}

// Texts are compared, not numbers: 99.00000 sorts after 460.00000 because 9 follows 4. Without a
// transmit frequency its text is empty and sorts first, which gives OrderRxAfterTx.
quint8 orderByte(const ChannelRecord& channel) {
  const int order =
      QString::compare(frequencyText(channel.rxTensOfHz), frequencyText(channel.txTensOfHz));
  if (order == 0) return OrderEqual;
  return order > 0 ? OrderRxAfterTx : OrderRxBeforeTx;
}

void appendWord(QByteArray& bytes, quint16 word) {
  bytes.append(char(word >> 8));
  bytes.append(char(word & 0xFF));
}

// Masking both halves keeps an oversized value from spilling into its neighbour: 0x1A and 5 give
// A5.
int nibblePair(int high, int low) {
  return ((high & 0xF) << 4) | (low & 0xF);
}

// Returns -1 for a character without a code, including those outside Latin-1, which toLatin1 turns
// into 0.
int dtmfCode(QChar digit) {
  const char c = digit.toUpper().toLatin1();
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'D') return c - 'A' + 0x0A;
  if (c == '*') return 0x0E;
  if (c == '#') return 0x0F;
  return -1;
}

}  // namespace

QByteArray erased(int size) {
  return QByteArray(size, ErasedByte);
}

// Works from the last digit back: even positions fill the high nibble, odd ones the low. Short
// values get leading zeros and surplus high digits are dropped. The digit count must be even, or
// the last nibble has no byte to go in.
QByteArray bcd(quint64 value, int digits) {
  QByteArray bytes(digits / 2, 0);
  for (int i = digits - 1; i >= 0; --i) {
    const int digit = int(value % 10);
    value /= 10;
    const int at = i / 2;
    bytes[at] = char(i % 2 ? (uchar(bytes[at]) | digit) : (uchar(bytes[at]) | (digit << 4)));
  }
  return bytes;
}

QByteArray frequencyBytes(quint32 tensOfHz) {
  return bcd(tensOfHz, 8);
}

QByteArray channelRecord(const ChannelRecord& channel) {
  QByteArray record = frequencyBytes(channel.rxTensOfHz);
  // Four bytes either way, so the later fields keep their offsets.
  record += channel.txTensOfHz ? frequencyBytes(*channel.txTensOfHz) : erased(4);
  appendWord(record, channel.rxTone);
  appendWord(record, channel.txTone);

  // Options 7, 8 and 10 set their bit when off, option 9 and wide when on. A default ChannelRecord
  // gives flags 6, B and F, so byte 13 is F6 and byte 14 is BF.
  int flagsA = FlagsAFixed;
  if (!channel.option7) flagsA |= FlagsAOption7Off;
  if (!channel.option10) flagsA |= FlagsAOption10Off;
  if (channel.pttId) flagsA |= FlagsAPttId;
  int flagsB = FlagsBFixed | (int(channel.power) << FlagsBPowerShift);
  if (!channel.option8) flagsB |= FlagsBOption8Off;
  int flagsC = FlagsCFixed;
  if (channel.option9) flagsC |= FlagsCOption9On;
  if (channel.wide) flagsC |= FlagsCWide;

  record.append(ErasedByte);           // byte 12, always FF
  record.append(char(0xF0 | flagsA));  // byte 13: F and flags A
  record.append(char(nibblePair(flagsB, flagsC)));
  record.append(char(orderByte(channel)));
  return record;
}

QByteArray nameBlock(const QByteArray& name) {
  // Cutting first keeps the padding length from going negative and the count at 7 or less. "ABC"
  // becomes 41 42 43 FF FF FF FF 03.
  const QByteArray kept = name.left(NameLength);
  QByteArray block = kept + erased(NameLength - int(kept.size()));
  block.append(char(kept.size()));
  return block;
}

QByteArray dateBlock(const QDateTime& when) {
  // An invalid date formats as empty text, which converts to 0 and gives seven zero bytes before
  // the FF.
  const QString digits = when.toString(QStringLiteral("yyyyMMddhhmmss"));
  return bcd(digits.toULongLong(), 14) + erased(1);
}

QByteArray passwordBlock(const QString& digits) {
  // The cut to 12 keeps the count a single hex digit. "1234" becomes 12 34 FF FF FF FF FF F4;
  // empty text ends in F0 and so differs from an erased block.
  const QString text = digits.left(12).toUpper();
  return hexBytes(text + QString(15 - text.size(), QLatin1Char('F')) +
                  QString::number(text.size(), 16));
}

QByteArray bandBlock(int lowMHz, int highMHz) {
  // Limits 400 and 470 become 4700 and 4000, stored as 47 00 40 00 and repeated.
  const QByteArray edges = bcd(quint64(highMHz) * 10, 4) + bcd(quint64(lowMHz) * 10, 4);
  return edges + edges;
}

QByteArray modelIdBlock(int model) {
  QByteArray block("TR-xZ");
  block.append(char(model == 0 ? 0x09 : 0x08));
  block.append(ErasedByte);
  block.append(char(0x06));
  return block;
}

// The order of the appends is the layout, 16 bytes in all: adding or moving one shifts every field
// after it.
QByteArray settingsRecord(const FunctionSettings& s) {
  QByteArray record;
  record.append(char(kChannelCount));
  record.append(char(0x00));
  record.append(char((s.batterySaveIndex + 1) * 15));
  record.append(char(s.longPressTenths));
  record.append(char(s.squelch));
  record.append(char(s.voicePrompt));
  const int tones =
      (s.endTone ? 0x1 : 0) | (s.keyTone ? 0x2 : 0) | (s.fan ? 0x4 : 0) | (s.powerOnTone ? 0x8 : 0);
  const int power = (s.lowVoltageTone ? 0x1 : 0) | (s.rental ? 0x2 : 0) |
                    (s.batterySave ? 0x4 : 0) | (s.fanOffOnTransmit ? 0x8 : 0);
  record.append(char(nibblePair(tones, power)));
  record.append(ErasedByte);
  // The transmit bit is inverted, set while transmitting is not inhibited, and 0x8 is set in every
  // case. The defaults give C here and CF for the byte.
  const int scan = (s.voxReceiveInhibit ? 0x1 : 0) | ((s.scanResume & 1) << 1) |
                   (s.transmitInhibit ? 0 : 0x4) | 0x8;
  record.append(char(nibblePair(scan, 0xF)));
  record.append(char(s.autoPowerOff));
  record.append(char(s.transmitTimeout));
  record.append(char(s.voxSensitivity));
  record.append(char(s.voxDelay));
  record.append(char(nibblePair(s.p1Long, s.p1Short)));
  record.append(char(nibblePair(s.topLong, s.topShort)));
  record.append(char(nibblePair(s.p2Long, s.p2Short)));
  return record;
}

QByteArray rentalBlock(int days, int hours, int minutes, int dtmfTimingIndex, const QString& dtmf) {
  // Counts in steps of ten minutes: 1 day, 2 hours and 35 minutes make 144 + 12 + 3 = 159,
  // dropping the last five minutes.
  const int units = days * 144 + hours * 6 + minutes / 10;
  QByteArray block;
  appendWord(block, quint16(units));
  block.append(char(dtmfTimingIndex * 4 + 20));
  QByteArray codes;
  // Characters without a code are skipped after the cut to four, so the count below covers only
  // stored codes: "1x2" gives count 2, then 01 02 00 00.
  for (const QChar digit : dtmf.left(4)) {
    const int code = dtmfCode(digit);
    if (code >= 0) codes.append(char(code));
  }
  block.append(char(codes.size()));
  block += codes + QByteArray(4 - int(codes.size()), 0);
  return block;
}

QString hexText(const QByteArray& bytes) {
  return QString::fromLatin1(bytes.toHex().toUpper());
}

QByteArray hexBytes(const QString& text) {
  QString digits = text;
  digits.remove(QLatin1Char(' '));
  return QByteArray::fromHex(digits.toLatin1());
}

}  // namespace q5::sim
