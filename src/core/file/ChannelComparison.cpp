/*
 * Compares two sets of channels and settings value by value and puts the differences into words.
 * compareChannelSets yields one flat list, a channel's fields next to each other and the settings
 * after the channels, and differenceLines depends on that grouping when it joins a channel's
 * changes into one line. The radio's own values are not in that list: radioValueDifferences
 * compares them when both sides carry them, and notCarriedLines reports them when one side does.
 */
#include "file/ChannelComparison.h"

#include <string_view>

#include "base/Wording.h"
#include "cells/ChannelFields.h"
#include "lang/ChannelWords.h"
#include "lang/Texts.h"

namespace q5 {

namespace {

// The name of each grid column 1..12 in a difference.
constexpr std::array<Wording, kChannelCellCount> kColumnNames = {
    Wording::CompareColumnRxFrequency,     Wording::CompareColumnRxTone,
    Wording::CompareColumnTxFrequency,     Wording::CompareColumnTxTone,
    Wording::CompareColumnPower,           Wording::CompareColumnBandwidth,
    Wording::CompareColumnScanAdd,         Wording::CompareColumnBusyLock,
    Wording::CompareColumnTailElimination, Wording::CompareColumnVox,
    Wording::CompareColumnPttId,           Wording::CompareColumnCompander,
};

// The name of each setting with a file line, by its key.
struct SettingName {
  const char* key;
  Wording name;
};
// Looked up by key, not by position, so the order here is free; everySettingLineNamed checks the
// keys at compile time.
constexpr std::array<SettingName, kSettingLineCount> kSettingNames = {{
    {"autoPowerOff", Wording::CompareSettingAutoPowerOff},
    {"squelchLevel", Wording::CompareSettingSquelch},
    {"scanResume", Wording::CompareSettingScanResume},
    {"txTimeout", Wording::CompareSettingTxTimeout},
    {"voicePrompt", Wording::CompareSettingVoicePrompt},
    {"batterySaveRatio", Wording::CompareSettingBatterySaveRatio},
    {"powerOnTone", Wording::CompareSettingPowerOnTone},
    {"endTone", Wording::CompareSettingEndTone},
    {"batterySave", Wording::CompareSettingBatterySave},
    {"keyTone", Wording::CompareSettingKeyTone},
    {"txInhibit", Wording::CompareSettingTxInhibit},
    {"lowVoltageTone", Wording::CompareSettingLowVoltageTone},
    {"fanOffOnTx", Wording::CompareSettingFanOffOnTx},
    {"p1LongPress", Wording::CompareSettingP1Long},
    {"p1ShortPress", Wording::CompareSettingP1Short},
    {"topLongPress", Wording::CompareSettingTopLong},
    {"topShortPress", Wording::CompareSettingTopShort},
    {"p2LongPress", Wording::CompareSettingP2Long},
    {"p2ShortPress", Wording::CompareSettingP2Short},
    {"rentalFunction", Wording::CompareSettingRental},
    {"voxInhibitOnRx", Wording::CompareSettingVoxInhibitOnRx},
    {"voxSensitivity", Wording::CompareSettingVoxSensitivity},
    {"voxDelay", Wording::CompareSettingVoxDelay},
    {"dtmfCode", Wording::CompareSettingDtmfCode},
    {"dtmfTiming", Wording::CompareSettingDtmfTiming},
}};

const SettingLine& lineOf(int settingLine) {
  return kSettingLines[size_t(settingLine - kFirstSettingLine)];
}

// Every setting line has its name.
constexpr bool everySettingLineNamed() {
  for (const SettingLine& line : kSettingLines) {
    int names = 0;
    for (const SettingName& entry : kSettingNames) {
      // Compared as string_view, because == on two const char* would compare addresses. Counting
      // the matches instead of stopping at the first one also catches a key that is listed twice.
      if (std::string_view(entry.key) == line.setting->key) ++names;
    }
    if (names != 1) return false;
  }
  return true;
}
static_assert(everySettingLineNamed(), "each setting line needs one name");

// The form decides which member counts. An Index ignores the list text, so one position read in
// two languages is equal; a Flag takes any nonzero number as on, so 1 and 2 are equal.
bool sameSetting(SettingForm form, const SettingValue& first, const SettingValue& second) {
  switch (form) {
    case SettingForm::Index:
      return first.number == second.number;
    case SettingForm::Flag:
      return (first.number != 0) == (second.number != 0);
    case SettingForm::Length:
      return first.text == second.text;
  }
  return true;
}

// An Index prefers its list text and falls back on its position. A negative position without a
// text gives an empty string, which differenceLines writes as the wording for an empty value.
QString shownSetting(SettingForm form, const SettingValue& value, const DisplayWords& words) {
  switch (form) {
    case SettingForm::Index:
      if (!value.text.isEmpty()) return value.text;
      return value.number < 0 ? QString() : QString::number(value.number);
    case SettingForm::Flag:
      return value.number != 0 ? words.on : words.off;
    case SettingForm::Length:
      return value.text;
  }
  return value.text;
}

QString shown(const QString& value) {
  return value.isEmpty() ? wording(Wording::CompareEmpty) : value;
}

// A channel's field of one column as the comparison takes it, alone in a channel. Column 12
// counts as the radio and a channel list take it: nothing for a channel that does not exist, as
// for its other fields, and OFF for an existing channel's empty field, which a read leaves so.
Channel comparedField(const Channel& channel, int column) {
  // Starts empty and receives one field, so the comparison and the display see nothing of the
  // channel's other fields.
  Channel compared;
  if (column != ChannelColumns::CompanderColumn) {
    copyField(compared, channel, column);
  } else if (channel.exists()) {
    compared.companderScrambler =
        channel.companderScrambler.isEmpty()
            ? ChannelField<CompanderScrambler>::of(CompanderScrambler::Off)
            : channel.companderScrambler;
  }
  return compared;
}

}  // namespace

Wording columnWording(int column) {
  return kColumnNames[size_t(column - 1)];
}

Wording settingWording(int settingLine) {
  const char* key = lineOf(settingLine).setting->key;
  for (const SettingName& entry : kSettingNames) {
    if (std::string_view(entry.key) == key) return entry.name;
  }
  return Wording::CompareSettingAutoPowerOff;  // never: every line is named (everySettingLineNamed)
}

QString shownSettingValue(int settingLine, const SettingValue& value, const DisplayWords& words) {
  return shownSetting(lineOf(settingLine).form, value, words);
}

QList<ChannelDifference> compareChannelSets(const ChannelSet& first, const ChannelSet& second) {
  QList<ChannelDifference> differences;
  // Column 12 takes part when both sides carry it; otherwise the loop stops at 11, or a side that
  // merely lacks the column would count as OFF against the other's real value.
  const int lastColumn =
      first.carriesCompander && second.carriesCompander ? kChannelCellCount : kChannelCellCount - 1;
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    for (int column = 1; column <= lastColumn; ++column) {
      ChannelDifference difference;
      difference.first = comparedField(first.channels[size_t(channel - 1)], column);
      difference.second = comparedField(second.channels[size_t(channel - 1)], column);
      if (sameField(difference.first, difference.second, column)) continue;
      difference.channel = channel;
      difference.column = column;
      differences.append(difference);
    }
  }
  // A side that carries no settings holds nothing but defaults there, and comparing those would
  // report differences that do not exist.
  if (!first.carriesSettings || !second.carriesSettings) return differences;
  for (int i = 0; i < kSettingLineCount; ++i) {
    const SettingValue& a = first.settings[size_t(i)];
    const SettingValue& b = second.settings[size_t(i)];
    if (sameSetting(kSettingLines[size_t(i)].form, a, b)) continue;
    ChannelDifference difference;
    difference.settingLine = kFirstSettingLine + i;
    difference.firstSetting = a;
    difference.secondSetting = b;
    differences.append(difference);
  }
  return differences;
}

