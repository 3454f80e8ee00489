#include "radio/SettingTable.h"

#include "base/Wording.h"
#include "radio/BlockText.h"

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

QString fieldName(const RadioField& field) {
  if (field == rentalSettingOf(&RentalDtmfValues::days).field)
    return wording(Wording::RentalTimeName);
  for (const SettingDescriptor& setting : kSettingTable) {
    if (setting.field == field) return settingName(setting);
  }
  return QString();
}

QString withFieldOf(const QString& block, const QString& source, const RadioField& field) {
  QString kept = block;
  const bool twoBytes = field.mask == fieldbits::TwoBytes;
  for (int byte = field.byte; byte <= field.byte + (twoBytes ? 1 : 0); ++byte) {
    const int mask = twoBytes ? 0xFF : field.mask;
    const int ours = blocktext::byteAt(block, byte);
    const int theirs = blocktext::byteAt(source, byte);
    if (ours < 0 || theirs < 0) continue;
    kept.replace(2 * byte, 2, blocktext::byteText((ours & ~mask) | (theirs & mask)));
  }
  return kept;
}

}  // namespace q5
