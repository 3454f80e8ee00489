#include "link/SerialLink.h"

#include <QLoggingCategory>
#include <QThread>
#include <algorithm>
#include <utility>

#include "base/HexText.h"
#include "base/Wording.h"

namespace q5 {

Q_LOGGING_CATEGORY(lcLink, "q5.link", QtInfoMsg)

namespace {

// The command, address and count at the head of a block request or reply; the data follows.
constexpr qsizetype VisibleHeadBytes = 4;
// A masked byte in the trace.
const QString MaskedByte = QStringLiteral("**");

// How many of the last frames sent an echo is looked for among.
constexpr qsizetype RecentFrameCount = 4;
// Echoes of at least four bytes are looked for anywhere in rxBytes().
constexpr qsizetype EchoAnywhereBytes = 4;

}  // namespace

QString maskedFrame(const QByteArray& frame, Secrecy secrecy) {
  if (secrecy == Secrecy::Plain || frame.size() <= VisibleHeadBytes) return BytesToHex(frame);
  return BytesToHex(frame.left(VisibleHeadBytes)) +
         MaskedByte.repeated(frame.size() - VisibleHeadBytes);
}

SerialLink::SerialLink(QObject* parent) : QObject(parent) {
  sinceCreation_.start();
}

SerialLink::~SerialLink() = default;

void SerialLink::attachPort(SerialPortDevice* port) {
  if (port_) disconnect(port_, nullptr, this, nullptr);
  // The previous owned port is destroyed on leaving, unless it is the one attached again.
  std::unique_ptr<SerialPortDevice> previous = std::move(ownedPort_);
  if (previous.get() == port) ownedPort_ = std::move(previous);
  port_ = port;
  if (port_) connect(port_, &SerialPortDevice::readyRead, this, &SerialLink::MSComm1Comm);
}

void SerialLink::adoptPort(std::unique_ptr<SerialPortDevice> port) {
  attachPort(port.get());
  ownedPort_ = std::move(port);
}

Done SerialLink::openPort() {
  if (!port_) return failed(wording(Wording::LinkNoPort));
  if (!port_->isOpen() && !port_->open()) return failed(port_->errorString());
  trace(u'-', QStringLiteral("open %1").arg(port_->deviceName()));
  return Done();
}

Done SerialLink::failed(const QString& reason) {
  trace(u'!', reason);
  return Problem(reason);
}

void SerialLink::closePort() {
  if (!port_ || !port_->isOpen()) return;
  port_->close();
  trace(u'-', QStringLiteral("close %1").arg(port_->deviceName()));
}

bool SerialLink::isPortOpen() const {
  return port_ && port_->isOpen();
}

Done SerialLink::sendFrame(const QByteArray& frame, Secrecy secrecy) {
  // Whatever arrived before this frame belongs to the frames before it.
  reportArrivals();
  pendingEcho_ = 0;
  maskArrivals_ = secrecy == Secrecy::MaskData;
  arrivedSinceSecret_ = 0;

  if (!isPortOpen()) {
    return failed(wording(Wording::FrameNotSentClosed)
                      .arg(maskedFrame(frame, secrecy),
                           port_ ? port_->deviceName() : wording(Wording::NoPortDevice)));
  }

  // The echo follows what rxBytes() already holds (the end frame leaves the last reply there).
  if (SinglePortMode_) pendingEcho_ = int(frame.size());
  echoStart_ = rx_.size();
  trace(u'>', maskedFrame(frame, secrecy));
  recentFrames_.append(frame);
  if (recentFrames_.size() > RecentFrameCount) recentFrames_.removeFirst();
  if (!port_->write(frame)) {
    pendingEcho_ = 0;
    return failed(
        wording(Wording::FrameNotSent).arg(maskedFrame(frame, secrecy), port_->errorString()));
  }
  return Done();
}

void SerialLink::waitReply(int bytes, int limitMs) {
  collectReply(bytes, limitMs);
  reportArrivals();
}

void SerialLink::collectReply(int bytes, int limitMs) {
  QElapsedTimer clock;  // monotonic: a clock that wraps or is set back cannot stretch the wait
  clock.start();
  if (limitMs <= 0) return;

  // What already waits is taken even when rxBytes() already holds enough, so that a pause that
  // runs with an old reply in rxBytes() still empties the port.
  waiting_ = true;
  while (takeArrivals()) {
  }
  for (;;) {
    if (replyComplete(bytes)) break;
    const qint64 left = limitMs - clock.elapsed();
    if (left <= 0) break;
    if (!isPortOpen()) {
      // Nothing can arrive on a closed port: the pause runs its full length.
      QThread::msleep(static_cast<unsigned long>(left));
      break;
    }
    if (port_->waitForReadyRead(int(left))) {
      while (takeArrivals()) {
      }
    } else if (clock.elapsed() < limitMs) {
      // A port that reports an error returns at once; do not spin on it.
      QThread::msleep(1);
    }
  }
  waiting_ = false;
}

bool SerialLink::replyComplete(int bytes) const {
  return pendingEcho_ == 0 && rx_.size() >= bytes;
}

Done SerialLink::sendRequest(const QByteArray& frame, int replyBytes, int limitMs,
                             Secrecy secrecy) {
  rx_.clear();
  if (Done sent = sendFrame(frame, secrecy); !sent) return sent;
  waitReply(replyBytes, limitMs);
  if (limitMs > 0 && !replyComplete(replyBytes) && (rx_.isEmpty() || pendingEcho_ != 0))
    trace(u'!', wording(Wording::LinkNoReply).arg(limitMs));
  return Done();
}

bool SerialLink::replyHoldsEcho() const {
  if (SinglePortMode_) return false;
  for (const QByteArray& frame : recentFrames_) {
    if (frame.isEmpty()) continue;
    if (frame.size() >= EchoAnywhereBytes ? rx_.contains(frame) : rx_.startsWith(frame))
      return true;
  }
  return false;
}

Done SerialLink::takeLease(const QString& holder) {
  const std::lock_guard lock(leaseMutex_);
  if (!leaseHolder_.isEmpty()) {
    QString who = leaseHolder_;
    who[0] = who[0].toUpper();
    return Problem(wording(Wording::PortHeld).arg(who), QString(),
                   wording(Wording::PortHeldAdvice));
  }
  leaseHolder_ = holder.isEmpty() ? wording(Wording::HolderOther) : holder;
  return Done();
}

void SerialLink::releaseLease() {
  const std::lock_guard lock(leaseMutex_);
  leaseHolder_.clear();
}

bool SerialLink::isLeased() const {
  const std::lock_guard lock(leaseMutex_);
  return !leaseHolder_.isEmpty();
}

void SerialLink::MSComm1Comm() {
  // A wait takes and reports what arrives during it; a port may announce bytes inside the wait.
  if (waiting_) return;
  takeArrivals();
  reportArrivals();
}

bool SerialLink::takeArrivals() {
  if (!isPortOpen()) return false;
  const QByteArray bytes = port_->readAll();
  if (bytes.isEmpty()) return false;
  rx_ += bytes;
  unreported_ += bytes;

  // Echo removal trusts that rxBytes() held nothing but what came before the request when it
  // went out. While it holds the echo and nothing more, the echo stays pending: the reply has not
  // begun.
  const qsizetype echoEnd = echoStart_ + pendingEcho_;
  if (pendingEcho_ != 0 && SinglePortMode_ && rx_.size() >= echoEnd &&
      rx_.size() > pendingEcho_) {
    const qsizetype replyBegun = rx_.size() - echoEnd;
    rx_.remove(echoStart_, pendingEcho_);
    pendingEcho_ = 0;
    // The echo is reported apart from the reply, as the reply is what rxBytes() holds.
    reportArrivals(unreported_.size() - replyBegun);
  }
  return true;
}

void SerialLink::reportArrivals(qsizetype length) {
  length = std::min(length, unreported_.size());
  if (length <= 0) return;
  trace(u'<', maskedArrival(unreported_.left(length)));
  unreported_.remove(0, length);
}

QString SerialLink::maskedArrival(const QByteArray& bytes) {
  if (!maskArrivals_) return BytesToHex(bytes);
  const qsizetype visible =
      std::clamp<qsizetype>(VisibleHeadBytes - arrivedSinceSecret_, 0, bytes.size());
  arrivedSinceSecret_ += bytes.size();
  return BytesToHex(bytes.left(visible)) + MaskedByte.repeated(bytes.size() - visible);
}

void SerialLink::trace(QChar direction, const QString& text) {
  if (frameSink_) frameSink_(direction, text);
  if (!traceSink_ && !lcLink().isDebugEnabled()) return;
  const double ms = double(sinceCreation_.nsecsElapsed()) / 1e6;
  const QString line =
      QStringLiteral("%1 ms %2 %3").arg(QStringLiteral("%1").arg(ms, 8, 'f', 3), direction, text);
  if (traceSink_) traceSink_(line);
  qCDebug(lcLink).noquote() << line;
}

}  // namespace q5
