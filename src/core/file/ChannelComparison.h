#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "base/Wording.h"
#include "file/ChannelFile.h"

namespace q5 {

struct DisplayWords;

// A value of the radio's that no channel file line carries, as a side shows it: "Rental time",
// "2 d 3 h 50 min".
struct RadioOnlyValue {
  QString name;
  QString shown;
};

// One side of a comparison: the 16 channels and the settings, as the cells and setting values
// of a channel file, and which of them the side carries. A channel file carries everything; a
// backup holds what the radio holds, which has no column 12; a CSV file carries no settings;
// the screen shows no column 12, as the grid never shows it.
struct ChannelSet {
  std::array<ChannelLineCells, kChannelCount> channels{};  // grid rows 1..16, columns 1..12
  std::array<SettingValue, kSettingLineCount> settings{};  // in line order (kSettingLines)
  bool carriesCompander = true;                            // column 12
  bool carriesSettings = true;
  // The rental time, the long-press time and the fan switch, on a side that holds what the
  // radio holds (a backup); empty on one that does not carry them (a channel file, a CSV list).
  QList<RadioOnlyValue> radioValues;
};

// A channel file's contents as a side that carries everything.
ChannelSet channelSetOf(const ChannelFileContents& contents);

// One value that differs: a channel's cell (channel 1..16, column 1..12) or a setting (channel
// 0, settingLine the setting's line in the channel file, 6..30).
struct ChannelDifference {
  int channel = 0;
  int column = 0;
  int settingLine = 0;
  QString before;  // as the first side shows it
  QString after;   // as the second side shows it

  bool isSetting() const { return channel == 0; }
};

// What differs between two sides, among what both carry: the channels in order, each column in
// grid order, then the settings in line order. The cells compare as texts, so both sides' words
// must be in one language. Column 12 compares as the radio and a channel list take it: an
// existing channel's empty cell is OFF, and a channel without a receive frequency has none. A list
// or a check box compares by its position or state, a text by its text; the differences show a
// list's text (its position when it has none) and a check box's state as the words' ON and OFF.
QList<ChannelDifference> compareChannelSets(const ChannelSet& first, const ChannelSet& second,
                                            const DisplayWords& words);

// The words that name a grid column (1..12) and a setting by its file line (6..30) in a
// difference or on the channel sheet, and a setting's value as a difference shows it.
Wording columnWording(int column);
Wording settingWording(int settingLine);
QString shownSettingValue(int settingLine, const SettingValue& value, const DisplayWords& words);

// The differences in words, one line per channel that differs and one per setting:
// "Channel 5: TX tone 67.0 -> 88.5; busy lock OFF -> ON", "Squelch level: 3 -> 5".
QStringList differenceLines(const QList<ChannelDifference>& differences);

// The radio's values that both sides carry and that differ, one line each, as a setting's
// difference reads: "Rental time: 1 h -> 2 d 3 h 50 min".
QStringList radioValueDifferences(const ChannelSet& first, const ChannelSet& second);
// The radio's values that one side carries and the other, named, does not: "Rental time: not in
// b.tr19 (a.q5backup: 2 d 3 h 50 min)". So two sides that hold the same among what both carry
// are not taken for the same radio's data.
QStringList notCarriedLines(const ChannelSet& first, const QString& firstName,
                            const ChannelSet& second, const QString& secondName);

}  // namespace q5
