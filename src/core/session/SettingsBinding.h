#pragma once

#include <QString>

#include "radio/RentalBlock.h"
#include "radio/SettingsRecord.h"

namespace q5 {

class FunctionSettings;

// Between the function settings window's controls and the plain values of the radio's settings
// record (4080-408F) and rental and DTMF block (4090), as kSettingTable pairs them. The windows'
// controls are the model: a read shows the decoded values in them, a write takes the values to
// encode from them.

// The values the controls hold now.
SettingsValues settingsValuesOf(const FunctionSettings& functions);
// How many entries the settings lists hold now (they change with the language).
SettingsListSizes settingsListSizesOf(const FunctionSettings& functions);
// Shows decoded settings in the controls.
void showSettings(FunctionSettings& functions, const SettingsValues& values);

RentalDtmfValues rentalDtmfValuesOf(const FunctionSettings& functions);
// Shows a decoded rental and DTMF block: the rental days, hours and minutes, the DTMF timing and
// the DTMF code.
// Returns what the controls could not show as the radio holds it (a rental time of more days
// than the days control goes to), empty when everything fitted.
QString showRentalDtmf(FunctionSettings& functions, const RentalDtmfValues& values);

}  // namespace q5
