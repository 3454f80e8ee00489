#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <limits>
#include <string_view>

#include "radio/MemoryMap.h"
#include "radio/RentalBlock.h"
#include "radio/SettingsRecord.h"

namespace q5 {

// The function settings, one row each: its key, its line in the channel file,
// where and how the radio keeps it, its list, and the value it starts with and the one New gives
// it. Everything that goes through the settings one by one walks this table: the channel file's
// setting lines, the settings record's codec, the function settings' start and New values, and
// the bindings of the window's controls to the file and to the radio.

// The kind of control that shows a setting.
enum class ControlKind {
  List,    // a drop-down list: the selected entry number, -1 for none
  Check,   // a check box
  Text,    // a text box
  UpDown,  // an up-down control: a number within its range
};

// The bits of a byte that a setting uses.
namespace fieldbits {
constexpr int WholeByte = 0xFF;
constexpr int HighNibble = 0xF0;
constexpr int LowNibble = 0x0F;
// Two bytes from the field's byte on, high byte first.
constexpr int TwoBytes = 0xFFFF;
}  // namespace fieldbits

// Where the radio keeps a setting: the bits `mask` of the byte `byte` counted from `block`.
struct RadioField {
  quint16 block = 0;
  int byte = 0;
  int mask = 0;

  constexpr int shift() const {
    int bits = 0;
    while (mask != 0 && ((mask >> bits) & 1) == 0) ++bits;
    return bits;
  }
  // The field's value in the byte that holds it.
  constexpr int valueIn(int byteValue) const { return (byteValue & mask) >> shift(); }
  // The largest value the field holds.
  constexpr int largest() const { return mask >> shift(); }

