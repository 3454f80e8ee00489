#include "session/RadioExchange.h"

#include <utility>

#include "base/Wording.h"
#include "lang/Texts.h"
#include "protocol/BlockProtocol.h"
#include "radio/MemoryMap.h"
#include "session/ImageBinding.h"
#include "session/ServiceProcedures.h"
#include "session/Session.h"

namespace q5 {

namespace {

QString holderName(ExchangeKind kind) {
  switch (kind) {
    case ExchangeKind::Read:
      return wording(Wording::HolderRead);
    case ExchangeKind::Write:
      return wording(Wording::HolderWrite);
    case ExchangeKind::Identify:
      return wording(Wording::HolderIdentify);
    case ExchangeKind::Restore:
      return wording(Wording::HolderRestore);
  }
  return QString();
}

}  // namespace

std::optional<ExchangeMessage> exchangeMessage(const ExchangeResult& result,
                                               const MessageTexts& texts) {
  if (result.ok) return std::nullopt;
  const QString screen =
      result.kind == ExchangeKind::Read ? wording(Wording::ScreenUnchanged) : QString();
  const QString why = result.problem.placedWhat();
  const QString& advice = result.problem.advice;
  if (result.lineFailure) {
    const QString detail = joinSentences({why, result.stored, screen, advice});
    return ExchangeMessage{textOr(texts.linkFailed, "Communication failed!"), detail, detail};
  }
  QString headline = why;
  QString reason;
  if (result.step == ExchangeStep::Refused) {
    headline = wording(Wording::HeadlineRefused);
    reason = why;
  } else if (result.step == ExchangeStep::Verify) {
    headline = wording(Wording::HeadlineNotKept);
    reason = why;
  }
  const QString detail = joinSentences({reason, result.stored, screen, advice});
  return ExchangeMessage{headline, detail, joinSentences({headline, detail})};
}

std::optional<ExchangeMessage> modifyMessage(const ServiceResult& result,
                                             const MessageTexts& texts) {
  if (result.ok()) return std::nullopt;
  return ExchangeMessage{texts.linkFailed, result.detail(), result.detail()};
}

// Passes what the worker does on as signals; they reach the exchange in its own thread.
class RadioExchange::Events : public ExchangeEvents {
 public:
  explicit Events(RadioExchange& exchange) : exchange_(exchange) {}
  void progressChanged(int value, int maximum) override {
    emit exchange_.workerProgress(value, maximum);
  }
  void blockStarting(quint16 address) override { emit exchange_.workerBlockStarting(address); }
  void blockRead(quint16 address, const QByteArray& data) override {
    emit exchange_.workerBlockRead(address, data);
  }
  void phaseChanged(ExchangePhase phase) override { emit exchange_.phaseChanged(phase); }
  bool stopRequested() const override { return exchange_.stopRequested_; }

