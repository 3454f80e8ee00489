#include "service/ServiceFrames.h"

#include <numeric>

#include "base/HexText.h"
#include "base/Wording.h"
#include "service/HexDigits.h"

namespace q5::serviceframes {

namespace {

const QString ServiceHandshakeStart = QStringLiteral("0206");
const QString ServiceHandshakeAnswer = QStringLiteral("0606");
const QString AgingCommand = QStringLiteral("5608");
const QString SupplyWriteHead = QStringLiteral("570301BE");  // 57, count 3, address 01BE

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

QString lettersHex(const QByteArray& letters) {
  return QString::fromLatin1(letters.toHex()).toUpper();
}

int dutyByte(const QString& answer, int d) {
  return hexdigits::byteAt(answer, DutyDataAt + d);
}

// Replaces byte `index` of a hex text.
void setByte(QString& hex, int index, int value) {
  hex.replace(2 * index, 2, hexdigits::byteText(value));
}

}  // namespace

QString serviceHandshakeFrame(const QString& handshakeWord) {
  return ServiceHandshakeStart + lettersHex(handshakeWord.toUpper().toLatin1());
}

QString serviceHandshakeReply(const QString& handshakeWord) {
  const QString reply = ServiceHandshakeAnswer + lettersHex(handshakeWord.toLower().toLatin1());
  return reply + checkByte(reply);
}

QString checkByte(const QString& hex) {
  int check = 0;
  for (int i = 0; 2 * i + 1 < hex.size(); ++i) check ^= qMax(0, hexdigits::byteAt(hex, i));
  return hexdigits::byteText(check);
}

QString agingFrame() {
  return AgingCommand + AgingFrequency + AgingFrequency;
}

std::optional<SupplyReadings> supplyReadings(const QString& answer) {
  if (!answer.startsWith(SupplyAnswerCommand)) return std::nullopt;
  SupplyReadings readings{};
  for (int i = 0; i < int(readings.size()); ++i) {
    readings[i] = hexdigits::byteAt(answer, SupplyReadingsAt + i);
    if (readings[i] < 0) return std::nullopt;
  }
  return readings;
}

int supplyCalibrationValue(const SupplyReadings& readings) {
  const int sum = std::accumulate(readings.cbegin(), readings.cend(), 0);
  return sum / int(readings.size()) - SupplyOffset;
}

bool supplyValueAccepted(int value) {
  return value >= MinSupplyValue && value <= MaxSupplyValue;
}

QString supplyCalibrationWrite(int value) {
  return SupplyWriteHead + hexdigits::byteText(value);
}

QStringList dutyClasses() {
  return {QStringLiteral("不常发射"), QStringLiteral("较常发射"), QStringLiteral("常常发射"),
          QStringLiteral("超常发射")};
}

bool isDutyBlockAnswer(const QString& answer) {
  return answer.startsWith(QStringLiteral("57")) &&
         hexdigits::isHex(answer.left(2 * DutyWriteBytes), 2 * DutyWriteBytes);
}

DutyBlockChange dutyBlockChange(const QString& answer, int classIndex) {
  DutyBlockChange change;
  if (!isDutyBlockAnswer(answer)) {
    change.action = DutyBlockChange::Action::Refuse;
    change.reason = wording(Wording::DutyAnswerNotBlock).arg(quotedHex(answer));
    return change;
  }
  const int marker = dutyByte(answer, D14);
  const int current = dutyByte(answer, D15);
  if (hexdigits::byteText(marker) != DutyMarker) {
    change.reason = wording(Wording::DutyNotMarked).arg(hexdigits::byteText(marker));
    return change;
  }
  if (current >= DutyClassCount) {
    change.reason = wording(Wording::DutyNoClass).arg(hexdigits::byteText(current));
    return change;
  }

  change.action = DutyBlockChange::Action::Refuse;
  if (classIndex < 0 || classIndex >= DutyClassCount) {
    change.reason =
        wording(Wording::DutyClassNotSelected).arg(dutyClasses().join(QStringLiteral(", ")));
    return change;
  }
  const int shift = DutyClassStep * (current - classIndex);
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

  QString frame = answer.left(2 * DutyWriteBytes);
  setByte(frame, DutyDataAt + D7, dutyByte(answer, D7) + shift);
  setByte(frame, DutyDataAt + D10, dutyByte(answer, D10) + shift);
  setByte(frame, DutyDataAt + D15, classIndex);
  change.action = DutyBlockChange::Action::Write;
  change.frame = frame;
  return change;
}

}  // namespace q5::serviceframes
