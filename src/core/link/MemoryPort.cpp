#include "link/MemoryPort.h"

#include <QMetaObject>
#include <utility>

namespace q5 {

MemoryPort::MemoryPort(QString name, QObject* parent)
    : SerialPortDevice(parent), name_(std::move(name)) {}

void MemoryPort::connectPair(MemoryPort& a, MemoryPort& b) {
  a.peer_ = &b;
  b.peer_ = &a;
}

bool MemoryPort::open() {
  if (!openFailure_.isEmpty()) {
    error_ = openFailure_;
    failure_ = openFailureKind_;
    return false;
  }
  error_.clear();
  failure_ = PortFailure::None;
  open_ = true;
  return true;
}

void MemoryPort::close() {
  if (alwaysOpen_) return;
  const std::lock_guard lock(mutex_);
  open_ = false;
  pending_.clear();
}

void MemoryPort::setAlwaysOpen(bool alwaysOpen) {
  alwaysOpen_ = alwaysOpen;
  if (alwaysOpen) open_ = true;
}

bool MemoryPort::write(const QByteArray& bytes) {
  if (!open_) {
    error_ = QStringLiteral("port not open");
    return false;
  }
  if (!peer_) return true;  // an unplugged cable swallows what is sent
  const int step = chunk_ > 0 ? chunk_ : int(bytes.size());
  for (int at = 0; at < bytes.size(); at += step) peer_->receive(bytes.mid(at, step));
  return true;
}

void MemoryPort::receive(const QByteArray& bytes) {
  // Everything happens under the lock: a thread waiting in waitForReadyRead may go on to destroy
  // this end as soon as it wakes.
  const std::lock_guard lock(mutex_);
  if (!open_) return;
  pending_.append(bytes);
  // Announced in this end's own thread, after the writer has moved on, as a real port does.
  QMetaObject::invokeMethod(this, &SerialPortDevice::readyRead, Qt::QueuedConnection);
  arrived_.notify_all();
}

QByteArray MemoryPort::readAll() {
  const std::lock_guard lock(mutex_);
  return pending_.isEmpty() ? QByteArray() : pending_.takeFirst();
}

bool MemoryPort::waitForReadyRead(int msecs) {
  std::unique_lock lock(mutex_);
  return arrived_.wait_for(lock, std::chrono::milliseconds(msecs),
                           [this] { return !pending_.isEmpty(); });
}

}  // namespace q5
