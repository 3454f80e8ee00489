#pragma once

#include <QtGlobal>

namespace q5 {

#ifdef Q_OS_UNIX
// A pipe that carries a signal from its handler to the event loop: both ends close on exec and
// neither blocks, so that a handler never waits and the loop reads until it is empty. False when
// the system gives no pipe.
bool openSignalPipe(int (&ends)[2]);
#endif

}  // namespace q5
