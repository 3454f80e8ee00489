// The function settings record as the radio replies it: decoding gives the settings, and they
// must encode back to the bytes the radio holds.
#include <QStringList>

#include "FuzzSupport.h"
#include "radio/BlockText.h"
#include "radio/SettingsRecord.h"

using namespace q5;

namespace {

constexpr char kTarget[] = "fuzz_settings_record";
constexpr int kRecordBytes = 16;

QString describe(const SettingsValues& v) {
  QStringList parts;
  for (int value : {v.autoPowerOff, v.squelch, v.scanResume, v.txTimeout, v.voicePrompt,
                    v.batterySave, v.voxSensitivity, v.voxDelay, v.p1Long, v.p1Short, v.topLong,
                    v.topShort, v.p2Long, v.p2Short, v.longPressTenths})
    parts << QString::number(value);
  for (bool flag : {v.powerOnTone, v.endTone, v.batterySaveOn, v.keyTone, v.txInhibit,
                    v.lowVoltageTone, v.fanOffOnTx, v.fanSwitch, v.voxInhibitOnRx, v.rental})
    parts << QString::number(flag);
  return parts.join(QLatin1Char(' '));
}

// A record as the program writes it, with every value inside its list: the values the radio
// holds that the decoder guards (an entry beyond its list, a long press outside 0.5 to 2.5 s,
// a battery-save step that is not one) and the fixed bytes are not kept.
bool canonical(const QString& record, const SettingsListSizes& sizes) {
  const auto byte = [&record](int index) { return blocktext::byteAt(record, index); };
  const auto nibbles = [&byte](int index, int high, int low) {
    return (byte(index) >> 4) < high && (byte(index) & 0xF) < low;
  };
  const int batterySave = byte(2);
  return byte(0) == 0x10 && byte(1) == 0 && batterySave % 15 == 0 && batterySave >= 15 &&
         batterySave / 15 <= sizes.batterySave && byte(3) >= 5 && byte(3) <= 25 &&
         byte(4) < sizes.squelch && byte(5) < sizes.voicePrompt && byte(7) == 0xFF &&
         (byte(8) & 0x8F) == 0x8F && byte(9) < sizes.autoPowerOff && byte(10) < sizes.txTimeout &&
         byte(11) < sizes.voxSensitivity && byte(12) < sizes.voxDelay &&
         nibbles(13, sizes.p1Long, sizes.p1Short) && nibbles(14, sizes.topLong, sizes.topShort) &&
         nibbles(15, sizes.p2Long, sizes.p2Short);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  q5fuzz::silenceQtMessages();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = q5fuzz::bytesOf(data, size);
  const SettingsListSizes sizes;

  decodeSettings(QString::fromLatin1(input), sizes);

  const QString record = q5fuzz::hexOf(input, kRecordBytes).leftJustified(32, QLatin1Char('F'));
  const SettingsValues values = decodeSettings(record, sizes);
  const Encoded encoded = encodeSettings(values);
  if (!encoded.ok()) {
    q5fuzz::fail(kTarget,
                 QStringLiteral("settings read from the radio cannot be written back: %1 (record "
                                "%2)")
                     .arg(encoded.problem, record),
                 input);
  }
  const SettingsValues again = decodeSettings(encoded.hex, sizes);
  q5fuzz::expectSame(kTarget, QStringLiteral("a written record does not write back the same"),
                     encoded.hex, encodeSettings(again).hex, input);
  if (canonical(record, sizes)) {
    q5fuzz::expectSame(kTarget, QStringLiteral("the settings change on their way through"),
                       describe(values), describe(again), input);
    q5fuzz::expectSame(kTarget, QStringLiteral("the record does not write back as it was read"),
                       record, encoded.hex, input);
  }
  return 0;
}
