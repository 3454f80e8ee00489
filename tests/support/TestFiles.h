// Whole files for the tests: a fixture written in one go, a result read back in one go.
#pragma once

#include <QByteArray>
#include <QString>

namespace q5::test {

// Writes bytes as the whole file at path, replacing what was there; false when the file cannot
// be opened or written, so that the caller can QVERIFY it.
[[nodiscard]] bool writeFile(const QString& path, const QByteArray& bytes);

// The whole file at path; empty when it cannot be read.
QByteArray readFile(const QString& path);

// A fixture kept in the source tree, by its path below tests/ ("core/file/chinese-gbk.tr19");
// empty when it cannot be read.
QByteArray fixture(const QString& pathInTests);

}  // namespace q5::test
