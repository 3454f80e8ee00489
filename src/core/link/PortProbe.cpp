/*
 * Tests a device by opening and closing it, and turns a failure into text for the user. probePort
 * takes the failure kind and system text from the port, and portFailureReason picks the wording
 * and adds what PortDiagnosis finds about groups or processes. The caller may pass a ProcessTable
 * to share one scan among many probes; the overloads without one create their own.
 */
#include "link/PortProbe.h"

#include "base/Wording.h"
#include "link/PortDiagnosis.h"

namespace q5 {

namespace {

// The device's file, as the port opens it: a name without a folder is one of /dev.
QString deviceFile(const QString& device) {
#ifdef Q_OS_UNIX
  // Process descriptors link to full paths, and a bare "ttyUSB0" would otherwise be looked up in
  // the current folder.
  if (!device.isEmpty() && !device.startsWith(u'/')) return QStringLiteral("/dev/") + device;
#endif
  return device;
}

QString withNote(const QString& reason, const QString& note) {
  // The note goes on a line of its own, and an empty one adds no line break.
  return note.isEmpty() ? reason : reason + QLatin1Char('\n') + note;
}

QString refusedReason(const QString& device, const QString& systemText) {
  const DeviceAccess access = deviceAccess(deviceFile(device));
  // A device whose group cannot be read gets the advice that holds on most systems.
  if (!access.known) return wording(Wording::PortAccessDenied).arg(systemText);
  return withNote(systemText, accessAdvice(deviceFile(device), access));
}

}  // namespace

PortProbe probePort(const QString& device, PortFactory& factory, ProcessTable& processes) {
  const auto port = factory.create(device);
  if (!port->open()) {
    // A failed open that reports None becomes Other; otherwise ok() would be true for a port that
    // did not open.
    const PortFailure failure =
        port->failure() == PortFailure::None ? PortFailure::Other : port->failure();
    return {failure, portFailureReason(failure, device, port->errorString(), processes)};
  }
  port->close();
  // A successful open does not settle the matter: ModemManager may have the device open as well,
  // and that counts as in use.
  const QString held = modemManagerNote(processes, deviceFile(device));
  if (!held.isEmpty())
    return {PortFailure::InUse, withNote(wording(Wording::PortInUse).arg(device), held)};
  return {};
}

Done ProbePort(const QString& device, PortFactory& factory) {
  // Creating the table costs little, as the process folder is not read until a question is asked.
  ProcessTable processes;
  const PortProbe probe = probePort(device, factory, processes);
  if (!probe.ok()) return Problem(probe.reason);
  return Done();
}

QString portFailureReason(PortFailure failure, const QString& device, const QString& systemText,
                          ProcessTable& processes) {
  switch (failure) {
    case PortFailure::Missing:
      return withNote(wording(Wording::PortMissing).arg(device), missingDeviceNote(processes));
    case PortFailure::AccessDenied:
      return refusedReason(device, systemText);
    case PortFailure::InUse:
      // The system's own words here ("permission error while locking") would mislead.
      return withNote(wording(Wording::PortInUse).arg(device),
                      modemManagerNote(processes, deviceFile(device)));
    case PortFailure::None:
    case PortFailure::Other:
      break;
  }
  // The system's own text is preferred; the general sentence fills in when there is none.
  return systemText.isEmpty() ? wording(Wording::PortCannotOpen).arg(device) : systemText;
}

QString portFailureReason(PortFailure failure, const QString& device, const QString& systemText) {
  ProcessTable processes;
  return portFailureReason(failure, device, systemText, processes);
}

}  // namespace q5
