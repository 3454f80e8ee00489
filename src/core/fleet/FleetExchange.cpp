/*
 * Runs one plan on many serial ports in parallel, with a worker for each port. begin() builds a
 * Port for every target, then opens the links and starts the workers, which go through runOnce()
 * or runWatch(). recordOf() turns an outcome into a record, which travels as a queued workerRecord
 * signal to takeRecord(), so records are counted and listed in the fleet's own thread. portEnded()
 * counts the ports down to finished(), and stop() only raises an atomic flag on each port for its
 * worker to see.
 */
#include "fleet/FleetExchange.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>

#include "base/Wording.h"
#include "link/PortFactory.h"
#include "link/PortProbe.h"
#include "link/SerialLink.h"
#include "protocol/BlockProtocol.h"
#include "protocol/LinkWorker.h"
#include "radio/IdentityBlocks.h"
#include "radio/MemoryMap.h"
#include "session/BackupKeeping.h"
#include "session/ImageBinding.h"

namespace q5 {

using namespace memorymap;

namespace {

// A production line's ports are polled about this often.
constexpr int PollIntervalMs = 1000;
// How often a pause between polls looks whether the watch should end.
constexpr int StopCheckMs = 50;

// The blocks of the identification that a write may store.
constexpr quint16 WrittenIdentityBlocks[] = {UserNameBlock, SalesDateBlock, AdministratorBlock,
                                             FactoryDateBlock};

}  // namespace

Result<ExchangePlan> fleetWritePlan(const Session& session, const QDateTime& now) {
  const QString refusal = writeRefusal(session);
  if (!refusal.isEmpty()) {
    return Problem(wording(Wording::FleetRefusedValues).arg(refusal));
  }
  return exchangePlanOf(session, ExchangeKind::Write, now);
}

// One port of the fleet: its link, its worker and what its exchange leaves for this thread.
struct FleetExchange::Port {
  FleetTarget target;
  ExchangePlan plan;
  SerialLink link;
  // Declared after the link, so it is destroyed first and the link outlives the worker that uses
  // it.
  LinkWorker worker;
  std::atomic<bool> stopRequested = false;
  // Written by the worker; read here only after its record has come.
  RadioImage readImage;
  QList<quint16> readOrder;
};

// Passes what a port's worker does on as signals, which reach the fleet in its own thread.
class FleetExchange::Events : public ExchangeEvents {
 public:
  Events(FleetExchange& fleet, Port& port, int index, bool stoppable)
      : fleet_(fleet), port_(port), index_(index), stoppable_(stoppable) {}
  void progressChanged(int value, int maximum) override {
    emit fleet_.radioProgress(index_, value, maximum);
  }
  void blockStarting(quint16) override {}
  void blockRead(quint16 address, const QByteArray& data) override {
    // Blocks are kept only for a read plan; those that another kind of exchange reads on its way
    // are dropped.
    if (port_.plan.kind != ExchangeKind::Read) return;
    port_.readImage.setBytes(address, data);
    port_.readOrder << address;
  }
  void phaseChanged(ExchangePhase phase) override { emit fleet_.radioPhase(index_, phase); }
  // A production line finishes the radios in progress.
  bool stopRequested() const override { return stoppable_ && port_.stopRequested; }

