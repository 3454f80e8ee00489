#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "radio/Encoded.h"

namespace q5 {

// The rental time, DTMF timing and end-of-transmission DTMF code (block 4090).
struct RentalDtmfValues {
  int days = 0;        // 0 to 255
  int hours = 0;       // 0 to 23
  int minutes = 0;     // 0 to 50 in steps of 10
  int dtmfTiming = 0;  // entry ("50ms" to "150ms"), -1 when nothing is selected
  QString dtmfCode;    // up to four DTMF digits

  bool operator==(const RentalDtmfValues& other) const;
  bool operator!=(const RentalDtmfValues& other) const { return !(*this == other); }
};

constexpr int DtmfTimingEntries = 11;
constexpr int DtmfCodeMaxLength = 4;

// One byte per DTMF digit: "0" to "9" are 00 to 09, "A" to "D" 0A to 0D, "*" 0E, "#" 0F ("a" to
// "d" count as "A" to "D"). Any other character has no code.
std::optional<QByteArray> dtmfCodeBytes(const QString& digits);
// The DTMF digits of digit bytes; only the low nibble of each byte is used.
QString dtmfDigitsOf(const QByteArray& bytes);

// The values of the 8-byte block. The rental count v gives (v div 6) div 24 days,
// (v div 6) mod 24 hours and (v mod 6) * 10 minutes; a DTMF timing outside the list and a digit
// count above four leave no selection and an empty code. Missing bytes read as erased memory.
RentalDtmfValues decodeRentalDtmf(const QByteArray& block, int timingEntries = DtmfTimingEntries);

// The block of the values. A timing without a selection is written as New's (100 ms). A code that
// holds anything but DTMF digits, or more than four, refuses the block, as does a rental time
// beyond the 16-bit count.
Encoded encodeRentalDtmf(const RentalDtmfValues& values);

}  // namespace q5
