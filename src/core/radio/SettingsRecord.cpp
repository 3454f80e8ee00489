#include "radio/SettingsRecord.h"

#include <QtGlobal>
#include <tuple>

#include "radio/BlockText.h"
#include "radio/MemoryMap.h"

namespace q5 {

namespace {

// Byte offsets in the record.
constexpr int BatterySaveByte = 2;
constexpr int LongPressByte = 3;
constexpr int SquelchByte = 4;
constexpr int VoicePromptByte = 5;
constexpr int ChecksByte = 6;
constexpr int VoxAndScanByte = 8;
constexpr int AutoPowerOffByte = 9;
constexpr int TxTimeoutByte = 10;
constexpr int VoxSensitivityByte = 11;
constexpr int VoxDelayByte = 12;
constexpr int P1KeysByte = 13;
constexpr int TopKeysByte = 14;
constexpr int P2KeysByte = 15;

// Byte 6: high nibble bits 4-7, low nibble bits 0-3.
constexpr int PowerOnToneBit = 0x80;
constexpr int FanSwitchBit = 0x40;
constexpr int KeyToneBit = 0x20;
constexpr int EndToneBit = 0x10;
constexpr int FanOffOnTxBit = 0x08;
constexpr int BatterySaveOnBit = 0x04;
constexpr int RentalBit = 0x02;
constexpr int LowVoltageToneBit = 0x01;

// Byte 8, high nibble; its low nibble is written F and not read.
constexpr int VoxInhibitOnRxBit = 0x10;
constexpr int ScanResumeBit = 0x20;
constexpr int TxAllowedBit = 0x40;  // set when transmitting is NOT inhibited
constexpr int AlwaysSetByte8 = 0x8F;

// Battery save is stored as 15, 30, 45 or 60.
constexpr int BatterySaveStep = 15;
constexpr int BatterySaveMinimum = 15;
constexpr int BatterySaveMaximum = 60;

constexpr int LongPressMinimum = 5;
constexpr int LongPressMaximum = 25;
constexpr int LongPressFallback = 15;

constexpr int VoicePromptChoices = 3;
constexpr int VoxSensitivityFallback = 4;
constexpr int VoxDelayFallback = 2;

int byteOf(const QString& record, int byteIndex) {
  const int byte = blocktext::byteAt(record, byteIndex);
  return byte < 0 ? 0xFF : byte;
}

int lowNibble(int byte) {
  return byte & 0xF;
}
int highNibble(int byte) {
  return byte >> 4;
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

// One list setting on its way into the record.
struct Field {
  const char* name;
  int index;
  int fallback;
  int maximum;  // the largest entry number that the field can hold
};

}  // namespace

bool SettingsValues::operator==(const SettingsValues& o) const {
  const auto tie = [](const SettingsValues& v) {
    return std::tie(v.autoPowerOff, v.squelch, v.scanResume, v.txTimeout, v.voicePrompt,
                    v.batterySave, v.voxSensitivity, v.voxDelay, v.p1Long, v.p1Short, v.topLong,
                    v.topShort, v.p2Long, v.p2Short, v.powerOnTone, v.endTone, v.batterySaveOn,
                    v.keyTone, v.txInhibit, v.lowVoltageTone, v.fanOffOnTx, v.fanSwitch,
                    v.voxInhibitOnRx, v.rental, v.longPressTenths);
  };
  return tie(*this) == tie(o);
}

SettingsValues decodeSettings(const QString& recordHex, const SettingsListSizes& sizes) {
  const auto byte = [&recordHex](int index) { return byteOf(recordHex, index); };
  SettingsValues v;

  const int batterySave = qBound(BatterySaveMinimum, byte(BatterySaveByte), BatterySaveMaximum);
  v.batterySave = inList(batterySave / BatterySaveStep - 1, sizes.batterySave);

  const int longPress = byte(LongPressByte);
  v.longPressTenths = longPress >= LongPressMinimum && longPress <= LongPressMaximum
                          ? longPress
                          : LongPressFallback;

  v.squelch = inList(modulo(lowNibble(byte(SquelchByte)), sizes.squelch), sizes.squelch);
  v.voicePrompt = inList(lowNibble(byte(VoicePromptByte)) % VoicePromptChoices, sizes.voicePrompt);

  const int checks = byte(ChecksByte);
  v.endTone = checks & EndToneBit;
  v.keyTone = checks & KeyToneBit;
  v.fanSwitch = checks & FanSwitchBit;
  v.powerOnTone = checks & PowerOnToneBit;
  v.lowVoltageTone = checks & LowVoltageToneBit;
  v.rental = checks & RentalBit;
  v.batterySaveOn = checks & BatterySaveOnBit;
  v.fanOffOnTx = checks & FanOffOnTxBit;

  const int voxAndScan = byte(VoxAndScanByte);
  v.voxInhibitOnRx = voxAndScan & VoxInhibitOnRxBit;
  v.scanResume = inList((voxAndScan & ScanResumeBit) ? 1 : 0, sizes.scanResume);
  v.txInhibit = !(voxAndScan & TxAllowedBit);

  v.autoPowerOff = inList(lowNibble(byte(AutoPowerOffByte)), sizes.autoPowerOff);
  v.txTimeout = inList(modulo(lowNibble(byte(TxTimeoutByte)), sizes.txTimeout), sizes.txTimeout);
  v.voxSensitivity = inList(orIfInvalid(lowNibble(byte(VoxSensitivityByte)), sizes.voxSensitivity,
                                        VoxSensitivityFallback),
                            sizes.voxSensitivity);
  v.voxDelay = inList(orIfInvalid(lowNibble(byte(VoxDelayByte)), sizes.voxDelay, VoxDelayFallback),
                      sizes.voxDelay);

  const int p1 = byte(P1KeysByte);
  const int top = byte(TopKeysByte);
  const int p2 = byte(P2KeysByte);
  v.p1Long = inList(highNibble(p1), sizes.p1Long);
  v.p1Short = inList(lowNibble(p1), sizes.p1Short);
  v.topLong = inList(highNibble(top), sizes.topLong);
  v.topShort = inList(lowNibble(top), sizes.topShort);
  v.p2Long = inList(highNibble(p2), sizes.p2Long);
  v.p2Short = inList(lowNibble(p2), sizes.p2Short);
  return v;
}

Encoded encodeSettings(const SettingsValues& v) {
  using namespace newselection;
  constexpr int ByteMax = 0xFF;
  constexpr int NibbleMax = 0xF;
  // Battery save is written as (index + 1) * 15, which must still fit its byte.
  constexpr int BatterySaveIndexMax = ByteMax / BatterySaveStep - 1;

  Field fields[] = {
      {"battery-save ratio", v.batterySave, BatterySave, BatterySaveIndexMax},
      {"squelch level", v.squelch, Squelch, ByteMax},
      {"voice prompt", v.voicePrompt, VoicePrompt, ByteMax},
      {"scan resume mode", v.scanResume, ScanResume, 1},
      {"auto power-off", v.autoPowerOff, AutoPowerOff, ByteMax},
      {"transmit time-out", v.txTimeout, TxTimeout, ByteMax},
      {"VOX sensitivity", v.voxSensitivity, VoxSensitivity, ByteMax},
      {"VOX delay", v.voxDelay, VoxDelay, ByteMax},
      {"P1 key long press", v.p1Long, P1Long, NibbleMax},
      {"P1 key short press", v.p1Short, P1Short, NibbleMax},
      {"top key long press", v.topLong, TopLong, NibbleMax},
      {"top key short press", v.topShort, TopShort, NibbleMax},
      {"P2 key long press", v.p2Long, P2Long, NibbleMax},
      {"P2 key short press", v.p2Short, P2Short, NibbleMax},
  };
  for (Field& field : fields) {
    if (field.index < 0) field.index = field.fallback;
    if (field.index > field.maximum) {
      return Encoded::refused(
          QStringLiteral("The setting \"%1\" holds entry %2, which the radio cannot store "
                         "(entries 0 to %3)")
              .arg(QLatin1String(field.name))
              .arg(field.index)
              .arg(field.maximum));
    }
  }
  const auto [batterySave, squelch, voicePrompt, scanResume, autoPowerOff, txTimeout,
              voxSensitivity, voxDelay, p1Long, p1Short, topLong, topShort, p2Long, p2Short] =
      fields;

  int checks = 0;
  if (v.powerOnTone) checks |= PowerOnToneBit;
  if (v.fanSwitch) checks |= FanSwitchBit;
  if (v.keyTone) checks |= KeyToneBit;
  if (v.endTone) checks |= EndToneBit;
  if (v.fanOffOnTx) checks |= FanOffOnTxBit;
  if (v.batterySaveOn) checks |= BatterySaveOnBit;
  if (v.rental) checks |= RentalBit;
  if (v.lowVoltageTone) checks |= LowVoltageToneBit;

  int voxAndScan = AlwaysSetByte8;
  if (v.voxInhibitOnRx) voxAndScan |= VoxInhibitOnRxBit;
  if (scanResume.index) voxAndScan |= ScanResumeBit;
  if (!v.txInhibit) voxAndScan |= TxAllowedBit;

  // The up-down control keeps its position in range; a plain value is held to it here too.
  const int longPress = qBound(LongPressMinimum, v.longPressTenths, LongPressMaximum);

  using blocktext::byteText;
  using blocktext::nibbleText;
  const QString record =
      byteText(kChannelCount) + byteText(0x00) +
      byteText((batterySave.index + 1) * BatterySaveStep) + byteText(longPress) +
      byteText(squelch.index) + byteText(voicePrompt.index) + byteText(checks) + byteText(0xFF) +
      byteText(voxAndScan) + byteText(autoPowerOff.index) + byteText(txTimeout.index) +
      byteText(voxSensitivity.index) + byteText(voxDelay.index) + nibbleText(p1Long.index) +
      nibbleText(p1Short.index) + nibbleText(topLong.index) + nibbleText(topShort.index) +
      nibbleText(p2Long.index) + nibbleText(p2Short.index);
  return Encoded::of(record);
}

}  // namespace q5
