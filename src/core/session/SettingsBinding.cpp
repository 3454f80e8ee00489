#include "session/SettingsBinding.h"

#include "edit/FunctionSettings.h"

namespace q5 {

SettingsValues settingsValuesOf(const FunctionSettings& f) {
  SettingsValues v;
  v.autoPowerOff = f.ComboBox1.index();
  v.squelch = f.ComboBox2.index();
  v.scanResume = f.ComboBox4.index();
  v.txTimeout = f.ComboBox5.index();
  v.voicePrompt = f.ComboBox24.index();
  v.batterySave = f.ComboBox15.index();
  v.voxSensitivity = f.ComboBox6.index();
  v.voxDelay = f.ComboBox7.index();
  v.p1Long = f.ComboBox27.index();
  v.p1Short = f.ComboBox11.index();
  v.topLong = f.ComboBox13.index();
  v.topShort = f.ComboBox119.index();
  v.p2Long = f.ComboBox26.index();
  v.p2Short = f.ComboBox14.index();

  v.powerOnTone = f.CheckBox1.isChecked();
  v.endTone = f.CheckBox2.isChecked();
  v.batterySaveOn = f.CheckBox5.isChecked();
  v.keyTone = f.CheckBox21.isChecked();
  v.txInhibit = f.CheckBox23.isChecked();
  v.lowVoltageTone = f.CheckBox33.isChecked();
  v.fanOffOnTx = f.CheckBox3.isChecked();
  v.fanSwitch = f.CheckBox6.isChecked();
  v.voxInhibitOnRx = f.CheckBox4.isChecked();
  v.rental = f.CheckBox15.isChecked();

  v.longPressTenths = f.UpDown1.value();
  return v;
}

SettingsListSizes settingsListSizesOf(const FunctionSettings& f) {
  SettingsListSizes s;
  s.autoPowerOff = f.ComboBox1.count();
  s.squelch = f.ComboBox2.count();
  s.scanResume = f.ComboBox4.count();
  s.txTimeout = f.ComboBox5.count();
  s.voicePrompt = f.ComboBox24.count();
  s.batterySave = f.ComboBox15.count();
  s.voxSensitivity = f.ComboBox6.count();
  s.voxDelay = f.ComboBox7.count();
  s.p1Long = f.ComboBox27.count();
  s.p1Short = f.ComboBox11.count();
  s.topLong = f.ComboBox13.count();
  s.topShort = f.ComboBox119.count();
  s.p2Long = f.ComboBox26.count();
  s.p2Short = f.ComboBox14.count();
  return s;
}

void showSettings(FunctionSettings& f, const SettingsValues& v) {
  // What the radio holds replaces whatever a channel file gave.
  f.clearUnheldValues();
  f.ComboBox15.setIndex(v.batterySave);     // byte 2
  f.setLongPressTenths(v.longPressTenths);  // byte 3
  f.ComboBox2.setIndex(v.squelch);          // byte 4
  f.ComboBox24.setIndex(v.voicePrompt);     // byte 5

  // Byte 6, high nibble then low nibble, each from bit 0 up.
  f.CheckBox2.setChecked(v.endTone);
  f.CheckBox21.setChecked(v.keyTone);
  f.CheckBox6.setChecked(v.fanSwitch);
  f.CheckBox1.setChecked(v.powerOnTone);
  f.CheckBox33.setChecked(v.lowVoltageTone);
  f.CheckBox15.setChecked(v.rental);
  f.CheckBox5.setChecked(v.batterySaveOn);
  f.CheckBox3.setChecked(v.fanOffOnTx);

  // Byte 8.
  f.CheckBox4.setChecked(v.voxInhibitOnRx);
  f.ComboBox4.setIndex(v.scanResume);
  f.CheckBox23.setChecked(v.txInhibit);

  f.ComboBox1.setIndex(v.autoPowerOff);    // byte 9
  f.ComboBox5.setIndex(v.txTimeout);       // byte 10
  f.ComboBox6.setIndex(v.voxSensitivity);  // byte 11
  f.ComboBox7.setIndex(v.voxDelay);        // byte 12
  f.ComboBox27.setIndex(v.p1Long);         // byte 13
  f.ComboBox11.setIndex(v.p1Short);
  f.ComboBox13.setIndex(v.topLong);  // byte 14
  f.ComboBox119.setIndex(v.topShort);
  f.ComboBox26.setIndex(v.p2Long);  // byte 15
  f.ComboBox14.setIndex(v.p2Short);
}

RentalDtmfValues rentalDtmfValuesOf(const FunctionSettings& f) {
  RentalDtmfValues v;
  v.days = f.UpDown8.value();
  v.hours = f.UpDown9.value();
  v.minutes = f.UpDown10.value();
  v.dtmfTiming = f.ComboBox16.index();
  v.dtmfCode = f.Edit8.text();
  return v;
}

QString showRentalDtmf(FunctionSettings& f, const RentalDtmfValues& v) {
  f.UpDown10.setValue(v.minutes);
  f.UpDown9.setValue(v.hours);
  f.UpDown8.setValue(v.days);
  f.ComboBox16.setIndex(v.dtmfTiming);
  f.Edit8.setText(v.dtmfCode);
  if (f.UpDown8.value() == v.days) return QString();
  // An erased block counts 455 days; the control stops short of that.
  return QStringLiteral(
             "The radio's rental time of %1 days, %2 hours and %3 minutes is shown as "
             "%4 days, the most the rental days can be set to")
      .arg(v.days)
      .arg(v.hours)
      .arg(v.minutes)
      .arg(f.UpDown8.value());
}

}  // namespace q5
