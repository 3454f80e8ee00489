#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <optional>

#include "DueTimer.h"
#include "RadioOptions.h"

namespace q5 {
class SerialPortDevice;
}

namespace q5::sim {

// The radio's side of the serial protocol: a byte stream in, a byte stream out, and two
// 64 KiB memory images behind them.
//
// Programming mode (after power-on, after the programming hand-shake or the closing frame):
//   02 + WORD            -> 06 + word            hand-shake, the word in lower case
//   52 hi lo 08          -> 57 hi lo 08 + 8 bytes read a block
//   57 hi lo 08 + 8 bytes -> 06                   write a block
//   64 6F                   (no reply)            end of the exchange
//
// Service mode (after the service hand-shake, until the closing frame 64 01 6F). A frame is a
// command byte, a count of the bytes that follow and those bytes; fixed replies end with a
// check byte, the exclusive-or of every byte before it:
//   02 06 + WORD          -> 06 06 + word + check
//   06 00                 -> 06 00 06 ready, or 09 00 09 busy
//   56 08 + 2 frequencies -> 06 00 06              aging
//   55 03 op op op        -> 54 r1 r2 r3 r4, 14 bytes 00, check (20 bytes)
//   57 count hi lo data   -> 06 00 06              write count-2 bytes of service memory
//   52 03 hi lo n         -> 57 (n+2) hi lo + n bytes + check
// The supply answer puts its four readings right after the 54 and pads the rest with zeros;
// the block answer's count byte counts the address and the data, as a write's does (12 for
// the 16-byte duty block).
//
// Bytes that start no frame of the current mode are dropped one at a time, so the radio finds
// the next frame after line noise. Frames may arrive split over several calls or several in
// one call.
class SimulatedRadio : public QObject {
  Q_OBJECT
 public:
  explicit SimulatedRadio(const RadioOptions& options = {}, QObject* parent = nullptr);

  const RadioOptions& options() const { return options_; }

  // Wires the radio to one end of a cable: what arrives there is received, what the radio
  // transmits is written there. An in-memory end is kept open, as a radio's side always is.
  void attach(SerialPortDevice& port);

  // Bytes arriving from the line.
  void receive(const QByteArray& bytes);

  // The programming image (offset = address).
  const QByteArray& memory() const { return memory_; }
  // Replaces the whole image; returns false (and keeps the old one) unless it is 64 KiB.
  bool setMemory(const QByteArray& image);
  // `length` bytes from `address` on, wrapping at the end of the address space.
  QByteArray block(quint16 address, int length = 8) const;
  void setBlock(quint16 address, const QByteArray& bytes);

  // The service image, as the programming one.
  const QByteArray& serviceMemory() const { return serviceMemory_; }
  bool setServiceMemory(const QByteArray& image);
  QByteArray serviceBlock(quint16 address, int length = 16) const;
  void setServiceBlock(quint16 address, const QByteArray& bytes);

  // Identity blocks, as the options set them at construction.
  void setModel(std::optional<int> model);
  void setBand(std::optional<BandEdges> band);
  void setPassword(const std::optional<QString>& digits);
  // Adds the sample channels, settings, names, dates and calibration.
  void loadSample();

  bool inServiceMode() const { return serviceMode_; }

  // The logs below stay empty unless the options keep frames.
  // Every complete frame received, as upper-case hex, in order.
  QStringList receivedFrames() const { return frames_; }
  // Addresses of the programming writes the radio stored (and answered), in order.
  QList<quint16> writeRequests() const { return writes_; }
  // Addresses of the service writes the radio stored, in order.
  QList<quint16> serviceWriteRequests() const { return serviceWrites_; }
  void clearLog();

 signals:
  // Bytes the radio puts on the line (replies, and the echo on a single-wire cable).
  void transmit(const QByteArray& bytes);
  // A write was stored; raised before its acknowledge leaves.
  void memoryWritten(quint16 address);
  void serviceMemoryWritten(quint16 address);
  // One line per frame for a trace, the password block's bytes masked.
  void frameLogged(const QString& line);

 private:
  struct Outgoing {
    qint64 dueNs = 0;
    QByteArray bytes;
  };
  struct Arriving {
    qint64 dueNs = 0;
    char byte = 0;
  };
  struct Reply {
    QByteArray bytes;
    // Where the block data of a programming frame start (in the request or the reply) and
    // the address of the first, for masking the password in the trace.
    int requestDataAt = -1;
    int replyDataAt = -1;
    quint16 address = 0;
  };

  void takeArrivedBytes();
  void take(const QByteArray& bytes);
  void processInput();
  int frameLength() const;
  int programmingFrameLength() const;
  int serviceFrameLength() const;
  void handleFrame(const QByteArray& frame);
  // A write is answered but not stored when `dropWrite` is set.
  Reply answer(const QByteArray& frame, bool dropWrite);
  std::optional<quint16> frameAddress(const QByteArray& frame) const;
  bool faultFires(const QByteArray& frame);
  void send(const QByteArray& reply, int turnaroundMs);
  void scheduleTransmit();
  void flushDue();
  qint64 now() const { return clock_.nsecsElapsed(); }
  QString traced(const QByteArray& bytes, int dataAt, quint16 address) const;

  RadioOptions options_;
  QByteArray memory_;
  QByteArray serviceMemory_;
  QByteArray input_;
  bool serviceMode_ = false;
  int busyLeft_ = 0;
  int frameCount_ = 0;
  bool faultSpent_ = false;

  QStringList frames_;
  QList<quint16> writes_;
  QList<quint16> serviceWrites_;

  // The line's clock, in nanoseconds since the radio was made.
  QElapsedTimer clock_;
  // The moment on the line of what the radio is taking now: the due time of a paced byte,
  // the time of arrival otherwise. Replies are timed from it.
  qint64 lineNowNs_ = 0;
  QList<Arriving> arriving_;
  qint64 rxBurstStartNs_ = 0;
  qint64 rxBurstBytes_ = 0;
  qint64 rxLineFreeNs_ = 0;
  QList<Outgoing> outgoing_;
  qint64 txLineFreeNs_ = 0;
  DueTimer rxTimer_;
  DueTimer txTimer_;

  QPointer<SerialPortDevice> port_;
  QMetaObject::Connection portIn_;
  QMetaObject::Connection portOut_;
};

}  // namespace q5::sim
