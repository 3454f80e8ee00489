/*
 * Builds service-mode frames and interprets answers, without sending anything itself. For the
 * supply, an answer goes through supplyReadings to supplyCalibrationValue; supplyValueAccepted has
 * to be asked before supplyCalibrationWrite, which does no range check. For the duty class,
 * dutyBlockChange takes the whole answer and returns either a patched copy of it as the write
 * frame or a reason for writing nothing.
 */
#include "service/ServiceFrames.h"

#include <numeric>

#include "base/HexText.h"
#include "base/Wording.h"
#include "service/HexDigits.h"

namespace q5::serviceframes {

namespace {

const QByteArray ServiceHandshakeStart = QByteArrayLiteral("\x02\x06");
const QByteArray ServiceHandshakeAnswer = QByteArrayLiteral("\x06\x06");
const QByteArray AgingCommand = QByteArrayLiteral("\x56\x08");
const QByteArray SupplyWriteHead = QByteArrayLiteral("\x57\x03\x01\xBE");  // count 3, address 01BE
constexpr char DutyAnswerCommand = 0x57;

constexpr int SupplyOffset = 33;
constexpr int SupplyReadingsAt = 1;  // the byte after the 54

// The duty block answer: 57, the count byte and the address (four bytes), then d0..d15.
constexpr int DutyDataAt = 4;
constexpr int DutyWriteBytes = 20;  // the answer without its last byte
constexpr int D7 = 7;
constexpr int D10 = 10;
constexpr int D14 = 14;
constexpr int D15 = 15;
constexpr int DutyClassCount = 4;
constexpr int MaxByte = 0xFF;

int dutyByte(const QByteArray& answer, int d) {
  // Without the cast, a byte above 7F would come out negative where char is signed, and the class
  // and range tests would misjudge it.
  return quint8(answer.at(DutyDataAt + d));
}

}  // namespace

QByteArray serviceHandshakeFrame(const QString& handshakeWord) {
  return ServiceHandshakeStart + handshakeWord.toUpper().toLatin1();
}

QByteArray serviceHandshakeReply(const QString& handshakeWord) {
  const QByteArray reply = ServiceHandshakeAnswer + handshakeWord.toLower().toLatin1();
  // The two leading 06 bytes cancel out, so the check byte equals the exclusive-or of the word's
  // bytes alone.
  return reply + checkByte(reply);
}

char checkByte(const QByteArray& bytes) {
  char check = 0;
  for (const char byte : bytes) check ^= byte;
  return check;
}

QByteArray agingFrame() {
  return AgingCommand + AgingFrequency + AgingFrequency;
}

std::optional<SupplyReadings> supplyReadings(const QByteArray& answer) {
  SupplyReadings readings{};
  if (!answer.startsWith(SupplyAnswerCommand) ||
      answer.size() < SupplyReadingsAt + qsizetype(readings.size()))
    return std::nullopt;
  for (int i = 0; i < int(readings.size()); ++i)
    readings[i] = quint8(answer.at(SupplyReadingsAt + i));
  return readings;
}

int supplyCalibrationValue(const SupplyReadings& readings) {
  // Readings 120, 121, 121 and 121 sum to 483; integer division gives 120, and 120 - 33 = 87,
  // which is accepted.
  const int sum = std::accumulate(readings.cbegin(), readings.cend(), 0);
  return sum / int(readings.size()) - SupplyOffset;
}

bool supplyValueAccepted(int value) {
  return value >= MinSupplyValue && value <= MaxSupplyValue;
}

QByteArray supplyCalibrationWrite(int value) {
  return SupplyWriteHead + char(value);
}

QStringList dutyClasses() {
  return {QStringLiteral("不常发射"), QStringLiteral("较常发射"), QStringLiteral("常常发射"),
          QStringLiteral("超常发射")};
}

bool isDutyBlockAnswer(const QByteArray& answer) {
  return answer.startsWith(DutyAnswerCommand) && answer.size() >= DutyWriteBytes;
}

DutyBlockChange dutyBlockChange(const QByteArray& answer, int classIndex) {
  DutyBlockChange change;
  if (!isDutyBlockAnswer(answer)) {
    change.action = DutyBlockChange::Action::Refuse;
    change.reason = wording(Wording::DutyAnswerNotBlock).arg(quotedHex(BytesToHex(answer)));
    return change;
  }
  const int marker = dutyByte(answer, D14);
  const int current = dutyByte(answer, D15);
  // The action still has its initial LeaveAlone here, so this return and the next are not
  // refusals.
  if (marker != DutyMarker) {
    change.reason = wording(Wording::DutyNotMarked).arg(hexdigits::byteText(marker));
    return change;
  }
  if (current >= DutyClassCount) {
    change.reason = wording(Wording::DutyNoClass).arg(hexdigits::byteText(current));
    return change;
  }

  // From here on, a return before the frame is complete is a refusal; Write is set last.
  change.action = DutyBlockChange::Action::Refuse;
  if (classIndex < 0 || classIndex >= DutyClassCount) {
    change.reason =
        wording(Wording::DutyClassNotSelected).arg(dutyClasses().join(QStringLiteral(", ")));
    return change;
  }
  // A higher class lowers both bytes: from class 1 to 3 the shift is 10 * (1 - 3) = -20, so a d7
  // of 50 becomes 30, while 15 would give -5 and be refused.
  const int shift = DutyClassStep * (current - classIndex);
  // Both sums are tested before the frame is built, since one outside 0 to 255 would wrap in the
  // char cast.
  for (const int d : {D7, D10}) {
    const int value = dutyByte(answer, d) + shift;
    if (value < 0 || value > MaxByte) {
      change.reason = wording(Wording::DutyShiftUnfit)
                          .arg(current)
                          .arg(classIndex)
                          .arg(d)
                          .arg(value)
                          .arg(dutyByte(answer, d));
      return change;
    }
  }

  // The answer's own command, count and address are reused as the head of the write.
  QByteArray frame = answer.left(DutyWriteBytes);
  frame[DutyDataAt + D7] = char(dutyByte(answer, D7) + shift);
  frame[DutyDataAt + D10] = char(dutyByte(answer, D10) + shift);
  frame[DutyDataAt + D15] = char(classIndex);
  change.action = DutyBlockChange::Action::Write;
  change.frame = frame;
  return change;
}

}  // namespace q5::serviceframes
