// The three calibration blocks as the radio replies them: decoding gives the adjustment window's
// field texts, and they must encode back to the bytes the radio holds.
#include <QStringList>

#include "FuzzSupport.h"
#include "radio/MemoryMap.h"
#include "service/CalibrationFields.h"

using namespace q5;

namespace {

constexpr char kTarget[] = "fuzz_calibration_blocks";
constexpr int kBlockBytes = 8;

QString describe(const CalibrationTexts& texts) {
  QStringList parts;
  for (auto it = texts.cbegin(); it != texts.cend(); ++it)
    parts << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
  return parts.join(QLatin1Char(' '));
}

// The bytes of the block that hold fields. The fine-tune word is kept only as a multiple of
// ten, since the window shows it divided by ten; the other bytes of a block are fixed and the
// program writes its own values there.
QByteArray fieldBytes(quint16 address, const QByteArray& block, bool* canonical) {
  QByteArray kept;
  for (const CalibrationField& field : calibrationFields()) {
    if (field.block != address) continue;
    const int bytes = field.encoding == FieldEncoding::FineTune ? 2 : 1;
    const QByteArray value = block.mid(field.byteOffset, bytes);
    if (field.encoding == FieldEncoding::FineTune && value.toHex().toInt(nullptr, 16) % 10 != 0)
      *canonical = false;
    kept += value;
  }
  return kept;
}

void check(quint16 address, const QByteArray& block, const QByteArray& input) {
  const QString shown = QString::fromLatin1(block.toHex(' '));
  const std::optional<CalibrationTexts> texts = decodeCalibrationBlock(address, block);
  if (!texts) {
    q5fuzz::fail(kTarget, QStringLiteral("block %1 is refused").arg(shown), input);
  }
  const Encoded encoded = encodeCalibrationBlock(address, *texts);
  if (!encoded) {
    q5fuzz::fail(kTarget,
                 QStringLiteral("calibration values read from the radio cannot be written back: "
                                "%1 (block %2 at %3)")
                     .arg(encoded.problem().what, shown)
                     .arg(address, 4, 16),
                 input);
  }
  const std::optional<CalibrationTexts> again = decodeCalibrationBlock(address, encoded.value());
  if (!again) q5fuzz::fail(kTarget, QStringLiteral("a written block does not decode"), input);
  q5fuzz::expectSame(kTarget, QStringLiteral("the field texts change on their way through"),
                     describe(*texts), describe(*again), input);
  bool canonical = true;
  const QByteArray read = fieldBytes(address, block, &canonical);
  if (canonical) {
    bool unused = true;
    q5fuzz::expectSameBytes(kTarget,
                            QStringLiteral("the fields do not write back as they were read"), read,
                            fieldBytes(address, encoded.value(), &unused), input);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  q5fuzz::silenceQtMessages();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = q5fuzz::bytesOf(data, size);
  const QByteArray block = q5fuzz::blockOf(input, kBlockBytes);
  for (quint16 address :
       {memorymap::CalibrationBlockA, memorymap::CalibrationBlockB, memorymap::CalibrationBlockC}) {
    decodeCalibrationBlock(address, input);
    check(address, block, input);
  }
  // Texts as the service file or a typing user gives them.
  const QString text = QString::fromUtf8(input);
  // Only that they return matters here, not what.
  static_cast<void>(fineTuneWord(text));
  static_cast<void>(decimalFieldByte(text));
  static_cast<void>(levelFieldByte(text));
  return 0;
}
