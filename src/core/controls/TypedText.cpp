#include "controls/TypedText.h"

#include <QtGlobal>

namespace q5 {

namespace {

constexpr QChar kBackspace(8);

// How many characters at the back of `after` the change left as they were in `before`. Typing
// and pasting leave the cursor right after what they added, so what follows the cursor is the
// old text's end; other changes are judged by the characters alone.
qsizetype unchangedTail(const QString& before, const QString& after, int cursor) {
  if (cursor >= 0 && cursor <= after.size()) {
    const QString rest = after.mid(cursor);
    if (rest.size() <= before.size() && before.endsWith(rest)) return rest.size();
  }
  const qsizetype limit = qMin(before.size(), after.size());
  qsizetype tail = 0;
  while (tail < limit && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
    ++tail;
  return tail;
}

}  // namespace

TypedText filterEdit(const QString& before, const QString& after, int cursor, KeyFilter filter,
                     int maxLength) {
  const qsizetype tail = unchangedTail(before, after, cursor);
  const qsizetype headLimit = qMin(before.size(), after.size()) - tail;
  qsizetype head = 0;
  while (head < headLimit && before.at(head) == after.at(head)) ++head;

  QString added;
  for (const QChar key : after.mid(head, after.size() - tail - head)) {
    const QChar taken = key == kBackspace ? QChar() : filter(key);
    if (!taken.isNull()) added.append(taken);
  }
  if (maxLength > 0) added.truncate(qMax<qsizetype>(0, maxLength - head - tail));
  return {after.left(head) + added + after.right(tail), int(head + added.size())};
}

}  // namespace q5
