#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "base/Wording.h"
#include "file/ChannelFile.h"
#include "values/Channel.h"

namespace q5 {

struct DisplayWords;

// A value of the radio's that no channel file line carries, as a side shows it: "Rental time",
// "2 d 3 h 50 min".
struct RadioOnlyValue {
  QString name;
  QString shown;
};

// One side of a comparison: the 16 channels as values, the settings as the setting values of a
// channel file's lines, and which of them the side carries. A channel file carries everything;
// a backup holds what the radio holds, which has no column 12; a CSV file carries no settings;
// the screen shows no column 12, as the grid never shows it.
struct ChannelSet {
  Channels channels{};                                     // channels 1..16
  std::array<SettingValue, kSettingLineCount> settings{};  // in line order (kSettingLines)
  bool carriesCompander = true;                            // column 12
  bool carriesSettings = true;
  // The rental time, the long-press time and the fan switch, on a side that holds what the
  // radio holds (a backup); empty on one that does not carry them (a channel file, a CSV list).
  QList<RadioOnlyValue> radioValues;
};

// One value that differs: a channel's field (channel 1..16, column 1..12, the grid column that
// shows it) or a setting (channel 0, settingLine the setting's line in the channel file, 6..30).
struct ChannelDifference {
  int channel = 0;
  int column = 0;
  int settingLine = 0;
  // A channel's difference: the field of `column` as each side holds it, column 12 as it is
  // compared (see compareChannelSets); the other fields are empty.
  Channel first;
  Channel second;
  // A setting's difference: the value of each side.
  SettingValue firstSetting;
  SettingValue secondSetting;

  bool isSetting() const { return channel == 0; }
};

// What differs between two sides, among what both carry: the channels in order, each field in
// grid column order, then the settings in line order. The fields compare as values, with the text
// a field came as when it has one, so the sides need not be in one language. Column 12 compares
// as the radio and a channel list take it: an existing channel's empty field is OFF, and a
// channel without a receive frequency has none. A list or a check box compares by its position or
// state, a text by its text.
QList<ChannelDifference> compareChannelSets(const ChannelSet& first, const ChannelSet& second);

// The words that name a grid column (1..12) and a setting by its file line (6..30) in a
// difference or on the channel sheet, and a setting's value as a difference shows it.
Wording columnWording(int column);
Wording settingWording(int settingLine);
QString shownSettingValue(int settingLine, const SettingValue& value, const DisplayWords& words);

// One side's value of a difference in these words and with this decimal separator, as
// differenceLines writes it (an empty value stays empty here).
enum class Side { First, Second };
QString differenceSide(const ChannelDifference& difference, Side side, const DisplayWords& words,
                       QChar separator);

// The differences in words, one line per channel that differs and one per setting:
// "Channel 5: TX tone 67.0 -> 88.5; busy lock OFF -> ON", "Squelch level: 3 -> 5". A field is
// written as the grid writes it in these words and with this decimal separator; a setting shows
// its list's text (its position when it has none) and a check box's state as the words' ON and
// OFF.
QStringList differenceLines(const QList<ChannelDifference>& differences, const DisplayWords& words,
                            QChar separator);

// The radio's values that both sides carry and that differ, one line each, as a setting's
// difference reads: "Rental time: 1 h -> 2 d 3 h 50 min".
QStringList radioValueDifferences(const ChannelSet& first, const ChannelSet& second);
// The radio's values that one side carries and the other, named, does not: "Rental time: not in
// b.tr19 (a.q5backup: 2 d 3 h 50 min)". So two sides that hold the same among what both carry
// are not taken for the same radio's data.
QStringList notCarriedLines(const ChannelSet& first, const QString& firstName,
                            const ChannelSet& second, const QString& secondName);

}  // namespace q5
