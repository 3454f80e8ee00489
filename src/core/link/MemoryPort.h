#pragma once

#include <QList>
#include <QPointer>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "link/SerialPortDevice.h"

namespace q5 {

// One end of an in-memory cable. Bytes written on one end arrive at the other end at once, as
// one delivery per write (or per piece, see setDeliveryChunk), and readAll() takes one delivery
// at a time. The far end hears of them through readyRead in its own thread's event loop, or
// through waitForReadyRead in a thread that blocks, so the two ends may live in different
// threads. Bytes that arrive while an end is closed are lost, as on a real port.
class MemoryPort : public SerialPortDevice {
  Q_OBJECT
 public:
  explicit MemoryPort(QString name, QObject* parent = nullptr);

  // Joins two ends into a cable.
  static void connectPair(MemoryPort& a, MemoryPort& b);

  bool open() override;
  void close() override;
  bool isOpen() const override { return open_; }
  bool write(const QByteArray& bytes) override;
  QByteArray readAll() override;
  bool waitForReadyRead(int msecs) override;
  QString errorString() const override { return error_; }
  PortFailure failure() const override { return failure_; }
  QString deviceName() const override { return name_; }

  // Makes the next open() fail with this reason (empty to let it succeed again).
  void setOpenFailure(const QString& reason, PortFailure kind = PortFailure::Other) {
    openFailure_ = reason;
    openFailureKind_ = kind;
  }
  // Chops the next deliveries into pieces of at most this many bytes (0 for whole frames).
  void setDeliveryChunk(int bytes) { chunk_ = bytes; }
  // Keeps the end open regardless of open/close calls, as the radio's side of a cable is.
  void setAlwaysOpen(bool alwaysOpen);

 private:
  void receive(const QByteArray& bytes);

  QString name_;
  QPointer<MemoryPort> peer_;
  // The deliveries not yet taken, oldest first; guarded by mutex_, as the far end may write
  // from another thread.
  std::mutex mutex_;
  std::condition_variable arrived_;
  QList<QByteArray> pending_;
  QString error_;
  QString openFailure_;
  PortFailure openFailureKind_ = PortFailure::Other;
  PortFailure failure_ = PortFailure::None;
  std::atomic<bool> open_ = false;
  bool alwaysOpen_ = false;
  int chunk_ = 0;
};

}  // namespace q5
