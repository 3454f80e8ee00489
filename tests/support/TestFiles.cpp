/*
 * Reads and writes whole files through a QFile local to each function, whose destructor closes it.
 * Fixtures are found through sourceDir(), so tests don't depend on the working directory.
 */
#include "TestFiles.h"

#include <QFile>

#include "TestPaths.h"

namespace q5::test {

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // The flush pushes out QFile's buffer, so a late write error also yields false.
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray fixture(const QString& pathInTests) {
  return readFile(sourceDir() + QStringLiteral("/tests/") + pathInTests);
}

}  // namespace q5::test
