// The function settings record as the radio replies it: decoding gives the settings, and they
// must encode back to the bytes the radio holds.
#include <QStringList>

#include "FuzzSupport.h"
#include "radio/BlockText.h"
#include "radio/SettingTable.h"

using namespace q5;

namespace {

constexpr char kTarget[] = "fuzz_settings_record";
constexpr int kRecordBytes = 16;

QString describe(const SettingsValues& v) {
  QStringList parts;
  for (const SettingDescriptor& setting : kSettingTable) {
    if (setting.recordNumber) parts << QString::number(v.*setting.recordNumber);
    if (setting.recordFlag) parts << QString::number(v.*setting.recordFlag);
  }
  return parts.join(QLatin1Char(' '));
}

// A record as the program writes it, with every value inside its list: the values the radio
// holds that the decoder guards (an entry beyond its list, a long press outside 0.5 to 2.5 s,
// a battery-save step that is not one) and the fixed bytes are not kept.
bool canonical(const QByteArray& record, const SettingsListSizes& sizes) {
  const auto byte = [&record](int index) { return blockbytes::byteOr(record, index); };
  if (byte(0) != 0x10 || byte(1) != 0 || byte(7) != 0xFF || (byte(8) & 0x8F) != 0x8F) return false;
  for (const SettingDescriptor& setting : kSettingTable) {
    if (setting.field.block != memorymap::SettingsBlockA) continue;
    const int field = setting.field.valueIn(byte(setting.field.byte));
    switch (setting.coding) {
      case Coding::Flag:
      case Coding::InvertedFlag:
        break;
      case Coding::Tenths:
        if (field < 5 || field > 25) return false;
        break;
      case Coding::Fifteens:
        if (field % 15 != 0 || field < 15 || field / 15 > sizes.*setting.listSize) return false;
        break;
      default:
        if (field >= sizes.*setting.listSize) return false;
        break;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  q5fuzz::silenceQtMessages();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = q5fuzz::bytesOf(data, size);
  const SettingsListSizes sizes;

  decodeSettings(input, sizes);

  const QByteArray record = q5fuzz::blockOf(input, kRecordBytes);
  const SettingsValues values = decodeSettings(record, sizes);
  const Encoded encoded = encodeSettings(values);
  if (!encoded) {
    q5fuzz::fail(kTarget,
                 QStringLiteral("settings read from the radio cannot be written back: %1 (record "
                                "%2)")
                     .arg(encoded.problem().what, QString::fromLatin1(record.toHex(' '))),
                 input);
  }
  const SettingsValues again = decodeSettings(encoded.value(), sizes);
  const Encoded twice = encodeSettings(again);
  q5fuzz::expectSameBytes(kTarget, QStringLiteral("a written record does not write back the same"),
                          encoded.value(), twice.valueOr(QByteArray()), input);
  if (canonical(record, sizes)) {
    q5fuzz::expectSame(kTarget, QStringLiteral("the settings change on their way through"),
                       describe(values), describe(again), input);
    q5fuzz::expectSameBytes(kTarget,
                            QStringLiteral("the record does not write back as it was read"), record,
                            encoded.value(), input);
  }
  return 0;
}
