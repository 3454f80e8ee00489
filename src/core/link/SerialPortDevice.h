#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace q5 {

// Why opening a port failed, so that the user can be told what to do about it.
enum class PortFailure {
  None,          // the last open() succeeded, or none was tried
  Missing,       // no such device: the cable is unplugged or the name is wrong
  AccessDenied,  // the user may not open the device
  InUse,         // another program holds the device
  Other,
};

// One serial port as the link uses it: 9600 baud, 8 data bits, no parity, one stop bit, raw
// bytes. Implemented on QSerialPort for real cables and by an in-memory pair for tests.
class SerialPortDevice : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~SerialPortDevice() override = default;

  // Opens the port exclusively. On failure errorString() holds the system's reason.
  virtual bool open() = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  // Writes the whole frame in one output operation.
  virtual bool write(const QByteArray& bytes) = 0;
  // Bytes waiting: everything, or on an in-memory cable one delivery at a time.
  virtual QByteArray readAll() = 0;
  // Blocks the calling thread until new bytes are waiting or msecs have passed, without an
  // event loop; returns whether bytes are waiting. The port must live in the calling thread.
  virtual bool waitForReadyRead(int msecs) = 0;
  virtual QString errorString() const = 0;
  // Why the last open() failed; meaningful after open() returned false.
  virtual PortFailure failure() const { return PortFailure::Other; }
  // The device this port talks to, for messages and traces ("/dev/ttyUSB0", "COM3").
  virtual QString deviceName() const = 0;

 signals:
  // Raised as soon as at least one byte is waiting: through the event loop of the port's thread,
  // or from within waitForReadyRead().
  void readyRead();
};

}  // namespace q5
