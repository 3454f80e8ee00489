/*
 * Gives settings and their fields a name for messages, and merges single fields from one block
 * into another. Names are found by a row's position in the setting table, so the wordings must
 * follow the table's order.
 */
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

QString fieldName(const RadioField& field) {
  // Checked before the table, because days, hours and minutes share this field and the loop would
  // name it after the first of those rows.
  if (field == rentalSettingOf(&RentalDtmfValues::days).field)
    return wording(Wording::RentalTimeName);
  for (const SettingDescriptor& setting : kSettingTable) {
    if (setting.field == field) return settingName(setting);
  }
  return QString();
}

QByteArray withFieldOf(const QByteArray& block, const QByteArray& source, const RadioField& field) {
  QByteArray kept = block;
  const bool twoBytes = field.mask == fieldbits::TwoBytes;
  for (int byte = field.byte; byte <= field.byte + (twoBytes ? 1 : 0); ++byte) {
    if (byte >= block.size() || byte >= source.size()) continue;
    const int mask = twoBytes ? 0xFF : field.mask;
    // Only the masked bits come from `source`: with mask F0, block byte 12 and source byte 34 give
    // 32.
    kept[byte] = char((quint8(block.at(byte)) & ~mask) | (quint8(source.at(byte)) & mask));
  }
  return kept;
}

}  // namespace q5
