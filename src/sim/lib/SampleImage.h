#pragma once

#include <QByteArray>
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

// Everything the sample radio holds besides its model, band and password: channels, function
// settings, rental and DTMF, user and administrator names, sales and factory dates and the
// calibration blocks.
QList<ImageBlock> sampleBlocks();

// The service address space of a radio fresh from the factory: erased but for its duty block.
QByteArray defaultServiceImage();

// The duty block of that image, d0..d15: d7 and d10 near 100, marker 0D in d14, class 0.
QByteArray defaultDutyBlock();

}  // namespace q5::sim
