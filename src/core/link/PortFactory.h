#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <memory>

#include "link/MemoryPort.h"
#include "link/SerialPortDevice.h"

namespace q5 {

// Makes the port object for a device name ("/dev/ttyUSB0", "COM3"). It never fails: a device
// that is missing or busy gives a port whose open() fails and says why.
class PortFactory {
 public:
  virtual ~PortFactory() = default;
  virtual std::unique_ptr<SerialPortDevice> create(const QString& device) = 0;
};

// Devices that live in memory, for tests: each known device gives a MemoryPort wired to the far
// end named for it (a simulated radio, say); a device can be made to fail to open; a device
// that was never named is missing, as an unplugged cable's port is.
class MemoryPortFactory : public PortFactory {
 public:
  // A device that opens; what the program sends on it arrives at farEnd (if any).
  void addDevice(const QString& device, MemoryPort* farEnd = nullptr);
  // A device whose open fails with this kind and reason.
  void addFailingDevice(const QString& device, PortFailure kind, const QString& reason);

  std::unique_ptr<SerialPortDevice> create(const QString& device) override;

 private:
  struct Device {
    QPointer<MemoryPort> farEnd;
    PortFailure failure = PortFailure::None;
    QString reason;
  };
  QHash<QString, Device> devices_;
};

}  // namespace q5
