#include "session/ServiceProcedures.h"

#include <QList>
#include <QLoggingCategory>

#include "info/DeviceInfo.h"
#include "link/PortProbe.h"
#include "link/SerialLink.h"
#include "radio/Encoded.h"
#include "radio/FailureText.h"
#include "radio/IdentityBlocks.h"
#include "radio/MemoryMap.h"
#include "service/CalibrationValues.h"
#include "service/ServiceFrames.h"
#include "settings/ShellState.h"

namespace q5 {

Q_LOGGING_CATEGORY(lcService, "q5.service", QtInfoMsg)

namespace {

using namespace serviceframes;

// A wait for a reply: until RxHex holds `count` hex characters or `ms` milliseconds have passed.
struct Wait {
  int count;
  int ms;
};

// The waits the radio needs. The programming-mode procedures (read and Adjust) and the
// service-mode ones differ, and so do the service-mode ones among themselves.
constexpr Wait LongSettle{6, 800};    // after opening the port: read, Adjust, squelch
constexpr Wait ShortSettle{12, 250};  // after opening the port: aging, power supply
constexpr Wait HandshakeReply{14, 100};
constexpr Wait ServiceHandshakeReply{18, 100};
constexpr Wait AfterServiceMiss{6, 170};  // aging and power supply, between hand-shake tries
constexpr Wait BandReply{24, 150};
constexpr Wait CalibrationReply{24, 180};
constexpr Wait WriteAcknowledge{2, 100};
constexpr Wait AgingReply{6, 150};
constexpr Wait SupplyReply{SupplyAnswerHexLength, 180};
constexpr Wait SupplyWriteReply{6, 80};
constexpr int StatusMs = 100;
constexpr int SquelchStatusMs = 80;
constexpr Wait ReadClosing{0, 150};
constexpr Wait ShortClosing{6, 70};  // Adjust and squelch
constexpr Wait LongClosing{6, 80};   // aging and power supply
constexpr int HandshakeTries = 3;

// Modify runs on the read/write window's port, with its own waits.
constexpr Wait ModifyPortWait{6, 150};
constexpr int ModifyHandshakeTries = 6;
constexpr Wait ModifyHandshakeReply{18, 150};
constexpr Wait DutyReply{DutyAnswerHexLength, 100};
constexpr Wait DutyWriteReply{6, 100};
constexpr Wait ModifyClosing{0, 70};

const QStringList CalibrationBlockNames{QStringLiteral("40A0"), QStringLiteral("40A8"),
                                        QStringLiteral("40B0")};
constexpr quint16 CalibrationBlocks[] = {memorymap::CalibrationBlockA, memorymap::CalibrationBlockB,
                                         memorymap::CalibrationBlockC};

// A step of an exchange: an empty text when it passed, else what failed.
using Failure = QString;

Failure notSent(const QString& step, const SerialLink& link) {
  return QStringLiteral("The %1 could not be sent: %2.").arg(step, link.lastError());
}

// The radio gave a reply the step cannot use: the reason, then what to do.
Failure unusableReply(const SerialLink& link, const QString& reason) {
  return FailureText{reason, linkAdvice(link, QStringLiteral("try again"))}.sentences();
}

Failure request(SerialLink& link, const QString& step, const QString& frame, Wait wait) {
  if (!link.SendRequest(frame, wait.count, wait.ms)) return notSent(step, link);
  return {};
}

// Sends the frame again for as long as the radio answers busy, up to MaxBusyReplies times.
Failure requestWhileBusy(SerialLink& link, const QString& step, const QString& frame, Wait wait,
                         QString& reply) {
  for (int busy = 0;; ++busy) {
    if (Failure failed = request(link, step, frame, wait); !failed.isEmpty()) return failed;
    reply = link.RxHex();
    if (reply != BusyReply) return {};
    if (busy == MaxBusyReplies) {
      return QStringLiteral("The radio was still busy after the %1 was sent again %2 times.")
          .arg(step)
          .arg(MaxBusyReplies);
    }
  }
}

// The programming-mode hand-shake of the read and of Adjust.
Failure programmingHandshake(SerialLink& link, const QString& word) {
  const QString step = QStringLiteral("hand-shake");
  const QString expected = memorymap::handshakeReply(word);
  for (int attempt = 0; attempt < HandshakeTries; ++attempt) {
    if (Failure failed = request(link, step, memorymap::handshakeFrame(word), HandshakeReply);
        !failed.isEmpty())
      return failed;
    if (link.RxHex() == expected) return {};
  }
  return unansweredHandshake(QStringLiteral("the hand-shake"), HandshakeTries, link, word)
      .sentences();
}

// The read's band step. A radio whose band was never set leaves the selection alone; another band
// must be in the band list, and is then selected, with the caption and device information.
Failure readBand(SerialLink& link, ShellState& shell, DeviceInfo& info) {
  const QString step = QStringLiteral("band block 4078");
  if (Failure failed = request(link, step, memorymap::readRequest(memorymap::BandBlock), BandReply);
      !failed.isEmpty())
    return failed;
  const QString reply = link.RxHex();
  const QString data = memorymap::readReplyData(reply).left(memorymap::BlockHexLength);
  if (!memorymap::isReadReply(reply) || data.size() < memorymap::BlockHexLength)
    return unusableReply(link, QStringLiteral("The radio's answer to the read of the %1 is not a "
                                              "block (%2).")
                                   .arg(step, replyText(reply)));
  const QString band = bandTextFromBlock(data);
  if (band == UnprogrammedBand) return {};
  if (!shell.ComboBand.entries().contains(band)) {
    return QStringLiteral("The radio's band %1 is not in the band list (%2).")
        .arg(band, shell.ComboBand.entries().join(QStringLiteral(", ")));
  }
  shell.ComboBand.selectText(band);
  shell.setCaption(shell.ComboBox11.text() + QStringLiteral("     [") + band + QLatin1Char(']'));
  info.Edit1.setText(shell.ComboBox11.text());
  info.Edit2.setText(band);
  return {};
}

// Reads calibration block `index` (0 to 2) into its fields.
Failure readCalibrationBlock(SerialLink& link, CalibrationValues& values, int index) {
  const quint16 address = CalibrationBlocks[index];
  const QString step = QStringLiteral("calibration block %1").arg(CalibrationBlockNames.at(index));
  if (Failure failed = request(link, step, memorymap::readRequest(address), CalibrationReply);
      !failed.isEmpty())
    return failed;
  const QString reply = link.RxHex();
  const auto texts =
      memorymap::isReadReply(reply)
          ? decodeCalibrationBlock(address,
                                   memorymap::readReplyData(reply).left(memorymap::BlockHexLength))
          : std::nullopt;
  if (!texts) {
    return unusableReply(link, QStringLiteral("The radio's answer to the read of the %1 is not a "
                                              "block (%2).")
                                   .arg(step, replyText(reply)));
  }
  values.setTexts(*texts);
  return {};
}

struct ServiceOpening {
  int tries;
  Wait reply;
  // Aging and power supply give the radio more time after a miss; the others try at once.
  std::optional<Wait> afterMiss;
  int statusMs;
};

// The service hand-shake, then the status request until the radio is ready.
Failure enterServiceMode(SerialLink& link, const QString& word, const ServiceOpening& opening) {
  const QString step = QStringLiteral("service hand-shake");
  const QString expected = serviceHandshakeReply(word);
  bool answered = false;
  for (int attempt = 0; attempt < opening.tries && !answered; ++attempt) {
    if (Failure failed = request(link, step, serviceHandshakeFrame(word), opening.reply);
        !failed.isEmpty())
      return failed;
    answered = link.RxHex() == expected;
    if (!answered && opening.afterMiss)
      link.WaitReply(opening.afterMiss->count, opening.afterMiss->ms);
  }
  if (!answered) {
    return unansweredHandshake(QStringLiteral("the service hand-shake"), opening.tries, link, word)
        .sentences();
  }

  QString reply;
  if (Failure failed = requestWhileBusy(link, QStringLiteral("status request"), StatusRequest,
                                        Wait{6, opening.statusMs}, reply);
      !failed.isEmpty())
    return failed;
  if (reply != ReadyReply) {
    return unusableReply(link, QStringLiteral("The radio did not answer the status request with %1 "
                                              "(%2).")
                                   .arg(ReadyReply, replyText(reply)));
  }
  return {};
}

// The closing frame goes out without emptying RxHex: its answer is not examined.
void sendClosing(SerialLink& link, Wait wait) {
  link.SendFrame(ClosingFrame);
  link.WaitReply(wait.count, wait.ms);
}

// The detail goes to the caller, which shows it once; the log line is for developers.
ServiceResult resultOf(const QString& procedure, const Failure& failure) {
  if (failure.isEmpty()) return ServiceResult::done();
  qCDebug(lcService).noquote() << procedure << "failed:" << failure;
  return ServiceResult::linkFailed(failure);
}

}  // namespace

// Marks the procedures as running for its lifetime; a second guard while one lives is refused.
class ServiceProcedures::RunGuard {
 public:
  explicit RunGuard(ServiceProcedures& procedures) : procedures_(procedures) {
    if (procedures_.running_) return;
    owns_ = true;
    procedures_.running_ = true;
    emit procedures_.runningChanged(true);
  }
  ~RunGuard() {
    if (!owns_) return;
    procedures_.running_ = false;
    emit procedures_.runningChanged(false);
  }
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;

