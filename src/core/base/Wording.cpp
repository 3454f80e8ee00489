/*
 * Looks a message up by number, first in the installed table under a read lock, then in an English
 * map built once from WordingList.def. Installing replaces the whole table under the write lock,
 * so a reader sees the old or the new one, never a mix.
 */
#include "base/Wording.h"

#include <QReadWriteLock>

namespace q5 {

namespace {

QMap<int, QString> collectEnglish() {
  QMap<int, QString> english;
#define Q5_WORDING(name, number, words) english.insert(number, QStringLiteral(words));
#include "base/WordingList.def"
#undef Q5_WORDING
  return english;
}

QReadWriteLock& installedLock() {
  static QReadWriteLock lock;
  return lock;
}

QHash<int, QString>& installed() {
  static QHash<int, QString> texts;
  return texts;
}

}  // namespace

const QMap<int, QString>& englishWordings() {
  static const QMap<int, QString> english = collectEnglish();
  return english;
}

QString wording(Wording message) {
  const int number = int(message);
  {
    QReadLocker lock(&installedLock());
    const auto found = installed().constFind(number);
    // An empty installed text counts as missing. The text is copied before the lock is released.
    if (found != installed().constEnd() && !found->isEmpty()) return *found;
  }
  return englishWordings().value(number);
}

void installWordings(const QHash<int, QString>& texts) {
  QWriteLocker lock(&installedLock());
  installed() = texts;
}

}  // namespace q5