 private:
  FleetExchange& fleet_;
  Port& port_;
  int index_;
  bool stoppable_;
};

FleetExchange::FleetExchange(PortFactory& ports, QObject* parent)
    : QObject(parent), portFactory_(ports) {
  // Queued even within one thread: begin() emits workerRecord itself when a port does not open,
  // and a direct call would deliver radioFinished() before start() has returned.
  connect(this, &FleetExchange::workerRecord, this, &FleetExchange::takeRecord,
          Qt::QueuedConnection);
}

FleetExchange::~FleetExchange() {
  stop();
  // stop() only sets flags, so this wait is what keeps the Port and this object alive until each
  // job, which holds references to both, has ended.
  for (const std::unique_ptr<Port>& port : ports_) port->worker.waitForFinished();
}

void FleetExchange::start(const QList<FleetTarget>& targets) {
  begin(targets, false);
}

void FleetExchange::watch(const QList<FleetTarget>& targets) {
  begin(targets, true);
}

void FleetExchange::stop() {
  for (const std::unique_ptr<Port>& port : ports_) port->stopRequested = true;
}

const RadioImage& FleetExchange::readImage(int target) const {
  // The reference stays valid until begin() next clears the ports; at() throws for an index
  // outside the targets.
  return ports_.at(size_t(target))->readImage;
}

const QList<quint16>& FleetExchange::readOrder(int target) const {
  return ports_.at(size_t(target))->readOrder;
}

void FleetExchange::begin(const QList<FleetTarget>& targets, bool watching) {
  if (running_) return;
  for (const std::unique_ptr<Port>& port : ports_) port->worker.waitForFinished();
  ports_.clear();
  records_.clear();
  tally_ = FleetTally();
  watching_ = watching;
  targets_ = targets;
  running_ = true;
  // Ports that fail to open are counted too, since they also go through portEnded(). With three
  // targets, one of them unopened, the count goes 3, 2, 1, 0 and finished() comes at 0.
  portsRunning_ = int(targets.size());
  for (int index = 0; index < int(targets.size()); ++index) {
    auto port = std::make_unique<Port>();
    port->target = targets.at(index);
    port->plan = planFor(port->target);
    port->link.setSinglePortMode(singlePortMode_);
    if (traceSink_) {
      port->link.setTraceSink(
          [sink = traceSink_, name = port->target.port](const QString& line) { sink(name, line); });
    }
    if (frameSink_) {
      port->link.setFrameSink(
          [sink = frameSink_, name = port->target.port](QChar direction, const QString& text) {
            sink(name, direction, text);
          });
    }
    port->link.adoptPort(portFactory_.create(port->target.device));
    ports_.push_back(std::move(port));
  }
  // With no targets no port would ever count down, so the end is announced here, queued so that it
  // comes after start() has returned.
  if (targets.isEmpty()) {
    running_ = false;
    QMetaObject::invokeMethod(this, &FleetExchange::finished, Qt::QueuedConnection);
    return;
  }
  for (int index = 0; index < int(ports_.size()); ++index) {
    Port& port = *ports_.at(size_t(index));
    connect(&port.worker, &LinkWorker::finished, this, &FleetExchange::portEnded);
    SerialPortDevice& device = *port.link.port();
    if (!port.link.openPort()) {
      RadioRecord record = recordOf(
          port, ExchangeResult::failed(
                    ExchangeStep::Port,
                    Problem(wording(Wording::FleetPortNotOpened)
                                .arg(portFailureReason(device.failure(), port.target.device,
                                                       device.errorString())))));
      emit workerRecord(index, record);
      // Queued behind the record emitted just above, so radioFinished() reaches listeners before
      // finished().
      QMetaObject::invokeMethod(this, &FleetExchange::portEnded, Qt::QueuedConnection);
      continue;
    }
    const QString holder = wording(watching ? Wording::HolderProductionLine : Wording::HolderFleet);
    // The job may hold the Port by reference: it lives on the heap behind a unique_ptr, and is
    // destroyed only after its worker has been waited for.
    auto job = [this, &port, index, watching](BlockProtocol& protocol) {
      watching ? runWatch(protocol, port, index) : runOnce(protocol, port, index);
    };
    if (Done started = port.worker.start(port.link, holder, job); !started) {
      emit workerRecord(
          index, recordOf(port, ExchangeResult::failed(ExchangeStep::Busy, started.problem())));
      QMetaObject::invokeMethod(this, &FleetExchange::portEnded, Qt::QueuedConnection);
    }
  }
}

ExchangePlan FleetExchange::planFor(const FleetTarget& target) const {
  ExchangePlan plan = plan_;
  if (plan.kind == ExchangeKind::Write && target.userName) {
    const Encoded name = nameBlock(*target.userName);
    if (name) plan.image.setBytes(UserNameBlock, name.value());
  }
  const bool backup = plan.kind == ExchangeKind::Write || plan.kind == ExchangeKind::Restore;
  if (backup && plan.safety.backup && !backupDir_.isEmpty())
    plan.keepBackup = backupKeeper(plan.modelNames, target.device, backupDir_);
  return plan;
}

// In the port's worker thread.
void FleetExchange::runOnce(BlockProtocol& protocol, Port& port, int index) {
  Events events(*this, port, index, true);
  emit radioStarted(index);
  emit workerRecord(index, recordOf(port, runExchange(protocol, port.plan, events)));
}

// In the port's worker thread: poll, take the radio that answers, and wait for it to leave.
void FleetExchange::runWatch(BlockProtocol& protocol, Port& port, int index) {
  Events events(*this, port, index, false);
  bool radioPresent = false;
  while (!port.stopRequested) {
    QElapsedTimer poll;
    // The timer starts before the hand-shake, so the time that takes is part of the interval:
    // after 300 ms without an answer, about 700 ms of pause remain.
    poll.start();
    if (!radioAnswers(protocol, port.plan.handshakeWord)) {
      // One unanswered poll counts as the radio having left, so the next answer is taken as a new
      // radio and gets the plan.
      radioPresent = false;
    } else if (!radioPresent) {
      radioPresent = true;
      emit radioStarted(index);
      emit workerRecord(index, recordOf(port, runExchange(protocol, port.plan, events)));
      // Counted anew after the exchange, which may have outlasted the interval, so a full pause
      // comes before the next poll.
      poll.restart();
    }
    while (!port.stopRequested && poll.elapsed() < PollIntervalMs) QThread::msleep(StopCheckMs);
  }
}

// Pure: safe in any thread.
RadioRecord FleetExchange::recordOf(const Port& port, const ExchangeResult& result) const {
  RadioRecord record;
  record.time = QDateTime::currentDateTime();
  record.port = port.target.port;
  record.device = port.target.device;
  record.identityRead = identityOf(result.identity, port.plan.modelNames);
  // What the radio holds now: the identification as read, with what the write stored in it.
  RadioImage identity = result.identity;
  // Blocks stored before a failure count too: if the user name was written and a later step
  // failed, identity shows the new name and identityRead the old one.
  for (const quint16 address : WrittenIdentityBlocks) {
    if (result.written.contains(address))
      identity.setBytes(address, port.plan.image.bytes(address));
  }
  record.identity = identityOf(identity, port.plan.modelNames);
  // Silence is no failure only if the port was merely tried and the exchange ended at the
  // hand-shake; a tried port that does not open ends at ExchangeStep::Port and is Failed.
  const bool absent = port.target.onlyTried && result.step == ExchangeStep::Handshake;
  record.outcome = result.ok ? RadioOutcome::Succeeded
                   : absent  ? RadioOutcome::NoRadio
                             : RadioOutcome::Failed;
  record.step = result.step;
  record.channel = result.channel;
  record.exitCode = exitCodeOf(result);
  record.blocksWritten = int(result.written.size());
  record.backup = result.backupPath;
  record.message = result.message;
  return record;
}

void FleetExchange::takeRecord(int target, const RadioRecord& record) {
  tally_.add(record);
  if (!watching_) records_ << record;
  emit radioFinished(target, record);
}

void FleetExchange::portEnded() {
  if (--portsRunning_ > 0) return;
  // Cleared before the signal, so a listener of finished() already sees running() false.
  running_ = false;
  emit finished();
}

}  // namespace q5
