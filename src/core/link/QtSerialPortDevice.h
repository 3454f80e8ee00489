#pragma once

#include <QSerialPort>
#include <QString>
#include <memory>

#include "link/PortFactory.h"
#include "link/SerialPortDevice.h"

namespace q5 {

// A real serial port: 9600 baud, 8 data bits, no parity, one stop bit, no flow control, raw
// bytes, opened exclusively (a lock file and, on Linux, an exclusive-use flag on the line).
// The modem control lines are left as the system sets them on open (Linux raises DTR and RTS),
// which is what cables that draw power from them expect.
class QtSerialPortDevice : public SerialPortDevice {
  Q_OBJECT
 public:
  // device: a path ("/dev/ttyUSB0") or a system port name ("ttyUSB0", "COM3").
  explicit QtSerialPortDevice(QString device, QObject* parent = nullptr);
  ~QtSerialPortDevice() override;

  bool open() override;
  // Waits until what was written has left the line, then closes.
  void close() override;
  bool isOpen() const override { return port_.isOpen(); }
  // Hands the whole frame to the system at once instead of leaving it to the event loop, so
  // that a frame written just before close() still goes out.
  bool write(const QByteArray& bytes) override;
  QByteArray readAll() override { return port_.readAll(); }
  bool waitForReadyRead(int msecs) override;
  // "<device>: <the system's reason>".
  QString errorString() const override { return error_; }
  PortFailure failure() const override { return failure_; }
  QString deviceName() const override { return device_; }

 private:
  void handleError(QSerialPort::SerialPortError error);
  PortFailure classifyOpenError(QSerialPort::SerialPortError error) const;
  QString systemLocation() const;
  // Takes and gives back the exclusive lock on the line; false, with the failure set, when
  // another user holds it.
  bool lockLine();
  void unlockLine();

  QString device_;
  QSerialPort port_;
  QString error_;
  PortFailure failure_ = PortFailure::None;
  int lockDescriptor_ = -1;
};

// Real serial ports by device name.
class QtSerialPortFactory : public PortFactory {
 public:
  std::unique_ptr<SerialPortDevice> create(const QString& device) override;
};

}  // namespace q5
