#pragma once

#include <QString>

#include "radio/Encoded.h"

namespace q5 {

// The function settings as the radio's 16-byte record (4080-408F) holds them. List settings are
// entry numbers counted from 0, -1 when nothing is selected. The member values are those the
// settings window has when the program starts.
struct SettingsValues {
  int autoPowerOff = 0;    // ComboBox1
  int squelch = 2;         // ComboBox2
  int scanResume = 1;      // ComboBox4: 0 "CO", 1 "TO"
  int txTimeout = 3;       // ComboBox5
  int voicePrompt = 1;     // ComboBox24
  int batterySave = 3;     // ComboBox15: "1:1" to "1:4"
  int voxSensitivity = 2;  // ComboBox6
  int voxDelay = 2;        // ComboBox7
  int p1Long = 0;          // ComboBox27
  int p1Short = 1;         // ComboBox11
  int topLong = 0;         // ComboBox13
  int topShort = 5;        // ComboBox119
  int p2Long = 0;          // ComboBox26
  int p2Short = 0;         // ComboBox14

  bool powerOnTone = true;     // CheckBox1
  bool endTone = false;        // CheckBox2
  bool batterySaveOn = true;   // CheckBox5
  bool keyTone = true;         // CheckBox21
  bool txInhibit = false;      // CheckBox23
  bool lowVoltageTone = true;  // CheckBox33
  bool fanOffOnTx = false;     // CheckBox3
  bool fanSwitch = false;      // CheckBox6
  bool voxInhibitOnRx = true;  // CheckBox4
  bool rental = false;         // CheckBox15

  int longPressTenths = 15;  // UpDown1, 5 to 25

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

// The selections that New gives the settings lists. For the P1 and P2 long-press keys New's own
// positions (9 and 8) do not exist in the key function list, so New selects its first entry.
namespace newselection {
constexpr int AutoPowerOff = 0;
constexpr int Squelch = 2;
constexpr int ScanResume = 1;
constexpr int TxTimeout = 3;
constexpr int VoicePrompt = 1;
constexpr int BatterySave = 3;
constexpr int VoxSensitivity = 2;
constexpr int VoxDelay = 2;
constexpr int P1Long = 0;
constexpr int P1Short = 0;
constexpr int TopLong = 7;
constexpr int TopShort = 1;
constexpr int P2Long = 0;
constexpr int P2Short = 0;
constexpr int DtmfTiming = 5;
}  // namespace newselection

// The settings of a 16-byte record (32 hex characters), with the radio's guards: every list
// index comes out inside its list or -1. Missing or non-hex characters read as erased memory.
SettingsValues decodeSettings(const QString& recordHex, const SettingsListSizes& sizes = {});

// The 32 hex characters of the settings record. A list without a selection is written with the
// selection New gives it. An entry number that its field cannot hold (a side key beyond 15, as
// the designed lists allow) refuses the record with a message naming the setting.
Encoded encodeSettings(const SettingsValues& values);

}  // namespace q5
