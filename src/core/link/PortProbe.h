#pragma once

#include <QString>

#include "base/Result.h"
#include "link/PortFactory.h"

namespace q5 {

class ProcessTable;

// What probing a device found: whether it can be opened, and if not, what kind of failure and
// why, in words the user can act on (portFailureReason).
struct PortProbe {
  PortFailure failure = PortFailure::None;
  QString reason;

  bool ok() const { return failure == PortFailure::None; }
};

// Tells whether the device can be opened exclusively right now: opens it and closes it at once.
// A device that opens while ModemManager holds it is in use all the same: the modem probe would
// answer in the radio's place. The processes come from processes (the system's by default).
PortProbe probePort(const QString& device, PortFactory& factory, ProcessTable& processes);

// The read and write commands run it before any exchange starts, so that a missing port or one
// held by another program is reported before the read/write dialog opens. When it cannot, the
// Problem's `what` is the whole reason (portFailureReason), shown as it is under the program's
// own port message.
Done ProbePort(const QString& device, PortFactory& factory);

// The reason shown for a port that failed to open with this kind and system text: for a refused
// device, what its group and the user's groups say to do; for a missing one, a running brltty.
QString portFailureReason(PortFailure failure, const QString& device, const QString& systemText,
                          ProcessTable& processes);
QString portFailureReason(PortFailure failure, const QString& device, const QString& systemText);

}  // namespace q5
