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
  TextSetting fineTune;           // field 413
  TextSetting highPowerLowBand;   // field 401
  TextSetting midPowerLowBand;    // field 414
  TextSetting highPowerHighBand;  // field 402
  TextSetting lowPowerLowBand;    // field 403
  TextSetting midPowerHighBand;   // field 415
  TextSetting lowPowerHighBand;   // field 404
  // Block 40A8: the deviations.
  TextSetting ctcssDeviation;        // field 407
  TextSetting dcsDeviation;          // field 408
  TextSetting narrowDeviation;       // field 409
  TextSetting narrowCtcssDeviation;  // field 410
  TextSetting narrowDcsDeviation;    // field 411
  // Block 40B0: the "1846 MOD" group and the four levels (two hex digits each).
  TextSetting modulationBaseDeviation;     // field 405
  TextSetting modulationSpecial;           // field 406
  TextSetting modulationSpecialDeviation;  // field 412
  TextSetting lowVoltageAlertLevel;        // field 201
  TextSetting lowVoltageOffLevel;          // field 202
  TextSetting highTemperatureLevel;        // field 203
  TextSetting lowTemperatureLevel;         // field 204

  UpDownSetting fineTunePosition;                    // field 413
  UpDownSetting highPowerLowBandPosition;            // field 401
  UpDownSetting midPowerLowBandPosition;             // field 414
  UpDownSetting highPowerHighBandPosition;           // field 402
  UpDownSetting lowPowerLowBandPosition;             // field 403
  UpDownSetting midPowerHighBandPosition;            // field 415
  UpDownSetting lowPowerHighBandPosition;            // field 404
  UpDownSetting ctcssDeviationPosition;              // field 407
  UpDownSetting dcsDeviationPosition;                // field 408
  UpDownSetting narrowDeviationPosition;             // field 409
  UpDownSetting narrowCtcssDeviationPosition;        // field 410
  UpDownSetting narrowDcsDeviationPosition;          // field 411
  UpDownSetting modulationBaseDeviationPosition;     // field 405
  UpDownSetting modulationSpecialPosition;           // field 406
  UpDownSetting modulationSpecialDeviationPosition;  // field 412

  // Write the production date with the next radio write ("写入出厂日期").
  CheckSetting writeProductionDate;
  // The power-supply adjustment's result: "OK !", "Fail !" or empty.
  TextSetting supplyResult;

  // The text box of a field number (see calibrationFields()); null for a number that names none.
  TextSetting* fieldText(int number);
  // The up-down of a field number; null for the level fields, which have none.
  UpDownSetting* fieldPosition(int number);

  // Every field's text.
  CalibrationTexts texts() const;
  // Sets the texts of the fields named; the others stay. Up-downs follow as for typing.
  void setTexts(const CalibrationTexts& texts);

  // A key was released in the field: a value above the field's limit is replaced by the limit.
  void fieldKeyReleased(int number);
  // An arrow of the field's up-down: the position moves by one step and the field shows it.
  void fieldStepped(int number, bool up);

 private:
  // The text of a field with an up-down changed: a number moves the up-down to it.
  void fieldTextChanged(int number);

  QHash<int, TextSetting*> edits_;
  QHash<int, UpDownSetting*> upDowns_;
};

// A key typed into a field that takes digits only: the key, or a null QChar when it is dropped.
// Digits, Backspace (8) and Enter (13) pass.
QChar calibrationDigitKey(QChar key);

}  // namespace q5
