#pragma once

#include <QChar>
#include <QHash>
#include <QObject>

#include "controls/ControlState.h"
#include "service/CalibrationFields.h"

namespace q5 {

// The state of the factory adjustment window: the calibration fields with their up-downs, the
// production-date box that the radio write consults, and the power-supply result. The fields
// are the calibration values: a read fills them, the service file loads and saves them, and
// Adjust writes them to the radio. They keep their values for the whole run.
class CalibrationValues : public QObject {
  Q_OBJECT
 public:
  explicit CalibrationValues(QObject* parent = nullptr);

  // Block 40A0: fine tune, then the power levels by band.
  TextSetting Edit413;
  TextSetting Edit401;
  TextSetting Edit414;
  TextSetting Edit402;
  TextSetting Edit403;
  TextSetting Edit415;
  TextSetting Edit404;
  // Block 40A8: the deviations.
  TextSetting Edit407;
  TextSetting Edit408;
  TextSetting Edit409;
  TextSetting Edit410;
  TextSetting Edit411;
  // Block 40B0: the "1846 MOD" group and the four levels (two hex digits each).
  TextSetting Edit405;
  TextSetting Edit406;
  TextSetting Edit412;
  TextSetting Edit201;
  TextSetting Edit202;
  TextSetting Edit203;
  TextSetting Edit204;

  UpDownSetting UpDown413;
  UpDownSetting UpDown401;
  UpDownSetting UpDown414;
  UpDownSetting UpDown402;
  UpDownSetting UpDown403;
  UpDownSetting UpDown415;
  UpDownSetting UpDown404;
  UpDownSetting UpDown407;
  UpDownSetting UpDown408;
  UpDownSetting UpDown409;
  UpDownSetting UpDown410;
  UpDownSetting UpDown411;
  UpDownSetting UpDown405;
  UpDownSetting UpDown406;
  UpDownSetting UpDown412;

  // Write the production date with the next radio write ("写入出厂日期").
  CheckSetting CheckBox3;
  // The power-supply adjustment's result: "OK !", "Fail !" or empty.
  TextSetting Label25;

  // The text box of a field number (see calibrationFields()); null for a number that names none.
  TextSetting* edit(int number);
  // The up-down of a field number; null for the level fields, which have none.
  UpDownSetting* upDown(int number);

  // Every field's text.
  CalibrationTexts texts() const;
  // Sets the texts of the fields named; the others stay. Up-downs follow as for typing.
  void setTexts(const CalibrationTexts& texts);

  // A key was released in the field: a value above the field's limit is replaced by the limit.
  void EditKeyUp(int number);
  // An arrow of the field's up-down: the position moves by one step and the field shows it.
  void UpDownClick(int number, bool up);

 private:
  // The text of a field with an up-down changed: a number moves the up-down to it.
  void EditChange(int number);

  QHash<int, TextSetting*> edits_;
  QHash<int, UpDownSetting*> upDowns_;
};

// A key typed into a field that takes digits only: the key, or a null QChar when it is dropped.
// Digits, Backspace (8) and Enter (13) pass.
QChar calibrationDigitKey(QChar key);

}  // namespace q5
