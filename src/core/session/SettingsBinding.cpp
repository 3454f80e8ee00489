/*
 * Copies values between the settings controls and plain records by walking kSettingTable, so no
 * setting is named here. Each table row carries pointers to members of the records, and a null
 * pointer means that the row has no part in that record. Reading and showing test the same
 * pointers, which keeps both directions matched.
 */
#include "session/SettingsBinding.h"

#include "base/Wording.h"
#include "edit/FunctionSettings.h"
#include "radio/SettingTable.h"

namespace q5 {

SettingsValues settingsValuesOf(const FunctionSettings& f) {
  SettingsValues v;
  for (const SettingDescriptor& setting : kSettingTable) {
    // A pointer to member picks the field of v that this row fills; fields that no row points to
    // keep their initial value.
    if (setting.recordNumber) v.*setting.recordNumber = f.number(setting);
    // Any number but 0 counts as true, so 2 reads as true and showSettings puts it back as 1.
    if (setting.recordFlag) v.*setting.recordFlag = f.number(setting) != 0;
  }
  return v;
}

SettingsListSizes settingsListSizesOf(const FunctionSettings& f) {
  SettingsListSizes s;
  for (const SettingDescriptor& setting : kSettingTable) {
    if (setting.listSize) s.*setting.listSize = f.control<ListSetting>(setting).count();
  }
  return s;
}

void showSettings(FunctionSettings& f, const SettingsValues& v) {
  // What the radio holds replaces whatever a channel file gave.
  f.clearUnheldValues();
  for (const SettingDescriptor& setting : kSettingTable) {
    if (setting.recordNumber) f.setNumber(setting, v.*setting.recordNumber);
    if (setting.recordFlag) f.setNumber(setting, v.*setting.recordFlag ? 1 : 0);
  }
}

RentalDtmfValues rentalDtmfValuesOf(const FunctionSettings& f) {
  RentalDtmfValues v;
  for (const SettingDescriptor& setting : kSettingTable) {
    if (setting.rentalNumber) v.*setting.rentalNumber = f.number(setting);
    if (setting.rentalText) v.*setting.rentalText = f.control<TextSetting>(setting).text();
  }
  return v;
}

QString showRentalDtmf(FunctionSettings& f, const RentalDtmfValues& v) {
  for (const SettingDescriptor& setting : kSettingTable) {
    if (setting.rentalNumber) f.setNumber(setting, v.*setting.rentalNumber);
    if (setting.rentalText) f.control<TextSetting>(setting).setText(v.*setting.rentalText);
  }
  // The days are read back after the loop has set them. If v.days is 455 and the control stopped
  // lower, the two differ and the text gives both figures.
  if (f.rentalDays.value() == v.days) return QString();
  // An erased block counts 455 days; the control stops short of that.
  return wording(Wording::RentalShownAs)
      .arg(v.days)
      .arg(v.hours)
      .arg(v.minutes)
      .arg(f.rentalDays.value());
}

}  // namespace q5
