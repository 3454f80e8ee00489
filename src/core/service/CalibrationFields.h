#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

#include "radio/Encoded.h"

namespace q5 {

// The radio's calibration values, as the factory adjustment window shows them. Each value is one
// field of the window, named by its number (401 is high power, low band), and lives in one
// byte (the fine tune: one 16-bit word) of three 8-byte blocks of the programming address space.

// The texts of calibration fields by field number. A read, the service file and the window
// exchange these; a field that is not named is left as it is.
using CalibrationTexts = QMap<int, QString>;

enum class FieldEncoding {
  Decimal,   // one byte, written in decimal digits
  FineTune,  // a 16-bit word, high byte first, shown divided by 10 with the fraction dropped
  Level,     // one byte, shown and typed as its two hex digits
};

// What the window and the radio know about one field.
struct CalibrationField {
  int number = 0;      // 201 to 204, 401 to 415
  QString caption;     // where the field stands in the window: its row (and column)
  quint16 block = 0;   // CalibrationBlockA, B or C
  int byteOffset = 0;  // the first byte in the block
  FieldEncoding encoding = FieldEncoding::Decimal;
  QString initialText;
  int maxLength = 0;  // characters the text box takes; 0 for no limit
  bool digitsOnly = false;
  std::optional<int> keyReleaseLimit;  // a larger typed value is replaced by it
  bool hasUpDown = false;
  int upDownMinimum = 0;
  int upDownMaximum = 0;
  int upDownStart = 0;
};

// Every calibration field, block by block in byte order.
const QList<CalibrationField>& calibrationFields();
// The field of a number, or null for a number that names none.
const CalibrationField* calibrationField(int number);
// The field numbers in the order the service file keeps them: 201 to 204, then 401 to 415.
QList<int> serviceFileFieldOrder();
// The field as messages name it: the window's name of its text box and its caption.
QString fieldName(const CalibrationField& field);

// Field encodings. Each encoder takes the field's text and gives its bytes, or refuses a text
// that does not fit them and says why.
constexpr int MaxFineTune = 6553;  // 65530, the largest multiple of 10 that fits the word
QString fineTuneText(quint16 word);
Encoded fineTuneWord(const QString& text);
QString decimalFieldText(int byte);
Encoded decimalFieldByte(const QString& text);
// A level is shown as its byte's two hex digits, and its text must be exactly two hex digits
// (either case).
QString levelFieldText(int byte);
Encoded levelFieldByte(const QString& text);

// The texts of the fields of the block at `address` (one of the three calibration blocks), from
// the block's 8 bytes. Nothing when the block is not 8 bytes.
std::optional<CalibrationTexts> decodeCalibrationBlock(quint16 address, const QByteArray& block);
// The block's 8 bytes from the fields' texts, its fixed bytes filled in. Refused, with the
// field named, when a text is missing or does not fit its bytes.
Encoded encodeCalibrationBlock(quint16 address, const CalibrationTexts& texts);

}  // namespace q5
