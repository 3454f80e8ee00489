#pragma once

#include <QString>

namespace q5 {

// Control characters are those below a blank, DEL and U+0080 to U+009F: a terminal acts on them
// (ESC starts a sequence, CR goes back over the line), a report's columns and lines break at
// them, and a NUL ends a C string.

// The position of a text's first control character, counted from 1; 0 when it holds none.
int controlCharacterPosition(const QString& text);

// The text as a terminal, a report or a window shows it: each control character written as
// \t, \n or \r, or as \x and two hex digits (\x1B for ESC, \x00 for NUL). Every other character
// stays as it is.
QString withControlsEscaped(const QString& text);

}  // namespace q5
