#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "fleet/FleetReport.h"
#include "protocol/ExchangeRun.h"
#include "radio/RadioImage.h"

namespace q5 {

class BlockProtocol;
class PortFactory;
class Session;

// One port of a fleet.
struct FleetTarget {
  // The port as the user named it: "COM3", or the device given.
  QString port;
  // The serial device it stands for.
  QString device;
  // The user name this radio gets; none leaves the plan's as it is.
  std::optional<QString> userName;
  // The port was only tried (every port of the system): when nothing answers the hand-shake
  // there is no radio, which is no failure.
  bool onlyTried = false;
};

// The write of the session's channels and settings that every radio of a fleet gets, or why the
// values cannot all be stored; `now` dates it.
Result<ExchangePlan> fleetWritePlan(const Session& session, const QDateTime& now);

// Runs one exchange plan on many ports at once: each port has a link of its own and its exchange
// runs in a worker thread of its own, so one radio's failure or slowness never holds up another.
//
// start() takes every radio through the plan once; watch() keeps going for a production line,
// and takes each radio that answers on a port through the plan once, while it stays connected.
// Every radio's end comes as radioFinished() with its record; finished() comes last.
class FleetExchange : public QObject {
  Q_OBJECT
 public:
  explicit FleetExchange(PortFactory& ports, QObject* parent = nullptr);
  // Stops and waits for every exchange to end.
  ~FleetExchange() override;

  // What each radio goes through. A write's image may carry a user name, which a target's own
  // replaces. The models' names are the plan's.
  void setPlan(ExchangePlan plan) { plan_ = std::move(plan); }
  const ExchangePlan& plan() const { return plan_; }
  // Where each write keeps its backup (when the plan's safety takes one).
  void setBackupDir(const QString& dir) { backupDir_ = dir; }
  void setSinglePortMode(bool on) { singlePortMode_ = on; }
  // Receives every frame of every port, as SerialLink traces it, from the worker threads.
  using TraceSink = std::function<void(const QString& port, const QString& line)>;
  void setTraceSink(TraceSink sink) { traceSink_ = std::move(sink); }
  // Receives every frame of every port as the session's link gives its own to the communication
  // log, from the worker threads.
  using FrameSink = std::function<void(const QString& port, QChar direction, const QString& text)>;
  void setFrameSink(FrameSink sink) { frameSink_ = std::move(sink); }

  // Takes every target's radio through the plan once, all at once.
  void start(const QList<FleetTarget>& targets);
  // Polls every target about once a second with a hand-shake and the end frame; a radio that
  // answers is taken through the plan, and the port is polled until that radio stops answering
  // before the next one is taken.
  void watch(const QList<FleetTarget>& targets);
  // start(): each exchange stops after its current channel or block, as the dialog's Stop does.
  // watch(): the exchanges running now finish, then every port stops polling.
  void stop();

  bool running() const { return running_; }
  const QList<FleetTarget>& targets() const { return targets_; }
  // start(): every record so far, in the order the radios finished. watch() keeps none, as a
  // production line may run for days: each comes with radioFinished() and the tally counts it.
  const QList<RadioRecord>& records() const { return records_; }
  // Every record so far, counted.
  const FleetTally& tally() const { return tally_; }
  // A read's blocks from the radio of this target, in the order they arrived; valid once
  // its record has come.
  const RadioImage& readImage(int target) const;
  const QList<quint16>& readOrder(int target) const;

 signals:
  void radioStarted(int target);
  void radioProgress(int target, int value, int maximum);
  void radioPhase(int target, q5::ExchangePhase phase);
  void radioFinished(int target, const q5::RadioRecord& record);
  void finished();

  // From the worker threads, queued to this object's thread.
  void workerRecord(int target, const q5::RadioRecord& record);

 private:
  struct Port;
  class Events;

  void begin(const QList<FleetTarget>& targets, bool watching);
  void runOnce(BlockProtocol& protocol, Port& port, int index);
  void runWatch(BlockProtocol& protocol, Port& port, int index);
  ExchangePlan planFor(const FleetTarget& target) const;
  RadioRecord recordOf(const Port& port, const ExchangeResult& result) const;
  void takeRecord(int target, const RadioRecord& record);
  void portEnded();

  PortFactory& portFactory_;
  ExchangePlan plan_;
  QString backupDir_;
  bool singlePortMode_ = false;
  TraceSink traceSink_;
  FrameSink frameSink_;
  QList<FleetTarget> targets_;
  std::vector<std::unique_ptr<Port>> ports_;
  QList<RadioRecord> records_;
  FleetTally tally_;
  bool watching_ = false;
  int portsRunning_ = 0;
  bool running_ = false;
};

}  // namespace q5

Q_DECLARE_METATYPE(q5::RadioRecord)
