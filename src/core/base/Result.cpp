#include "base/Result.h"

namespace q5 {

namespace {

QString withFullStop(const QString& sentence) {
  // The full stops and marks of English and of Chinese.
  static const QString kEnds = QStringLiteral(".?!:\u3002\uff1f\uff01\uff1a");
  if (sentence.isEmpty() || kEnds.contains(sentence.back())) return sentence;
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
