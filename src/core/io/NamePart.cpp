#include "io/NamePart.h"

namespace q5 {

QString namePart(const QString& text) {
  QString part;
  for (const QChar c : text) {
    const bool safe = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                      (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
    if (safe)
      part += c;
    else if (!part.endsWith(u'_'))
      part += u'_';
  }
  // An underscore that only stands for what was dropped at an end says nothing.
  while (part.startsWith(u'_')) part.remove(0, 1);
  while (part.endsWith(u'_')) part.chop(1);
  return part;
}

}  // namespace q5
