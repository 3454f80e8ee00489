/*
 * Returns the version text that the build defines as Q5_PROGRAM_VERSION.
 */
#include "base/ProgramVersion.h"

namespace q5 {

QString programVersion() {
  return QStringLiteral(Q5_PROGRAM_VERSION);
}

}  // namespace q5
