/*
 * Tries a device by opening a port on it, and turns the kind of failure into the text shown to the
 * user.
 */
#include "link/PortProbe.h"

#include "base/Wording.h"

namespace q5 {

Done ProbePort(const QString& device, PortFactory& factory) {
  const auto port = factory.create(device);
  if (!port->open())
    return Problem(portFailureReason(port->failure(), device, port->errorString()));
  // The device must be free again before the caller opens it for the real exchange.
  port->close();
  return Done();
}

QString portFailureReason(PortFailure failure, const QString& device, const QString& systemText) {
  switch (failure) {
    case PortFailure::Missing:
      return wording(Wording::PortMissing).arg(device);
    case PortFailure::AccessDenied:
      return wording(Wording::PortAccessDenied).arg(systemText);
    case PortFailure::InUse:
      // The system's own words here ("permission error while locking") would mislead.
      return wording(Wording::PortInUse).arg(device);
    case PortFailure::None:
    case PortFailure::Other:
      break;
  }
  // Failures without a wording of their own end here: the system's text is used, and the general
  // wording with the device name only when that text is empty.
  return systemText.isEmpty() ? wording(Wording::PortCannotOpen).arg(device) : systemText;
}

}  // namespace q5
