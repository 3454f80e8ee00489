#include "radio/SettingTable.h"

#include "base/Wording.h"

namespace q5 {

// The settings' names are worded in the order of the table's rows, from SettingAutoPowerOff on.
static_assert(int(Wording::SettingRentalMinutes) - int(Wording::SettingAutoPowerOff) + 1 ==
                  kSettingCount,
              "every row of the setting table needs its name among the wordings, in row order");

QString settingName(const SettingDescriptor& setting) {
  const std::ptrdiff_t row = &setting - kSettingTable.data();
  if (row < 0 || row >= kSettingCount) return QLatin1String(setting.meaning);
  return wording(Wording(int(Wording::SettingAutoPowerOff) + int(row)));
}

}  // namespace q5
