#pragma once

#include <QString>

namespace q5 {

// The locale of Qt's own texts (the buttons of message boxes, the file dialogs) that go with a
// language number: 1 "zh_CN" (Simplified Chinese), 3 "zh_TW" (Traditional Chinese); empty for
// English (2), which Qt speaks without a translation, and for any other number.
QString qtTranslationLocale(int languageNumber);

// The base name of the Qt translation file of a language number, without its ".qm" suffix:
// "qtbase_zh_CN"; empty when the language needs none.
QString qtTranslationFileName(int languageNumber);

// The file name of the user guide in a language number's language, among the pages the windows
// bundle: "guide-zh_CN.html", "guide-en.html", "guide-zh_TW.html"; English for any other number.
QString userGuideFileName(int languageNumber);

}  // namespace q5
