#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>

#include "base/Result.h"
#include "link/SerialPortDevice.h"

namespace q5 {

// Whether a request carries a secret (the communication password travels in the requests and
// replies of the password block). A secret request and everything that arrives until the next
// request are traced with their data masked.
enum class Secrecy { Plain, MaskData };

// A link to the radio over one serial port. Every request is sent as bytes in one write and
// followed by a timed wait that blocks the calling thread; every byte that arrives is appended to
// rxBytes(), where the caller reads the reply by position. Hex text is only the trace's.
//
// Some cables put the radio's transmit and receive lines on one wire, so that each byte sent
// comes back first (single-port mode); the link then strips the echo of the last request from
// rxBytes(), where it follows what rxBytes() held when the request went out, before the caller
// looks at it.
//
// An exchange leases the link, moves it with its port to a worker thread of its own, and runs
// its waits there, so that no event loop runs inside a wait. Between exchanges the link lives in
// the thread that made it. Only the thread the link lives in touches it, so rxBytes() needs no
// lock.
class SerialLink : public QObject {
  Q_OBJECT
 public:
  using TraceSink = std::function<void(const QString& line)>;

  explicit SerialLink(QObject* parent = nullptr);
  ~SerialLink() override;

  // The port the link talks through. attachPort leaves ownership with the caller (the link
  // lets go of a port that is destroyed); adoptPort hands it to the link. Either replaces the
  // previous port, which is left as it is (an adopted one is destroyed, which closes it).
  void attachPort(SerialPortDevice* port);
  void adoptPort(std::unique_ptr<SerialPortDevice> port);
  SerialPortDevice* port() const { return port_; }

  // Opens the attached port (an open port stays as it is). The Problem's what is the system's
  // reason, or that no port is attached.
  Done openPort();
  void closePort();
  bool isPortOpen() const;

  // Every byte received since the last request cleared them.
  const QByteArray& rxBytes() const { return rx_; }
  void clearRx() { rx_.clear(); }
  // Bytes of the last request's echo still to be stripped from rxBytes().
  int pendingEchoBytes() const { return pendingEcho_; }
  // The cable echoes what is sent; read afresh at every send and every arrival.
  bool SinglePortMode() const { return SinglePortMode_; }
  void setSinglePortMode(bool on) { SinglePortMode_ = on; }

  // Sends one request frame in one write. Nothing is read or waited for. A frame for a closed
  // port is not sent at all: it fails, the Problem's what saying why.
  Done sendFrame(const QByteArray& frame, Secrecy secrecy = Secrecy::Plain);
  // Returns when rxBytes() holds at least `bytes` bytes and no echo is pending, or when limitMs
  // milliseconds have passed, blocking the calling thread meanwhile. What is already waiting at
  // the port is taken first. A limit of 0 returns at once without taking anything. What the wait
  // took is traced as one arrival, however many pieces it came in.
  void waitReply(int bytes, int limitMs);
  // One step of an exchange: clears rxBytes(), sends the frame and waits for a reply of
  // `replyBytes`. Fails as sendFrame does, without waiting, when the frame could not be sent. A
  // wait that runs out before any of the reply came is traced as a failure: "no reply within
  // 150 ms".
  Done sendRequest(const QByteArray& frame, int replyBytes, int limitMs,
                   Secrecy secrecy = Secrecy::Plain);

  // The one lease on the link: whoever runs an exchange holds it, and a second user is refused,
  // with a Problem naming who holds it. `holder` names the user in a sentence ("a read of the
  // radio"). Safe to call from any thread.
  Done takeLease(const QString& holder);
  void releaseLease();
  bool isLeased() const;

  // Whether rxBytes() holds the echo of a recent request while single-port mode is off: the cable
  // sends back what it is sent, and the echo stands where the reply should be. Echoes and
  // replies that come late land in the wait of a later request, so the last few requests count,
  // and an echo of four bytes or more counts wherever it stands; a shorter one only at the front,
  // as its bytes could be part of a reply.
  bool replyHoldsEcho() const;

  // Receives one line per frame sent, per reply ("  12.345 ms > 52406008"), per request left
  // without a reply, and per opening, closing and failure of the port, timed from the link's
  // creation; secret data is masked. A reply is what one wait collected; on a single-port cable
  // the echo before it has a line of its own. Bytes that come between waits are a line of their
  // own. Lines also go to the logging category "q5.link" at debug level.
  void setTraceSink(TraceSink sink) { traceSink_ = std::move(sink); }
  // Receives what the trace shows, line by line: every frame sent ('>'), every reply and echo
  // ('<', as the trace masks it), every opening and closing ('-') of the port, and every
  // failure ('!'), a request left without a reply included, in whatever thread the link runs.
  using FrameSink = std::function<void(QChar direction, const QString& text)>;
  void setFrameSink(FrameSink sink) { frameSink_ = std::move(sink); }

 private slots:
  // Bytes have arrived from the port.
  void MSComm1Comm();

 private:
  void connectPort();
  // waitReply without the trace of what it took.
  void collectReply(int bytes, int limitMs);
  // Appends what waits at the port to rxBytes(); returns whether anything came.
  bool takeArrivals();
  // Traces the first `length` bytes of what arrived and was not traced yet as one arrival.
  void reportArrivals(qsizetype length = std::numeric_limits<qsizetype>::max());
  // rxBytes() holds `bytes` bytes and no echo is pending.
  bool replyComplete(int bytes) const;
  void trace(QChar direction, const QString& text);
  // Traces a failure and gives it as the Problem of the step that failed.
  Done failed(const QString& reason);
  // The hex text of an arrival as the trace shows it.
  QString maskedArrival(const QByteArray& bytes);

  QPointer<SerialPortDevice> port_;
  std::unique_ptr<SerialPortDevice> ownedPort_;
  QByteArray rx_;
  int pendingEcho_ = 0;
  // Where in rxBytes() the echo of the last request begins.
  qsizetype echoStart_ = 0;
  bool SinglePortMode_ = false;
  // The last few frames put on the line, newest last.
  QList<QByteArray> recentFrames_;

  QElapsedTimer sinceCreation_;
  TraceSink traceSink_;
  FrameSink frameSink_;
  // What arrived and was not traced yet: a reply is traced whole once its wait ends.
  QByteArray unreported_;
  // A wait is taking what arrives.
  bool waiting_ = false;
  // After a secret request: how many bytes have arrived since it was sent.
  bool maskArrivals_ = false;
  qsizetype arrivedSinceSecret_ = 0;

  mutable std::mutex leaseMutex_;
  QString leaseHolder_;
};

// A frame as the trace may show it, in hex text: in full, or its first four bytes (the command,
// address and count of a block request) followed by "**" for each byte after them.
QString maskedFrame(const QByteArray& frame, Secrecy secrecy);

}  // namespace q5
