#include "base/SecretMemory.h"

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace q5 {

void keepOutOfCoreDumps() {
#ifdef Q_OS_LINUX
  ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}

void wipe(QString& text) {
  // Writing to a shared text would give it a copy of its own and leave the old characters.
  if (text.isDetached()) {
    // Volatile, so that the compiler keeps stores that nothing reads afterwards.
    volatile char16_t* const characters = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < text.size(); ++i) characters[i] = 0;
  }
  text.resize(0);
}

}  // namespace q5
