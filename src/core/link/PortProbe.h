#pragma once

#include <QString>

#include "link/PortFactory.h"

namespace q5 {

struct ProbeResult {
  bool ok = false;
  // Why the port cannot be opened, in words the user can act on; shown under the program's
  // own port message. Empty when ok.
  QString reason;
};

// Tells whether the device can be opened exclusively right now: opens it and closes it at once.
// The read and write commands run it before any exchange starts, so that a missing port or one
// held by another program is reported before the read/write dialog opens.
ProbeResult ProbePort(const QString& device, PortFactory& factory);

// The reason shown for a port that failed to open with this kind and system text.
QString portFailureReason(PortFailure failure, const QString& device, const QString& systemText);

}  // namespace q5
