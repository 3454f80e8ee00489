#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include "RadioMemory.h"

namespace q5::sim {

// A block of memory contents at its address.
struct ImageBlock {
  quint16 address = 0;
  QByteArray bytes;
};

// The channels of the sample radio, by channel number (1 to 16); the others stay erased.
struct SampleChannel {
  int number = 0;
  ChannelRecord record;
};

QList<SampleChannel> sampleChannels();

// The sample radio's user name and factory date.
constexpr char SampleUserName[] = "DEMO";
QDateTime sampleFactoryDate();

// The identity of the radio with serial number `serial` (from 1 on), for telling radios apart:
// the sample's user name with the serial after it, cut to the 7 characters a name holds
// ("DEMO3", "DEMO123", "DEM1234"), and the sample's factory date `serial` seconds later.
QByteArray serialUserName(int serial);
QDateTime serialFactoryDate(int serial);

// Everything the sample radio holds besides its model, band and password: channels, function
// settings, rental and DTMF, user and administrator names, sales and factory dates and the
// calibration blocks.
QList<ImageBlock> sampleBlocks();

// The service address space of a radio fresh from the factory: erased but for its duty block.
QByteArray defaultServiceImage();

// The duty block of that image, d0..d15: d7 and d10 near 100, marker 0D in d14, class 0.
QByteArray defaultDutyBlock();

}  // namespace q5::sim
