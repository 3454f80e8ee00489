/*
 * Keeps a table of in-memory devices by name and builds a new port from it on each create. How the
 * port's open() will end is settled there, from the entry found or the lack of one.
 */
#include "link/PortFactory.h"

namespace q5 {

void MemoryPortFactory::addDevice(const QString& device, MemoryPort* farEnd) {
  devices_.insert(device, Device{farEnd, PortFailure::None, QString()});
}

void MemoryPortFactory::addFailingDevice(const QString& device, PortFailure kind,
                                         const QString& reason) {
  devices_.insert(device, Device{nullptr, kind, reason});
}

std::unique_ptr<SerialPortDevice> MemoryPortFactory::create(const QString& device) {
  auto port = std::make_unique<MemoryPort>(device);
  const auto known = devices_.constFind(device);
  if (known == devices_.cend()) {
    port->setOpenFailure(QStringLiteral("%1: No such file or directory").arg(device),
                         PortFailure::Missing);
  } else if (known->failure != PortFailure::None) {
    port->setOpenFailure(known->reason, known->failure);
  } else if (known->farEnd) {
    // A far end destroyed since it was added reads as null here, and the port then opens with
    // nothing connected.
    MemoryPort::connectPair(*port, *known->farEnd);
  }
  return port;
}

}  // namespace q5
