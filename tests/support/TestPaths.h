/*
 * Turns two directory macros, which the build must define as string literals, into QStrings.
 */
#pragma once

#include <QString>

namespace q5::test {

inline QString sourceDir() { return QStringLiteral(Q5_SOURCE_DIR); }
inline QString binDir() { return QStringLiteral(Q5_BIN_DIR); }

}  // namespace q5::test