  constexpr bool operator==(const RadioField& other) const {
    return block == other.block && byte == other.byte && mask == other.mask;
  }
  constexpr bool operator!=(const RadioField& other) const { return !(*this == other); }
};

// A block with the bits of `field`'s byte as `source` holds them, the field's byte counted from
// the block's start: a block to write that keeps a value the radio holds. A TwoBytes field takes
// its byte and the next; a byte missing from either block is left as it is.
QByteArray withFieldOf(const QByteArray& block, const QByteArray& source, const RadioField& field);

// How the settings record holds a value in its field.
enum class Coding {
  // A list's entry number; a number past the list reads as no selection. Of a whole byte only
  // the low nibble is read.
  Entry,
  // The same, taken modulo `parameter` entries first, or modulo the list's size when that is 0.
  Wrapped,
  // The same, but a number past the list reads as entry `parameter`.
  OrElse,
  // (entry + 1) * 15, so 15, 30, 45 or 60; a byte outside 15..60 reads as the nearer end.
  Fifteens,
  // Tenths of a second, 5 to 25; any other byte reads as the start value.
  Tenths,
  // A check box: the bit is set when the box is checked.
  Flag,
  // A check box: the bit is set when the box is NOT checked.
  InvertedFlag,
  // The rental and DTMF block codes its values its own way (RentalBlock.h).
  RentalBlock,
};

// The value New gives a setting it leaves as it is.
inline constexpr int kKeptByNew = std::numeric_limits<int>::min();

struct SettingDescriptor {
  // What the setting is, as a key: its member of FunctionSettings ("squelchLevel").
  const char* key = nullptr;
  ControlKind kind = ControlKind::List;
  const char* meaning = nullptr;  // what the setting is, in English: "squelch level"
  int fileLine = 0;               // its line in the channel file; 0 when the file has none
  RadioField field;
  Coding coding = Coding::Entry;
  int parameter = 0;  // of Wrapped and OrElse
  // An entry number, 1 (checked) or 0, an up-down position; kKeptByNew for onNew when New
  // leaves the setting alone.
  int start = 0;
  int onNew = 0;
  const char* startText = nullptr;  // a text box's text at the start and after New
  const char* caption = nullptr;    // a check box's caption as designed
  // Its member in the plain values of its block: exactly one of these is set.
  int SettingsValues::*recordNumber = nullptr;
  bool SettingsValues::*recordFlag = nullptr;
  int RentalDtmfValues::*rentalNumber = nullptr;
  QString RentalDtmfValues::*rentalText = nullptr;
  // A list of the settings record: the member that gives its size to the decoder.
  int SettingsListSizes::*listSize = nullptr;
};

namespace settingrows {

using memorymap::RentalDtmfBlock;
using memorymap::SettingsBlockA;
using namespace fieldbits;
using L = SettingsListSizes;
using R = RentalDtmfValues;
using V = SettingsValues;

// What every row has.
constexpr SettingDescriptor row(const char* key, ControlKind kind, const char* meaning,
                                int fileLine, RadioField field, Coding coding, int parameter,
                                int start, int onNew) {
  return {key, kind, meaning, fileLine, field, coding, parameter, start, onNew};
}

constexpr SettingDescriptor recordList(const char* key, const char* meaning, int fileLine, int byte,
                                       int mask, Coding coding, int parameter, int start, int onNew,
                                       int V::*value, int L::*listSize) {
  SettingDescriptor s = row(key, ControlKind::List, meaning, fileLine, {SettingsBlockA, byte, mask},
                            coding, parameter, start, onNew);
  s.recordNumber = value;
  s.listSize = listSize;
  return s;
}

constexpr SettingDescriptor recordCheck(const char* key, const char* meaning, const char* caption,
                                        int fileLine, int byte, int bit, Coding coding, int start,
                                        int onNew, bool V::*value) {
  SettingDescriptor s = row(key, ControlKind::Check, meaning, fileLine, {SettingsBlockA, byte, bit},
                            coding, 0, start, onNew);
  s.caption = caption;
  s.recordFlag = value;
  return s;
}

constexpr SettingDescriptor recordUpDown(const char* key, const char* meaning, int byte,
                                         Coding coding, int start, int onNew, int V::*value) {
  SettingDescriptor s = row(key, ControlKind::UpDown, meaning, 0, {SettingsBlockA, byte, WholeByte},
                            coding, 0, start, onNew);
  s.recordNumber = value;
  return s;
}

constexpr SettingDescriptor rentalNumber(const char* key, ControlKind kind, const char* meaning,
                                         int fileLine, int byte, int mask, int start, int onNew,
                                         int R::*value) {
  SettingDescriptor s = row(key, kind, meaning, fileLine, {RentalDtmfBlock, byte, mask},
                            Coding::RentalBlock, 0, start, onNew);
  s.rentalNumber = value;
  return s;
}

// A text box's text is the same at the start and after New.
constexpr SettingDescriptor rentalText(const char* key, const char* meaning, int fileLine, int byte,
                                       const char* startText, QString R::*value) {
  SettingDescriptor s = row(key, ControlKind::Text, meaning, fileLine,
                            {RentalDtmfBlock, byte, WholeByte}, Coding::RentalBlock, 0, 0, 0);
  s.startText = startText;
  s.rentalText = value;
  return s;
}

constexpr Coding Entry = Coding::Entry;
constexpr Coding Wrapped = Coding::Wrapped;
constexpr Coding OrElse = Coding::OrElse;
constexpr Coding Fifteens = Coding::Fifteens;
constexpr Coding Tenths = Coding::Tenths;
constexpr Coding Flag = Coding::Flag;
constexpr Coding InvertedFlag = Coding::InvertedFlag;
constexpr int Kept = kKeptByNew;

}  // namespace settingrows

inline constexpr int kSettingCount = 30;

// The rows with a channel-file line come first, in the file's order. Bytes count from the
// block's first byte: the settings record is 16 bytes from 4080, the rental and DTMF block 8
// bytes from 4090. For the P1 and P2 long-press keys New's own positions (9 and 8) do not
// exist in the key function list, so New selects its first entry.
// clang-format off
inline constexpr std::array<SettingDescriptor, kSettingCount> kSettingTable = [] {
  using namespace settingrows;
  return std::array<SettingDescriptor, kSettingCount>{{
      //         key, meaning, file line, byte, bits, coding, parameter, start, New;
      //         value, list size
      recordList("autoPowerOff", "auto power-off", 6, 9, WholeByte, Entry, 0, 0, 0,
                 &V::autoPowerOff, &L::autoPowerOff),
      recordList("squelchLevel", "squelch level", 7, 4, WholeByte, Wrapped, 0, 2, 2,
                 &V::squelch, &L::squelch),
      recordList("scanResume", "scan resume mode", 8, 8, 0x20, Entry, 0, 1, 1,
                 &V::scanResume, &L::scanResume),
      recordList("txTimeout", "transmit time-out", 9, 10, WholeByte, Wrapped, 0, 3, 3,
                 &V::txTimeout, &L::txTimeout),
      // The radio's voice prompt has three choices.
      recordList("voicePrompt", "voice prompt", 10, 5, WholeByte, Wrapped, 3, 1, 1,
                 &V::voicePrompt, &L::voicePrompt),
      recordList("batterySaveRatio", "battery-save ratio", 11, 2, WholeByte, Fifteens, 0, 3, 3,
                 &V::batterySave, &L::batterySave),

      //          key, meaning, caption as designed, file line, byte, bit, coding;
      //          start, New, value
      recordCheck("powerOnTone", "power-on tone", "开机提示音", 12, 6, 0x80, Flag,
                  1, 1, &V::powerOnTone),
      recordCheck("endTone", "end tone", "结束提示音", 13, 6, 0x10, Flag,
                  0, 0, &V::endTone),
      recordCheck("batterySave", "battery save", "省电模式", 14, 6, 0x04, Flag,
                  1, 1, &V::batterySaveOn),
      recordCheck("keyTone", "key tone", "按键提示音", 15, 6, 0x20, Flag,
                  1, 1, &V::keyTone),
      recordCheck("txInhibit", "transmit inhibit", "发射禁止", 16, 8, 0x40,
                  InvertedFlag, 0, 0, &V::txInhibit),
      recordCheck("lowVoltageTone", "low-voltage tone", "低电压提示音", 17, 6, 0x01, Flag,
                  1, 1, &V::lowVoltageTone),
      recordCheck("fanOffOnTx", "fan off on transmit", "发射关风扇", 18, 6, 0x08, Flag,
                  0, 0, &V::fanOffOnTx),

      recordList("p1LongPress", "P1 key long press", 19, 13, HighNibble, Entry, 0, 0, 0,
                 &V::p1Long, &L::p1Long),
      recordList("p1ShortPress", "P1 key short press", 20, 13, LowNibble, Entry, 0, 1, 0,
                 &V::p1Short, &L::p1Short),
      recordList("topLongPress", "top key long press", 21, 14, HighNibble, Entry, 0, 0, 7,
                 &V::topLong, &L::topLong),
      recordList("topShortPress", "top key short press", 22, 14, LowNibble, Entry, 0, 5, 1,
                 &V::topShort, &L::topShort),
      recordList("p2LongPress", "P2 key long press", 23, 15, HighNibble, Entry, 0, 0, 0,
                 &V::p2Long, &L::p2Long),
      recordList("p2ShortPress", "P2 key short press", 24, 15, LowNibble, Entry, 0, 0, 0,
                 &V::p2Short, &L::p2Short),

      recordCheck("rentalFunction", "rental function", "租赁功能", 25, 6, 0x02, Flag,
                  0, Kept, &V::rental),
      recordCheck("voxInhibitOnRx", "VOX inhibit on receive", "接收禁止VOX", 26, 8, 0x10, Flag,
                  1, 1, &V::voxInhibitOnRx),
      recordList("voxSensitivity", "VOX sensitivity", 27, 11, WholeByte, OrElse, 4, 2, 2,
                 &V::voxSensitivity, &L::voxSensitivity),
      recordList("voxDelay", "VOX delay", 28, 12, WholeByte, OrElse, 2, 2, 2,
                 &V::voxDelay, &L::voxDelay),

      //         key, meaning, file line, byte (the digit count, the digits after it),
      //         start and New, value
      rentalText("dtmfCode", "end-of-transmission DTMF code", 29, 3, "123", &R::dtmfCode),
      //           key, kind, meaning, file line, byte, bits, start, New, value
      rentalNumber("dtmfTiming", ControlKind::List, "DTMF timing", 30, 2, WholeByte, 5, 5,
                   &R::dtmfTiming),

      // Not in the channel file.
      recordCheck("fanSwitch", "fan switch", "风扇开关", 0, 6, 0x40, Flag,
                  0, Kept, &V::fanSwitch),
      recordUpDown("longPressTimeTenths", "long-press time", 3, Tenths, 15, Kept,
                   &V::longPressTenths),
      // The rental time counts 10-minute units in one 16-bit number.
      rentalNumber("rentalDays", ControlKind::UpDown, "rental days", 0, 0, TwoBytes, 0, 0,
                   &R::days),
      rentalNumber("rentalHours", ControlKind::UpDown, "rental hours", 0, 0, TwoBytes, 1, 1,
                   &R::hours),
      rentalNumber("rentalMinutes", ControlKind::UpDown, "rental minutes", 0, 0, TwoBytes, 0, 0,
                   &R::minutes),
  }};
}();
// clang-format on

// The row of the setting with this key; null for a key that names none.
constexpr const SettingDescriptor* settingWithKey(std::string_view key) {
  for (const SettingDescriptor& setting : kSettingTable) {
    if (key == setting.key) return &setting;
  }
  return nullptr;
}

// The setting's name in the installed language, for messages: "squelch level". The row's
// `meaning` is the same name in English.
QString settingName(const SettingDescriptor& setting);
// The name of what a field holds, for messages: a setting's name, and "rental time" for the
// field that the rental days, hours and minutes share.
QString fieldName(const RadioField& field);

// The row of a value of the rental and DTMF block. Looked up where a constant is needed: a value
// that no row holds fails the build (std::array::at past its end).
constexpr const SettingDescriptor& rentalSettingOf(int RentalDtmfValues::*value) {
  size_t index = 0;
  while (index < kSettingTable.size() && kSettingTable[index].rentalNumber != value) ++index;
  return kSettingTable.at(index);
}
constexpr const SettingDescriptor& rentalSettingOf(QString RentalDtmfValues::*value) {
  size_t index = 0;
  while (index < kSettingTable.size() && kSettingTable[index].rentalText != value) ++index;
  return kSettingTable.at(index);
}

namespace settingchecks {

// Every row has its key and meaning and exactly one member in the plain values.
constexpr bool rowsAreComplete() {
  for (const SettingDescriptor& s : kSettingTable) {
    const int members = (s.recordNumber != nullptr) + (s.recordFlag != nullptr) +
                        (s.rentalNumber != nullptr) + (s.rentalText != nullptr);
    if (s.key == nullptr || s.meaning == nullptr || members != 1) return false;
  }
  return true;
}

// No two rows share a key.
constexpr bool keysApart() {
  for (size_t i = 0; i < kSettingTable.size(); ++i) {
    for (size_t j = i + 1; j < kSettingTable.size(); ++j) {
      if (std::string_view(kSettingTable[i].key) == kSettingTable[j].key) return false;
    }
  }
  return true;
}

// No two settings of the settings record share a bit.
constexpr bool recordFieldsApart() {
  for (size_t i = 0; i < kSettingTable.size(); ++i) {
    for (size_t j = i + 1; j < kSettingTable.size(); ++j) {
      const RadioField& a = kSettingTable[i].field;
      const RadioField& b = kSettingTable[j].field;
      if (a.block == memorymap::SettingsBlockA && b.block == a.block && a.byte == b.byte &&
          (a.mask & b.mask) != 0) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace settingchecks

static_assert(settingchecks::rowsAreComplete(),
              "every setting needs its key, its meaning and one member of its block's values");
static_assert(settingchecks::keysApart(), "two settings have the same key");
static_assert(settingchecks::recordFieldsApart(),
              "two settings of the settings record use the same bit");

}  // namespace q5
