#pragma once

#include <QString>

namespace q5 {

// What a check or a save of a file came to: done, or what was wrong and what the user can do.
struct IoResult {
  // What was wrong, as a clause that follows the file's name ("no space left on device"); empty
  // when it went well.
  QString what;
  // What the user can do about it, a sentence of its own; may be empty.
  QString advice;

  bool ok() const { return what.isEmpty(); }
  static IoResult done() { return {}; }
  static IoResult failed(const QString& what, const QString& advice = {}) { return {what, advice}; }
  // The whole message after a head that names the file: "<head>: <what>. <advice>".
  QString message(const QString& head) const {
    QString text = head + QStringLiteral(": ") + what + QLatin1Char('.');
    if (!advice.isEmpty()) text += QLatin1Char(' ') + advice;
    return text;
  }
};

}  // namespace q5
