/*
 * Converts between the 8-byte rental and DTMF block and its plain values. Decoding takes its byte
 * positions from the setting table, while encoding appends the bytes in a fixed order, so the two
 * must agree. Decoding turns values outside their range into "no selection" or an empty code;
 * encoding returns a Problem for a value that does not fit.
 */
#include "radio/RentalBlock.h"

#include "base/Wording.h"
#include "radio/BlockText.h"
#include "radio/MemoryMap.h"
#include "radio/SettingTable.h"

namespace q5 {

namespace {

// The rental time counts 10-minute units.
constexpr int UnitsPerHour = 6;
constexpr int HoursPerDay = 24;
constexpr int UnitsPerDay = UnitsPerHour * HoursPerDay;
constexpr int MinutesPerUnit = 10;
// The longest rental time is 65535 units: 455 days, 2 hours and 30 minutes.
constexpr int MaxRentalCount = 0xFFFF;

// The DTMF timing byte counts 2.5 ms units: entry * 4 + 20, so 50 ms is 20.
constexpr int TimingBase = 20;
// One entry is 10 ms: entry 5 gives byte 40, which is 100 ms.
constexpr int TimingStep = 4;

constexpr const SettingDescriptor& TimingSetting = rentalSettingOf(&RentalDtmfValues::dtmfTiming);
constexpr int RentalPosition = rentalSettingOf(&RentalDtmfValues::days).field.byte;  // two bytes
constexpr int TimingByte = TimingSetting.field.byte;
constexpr int CountByte = rentalSettingOf(&RentalDtmfValues::dtmfCode).field.byte;
constexpr int FirstDigitByte = CountByte + 1;

// A character's position here is its code in the block, so the order must not change.
const QString DtmfDigits = QStringLiteral("0123456789ABCD*#");

}  // namespace

bool RentalDtmfValues::operator==(const RentalDtmfValues& o) const {
  return days == o.days && hours == o.hours && minutes == o.minutes && dtmfTiming == o.dtmfTiming &&
         dtmfCode == o.dtmfCode;
}

std::optional<QByteArray> dtmfCodeBytes(const QString& digits) {
  QByteArray bytes;
  for (QChar digit : digits) {
    const int code = DtmfDigits.indexOf(digit.toUpper());
    if (code < 0) return std::nullopt;
    bytes += char(code);
  }
  return bytes;
}

QString dtmfDigitsOf(const QByteArray& bytes) {
  QString digits;
  // The mask keeps the index within the sixteen characters, whatever the byte holds.
  for (const char byte : bytes) digits += DtmfDigits.at(byte & 0xF);
  return digits;
}

RentalDtmfValues decodeRentalDtmf(const QByteArray& block, int timingEntries) {
  const auto byte = [&block](int index) { return blockbytes::byteOr(block, index); };
  RentalDtmfValues v;

  // Bytes 00 9D give 157 units: 157 mod 6 is 1, so 10 minutes; 157 div 6 is 26 hours, so 1 day and
  // 2 hours.
  const int rental = byte(RentalPosition) * 256 + byte(RentalPosition + 1);
  v.minutes = rental % UnitsPerHour * MinutesPerUnit;
  v.hours = rental / UnitsPerHour % HoursPerDay;
  v.days = rental / UnitsPerHour / HoursPerDay;

  // Truncated toward zero, as the radio's own software does: bytes 17 to 19 still give entry 0.
  const int timing = (byte(TimingByte) - TimingBase) / TimingStep;
  v.dtmfTiming = timing >= 0 && timing < timingEntries ? timing : -1;

  // An erased count byte FF gives 15 here, which is above four and so leaves the code empty.
  const int count = byte(CountByte) & 0xF;
  v.dtmfCode =
      count <= DtmfCodeMaxLength ? dtmfDigitsOf(block.mid(FirstDigitByte, count)) : QString();
  return v;
}

Encoded encodeRentalDtmf(const RentalDtmfValues& v) {
  // Minutes short of a full unit are dropped: 25 minutes count as 2 units. Only the total is
  // checked, so 30 hours pass as 1 day and 6 hours.
  const int rental = v.days * UnitsPerDay + v.hours * UnitsPerHour + v.minutes / MinutesPerUnit;
  if (rental < 0 || rental > MaxRentalCount)
    return Problem(wording(Wording::RentalTooLong).arg(v.days).arg(v.hours).arg(v.minutes));
  const int timing = v.dtmfTiming < 0 ? TimingSetting.onNew : v.dtmfTiming;
  const int timingByte = timing * TimingStep + TimingBase;
  // Entry 58 gives 252 and still fits the byte; 59 gives 256 and is refused.
  if (timingByte > 0xFF) return Problem(wording(Wording::DtmfTimingRefused).arg(timing));
  const std::optional<QByteArray> digits = dtmfCodeBytes(v.dtmfCode);
  if (!digits || v.dtmfCode.size() > DtmfCodeMaxLength)
    return Problem(wording(Wording::DtmfCodeRefused).arg(v.dtmfCode));
  QByteArray block;
  block += char(rental >> 8);
  block += char(rental & 0xFF);
  block += char(timingByte);
  block += char(v.dtmfCode.size());
  block += *digits;
  // Four bytes and at most four digits never exceed the block; unused digit places become 00.
  return block.leftJustified(memorymap::BlockSize, '\0');
}

}  // namespace q5
