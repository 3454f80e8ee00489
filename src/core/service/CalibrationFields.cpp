/*
 * Converts the three 8-byte calibration blocks to and from the texts of the adjustment window,
 * guided by one table of fields. The table is built on first use and then shared by lookups,
 * decoding and encoding. Decoding picks the fields of the requested block and turns their bytes
 * into text. Encoding lays down the fixed bytes, then adds each field's bytes, and gives up at the
 * first text that is refused.
 */
#include "service/CalibrationFields.h"

#include <QStringList>
#include <algorithm>

#include "base/Wording.h"
#include "radio/BlockText.h"
#include "radio/MemoryMap.h"
#include "service/HexDigits.h"

namespace q5 {

namespace {

using memorymap::CalibrationBlockA;
using memorymap::CalibrationBlockB;
using memorymap::CalibrationBlockC;

constexpr int MaxByte = 0xFF;
constexpr int FineTuneScale = 10;

// The bytes of a block that no field holds, as the radio expects them to be written.
struct FixedByte {
  quint16 block;
  int offset;
  quint8 value;
};
// Together with the fields these cover each byte of the three blocks exactly once. Block A needs
// no entry, since the fine-tune word and six power bytes fill it. A field added on one of these
// offsets would overwrite the fixed byte.
constexpr FixedByte FixedBytes[] = {
    {CalibrationBlockB, 0, 0x00},
    {CalibrationBlockB, 3, 0xFF},
    {CalibrationBlockB, 7, 0xFF},
    {CalibrationBlockC, 3, 0xFF},
};

// The limit of 63 acts on typed text at key release only. The encoder takes anything up to 255, so
// a high power stepped to 200 is written as 200.
CalibrationField powerField(int number, const char* caption, int offset, int upDownMaximum) {
  CalibrationField field;
  field.number = number;
  field.caption = QString::fromUtf8(caption);
  field.block = CalibrationBlockA;
  field.byteOffset = offset;
  field.initialText = QStringLiteral("0");
  field.maxLength = 3;
  field.digitsOnly = true;
  field.keyReleaseLimit = 63;
  field.hasUpDown = true;
  field.upDownMaximum = upDownMaximum;
  return field;
}

// Three characters allow up to 999, so the key release limit cuts a typed 300 to 255, the most the
// byte can hold.
CalibrationField deviationField(int number, const char* caption, int offset) {
  CalibrationField field;
  field.number = number;
  field.caption = QString::fromUtf8(caption);
  field.block = CalibrationBlockB;
  field.byteOffset = offset;
  field.initialText = QStringLiteral("0");
  field.maxLength = 3;
  field.digitsOnly = true;
  field.keyReleaseLimit = MaxByte;
  field.hasUpDown = true;
  field.upDownMaximum = MaxByte;
  return field;
}

// The three fields of the "1846 MOD" group, named for the outside radio chip family they tune.
CalibrationField modulationField(int number, const char* caption, int offset, int start) {
  CalibrationField field;
  field.number = number;
  field.caption = QString::fromUtf8(caption);
  field.block = CalibrationBlockC;
  field.byteOffset = offset;
  field.initialText = QString::number(start);
  // Five characters and no key release limit let a value such as 300 stay in the box;
  // decimalFieldByte refuses it when the block is encoded.
  field.maxLength = 5;
  field.digitsOnly = true;
  field.hasUpDown = true;
  field.upDownMaximum = MaxByte;
  // Equal to the initial text, so the arrows begin from the value shown.
  field.upDownStart = start;
  return field;
}

// Levels are hexadecimal, so they have no digit filter, no numeric limit and no up-down. Their
// text is checked only when it is encoded.
CalibrationField levelField(int number, const char* caption, int offset, const char* initial) {
  CalibrationField field;
  field.number = number;
  field.caption = QString::fromUtf8(caption);
  field.block = CalibrationBlockC;
  field.byteOffset = offset;
  field.encoding = FieldEncoding::Level;
  field.initialText = QString::fromLatin1(initial);
  return field;
}

QList<CalibrationField> buildFields() {
  CalibrationField fineTune;
  fineTune.number = 413;
  fineTune.caption = QStringLiteral("频率调整 / 微调");
  fineTune.block = CalibrationBlockA;
  fineTune.byteOffset = 0;
  fineTune.encoding = FieldEncoding::FineTune;
  fineTune.initialText = QStringLiteral("0");
  fineTune.maxLength = 5;
  fineTune.hasUpDown = true;
  // The up-down range ends at 4095, though a typed text is accepted up to MaxFineTune.
  fineTune.upDownMaximum = 4095;

  // The high-power up-downs run to 200 although a typed value above 63 is cut to 63.
  return {
      fineTune,
      powerField(401, "高功率 / 低段", 2, 200),
      powerField(414, "中功率 / 低段", 3, 63),
      powerField(402, "高功率 / 高段", 4, 200),
      powerField(403, "低功率 / 低段", 5, 63),
      powerField(415, "中功率 / 高段", 6, 63),
      powerField(404, "低功率 / 高段", 7, 63),
      deviationField(407, "CTC频偏", 1),
      deviationField(408, "DCS频偏", 2),
      deviationField(409, "窄带频偏", 4),
      deviationField(410, "窄带CTC频偏", 5),
      deviationField(411, "窄带DCS频偏", 6),
      modulationField(405, "1846 MOD / 基本 / 频偏", 0, 45),
      modulationField(406, "1846 MOD / 特", 1, 62),
      modulationField(412, "1846 MOD / 特 / 频偏", 2, 51),
      levelField(201, "低电压提示电平", 4, "00"),
      levelField(202, "低电压自动关机", 5, "0D"),
      levelField(203, "高温电平", 6, "87"),
      levelField(204, "低温电平", 7, "60"),
  };
}

bool isCalibrationBlock(quint16 address) {
  return address == CalibrationBlockA || address == CalibrationBlockB ||
         address == CalibrationBlockC;
}

QString blockName(quint16 address) {
  return QString::number(address, 16).toUpper();
}

// The bytes of one field from its text in `texts`.
Encoded encodedField(const CalibrationField& field, const CalibrationTexts& texts) {
  // A field absent from the map is reported as having no value, which differs from a present but
  // empty text: that one reaches the encoder and is refused as empty.
  const auto text = texts.constFind(field.number);
  if (text == texts.cend()) return Problem(wording(Wording::FieldHasNoValue));
  switch (field.encoding) {
    case FieldEncoding::FineTune:
      return fineTuneWord(*text);
    case FieldEncoding::Decimal:
      return decimalFieldByte(*text);
    case FieldEncoding::Level:
      return levelFieldByte(*text);
  }
  return Problem(wording(Wording::FieldHasNoValue));
}

}  // namespace

// The list is built once, on the first call, and is constant afterwards, so references and
// pointers into it stay valid while the program runs.
const QList<CalibrationField>& calibrationFields() {
  static const QList<CalibrationField> fields = buildFields();
  return fields;
}

// The result points into the shared table; the caller does not own it and must handle null for an
// unknown number.
const CalibrationField* calibrationField(int number) {
  const auto& fields = calibrationFields();
  const auto found =
      std::find_if(fields.cbegin(), fields.cend(),
                   [number](const CalibrationField& f) { return f.number == number; });
  return found == fields.cend() ? nullptr : &*found;
}

// Numeric order, unlike the table's byte order, where 413 comes first and 201 to 204 last. A field
// with a number outside these two ranges would have to be added here as well.
QList<int> serviceFileFieldOrder() {
  QList<int> order;
  for (int number = 201; number <= 204; ++number) order.append(number);
  for (int number = 401; number <= 415; ++number) order.append(number);
  return order;
}

QString fieldName(const CalibrationField& field) {
  return QStringLiteral("Edit%1 (%2)").arg(field.number).arg(field.caption);
}

// The last decimal digit of the word is lost: 1234 is shown as 123, and encoding that text again
// gives 1230.
QString fineTuneText(quint16 word) {
  return QString::number(word / FineTuneScale);
}

// The text is multiplied by 10 and stored high byte first: 123 becomes 1230, or 04 CE. The largest
// text, 6553, gives FF FA; 6554 would need 65540, which is beyond 16 bits.
Encoded fineTuneWord(const QString& text) {
  if (text.isEmpty()) return Problem(wording(Wording::FieldIsEmpty));
  bool ok = false;
  const qlonglong value = text.toLongLong(&ok);
  // Both tests are needed: toLongLong alone would accept a sign, and a long run of digits can
  // overflow it. Such an overflow is reported as not a whole number, not as above the maximum.
  if (!blocktext::isDecimal(text) || !ok) {
    return Problem(wording(Wording::FieldNotWholeNumber).arg(text, QString::number(MaxFineTune)));
  }
  if (value > MaxFineTune) {
    return Problem(wording(Wording::FieldAboveMaximum).arg(text, QString::number(MaxFineTune)));
  }
  const int word = int(value * FineTuneScale);
  QByteArray bytes;
  bytes += char(word >> 8);
  bytes += char(word & MaxByte);
  return bytes;
}

QString decimalFieldText(int byte) {
  return QString::number(byte);
}

// Accepts 0 to 255. A larger number gets the same message as a text that is no number, and that
// message carries the limit.
Encoded decimalFieldByte(const QString& text) {
  if (text.isEmpty()) return Problem(wording(Wording::FieldIsEmpty));
  bool ok = false;
  const qlonglong value = text.toLongLong(&ok);
  if (!blocktext::isDecimal(text) || !ok || value > MaxByte) {
    return Problem(wording(Wording::FieldNotWholeNumber).arg(text, QString::number(MaxByte)));
  }
  return QByteArray(1, char(value));
}

QString levelFieldText(int byte) {
  return hexdigits::byteText(byte);
}

Encoded levelFieldByte(const QString& text) {
  if (text.isEmpty()) return Problem(wording(Wording::FieldIsEmpty));
  if (!hexdigits::isHex(text, 2)) return Problem(wording(Wording::FieldNotTwoHexDigits).arg(text));
  // The check above guarantees two hex digits, so the conversion needs no success flag: 0D gives
  // the byte 13.
  return QByteArray(1, char(text.toInt(nullptr, 16)));
}

// An address outside the three calibration blocks also gives nothing. The fixed bytes are neither
// checked nor reported, so a block encoded again from these texts gets the standard ones.
std::optional<CalibrationTexts> decodeCalibrationBlock(quint16 address, const QByteArray& block) {
  if (!isCalibrationBlock(address) || block.size() != memorymap::BlockSize) return std::nullopt;
  // Going through quint8 keeps bytes from 0x80 up positive where char is signed; FF must read as
  // 255, not -1.
  const auto byte = [&block](int index) { return int(quint8(block.at(index))); };
  CalibrationTexts texts;
  for (const CalibrationField& field : calibrationFields()) {
    if (field.block != address) continue;
    const int at = field.byteOffset;
    switch (field.encoding) {
      case FieldEncoding::FineTune:
        texts.insert(field.number, fineTuneText(quint16((byte(at) << 8) | byte(at + 1))));
        break;
      case FieldEncoding::Decimal:
        texts.insert(field.number, decimalFieldText(byte(at)));
        break;
      case FieldEncoding::Level:
        texts.insert(field.number, levelFieldText(byte(at)));
        break;
    }
  }
  return texts;
}

// Texts of other blocks' fields are ignored, so the full set of texts can be passed for each
// address. With several bad texts, the one earliest in the table is named, and no partial block is
// returned.
Encoded encodeCalibrationBlock(quint16 address, const CalibrationTexts& texts) {
  if (!isCalibrationBlock(address))
    return Problem(wording(Wording::NotCalibrationBlock).arg(blockName(address)));
  QByteArray block(memorymap::BlockSize, '\0');
  for (const FixedByte& fixed : FixedBytes) {
    if (fixed.block == address) block[fixed.offset] = char(fixed.value);
  }
  for (const CalibrationField& field : calibrationFields()) {
    if (field.block != address) continue;
    const Encoded encoded = encodedField(field, texts);
    if (!encoded)
      return Problem(wording(Wording::FieldRefused).arg(fieldName(field), encoded.problem().what));
    // Overwrites as many bytes as the encoder gave, two for the fine tune and one for the others,
    // so the block keeps its length.
    block.replace(field.byteOffset, int(encoded->size()), *encoded);
  }
  return block;
}

}  // namespace q5
