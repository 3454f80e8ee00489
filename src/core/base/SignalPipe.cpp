#include "base/SignalPipe.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace q5 {

#ifdef Q_OS_UNIX
bool openSignalPipe(int (&ends)[2]) {
#ifdef Q_OS_LINUX
  return ::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0;
#else
  // Other systems (macOS) have no pipe2: the flags follow the pipe.
  if (::pipe(ends) != 0) return false;
  for (const int end : ends) {
    if (::fcntl(end, F_SETFD, FD_CLOEXEC) != 0 ||
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK) != 0) {
      ::close(ends[0]);
      ::close(ends[1]);
      ends[0] = ends[1] = -1;
      return false;
    }
  }
  return true;
#endif
}
#endif

}  // namespace q5
