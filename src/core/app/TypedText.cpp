/*
 * Builds the filtered text one character at a time and moves the cursor back for each drop before
 * it: "a", Backspace, "b" with the cursor at 3 leaves it at 2.
 */
#include "app/TypedText.h"

namespace q5 {

namespace {

constexpr QChar kBackspace(8);

}  // namespace

TypedText filterTypedText(const QString& text, int cursor, KeyFilter filter) {
  TypedText typed;
  typed.text.reserve(text.size());
  typed.cursor = cursor;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar taken = text.at(i) == kBackspace ? QChar() : filter(text.at(i));
    if (taken.isNull()) {
      if (i < cursor) --typed.cursor;
      continue;
    }
    typed.text.append(taken);
  }
  return typed;
}

}  // namespace q5
