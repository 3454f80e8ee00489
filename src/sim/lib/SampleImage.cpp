#include "SampleImage.h"

#include <QDate>
#include <QTime>
#include <algorithm>

namespace q5::sim {

QList<SampleChannel> sampleChannels() {
  QList<SampleChannel> channels;

  // A simplex channel with the same CTCSS tone both ways: the new-channel defaults.
  ChannelRecord simplexTone;
  simplexTone.rxTensOfHz = 40975000;
  simplexTone.txTensOfHz = 40975000;
  simplexTone.rxTone = ctcssWord(670);
  simplexTone.txTone = ctcssWord(670);
  channels.append({1, simplexTone});

  // Carrier squelch, middle power, narrow.
  ChannelRecord carrier;
  carrier.rxTensOfHz = 43512500;
  carrier.txTensOfHz = 43512500;
  carrier.power = Power::Mid;
  carrier.wide = false;
  carrier.option8 = true;
  channels.append({2, carrier});

  // On a 6.25 kHz raster, DCS both ways, low power, sends its PTT identification.
  ChannelRecord dcs;
  dcs.rxTensOfHz = 44600625;
  dcs.txTensOfHz = 44600625;
  dcs.rxTone = dcsWord(023);
  dcs.txTone = dcsWord(023);
  dcs.power = Power::Low;
  dcs.wide = false;
  dcs.pttId = true;
  channels.append({3, dcs});

  // Through a repeater: transmits 5 MHz above where it listens.
  ChannelRecord repeater;
  repeater.rxTensOfHz = 46255000;
  repeater.txTensOfHz = 46755000;
  repeater.rxTone = ctcssWord(885);
  repeater.txTone = ctcssWord(885);
  channels.append({4, repeater});

  // Split the other way, inverted DCS to listen and a CTCSS tone to send, options flipped.
  ChannelRecord mixed;
  mixed.rxTensOfHz = 46810000;
  mixed.txTensOfHz = 45810000;
  mixed.rxTone = dcsWord(0754, true);
  mixed.txTone = ctcssWord(1000);
  mixed.power = Power::Mid;
  mixed.option7 = false;
  mixed.option10 = true;
  channels.append({7, mixed});

  // Receive only: no transmit frequency.
  ChannelRecord listenOnly;
  listenOnly.rxTensOfHz = 42125000;
  listenOnly.rxTone = ctcssWord(2541);
  listenOnly.power = Power::Low;
  listenOnly.wide = false;
  listenOnly.option9 = false;
  channels.append({16, listenOnly});

  return channels;
}

QDateTime sampleFactoryDate() {
  return QDateTime(QDate(2016, 3, 2), QTime(9, 15, 0));
}

QByteArray serialUserName(int serial) {
  const QByteArray digits = QByteArray::number(serial);
  return QByteArray(SampleUserName).left(std::max<qsizetype>(0, NameLength - digits.size())) +
         digits.right(NameLength);
}

QDateTime serialFactoryDate(int serial) {
  return sampleFactoryDate().addSecs(serial);
}

QList<ImageBlock> sampleBlocks() {
  QList<ImageBlock> blocks;
  for (const SampleChannel& channel : sampleChannels())
    blocks.append({channelAddress(channel.number), channelRecord(channel.record)});

  blocks.append({SettingsAddress, settingsRecord(FunctionSettings{})});
  // 2 days, 3 hours and 50 minutes of rental; DTMF at 100 ms sending "12A#".
  blocks.append({RentalAddress, rentalBlock(2, 3, 50, 5, QStringLiteral("12A#"))});
  blocks.append({UserNameAddress, nameBlock(SampleUserName)});
  blocks.append({AdministratorAddress, nameBlock("user")});
  blocks.append({SalesDateAddress, dateBlock(QDateTime(QDate(2016, 5, 10), QTime(12, 30, 45)))});
  blocks.append({FactoryDateAddress, dateBlock(sampleFactoryDate())});

  // Calibration: fine tune 2048 (stored times ten), the six power levels, the deviations and
  // the levels of a radio that left the factory adjusted.
  blocks.append({CalibrationAddress, hexBytes(QStringLiteral("5000 3A 28 3C 14 2A 16"))});
  blocks.append(
      {quint16(CalibrationAddress + 8), hexBytes(QStringLiteral("00 2D 32 FF 1E 18 1A FF"))});
  blocks.append(
      {quint16(CalibrationAddress + 16), hexBytes(QStringLiteral("2D 3E 33 FF 00 0D 87 60"))});
  return blocks;
}

QByteArray defaultDutyBlock() {
  // d7 = 100 and d10 = 100 leave room for three class steps of 10 either way.
  return hexBytes(QStringLiteral("28 30 38 40 48 50 58 64 5A 50 64 46 3C 32 0D 00"));
}

QByteArray defaultServiceImage() {
  QByteArray image = erased(ImageSize);
  image.replace(DutyBlockAddress, DutyBlockSize, defaultDutyBlock());
  return image;
}

}  // namespace q5::sim
