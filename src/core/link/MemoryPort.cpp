#include "link/MemoryPort.h"

#include <QTimer>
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
  QPointer<MemoryPort> peer = peer_;
  const int step = chunk_ > 0 ? chunk_ : int(bytes.size());
  for (int at = 0; at < bytes.size(); at += step) {
    const QByteArray piece = bytes.mid(at, step);
    QTimer::singleShot(0, peer, [peer, piece] {
      if (peer) peer->receive(piece);
    });
  }
  return true;
}

void MemoryPort::receive(const QByteArray& bytes) {
  if (!open_) return;
  pending_.append(bytes);
  emit readyRead();
}

QByteArray MemoryPort::readAll() {
  return std::exchange(pending_, QByteArray());
}

}  // namespace q5
