#pragma once

#include <QString>

#include "base/Result.h"
#include "link/PortFactory.h"

namespace q5 {

// Tells whether the device can be opened exclusively right now: opens it and closes it at once.
// The read and write commands run it before any exchange starts, so that a missing port or one
// held by another program is reported before the read/write dialog opens. When it cannot, the
// Problem's `what` is the whole reason (portFailureReason), in words the user can act on, shown
// as it is under the program's own port message.
Done ProbePort(const QString& device, PortFactory& factory);

// The reason shown for a port that failed to open with this kind and system text.
QString portFailureReason(PortFailure failure, const QString& device, const QString& systemText);

}  // namespace q5
