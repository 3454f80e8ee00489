#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace q5 {

// The radio's service mode: a second mode, opened by the service hand-shake and the status
// request, with its own address space. A frame is a command byte, a count of the bytes that
// follow, then those bytes (an address is two bytes, high byte first). The program's frames carry
// no check byte; the radio's fixed replies end with one, the exclusive-or of every byte before it.
namespace serviceframes {

inline const QByteArray StatusRequest = QByteArrayLiteral("\x06\x00");
inline const QByteArray ReadyReply = QByteArrayLiteral("\x06\x00\x06");
// The radio is busy: the same frame goes out again.
inline const QByteArray BusyReply = QByteArrayLiteral("\x09\x00\x09");
// Leaves the service mode; it also ends the programming mode of the adjustment read and Adjust.
inline const QByteArray ClosingFrame = QByteArrayLiteral("\x64\x01\x6F");
// Busy replies taken in a row for one frame; the next busy reply fails the procedure.
constexpr int MaxBusyReplies = 50;

// 02 06 and the hand-shake word in upper case.
QByteArray serviceHandshakeFrame(const QString& handshakeWord);
// 06 06, the word in lower case and the check byte.
QByteArray serviceHandshakeReply(const QString& handshakeWord);
// The exclusive-or of the bytes.
char checkByte(const QByteArray& bytes);

// Aging: two frequencies in the channel frequency encoding (eight decimal digits in units of
// 10 Hz, two to a byte), both 455.67500 MHz. The radio answers busy while it is busy; its last
// answer is not examined.
inline const QByteArray AgingFrequency = QByteArrayLiteral("\x45\x56\x75\x00");
QByteArray agingFrame();

// Supply measurement: command 55 with the operands 07 90 10. The answer begins with 54; the four
// bytes after it are four 8-bit readings of the supply.
inline const QByteArray SupplyMeasurement = QByteArrayLiteral("\x55\x03\x07\x90\x10");
constexpr char SupplyAnswerCommand = 0x54;
constexpr int SupplyAnswerSize = 20;
using SupplyReadings = std::array<int, 4>;
// The four readings of a supply answer; nothing when the answer does not begin with 54 or its
// readings are not all there.
std::optional<SupplyReadings> supplyReadings(const QByteArray& answer);
// The supply calibration value: the readings' average with the fraction dropped, less 33.
int supplyCalibrationValue(const SupplyReadings& readings);
// The values the radio can be calibrated with; others mean the supply is not the standard 3.7 V.
constexpr int MinSupplyValue = 64;
constexpr int MaxSupplyValue = 112;
bool supplyValueAccepted(int value);
// Stores the supply calibration byte at 01BE of the service address space. That is the byte
// Modify reads as the duty block's marker d14: the radio expects both as they are.
constexpr quint16 SupplyCalibrationAddress = 0x01BE;
QByteArray supplyCalibrationWrite(int value);

// The duty block: 16 bytes d0..d15 at 01B0 of the service address space. d7 and d10 move by 10
// for each step of the transmit-duty class, d14 marks a block whose class may change, d15 holds
// the class.
constexpr quint16 DutyBlockAddress = 0x01B0;
inline const QByteArray DutyBlockRead = QByteArrayLiteral("\x52\x03\x01\xB0\x10");
// 57, a count byte, the address, the 16 data bytes and one more byte.
constexpr int DutyAnswerSize = 21;
constexpr int DutyMarker = 0x0D;
constexpr int DutyClassStep = 10;
// The classes of the read/write window's list, index 0 selected at start.
QStringList dutyClasses();

// True when the bytes are an answer to the duty block read: 57 and at least the count, address
// and 16 data bytes.
bool isDutyBlockAnswer(const QByteArray& answer);

// What Modify does with a duty block answer for the selected class.
struct DutyBlockChange {
  enum class Action {
    Write,       // send `frame`
    LeaveAlone,  // the block is not marked for change or holds no class: nothing is written
    Refuse,      // the new values do not fit: nothing is written
  };
  Action action = Action::LeaveAlone;
  QByteArray frame;  // Write: the block write
  QString reason;    // LeaveAlone, Refuse: why nothing is written
};
// The block write for class `classIndex` (0 to 3) built from the first 20 bytes of the answer,
// d7 and d10 moved by 10 for each class step and d15 set to the class.
DutyBlockChange dutyBlockChange(const QByteArray& answer, int classIndex);

}  // namespace serviceframes

}  // namespace q5
