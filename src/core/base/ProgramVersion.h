#pragma once

#include <QString>

namespace q5 {

// The program's version, "1.0", as the about box shows it and as a backup file records it: the
// major and minor numbers of the project's version.
QString programVersion();

}  // namespace q5
