#pragma once

#include <QByteArray>

#include "radio/Encoded.h"

namespace q5 {

// The function settings as the radio's 16-byte record (4080-408F) holds them. List settings are
// entry numbers counted from 0, -1 when nothing is selected. kSettingTable (radio/SettingTable.h)
// says which control shows each and where the record keeps it.
struct SettingsValues {
  // The values the settings window has when the program starts, from kSettingTable.
  SettingsValues();

  int autoPowerOff{};
  int squelch{};
  int scanResume{};  // 0 "CO", 1 "TO"
  int txTimeout{};
  int voicePrompt{};
  int batterySave{};  // "1:1" to "1:4"
  int voxSensitivity{};
  int voxDelay{};
  int p1Long{};
  int p1Short{};
  int topLong{};
  int topShort{};
  int p2Long{};
  int p2Short{};

  bool powerOnTone{};
  bool endTone{};
  bool batterySaveOn{};
  bool keyTone{};
  bool txInhibit{};
  bool lowVoltageTone{};
  bool fanOffOnTx{};
  bool fanSwitch{};
  bool voxInhibitOnRx{};
  bool rental{};

  int longPressTenths{};  // 5 to 25

  bool operator==(const SettingsValues& other) const;
  bool operator!=(const SettingsValues& other) const { return !(*this == other); }
};

// How many entries each settings list has: a value read from the radio that lies beyond its list
// leaves the list without a selection. The member values are the lists that the language loader
// builds; without a language file the designed lists have other sizes.
struct SettingsListSizes {
  int autoPowerOff = 16;
  int squelch = 10;
  int scanResume = 2;
  int txTimeout = 13;
  int voicePrompt = 3;
  int batterySave = 4;
  int voxSensitivity = 8;
  int voxDelay = 4;
  int p1Long = 8;
  int p1Short = 8;
  int topLong = 8;
  int topShort = 8;
  int p2Long = 8;
  int p2Short = 8;
};

// The settings of the 16-byte record, with the radio's guards: every list index comes out inside
// its list or -1. Missing bytes read as erased memory.
SettingsValues decodeSettings(const QByteArray& record, const SettingsListSizes& sizes = {});

// The 16 bytes of the settings record. A list without a selection is written with the
// selection New gives it. An entry number that its field cannot hold (a side key beyond 15, as
// the designed lists allow) refuses the record with a message naming the setting.
Encoded encodeSettings(const SettingsValues& values);

}  // namespace q5
