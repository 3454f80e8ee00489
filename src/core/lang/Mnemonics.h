#pragma once

#include <QChar>
#include <QString>

namespace q5 {

// The windows give their menus, menu items and buttons access keys (Alt+F for the File menu)
// in every language: the letter is the same in all three, fixed per control, and marked in the
// caption as the window installs it, so the language files hold the plain words.

// The access key of the control keyed "Window/Control" ("TMainForm/File1" -> 'F'); a null
// QChar for a control that has none.
QChar mnemonicLetterOf(const QString& key);

// The caption with the letter marked: before its first occurrence in a caption that holds it
// ("&File"), else as "(&F)" after the words and before a trailing "..." or colon ("文件(&F)",
// "打开(&O)..."). An "&" of the caption itself is kept as one ("&&"). A null letter leaves the
// caption as it is.
QString withMnemonic(const QString& caption, QChar letter);

// withMnemonic() with the letter of the key.
QString captionWithMnemonic(const QString& key, const QString& caption);

// The words without the mark, as a title or a screen reader takes them: "&File" -> "File",
// "文件(&F)" -> "文件", "R&&D" -> "R&D".
QString withoutMnemonic(const QString& caption);

}  // namespace q5
