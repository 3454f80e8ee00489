#pragma once

#include "cells/ChannelCells.h"
#include "values/Channel.h"

namespace q5 {

// Calls `visit` with the field of a Channel (or a const Channel) that grid column 1 to 12 shows,
// and returns true; returns false for any other column. Each kind of field has a type of its
// own: frequencies qint64, tones Tone, the on/off options bool.
template <typename C, typename F>
bool withField(C& channel, int column, F&& visit) {
  switch (column) {
    case ChannelColumns::RxFrequencyColumn:
      visit(channel.rxFrequency);
      return true;
    case ChannelColumns::RxToneColumn:
      visit(channel.rxTone);
      return true;
    case ChannelColumns::TxFrequencyColumn:
      visit(channel.txFrequency);
      return true;
    case ChannelColumns::TxToneColumn:
      visit(channel.txTone);
      return true;
    case ChannelColumns::PowerColumn:
      visit(channel.power);
      return true;
    case ChannelColumns::BandwidthColumn:
      visit(channel.bandwidth);
      return true;
    case ChannelColumns::FirstOptionColumn:
      visit(channel.scanAdd);
      return true;
    case ChannelColumns::FirstOptionColumn + 1:
      visit(channel.busyLock);
      return true;
    case ChannelColumns::FirstOptionColumn + 2:
      visit(channel.tailElimination);
      return true;
    case ChannelColumns::FirstOptionColumn + 3:
      visit(channel.vox);
      return true;
    case ChannelColumns::PttIdColumn:
      visit(channel.pttId);
      return true;
    case ChannelColumns::CompanderColumn:
      visit(channel.companderScrambler);
      return true;
    default:
      return false;
  }
}

// Whether two channels hold the same field in a column.
bool sameField(const Channel& a, const Channel& b, int column);
// Sets the field of a column to that of another channel.
void copyField(Channel& to, const Channel& from, int column);

}  // namespace q5
