#pragma once

#include <QString>

namespace q5 {

// The program's version, "1.0.0": the project's version, as the about box, q5 --version,
// q5ctl --version, a backup file, the package and the metainfo all give it.
QString programVersion();

}  // namespace q5
