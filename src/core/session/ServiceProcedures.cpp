#include "session/ServiceProcedures.h"

#include <QList>
#include <QLoggingCategory>

#include "base/Wording.h"
#include "info/DeviceInfo.h"
#include "base/HexText.h"
#include "link/PortProbe.h"
#include "link/SerialLink.h"
#include "protocol/BlockProtocol.h"
#include "protocol/FailureText.h"
#include "radio/Encoded.h"
#include "radio/IdentityBlocks.h"
#include "radio/MemoryMap.h"
#include "service/CalibrationValues.h"
#include "service/ServiceFrames.h"
#include "session/ImageBinding.h"
#include "settings/ShellState.h"

namespace q5 {

Q_LOGGING_CATEGORY(lcService, "q5.service", QtInfoMsg)

namespace {

using namespace serviceframes;

// The waits the radio needs, in bytes and milliseconds. The programming-mode procedures (read
// and Adjust) and the service-mode ones differ, and so do the service-mode ones among
// themselves. A status or ready reply is three bytes.
constexpr int StatusReplyBytes = 3;
constexpr int ServiceHandshakeReplyBytes = 9;  // 06 06, the six letters and the check byte
constexpr ReplyWait LongSettle{3, 800};        // after opening the port: read, Adjust, squelch
constexpr ReplyWait ShortSettle{6, 250};       // after opening the port: aging, power supply
constexpr ReplyWait HandshakeReply{memorymap::HandshakeReplySize, 100};
constexpr ReplyWait ServiceHandshakeReply{ServiceHandshakeReplyBytes, 100};
constexpr ReplyWait AfterServiceMiss{3, 170};  // aging and power supply, between hand-shake tries
constexpr int BandReplyMs = 150;
constexpr int CalibrationReplyMs = 180;
constexpr ReplyWait WriteAcknowledge{1, 100};
constexpr ReplyWait AgingReply{StatusReplyBytes, 150};
constexpr ReplyWait SupplyReply{SupplyAnswerSize, 180};
constexpr ReplyWait SupplyWriteReply{StatusReplyBytes, 80};
constexpr int StatusMs = 100;
constexpr int SquelchStatusMs = 80;
constexpr ReplyWait ReadClosing{0, 150};
constexpr ReplyWait ShortClosing{3, 70};  // Adjust and squelch
constexpr ReplyWait LongClosing{3, 80};   // aging and power supply
constexpr int HandshakeTries = 3;

// Modify runs on the read/write window's port, with its own waits.
constexpr ReplyWait ModifyPortWait{3, 150};
constexpr int ModifyHandshakeTries = 6;
constexpr ReplyWait ModifyHandshakeReply{ServiceHandshakeReplyBytes, 150};
constexpr ReplyWait DutyReply{DutyAnswerSize, 100};
constexpr ReplyWait DutyWriteReply{StatusReplyBytes, 100};
constexpr ReplyWait ModifyClosing{0, 70};

const QStringList CalibrationBlockNames{QStringLiteral("40A0"), QStringLiteral("40A8"),
                                        QStringLiteral("40B0")};
constexpr quint16 CalibrationBlocks[] = {memorymap::CalibrationBlockA, memorymap::CalibrationBlockB,
                                         memorymap::CalibrationBlockC};

// The radio gave a reply the step cannot use: the reason, then what to do.
Problem unusableReply(const BlockProtocol& protocol, const QString& reason) {
  return Problem(reason, QString(), protocol.advice(wording(Wording::ServiceTryAgain)));
}

// Sends the frame again for as long as the radio answers busy, up to MaxBusyReplies times.
Done requestWhileBusy(BlockProtocol& protocol, const QString& step, const QByteArray& frame,
                      ReplyWait wait, QByteArray& reply) {
  for (int busy = 0;; ++busy) {
    if (Done sent = protocol.request(step, frame, wait); !sent) return sent;
    reply = protocol.link().rxBytes();
    if (reply != BusyReply) return Done();
    if (busy == MaxBusyReplies) {
      return Problem(wording(Wording::ServiceStillBusy).arg(step, QString::number(MaxBusyReplies)));
    }
  }
}

// The programming-mode hand-shake of the read and of Adjust.
Done programmingHandshake(BlockProtocol& protocol, const QString& word) {
  return protocol.handshake({wording(Wording::StepHandshake), word, memorymap::handshakeFrame(word),
                             memorymap::handshakeReply(word), HandshakeTries, HandshakeReply,
                             std::nullopt});
}

// Reads a block for a factory procedure; `step` names it ("band block 4078") in a failure.
Result<QByteArray> readFactoryBlock(BlockProtocol& protocol, const QString& step, quint16 address,
                                    int limitMs) {
  if (Done sent = protocol.request(step, memorymap::readRequest(address),
                                   {memorymap::ReadReplySize, limitMs});
      !sent)
    return sent.problem();
  const QByteArray reply = protocol.link().rxBytes();
  const QByteArray data = memorymap::readReplyData(reply).left(memorymap::BlockSize);
  if (!memorymap::isReadReply(reply) || data.size() < memorymap::BlockSize) {
    return unusableReply(protocol,
                         wording(Wording::ServiceReadNotBlock).arg(step, replyText(reply)));
  }
  return data;
}

// The read's band step. A radio whose band was never set leaves the selection alone; another band
// must be in the band list.
Done readBand(BlockProtocol& protocol, const QStringList& bands, ServiceProcedures& procedures) {
  const Result<QByteArray> data = readFactoryBlock(protocol, wording(Wording::StepBandBlock),
                                                   memorymap::BandBlock, BandReplyMs);
  if (!data) return data.problem();
  const QString band = bandTextFromBlock(data.value());
  if (band == UnprogrammedBand) return Done();
  if (!bands.contains(band)) {
    return Problem(
        wording(Wording::ServiceBandNotInList).arg(band, bands.join(QStringLiteral(", "))));
  }
  emit procedures.workerBlockRead(memorymap::BandBlock, data.value());
  return Done();
}

// Reads calibration block `index` (0 to 2); its fields take it as soon as it arrives.
Done readCalibrationBlock(BlockProtocol& protocol, int index, ServiceProcedures& procedures) {
  const quint16 address = CalibrationBlocks[index];
  const QString step = wording(Wording::StepCalibrationBlock).arg(CalibrationBlockNames.at(index));
  const Result<QByteArray> data = readFactoryBlock(protocol, step, address, CalibrationReplyMs);
  if (!data) return data.problem();
  if (!decodeCalibrationBlock(address, data.value())) {
    return unusableReply(
        protocol,
        wording(Wording::ServiceReadNotBlock).arg(step, replyText(protocol.link().rxBytes())));
  }
  emit procedures.workerBlockRead(address, data.value());
  return Done();
}

struct ServiceOpening {
  int tries;
  ReplyWait reply;
  // Aging and power supply give the radio more time after a miss; the others try at once.
  std::optional<ReplyWait> afterMiss;
  int statusMs;
};

// The service hand-shake, then the status request until the radio is ready.
Done enterServiceMode(BlockProtocol& protocol, const QString& word, const ServiceOpening& opening) {
  const HandshakeRule rule{wording(Wording::StepServiceHandshake),
                           word,
                           serviceHandshakeFrame(word),
                           serviceHandshakeReply(word),
                           opening.tries,
                           opening.reply,
                           opening.afterMiss};
  if (Done answered = protocol.handshake(rule); !answered) return answered;

  QByteArray reply;
  if (Done sent = requestWhileBusy(protocol, wording(Wording::StepStatusRequest), StatusRequest,
                                   ReplyWait{StatusReplyBytes, opening.statusMs}, reply);
      !sent)
    return sent;
  if (reply != ReadyReply) {
    return unusableReply(
        protocol,
        wording(Wording::ServiceStatusNotReady).arg(BytesToHex(ReadyReply), replyText(reply)));
  }
  return Done();
}

// Sends `frame` as a step that the radio must answer with 06 exactly (ready).
Done requestReady(BlockProtocol& protocol, const QString& step, const QByteArray& frame,
                  ReplyWait wait) {
  QByteArray reply;
  if (Done sent = requestWhileBusy(protocol, step, frame, wait, reply); !sent) return sent;
  if (reply == ReadyReply) return Done();
  return unusableReply(
      protocol,
      wording(Wording::ServiceNotReady).arg(step, BytesToHex(ReadyReply), replyText(reply)));
}

// The closing frame goes out without emptying the link's bytes: its answer is not examined. The
// port closes after it, except for Modify, whose window keeps it open.
void closeExchange(BlockProtocol& protocol, ReplyWait wait, bool closePort = true) {
  protocol.end(ClosingFrame, wait);
  if (closePort) protocol.link().closePort();
}

// Between two steps: a stop asked for ends the procedure there, before the closing frame.
Done unlessStopped(const std::atomic<bool>& stopRequested, const QString& procedure,
                   const QString& stored = QString()) {
  if (!stopRequested) return Done();
  const QString stopped = wording(Wording::ServiceStopped).arg(capitalized(procedure));
  return Problem(stored.isEmpty() ? stopped : stopped + QLatin1Char(' ') + stored);
}

// The detail goes to the caller, which shows it once; the log line is for developers.
ServiceResult resultOf(const QString& procedure, const Done& done) {
  if (done) return ServiceResult::done();
  qCDebug(lcService).noquote() << procedure << "failed:" << done.problem().text();
  return ServiceResult::linkFailed(done.problem());
}

ServiceProcedures::Outcome outcomeOf(ServiceResult result) {
  return {std::move(result), std::nullopt, std::nullopt};
}

// "a, b and c" in the language's own words.
QString listed(const QStringList& items) {
  if (items.size() <= 1) return items.value(0);
  QString text = items.constFirst();
  for (qsizetype i = 1; i + 1 < items.size(); ++i)
    text = wording(Wording::ListMore).arg(text, items.at(i));
  return wording(Wording::ListTwo).arg(text, items.constLast());
}

// One frame of Adjust, composed before the port is touched.
struct AdjustFrame {
  QString step;
  QByteArray frame;
  QString what;  // what the block holds, in the user's words
};

// The frames of Adjust from the model, the band and the fields; a value that does not fit its
// bytes refuses the whole adjustment, so the radio never gets half of it.
Result<QList<AdjustFrame>> adjustFrames(const ShellState& shell, const CalibrationTexts& texts) {
  const auto refuse = [](const QString& problem) {
    return Problem(wording(Wording::ServiceNothingSent).arg(problem));
  };
  QList<AdjustFrame> frames;
  if (shell.ModelIdHex().isEmpty()) return refuse(wording(Wording::ServiceNoModel));
  frames.append({wording(Wording::StepModelBlock),
                 memorymap::writeRequest(memorymap::ModelIdBlock, HexToBytes(shell.ModelIdHex())),
                 wording(Wording::ServiceWhatModel)});
  const Encoded band = bandBlock(shell.bandText());
  if (!band) {
    return refuse(shell.bandText().isEmpty()
                      ? wording(Wording::ServiceNoBand)
                      : wording(Wording::SentenceEnd).arg(band.problem().what));
  }
  frames.append({wording(Wording::StepBandBlock),
                 memorymap::writeRequest(memorymap::BandBlock, band.value()),
                 wording(Wording::ServiceWhatBand)});
  for (int i = 0; i < 3; ++i) {
    const Encoded block = encodeCalibrationBlock(CalibrationBlocks[i], texts);
    if (!block) return refuse(block.problem().what);
    const QString name = wording(Wording::StepCalibrationBlock).arg(CalibrationBlockNames.at(i));
    frames.append({name, memorymap::writeRequest(CalibrationBlocks[i], block.value()), name});
  }
  return frames;
}

// What the frames written so far have stored in the radio.
QString storedText(const QStringList& written) {
  if (written.isEmpty()) return wording(Wording::ServiceNothingWritten);
  return wording(written.size() > 1 ? Wording::ServiceSomeWritten : Wording::ServiceOneWritten)
      .arg(capitalized(listed(written)));
}

// Writes the frames in order. The first write not acknowledged by exactly 06 ends the sequence,
// and so does a stop between two frames; what was written stays, and the message says what
// that is.
Done writeAdjustFrames(BlockProtocol& protocol, const QList<AdjustFrame>& frames,
                       const std::atomic<bool>& stopRequested) {
  QStringList written;
  for (const AdjustFrame& frame : frames) {
    if (Done go =
            unlessStopped(stopRequested, wording(Wording::ProcedureAdjust), storedText(written));
        !go)
      return go;
    if (Done sent = protocol.request(frame.step, frame.frame, WriteAcknowledge); !sent) return sent;
    const QByteArray reply = protocol.link().rxBytes();
    if (reply != memorymap::Acknowledge) {
      return Problem(wording(Wording::ServiceWriteNotAcknowledged)
                         .arg(frame.step, replyText(reply), storedText(written)),
                     QString(), protocol.advice(wording(Wording::ServiceAdjustAgain)));
    }
    written << frame.what;
  }
  return Done();
}

// The power-supply measurement and, when the supply is in range, the write of its value.
ServiceProcedures::Outcome measureSupply(BlockProtocol& protocol) {
  ServiceProcedures::Outcome outcome;
  QByteArray reply;
  Done done = requestWhileBusy(protocol, wording(Wording::StepSupplyMeasurement), SupplyMeasurement,
                               SupplyReply, reply);
  QString remark;
  if (done) {
    const auto readings = supplyReadings(reply);
    if (!readings) {
      done = unusableReply(protocol, wording(Wording::ServiceSupplyAnswer).arg(replyText(reply)));
    } else if (const int value = supplyCalibrationValue(*readings); !supplyValueAccepted(value)) {
      // A supply out of range is the operator's to fix, not a failure of the link.
      outcome.supplyValue = value;
      outcome.supplyLabel = SupplyFail;
      remark = wording(Wording::ServiceSupplyOutOfRange)
                   .arg(value)
                   .arg(MinSupplyValue)
                   .arg(MaxSupplyValue);
    } else {
      outcome.supplyValue = value;
      done = requestReady(protocol, wording(Wording::StepSupplyWrite),
                          supplyCalibrationWrite(value), SupplyWriteReply);
      if (done) outcome.supplyLabel = SupplyOk;
    }
  }
  closeExchange(protocol, LongClosing);
  const ServiceResult result = resultOf(QStringLiteral("The power-supply adjustment"), done);
  outcome.result = result.ok() ? ServiceResult::done(remark) : result;
  return outcome;
}

// Modify's exchange on the window's port; the closing frame goes out once the port is open.
ServiceResult runModify(BlockProtocol& protocol, const QString& word, int classIndex,
                        const std::atomic<bool>& stopRequested) {
  SerialLink& link = protocol.link();
  link.closePort();
  link.waitReply(ModifyPortWait.bytes, ModifyPortWait.ms);
  if (Done opened = link.openPort(); !opened) return ServiceResult::portFailed(opened.problem());
  link.waitReply(ModifyPortWait.bytes, ModifyPortWait.ms);

  Done done = enterServiceMode(
      protocol, word, {ModifyHandshakeTries, ModifyHandshakeReply, std::nullopt, StatusMs});
  QByteArray reply;
  if (done) done = unlessStopped(stopRequested, wording(Wording::ProcedureModify));
  if (done) {
    done =
        requestWhileBusy(protocol, wording(Wording::StepDutyRead), DutyBlockRead, DutyReply, reply);
  }
  if (done && !isDutyBlockAnswer(reply)) {
    done = unusableReply(protocol, wording(Wording::ServiceDutyAnswer).arg(replyText(reply)));
  }

  ServiceResult result;
  if (done) {
    const DutyBlockChange change = dutyBlockChange(reply, classIndex);
    switch (change.action) {
      case DutyBlockChange::Action::LeaveAlone:
        result = ServiceResult::done(change.reason);
        break;
      case DutyBlockChange::Action::Refuse:
        qCDebug(lcService).noquote() << "Modify refused:" << change.reason;
        result = ServiceResult::refused(Problem(change.reason));
        break;
      case DutyBlockChange::Action::Write:
        done =
            requestReady(protocol, wording(Wording::StepDutyWrite), change.frame, DutyWriteReply);
        break;
    }
  }
  closeExchange(protocol, ModifyClosing, false);
  return done ? result : resultOf(QStringLiteral("Modify"), done);
}

}  // namespace

ServiceProcedures::ServiceProcedures(SerialLink& link, PortFactory& ports, ShellState& shell,
                                     DeviceInfo& info, CalibrationValues& values, QObject* parent)
    : QObject(parent), link_(link), ports_(ports), shell_(shell), info_(info), values_(values) {
  connect(this, &ServiceProcedures::workerBlockRead, this, &ServiceProcedures::showBlock,
          Qt::QueuedConnection);
  connect(&worker_, &LinkWorker::finished, this, &ServiceProcedures::finish);
}

ServiceProcedures::~ServiceProcedures() {
  worker_.waitForFinished();
}

void ServiceProcedures::readCalibration() {
  const QString word = shell_.HandshakeWord();
  const QStringList bands = shell_.bandList.entries();
  runOnSelectedPort(wording(Wording::ProcedureCalibrationRead),
                    [this, word, bands](BlockProtocol& p) {
                      p.link().waitReply(LongSettle.bytes, LongSettle.ms);
                      Done done = programmingHandshake(p, word);
                      const QString procedure = wording(Wording::ProcedureCalibrationRead);
                      if (done) done = unlessStopped(stopRequested_, procedure);
                      if (done) done = readBand(p, bands, *this);
                      for (int i = 0; i < 3 && done; ++i) {
                        done = unlessStopped(stopRequested_, procedure);
                        if (done) done = readCalibrationBlock(p, i, *this);
                      }
                      closeExchange(p, ReadClosing);
                      return outcomeOf(resultOf(QStringLiteral("The calibration read"), done));
                    });
}

void ServiceProcedures::adjust() {
  if (running_ || link_.isLeased()) return run(wording(Wording::ProcedureAdjust), nullptr);
  const Result<QList<AdjustFrame>> frames = adjustFrames(shell_, values_.texts());
  if (!frames) return finishWith(ServiceResult::refused(frames.problem()));
  const QString word = shell_.HandshakeWord();
  runOnSelectedPort(wording(Wording::ProcedureAdjust),
                    [this, word, frames = frames.value()](BlockProtocol& p) {
                      p.link().waitReply(LongSettle.bytes, LongSettle.ms);
                      Done done = programmingHandshake(p, word);
                      if (done) done = writeAdjustFrames(p, frames, stopRequested_);
                      closeExchange(p, ShortClosing);
                      return outcomeOf(resultOf(QStringLiteral("Adjust"), done));
                    });
}

void ServiceProcedures::aging() {
  const QString word = shell_.HandshakeWord();
  runOnSelectedPort(wording(Wording::StepAging), [this, word](BlockProtocol& p) {
    p.link().waitReply(ShortSettle.bytes, ShortSettle.ms);
    Done done = enterServiceMode(
        p, word, {HandshakeTries, ServiceHandshakeReply, AfterServiceMiss, StatusMs});
    if (done) done = unlessStopped(stopRequested_, wording(Wording::StepAging));
    if (done) {
      // The radio's last answer is not examined: nothing tells that aging has started.
      QByteArray reply;
      done = requestWhileBusy(p, wording(Wording::StepAging), agingFrame(), AgingReply, reply);
    }
    closeExchange(p, LongClosing);
    return outcomeOf(resultOf(QStringLiteral("Aging"), done));
  });
}

void ServiceProcedures::adjustSupply() {
  if (!running_ && !link_.isLeased()) {
    values_.supplyResult.setText(QString());
    supplyValue_.reset();
  }
  const QString word = shell_.HandshakeWord();
  runOnSelectedPort(wording(Wording::ProcedureSupply), [this, word](BlockProtocol& p) {
    p.link().waitReply(ShortSettle.bytes, ShortSettle.ms);
    Done done = enterServiceMode(
        p, word, {HandshakeTries, ServiceHandshakeReply, AfterServiceMiss, StatusMs});
    if (done) done = unlessStopped(stopRequested_, wording(Wording::ProcedureSupply));
    if (done) return measureSupply(p);
    closeExchange(p, LongClosing);
    return outcomeOf(resultOf(QStringLiteral("The power-supply adjustment"), done));
  });
}

void ServiceProcedures::adjustSquelch() {
  const QString word = shell_.HandshakeWord();
  runOnSelectedPort(wording(Wording::ProcedureSquelch), [word](BlockProtocol& p) {
    p.link().waitReply(LongSettle.bytes, LongSettle.ms);
    // Entering and leaving service mode is the whole adjustment.
    const Done done = enterServiceMode(
        p, word, {HandshakeTries, ServiceHandshakeReply, std::nullopt, SquelchStatusMs});
    closeExchange(p, ShortClosing);
    return outcomeOf(resultOf(QStringLiteral("The squelch adjustment"), done));
  });
}

void ServiceProcedures::modify(int classIndex) {
  if (!running_ && !link_.isLeased()) link_.setSinglePortMode(shell_.SinglePortMode());
  const QString word = shell_.HandshakeWord();
  run(wording(Wording::ProcedureModify), [this, word, classIndex](BlockProtocol& p) {
    return outcomeOf(runModify(p, word, classIndex, stopRequested_));
  });
}

void ServiceProcedures::runOnSelectedPort(const QString& holder, Work work) {
  if (running_ || link_.isLeased()) return run(holder, nullptr);
  // The port is probed and opened here, before the worker takes the link.
  const QString device = shell_.portDevice();
  const Done probe = ProbePort(device, ports_);
  if (!probe) return finishWith(ServiceResult::portFailed(probe.problem()));
  link_.setSinglePortMode(shell_.SinglePortMode());
  auto port = ports_.create(device);
  SerialPortDevice* opened = port.get();
  link_.adoptPort(std::move(port));
  if (Done open = link_.openPort(); !open)
    return finishWith(ServiceResult::portFailed(
        Problem(portFailureReason(opened->failure(), device, open.problem().what))));
  run(holder, std::move(work));
}

// A null work only reports why it cannot start.
void ServiceProcedures::run(const QString& holder, Work work) {
  if (running_) {
    return finishWith(ServiceResult::busy(Problem(wording(Wording::ServiceAnotherRunning))));
  }
  if (!work) {
    const Done leased = link_.takeLease(holder);
    if (leased) link_.releaseLease();
    return finishWith(ServiceResult::busy(leased ? Problem() : leased.problem()));
  }
  setRunning(true);
  stopRequested_ = false;
  const Done started = worker_.start(
      link_, holder, [this, work](BlockProtocol& protocol) { outcome_ = work(protocol); });
  if (!started) {
    setRunning(false);
    finishWith(ServiceResult::busy(started.problem()));
  }
}

void ServiceProcedures::showBlock(quint16 address, const QByteArray& data) {
  if (address == memorymap::BandBlock) {
    shell_.bandList.selectText(bandTextFromBlock(data));
    showRadioBand(shell_, info_);
    return;
  }
  if (const auto texts = decodeCalibrationBlock(address, data)) values_.setTexts(*texts);
}

void ServiceProcedures::finish() {
  if (outcome_.supplyValue) supplyValue_ = outcome_.supplyValue;
  if (outcome_.supplyLabel) values_.supplyResult.setText(*outcome_.supplyLabel);
  const ServiceResult result = outcome_.result;
  // Each part emptied on its own: assigning a whole new Outcome makes GCC 12 warn, wrongly,
  // of an optional text used uninitialized.
  outcome_.result = ServiceResult();
  outcome_.supplyValue.reset();
  outcome_.supplyLabel.reset();
  setRunning(false);
  finishWith(result);
}

void ServiceProcedures::finishWith(const ServiceResult& result) {
  emit finished(result);
}

void ServiceProcedures::setRunning(bool running) {
  if (running == running_) return;
  running_ = running;
  emit runningChanged(running);
}

QString ServiceResult::detail() const {
  switch (outcome) {
    case Outcome::LinkFailed:
    case Outcome::Busy:
      return problem.text();
    case Outcome::Done:
    case Outcome::PortFailed:
    case Outcome::Refused:
      break;
  }
  return problem.what;
}

std::optional<AdjustmentMessage> adjustmentMessage(const ServiceResult& result) {
  switch (result.outcome) {
    case ServiceResult::Outcome::Done:
      return std::nullopt;
    case ServiceResult::Outcome::PortFailed:
      return AdjustmentMessage{AdjustmentPortFailed, result.detail()};
    case ServiceResult::Outcome::LinkFailed:
      return AdjustmentMessage{AdjustmentLinkFailed, result.detail()};
    case ServiceResult::Outcome::Refused:
    case ServiceResult::Outcome::Busy:
      return AdjustmentMessage{result.detail(), QString()};
  }
  return std::nullopt;
}

}  // namespace q5
