#include "link/PortProbe.h"

namespace q5 {

Done ProbePort(const QString& device, PortFactory& factory) {
  const auto port = factory.create(device);
  if (!port->open())
    return Problem(portFailureReason(port->failure(), device, port->errorString()));
  port->close();
  return Done();
}

QString portFailureReason(PortFailure failure, const QString& device, const QString& systemText) {
  switch (failure) {
    case PortFailure::Missing:
      return QStringLiteral(
                 "%1 does not exist: check that the cable is plugged in and that the "
                 "port is the right one.")
          .arg(device);
    case PortFailure::AccessDenied:
      return QStringLiteral(
                 "%1\nSerial ports belong to the group \"dialout\": join it "
                 "(sudo usermod -aG dialout $USER), then log out and in again.")
          .arg(systemText);
    case PortFailure::InUse:
      // The system's own words here ("permission error while locking") would mislead.
      return QStringLiteral("%1 is in use by another program: close that program and try again.")
          .arg(device);
    case PortFailure::None:
    case PortFailure::Other:
      break;
  }
  return systemText.isEmpty() ? QStringLiteral("%1 cannot be opened.").arg(device) : systemText;
}

}  // namespace q5