QString differenceSide(const ChannelDifference& difference, Side side, const DisplayWords& words,
                       QChar separator) {
  const bool first = side == Side::First;
  if (difference.isSetting()) {
    return shownSettingValue(difference.settingLine,
                             first ? difference.firstSetting : difference.secondSetting, words);
  }
  return cellOfChannel(difference.column, first ? difference.first : difference.second, words,
                       separator);
}

QStringList differenceLines(const QList<ChannelDifference>& differences, const DisplayWords& words,
                            QChar separator) {
  QStringList lines;
  int channel = 0;
  QStringList changes;
  // Writes the changes gathered so far as the line of `channel`, which must still be the old
  // channel when this runs. With nothing gathered, as at the start or between two settings, it
  // adds no line.
  const auto endChannel = [&] {
    if (!changes.isEmpty()) {
      // The two-argument arg() fills both places in one pass, so a percent sign with a digit
      // inside a value is not taken for a place marker.
      lines << wording(Wording::CompareChannel)
                   .arg(QString::number(channel), changes.join(QStringLiteral("; ")));
    }
    changes.clear();
  };
  for (const ChannelDifference& difference : differences) {
    // A new channel number closes the previous line, and the first setting, with channel 0, closes
    // that of the last channel. Entries for channels 5, 5 and 0 give one channel line, then one
    // setting line.
    if (difference.channel != channel) endChannel();
    channel = difference.channel;
    if (difference.isSetting()) {
      const int line = difference.settingLine;
      lines << wording(Wording::CompareSetting)
                   .arg(wording(settingWording(line)),
                        shown(differenceSide(difference, Side::First, words, separator)),
                        shown(differenceSide(difference, Side::Second, words, separator)));
      continue;
    }
    const int column = difference.column;
    changes << wording(Wording::CompareChange)
                   .arg(wording(columnWording(column)),
                        shown(differenceSide(difference, Side::First, words, separator)),
                        shown(differenceSide(difference, Side::Second, words, separator)));
  }
  // A list that ends with a channel's difference has no later entry to close its line.
  endChannel();
  return lines;
}

// Values are paired by position and a line takes the first side's name, so both lists must hold
// the same values in the same order. Lists of different lengths give no lines.
QStringList radioValueDifferences(const ChannelSet& first, const ChannelSet& second) {
  QStringList lines;
  if (first.radioValues.size() != second.radioValues.size()) return lines;
  for (qsizetype i = 0; i < first.radioValues.size(); ++i) {
    const RadioOnlyValue& a = first.radioValues.at(i);
    const RadioOnlyValue& b = second.radioValues.at(i);
    if (a.shown != b.shown) lines << wording(Wording::CompareSetting).arg(a.name, a.shown, b.shown);
  }
  return lines;
}

QStringList notCarriedLines(const ChannelSet& first, const QString& firstName,
                            const ChannelSet& second, const QString& secondName) {
  const bool firstCarries = !first.radioValues.isEmpty();
  // Equal answers mean that both sides carry values or neither does, which leaves nothing to
  // report here. Past this line exactly one side carries them.
  if (firstCarries == !second.radioValues.isEmpty()) return {};
  const ChannelSet& carrying = firstCarries ? first : second;
  QStringList lines;
  for (const RadioOnlyValue& value : carrying.radioValues) {
    lines << wording(Wording::CompareNotCarried)
                 .arg(value.name, firstCarries ? secondName : firstName,
                      firstCarries ? firstName : secondName, value.shown);
  }
  return lines;
}

}  // namespace q5