 private:
  RadioExchange& exchange_;
};

RadioExchange::RadioExchange(Session& session, QObject* parent)
    : QObject(parent),
      session_(session),
      clock_([] { return QDateTime::currentDateTime(); }),
      progressMaximum_(ExchangeProgressMaximum) {
  connect(this, &RadioExchange::workerProgress, this, &RadioExchange::showProgress,
          Qt::QueuedConnection);
  connect(
      this, &RadioExchange::workerBlockStarting, this,
      [this](quint16 address) {
        if (kind_ != ExchangeKind::Read) prepareForBlock(session_, address);
      },
      Qt::QueuedConnection);
  connect(this, &RadioExchange::workerBlockRead, this, &RadioExchange::takeBlock,
          Qt::QueuedConnection);
  connect(&worker_, &LinkWorker::finished, this, &RadioExchange::finish);
}

RadioExchange::~RadioExchange() {
  // The job holds this object's pointer and writes workerResult_, so the members must outlive it.
  worker_.waitForFinished();
}

void RadioExchange::start(ExchangeKind kind) {
  if (refusedAsRunning()) return;
  if (kind == ExchangeKind::Write) {
    // Nothing goes on the line, not even the hand-shake, for a write that could not finish.
    const QString refusal = writeRefusal(session_);
    if (!refusal.isEmpty()) {
      // The signal is emitted before start() returns, so a caller must be connected to finished()
      // beforehand.
      return finishWith(ExchangeResult::failed(
          ExchangeStep::Refused, Problem(wording(Wording::WriteRefusedValues).arg(refusal))));
    }
  }

  run(exchangePlanOf(session_, kind, clock_()));
}

void RadioExchange::startRestore(const QString& path, const Backup& backup,
                                 const RestoreOptions& options) {
  if (refusedAsRunning()) return;
  run(restorePlanOf(session_, path, backup, options, clock_()));
}

bool RadioExchange::refusedAsRunning() {
  if (!running_) return false;
  // Goes past finish(), so the running exchange keeps its image, notes and history batch. A
  // finished() that carries Busy therefore does not mean that the running exchange has ended.
  finishWith(
      ExchangeResult::failed(ExchangeStep::Busy, Problem(wording(Wording::ExchangeRunning))));
  return true;
}

void RadioExchange::run(ExchangePlan plan) {
  plan.safety = safety_;
  plan.keepBackup = keeper_;
  const ExchangeKind kind = plan.kind;
  image_ = RadioImage();
  arrived_.clear();
  readShown_ = false;
  notes_.clear();
  stopRequested_ = false;
  auto job = [this, plan = std::move(plan)](BlockProtocol& protocol) {
    Events events(*this);
    workerResult_ = runExchange(protocol, plan, events);
  };
  kind_ = kind;
  session_.history.beginBatch();
  inHistoryBatch_ = true;
  setRunning(true);
  if (Done started = worker_.start(session_.link, holderName(kind), std::move(job)); !started) {
    setRunning(false);
    endHistoryBatch(false);
    finishWith(ExchangeResult::failed(ExchangeStep::Busy, started.problem()));
  }
}

void RadioExchange::setRunning(bool running) {
  if (running == running_) return;
  running_ = running;
  emit runningChanged(running);
}

void RadioExchange::showProgress(int value, int maximum) {
  progress_ = value;
  progressMaximum_ = maximum;
  emit progressChanged(progress_, progressMaximum_);
}

void RadioExchange::takeBlock(quint16 address, const QByteArray& data) {
  image_.setBytes(address, data);
  arrived_ << address;
  if (kind_ == ExchangeKind::Read) return;
  const QString note = showReadBlock(session_, image_, address);
  if (!note.isEmpty()) notes_ << note;
}

void RadioExchange::showRead() {
  notes_ = showReadImage(session_, image_, arrived_);
  readShown_ = true;
  session_.history.setOrigin(DataOrigin::radio(session_.deviceInfo.storedUserName.text()));
}

bool RadioExchange::hasPartialRead() const {
  return kind_ == ExchangeKind::Read && !running_ && !readShown_ && !arrived_.isEmpty();
}

void RadioExchange::showPartialRead() {
  if (!hasPartialRead()) return;
  UndoHistory& history = session_.history;
  history.beginBatch();
  showRead();
  markChannelsNotRead();
  history.endBatch(StepName(StepName::Kind::PartialRead));
}

// A channel is read when both its blocks are; any other still shows the data from before.
void RadioExchange::markChannelsNotRead() {
  const QString note = wording(Wording::ChannelNotRead);
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    const quint16 address = memorymap::channelAddress(channel);
    if (image_.holds(address) &&
        image_.holds(quint16(address + memorymap::ChannelSecondBlockOffset)))
      continue;
    for (int column = 1; column <= ChannelTable::kLastColumn; ++column)
      session_.channels.setCellNote(column, channel, note);
  }
}

void RadioExchange::finish() {
  ExchangeResult result = workerResult_;
  if (kind_ == ExchangeKind::Read && result.ok) showRead();
  result.notes = notes_;
  setRunning(false);
  showRestoredRadio(result);
  noteRadio(result);
  endHistoryBatch(result.ok, result.restoredFrom);
  finishWith(result);
}

void RadioExchange::showRestoredRadio(ExchangeResult& result) {
  if (kind_ != ExchangeKind::Restore || !result.ok) return;
  result.notes << showRadioImage(session_, result.restoredRadio);
  session_.history.setOrigin(DataOrigin::backup(result.restoredFrom));
}

// The radio the exchange identified, as it now holds its name and dates.
void RadioExchange::noteRadio(const ExchangeResult& result) {
  if (kind_ == ExchangeKind::Identify) return;
  const RadioImage& radio = result.restoredRadio.isEmpty() ? result.identity : result.restoredRadio;
  if (!radio.holds(memorymap::UserNameBlock) || !radio.holds(memorymap::FactoryDateBlock)) return;
  session_.lastRadio = radioIdOf(radio);
}

void RadioExchange::finishWith(const ExchangeResult& result) {
  emit finished(result);
}

// Only the exchange that began the batch ends it: a start refused while it runs does not.
void RadioExchange::endHistoryBatch(bool ok, const QString& restoredFrom) {
  if (!std::exchange(inHistoryBatch_, false)) return;
  UndoHistory& history = session_.history;
  if (kind_ == ExchangeKind::Read) {
    history.endBatch(StepName(StepName::Kind::Read));
  } else if (!restoredFrom.isEmpty()) {
    StepName restore(StepName::Kind::Restore);
    restore.file = restoredFrom;
    history.endBatch(restore);
  } else {
    history.endBatch(std::nullopt);
  }
  if (ok && kind_ != ExchangeKind::Identify) history.markClean();
}

}  // namespace q5