  explicit operator bool() const { return owns_; }

  static ServiceResult refusal() {
    return ServiceResult::busy(
        QStringLiteral("Another factory procedure is talking to the radio: wait for it to end."));
  }

 private:
  ServiceProcedures& procedures_;
  bool owns_ = false;
};

namespace {

// Probes the selected port and opens it on the link. Nothing when the port is open.
std::optional<ServiceResult> openSelectedPort(SerialLink& link, PortFactory& ports,
                                              const ShellState& shell) {
  const QString device = shell.portDevice();
  const ProbeResult probe = ProbePort(device, ports);
  if (!probe.ok) return ServiceResult::portFailed(probe.reason);
  link.setSinglePortMode(shell.SinglePortMode());
  auto port = ports.create(device);
  SerialPortDevice* opened = port.get();
  link.adoptPort(std::move(port));
  QString error;
  if (!link.openPort(&error))
    return ServiceResult::portFailed(portFailureReason(opened->failure(), device, error));
  return std::nullopt;
}

}  // namespace

ServiceProcedures::ServiceProcedures(SerialLink& link, PortFactory& ports, ShellState& shell,
                                     DeviceInfo& info, CalibrationValues& values, QObject* parent)
    : QObject(parent), link_(link), ports_(ports), shell_(shell), info_(info), values_(values) {}

ServiceResult ServiceProcedures::readCalibration() {
  const RunGuard guard(*this);
  if (!guard) return RunGuard::refusal();
  if (auto failed = openSelectedPort(link_, ports_, shell_)) return *failed;
  link_.WaitReply(LongSettle.count, LongSettle.ms);

  Failure failure = programmingHandshake(link_, shell_.HandshakeWord());
  if (failure.isEmpty()) failure = readBand(link_, shell_, info_);
  // Each block's fields take their values as soon as it arrives; a failure keeps them.
  for (int i = 0; i < 3 && failure.isEmpty(); ++i)
    failure = readCalibrationBlock(link_, values_, i);

  sendClosing(link_, ReadClosing);
  link_.closePort();
  return resultOf(QStringLiteral("The calibration read"), failure);
}

ServiceResult ServiceProcedures::adjust() {
  const RunGuard guard(*this);
  if (!guard) return RunGuard::refusal();

  // Every frame is composed before the port is touched: a value that does not fit its bytes
  // refuses the whole adjustment, so the radio never gets half of it.
  struct Frame {
    QString step;
    QString hex;
    QString what;  // what the block holds, in the user's words
  };
  QList<Frame> frames;
  const auto refuse = [](const QString& problem) {
    return ServiceResult::refused(problem + QStringLiteral(" Nothing was sent to the radio."));
  };
  if (shell_.ModelIdHex().isEmpty()) return refuse(QStringLiteral("No model is selected."));
  frames.append({QStringLiteral("model block 4070"),
                 memorymap::writeRequest(memorymap::ModelIdBlock, shell_.ModelIdHex()),
                 QStringLiteral("the model")});
  const Encoded band = bandBlock(shell_.bandText());
  if (!band.ok()) {
    return refuse(shell_.bandText().isEmpty() ? QStringLiteral("No band is selected.")
                                              : band.problem + QLatin1Char('.'));
  }
  frames.append({QStringLiteral("band block 4078"),
                 memorymap::writeRequest(memorymap::BandBlock, band.hex),
                 QStringLiteral("the band")});
  const CalibrationTexts texts = values_.texts();
  for (int i = 0; i < 3; ++i) {
    const Encoded block = encodeCalibrationBlock(CalibrationBlocks[i], texts);
    if (!block.ok()) return refuse(block.problem);
    const QString name = QStringLiteral("calibration block %1").arg(CalibrationBlockNames.at(i));
    frames.append({name, memorymap::writeRequest(CalibrationBlocks[i], block.hex), name});
  }

  if (auto failed = openSelectedPort(link_, ports_, shell_)) return *failed;
  link_.WaitReply(LongSettle.count, LongSettle.ms);
  Failure failure = programmingHandshake(link_, shell_.HandshakeWord());
  // The first write not acknowledged by exactly 06 ends the sequence; what was written stays,
  // and the message says what that is.
  QStringList written;
  for (const Frame& frame : frames) {
    if (!failure.isEmpty()) break;
    failure = request(link_, frame.step, frame.hex, WriteAcknowledge);
    if (failure.isEmpty() && link_.RxHex() != memorymap::Acknowledge) {
      const QString stored =
          written.isEmpty()
              ? QStringLiteral("Nothing was written to the radio.")
              : QStringLiteral("%1 %2 written; the radio now holds part of the new adjustment.")
                    .arg(capitalized(listInWords(written)),
                         written.size() > 1 ? QStringLiteral("were") : QStringLiteral("was"));
      failure = QStringList{QStringLiteral("The radio did not acknowledge the write of the %1 "
                                           "(%2).")
                                .arg(frame.step, replyText(link_.RxHex())),
                            stored, linkAdvice(link_, QStringLiteral("adjust again"))}
                    .join(QLatin1Char(' '));
    }
    if (failure.isEmpty()) written << frame.what;
  }
  sendClosing(link_, ShortClosing);
  link_.closePort();
  return resultOf(QStringLiteral("Adjust"), failure);
}

ServiceResult ServiceProcedures::aging() {
  const RunGuard guard(*this);
  if (!guard) return RunGuard::refusal();
  if (auto failed = openSelectedPort(link_, ports_, shell_)) return *failed;
  link_.WaitReply(ShortSettle.count, ShortSettle.ms);

  Failure failure =
      enterServiceMode(link_, shell_.HandshakeWord(),
                       {HandshakeTries, ServiceHandshakeReply, AfterServiceMiss, StatusMs});
  if (failure.isEmpty()) {
    // The radio's last answer is not examined: nothing tells that aging has started.
    QString reply;
    failure = requestWhileBusy(link_, QStringLiteral("aging"), agingFrame(), AgingReply, reply);
  }
  sendClosing(link_, LongClosing);
  link_.closePort();
  return resultOf(QStringLiteral("Aging"), failure);
}

ServiceResult ServiceProcedures::adjustSupply() {
  const RunGuard guard(*this);
  if (!guard) return RunGuard::refusal();
  values_.Label25.setText(QString());
  supplyValue_.reset();
  if (auto failed = openSelectedPort(link_, ports_, shell_)) return *failed;
  link_.WaitReply(ShortSettle.count, ShortSettle.ms);

  Failure failure =
      enterServiceMode(link_, shell_.HandshakeWord(),
                       {HandshakeTries, ServiceHandshakeReply, AfterServiceMiss, StatusMs});
  QString remark;
  QString reply;
  if (failure.isEmpty()) {
    failure = requestWhileBusy(link_, QStringLiteral("supply measurement"), SupplyMeasurement,
                               SupplyReply, reply);
  }
  if (failure.isEmpty()) {
    const auto readings = supplyReadings(reply);
    if (readings) supplyValue_ = supplyCalibrationValue(*readings);
    if (!readings) {
      failure = unusableReply(link_, QStringLiteral("The radio's answer to the supply measurement "
                                                    "is not 54 and four readings (%1).")
                                         .arg(replyText(reply)));
    } else if (const int value = supplyCalibrationValue(*readings); !supplyValueAccepted(value)) {
      // A supply out of range is the operator's to fix, not a failure of the link.
      values_.Label25.setText(SupplyFail);
      remark = QStringLiteral(
                   "The supply gives the calibration value %1, outside %2 to %3: "
                   "nothing was stored.")
                   .arg(value)
                   .arg(MinSupplyValue)
                   .arg(MaxSupplyValue);
    } else {
      const QString step = QStringLiteral("supply calibration write");
      failure =
          requestWhileBusy(link_, step, supplyCalibrationWrite(value), SupplyWriteReply, reply);
      if (failure.isEmpty() && reply != ReadyReply) {
        failure =
            unusableReply(link_, QStringLiteral("The radio did not answer the %1 with %2 (%3).")
                                     .arg(step, ReadyReply, replyText(reply)));
      }
      if (failure.isEmpty()) values_.Label25.setText(SupplyOk);
    }
  }
  sendClosing(link_, LongClosing);
  link_.closePort();
  const ServiceResult result = resultOf(QStringLiteral("The power-supply adjustment"), failure);
  return result.ok() ? ServiceResult::done(remark) : result;
}

ServiceResult ServiceProcedures::adjustSquelch() {
  const RunGuard guard(*this);
  if (!guard) return RunGuard::refusal();
  if (auto failed = openSelectedPort(link_, ports_, shell_)) return *failed;
  link_.WaitReply(LongSettle.count, LongSettle.ms);

  // Entering and leaving service mode is the whole adjustment.
  const Failure failure =
      enterServiceMode(link_, shell_.HandshakeWord(),
                       {HandshakeTries, ServiceHandshakeReply, std::nullopt, SquelchStatusMs});
  sendClosing(link_, ShortClosing);
  link_.closePort();
  return resultOf(QStringLiteral("The squelch adjustment"), failure);
}

ServiceResult ServiceProcedures::modify(int classIndex) {
  const RunGuard guard(*this);
  if (!guard) return RunGuard::refusal();
  return runModify(link_, shell_, classIndex);
}

ServiceResult runModify(SerialLink& link, const ShellState& shell, int classIndex) {
  link.setSinglePortMode(shell.SinglePortMode());
  link.closePort();
  link.WaitReply(ModifyPortWait.count, ModifyPortWait.ms);
  QString error;
  if (!link.openPort(&error)) return ServiceResult::portFailed(error);
  link.WaitReply(ModifyPortWait.count, ModifyPortWait.ms);

  Failure failure =
      enterServiceMode(link, shell.HandshakeWord(),
                       {ModifyHandshakeTries, ModifyHandshakeReply, std::nullopt, StatusMs});
  QString reply;
  if (failure.isEmpty()) {
    failure =
        requestWhileBusy(link, QStringLiteral("duty block read"), DutyBlockRead, DutyReply, reply);
  }
  if (failure.isEmpty() && !isDutyBlockAnswer(reply)) {
    failure =
        unusableReply(link, QStringLiteral("The radio's answer to the duty block read is not a "
                                           "duty block (%1).")
                                .arg(replyText(reply)));
  }

  ServiceResult result;
  if (failure.isEmpty()) {
    const DutyBlockChange change = dutyBlockChange(reply, classIndex);
    switch (change.action) {
      case DutyBlockChange::Action::LeaveAlone:
        result = ServiceResult::done(change.reason);
        break;
      case DutyBlockChange::Action::Refuse:
        qCDebug(lcService).noquote() << "Modify refused:" << change.reason;
        result = ServiceResult::refused(change.reason);
        break;
      case DutyBlockChange::Action::Write: {
        const QString step = QStringLiteral("duty block write");
        failure = requestWhileBusy(link, step, change.frame, DutyWriteReply, reply);
        if (failure.isEmpty() && reply != ReadyReply) {
          failure =
              unusableReply(link, QStringLiteral("The radio did not answer the %1 with %2 (%3).")
                                      .arg(step, ReadyReply, replyText(reply)));
        }
        break;
      }
    }
  }
  sendClosing(link, ModifyClosing);
  // The read/write window keeps its port open until it closes.
  return failure.isEmpty() ? result : resultOf(QStringLiteral("Modify"), failure);
}

std::optional<AdjustmentMessage> adjustmentMessage(const ServiceResult& result) {
  switch (result.outcome) {
    case ServiceResult::Outcome::Done:
      return std::nullopt;
    case ServiceResult::Outcome::PortFailed:
      return AdjustmentMessage{AdjustmentPortFailed, result.detail};
    case ServiceResult::Outcome::LinkFailed:
      return AdjustmentMessage{AdjustmentLinkFailed, result.detail};
    case ServiceResult::Outcome::Refused:
    case ServiceResult::Outcome::Busy:
      return AdjustmentMessage{result.detail, QString()};
  }
  return std::nullopt;
}

}  // namespace q5
