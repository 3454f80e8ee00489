/*
 * Finds control characters in a text and spells them out; both public functions rest on the one
 * test in isControl, so the position reported and the characters escaped agree.
 */
#include "base/ShownText.h"

namespace q5 {

namespace {

bool isControl(QChar c) {
  return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
}

QString escaped(QChar c) {
  switch (c.unicode()) {
    case u'\t':
      return QStringLiteral("\\t");
    case u'\n':
      return QStringLiteral("\\n");
    case u'\r':
      return QStringLiteral("\\r");
    default:
      // Upper case is applied to the digits alone, so ESC gives \x1B with a small x.
      return QStringLiteral("\\x") +
             QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
  }
}

}  // namespace

int controlCharacterPosition(const QString& text) {
  for (int index = 0; index < text.size(); ++index) {
    if (isControl(text.at(index))) return index + 1;
  }
  return 0;
}

QString withControlsEscaped(const QString& text) {
  if (controlCharacterPosition(text) == 0) return text;
  QString shown;
  for (const QChar c : text) shown += isControl(c) ? escaped(c) : QString(c);
  return shown;
}

}  // namespace q5
