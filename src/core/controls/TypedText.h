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

// What a box holds after the user changed its text from `before` to `after` (typing, pasting,
// dropping or composing with an input method), with the cursor after the change. Each character
// the change added passes the box's key filter as if it had been typed; the characters the box
// held before stay as they are, whatever they are. When the box would then be longer than
// maxLength (0 for no limit) the added text is cut to fit, as a box cuts a paste. Backspace is
// an editing key, not a character a box holds: it never enters the text.
TypedText filterEdit(const QString& before, const QString& after, int cursor, KeyFilter filter,
                     int maxLength);

}  // namespace q5
