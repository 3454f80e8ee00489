#include "base/Result.h"

namespace q5 {

namespace {

QString withFullStop(const QString& sentence) {
  if (sentence.isEmpty() || sentence.endsWith(u'.') || sentence.endsWith(u'?') ||
      sentence.endsWith(u'!') || sentence.endsWith(u':'))
    return sentence;
  return sentence + u'.';
}

}  // namespace

QString Problem::text() const {
  QString text = withFullStop(what);
  if (!where.isEmpty()) text = where + QStringLiteral(": ") + text;
  if (!advice.isEmpty())
    text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + withFullStop(advice);
  return text;
}

Problem Problem::within(const QString& outer) const {
  Problem wider = *this;
  wider.where = where.isEmpty() ? outer : outer + QStringLiteral(", ") + where;
  return wider;
}

}  // namespace q5
