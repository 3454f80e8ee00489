#pragma once

#include <QChar>
#include <QString>

namespace q5 {

// A text box's key filter: the character the box takes for a typed key (the key itself or its
// replacement), or a null QChar when the box drops the key.
using KeyFilter = QChar (*)(QChar key);

struct TypedText {
  QString text;
  int cursor = 0;
};

// Text that reaches a box by other ways than single keys (pasted, dropped, composed by an input
// method) goes through the box's key filter one character at a time, as if each had been typed:
// a dropped character leaves the text and the cursor moves back over it. Backspace is an
// editing key, not a character a box holds, so it is always dropped here.
TypedText filterTypedText(const QString& text, int cursor, KeyFilter filter);

}  // namespace q5
