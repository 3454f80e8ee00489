/*
 * Places a block address either in the channel area, by arithmetic, or in a row of the block
 * table, and derives its exchange step and log name from that.
 */
#include "protocol/BlockTable.h"

#include "cells/ChannelCells.h"

namespace q5 {

using namespace memorymap;

const BlockRow* blockRow(quint16 address) {
  for (const BlockRow& row : kBlockTable)
    if (row.address == address) return &row;
  return nullptr;
}

const BlockRow* stepRow(ExchangeStep step) {
  // Both settings blocks share a step, so Settings gives the row of SettingsBlockA.
  for (const BlockRow& row : kBlockTable)
    if (row.step == step) return &row;
  return nullptr;
}

int channelOf(quint16 address) {
  // Signed, so an address below the channels turns negative and gives 0.
  const int offset = address - ChannelBlockBase;
  if (offset < 0 || offset >= kChannelCount * ChannelStride) return 0;
  return offset / ChannelStride + 1;
}

ExchangeStep stepOf(quint16 address) {
  if (channelOf(address) > 0) return ExchangeStep::Channel;
  const BlockRow* row = blockRow(address);
  return row ? row->step : ExchangeStep::Settings;
}

QString blockText(quint16 address) {
  // 0x40A0 formats as "40a0", hence the upper-casing.
  return QStringLiteral("%1").arg(address, 4, 16, QLatin1Char('0')).toUpper();
}

QString loggedBlockName(quint16 address) {
  if (const int channel = channelOf(address)) {
    const int part = (address - channelAddress(channel)) < ChannelSecondBlockOffset ? 1 : 2;
    return wording(Wording::BlockChannelPart).arg(channel).arg(part);
  }
  const BlockRow* row = blockRow(address);
  if (!row) return wording(Wording::BlockAt).arg(blockText(address));
  // Both halves have the same subject; only the part number tells them apart.
  if (row->part > 0) return wording(Wording::BlockSettingsPart).arg(row->part);
  return wording(row->subject);
}

}  // namespace q5
