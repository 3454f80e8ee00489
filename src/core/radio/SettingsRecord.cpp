#include "radio/SettingsRecord.h"

#include <QtGlobal>
#include <array>

#include "base/Wording.h"
#include "radio/BlockText.h"
#include "radio/MemoryMap.h"
#include "radio/SettingTable.h"

namespace q5 {

namespace {

// The bytes that hold no setting: the channel count, a zero, an erased byte and, in byte 8, the
// bits the radio does not read.
constexpr int ChannelCountByte = 0;
constexpr int ZeroByte = 1;
constexpr int ErasedByte = 7;
constexpr int FlagsByte = 8;
constexpr int AlwaysSetInFlagsByte = 0x8F;

// Battery save is stored as 15, 30, 45 or 60.
constexpr int BatterySaveStep = 15;
constexpr int BatterySaveMinimum = 15;
constexpr int BatterySaveMaximum = 60;

constexpr int LongPressMinimum = 5;
constexpr int LongPressMaximum = 25;

int lowNibble(int byte) {
  return byte & 0xF;
}

// A list keeps an index only when the list has that entry.
int inList(int index, int count) {
  return index >= 0 && index < count ? index : -1;
}

int modulo(int value, int count) {
  return count > 0 ? value % count : -1;
}

int orIfInvalid(int value, int count, int fallback) {
  return value < count ? value : fallback;
}

bool inRecord(const SettingDescriptor& setting) {
  return setting.field.block == memorymap::SettingsBlockA;
}

// The entry number of a list setting as its field holds it.
int storedEntry(const SettingDescriptor& setting, int byte) {
  const RadioField& field = setting.field;
  return field.mask == fieldbits::WholeByte ? lowNibble(byte) : field.valueIn(byte);
}

int decodedEntry(const SettingDescriptor& setting, int byte, const SettingsListSizes& sizes) {
  const int entries = sizes.*setting.listSize;
  const int stored = storedEntry(setting, byte);
  switch (setting.coding) {
    case Coding::Wrapped:
      return inList(modulo(stored, setting.parameter > 0 ? setting.parameter : entries), entries);
    case Coding::OrElse:
      return inList(orIfInvalid(stored, entries, setting.parameter), entries);
    case Coding::Fifteens:
      return inList(qBound(BatterySaveMinimum, byte, BatterySaveMaximum) / BatterySaveStep - 1,
                    entries);
    default:
      return inList(stored, entries);
  }
}

}  // namespace

SettingsValues::SettingsValues() {
  for (const SettingDescriptor& setting : kSettingTable) {
    if (setting.recordNumber) this->*setting.recordNumber = setting.start;
    if (setting.recordFlag) this->*setting.recordFlag = setting.start != 0;
  }
}

bool SettingsValues::operator==(const SettingsValues& o) const {
  for (const SettingDescriptor& setting : kSettingTable) {
    if (setting.recordNumber && this->*setting.recordNumber != o.*setting.recordNumber)
      return false;
    if (setting.recordFlag && this->*setting.recordFlag != o.*setting.recordFlag) return false;
  }
  return true;
}

SettingsValues decodeSettings(const QByteArray& record, const SettingsListSizes& sizes) {
  SettingsValues v;
  for (const SettingDescriptor& setting : kSettingTable) {
    if (!inRecord(setting)) continue;
    const int byte = blockbytes::byteOr(record, setting.field.byte);
    switch (setting.coding) {
      case Coding::Flag:
        v.*setting.recordFlag = setting.field.valueIn(byte) != 0;
        break;
      case Coding::InvertedFlag:
        v.*setting.recordFlag = setting.field.valueIn(byte) == 0;
        break;
      case Coding::Tenths:
        v.*setting.recordNumber =
            byte >= LongPressMinimum && byte <= LongPressMaximum ? byte : setting.start;
        break;
      default:
        v.*setting.recordNumber = decodedEntry(setting, byte, sizes);
        break;
    }
  }
  return v;
}

Encoded encodeSettings(const SettingsValues& v) {
  std::array<int, memorymap::RecordSize> bytes{};
  bytes[ChannelCountByte] = kChannelCount;
  bytes[ZeroByte] = 0x00;
  bytes[ErasedByte] = 0xFF;
  bytes[FlagsByte] = AlwaysSetInFlagsByte;

  // Byte by byte, so that the first setting refused is the first in the record.
  for (int byteIndex = 0; byteIndex < memorymap::RecordSize; ++byteIndex) {
    for (const SettingDescriptor& setting : kSettingTable) {
      const RadioField& field = setting.field;
      if (!inRecord(setting) || field.byte != byteIndex) continue;
      int& byte = bytes[size_t(byteIndex)];
      switch (setting.coding) {
        case Coding::Flag:
        case Coding::InvertedFlag:
          if (v.*setting.recordFlag != (setting.coding == Coding::InvertedFlag)) byte |= field.mask;
          break;
        case Coding::Tenths:
          // The up-down control keeps its position in range; a plain value is held to it here.
          byte = qBound(LongPressMinimum, v.*setting.recordNumber, LongPressMaximum);
          break;
        default: {
          // A list without a selection is written with the selection New gives it.
          int entry = v.*setting.recordNumber;
          if (entry < 0) entry = setting.onNew;
          const bool fifteens = setting.coding == Coding::Fifteens;
          // Battery save is written as (entry + 1) * 15, which must still fit its byte.
          const int maximum = fifteens ? field.largest() / BatterySaveStep - 1 : field.largest();
          if (entry > maximum) {
            return Problem(
                wording(Wording::SettingEntryRefused)
                    .arg(settingName(setting), QString::number(entry), QString::number(maximum)));
          }
          byte |= (fifteens ? (entry + 1) * BatterySaveStep : entry) << field.shift();
          break;
        }
      }
    }
  }

  QByteArray record;
  for (int byte : bytes) record += char(byte);
  return record;
}

}  // namespace q5
