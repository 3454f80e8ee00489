/*
 * Derives Qt's locale name and two file names from a language number; an empty locale means no Qt
 * translation file, while the user guide then falls back to its English page.
 */
#include "lang/QtTranslation.h"

namespace q5 {

QString qtTranslationLocale(int languageNumber) {
  switch (languageNumber) {
    case 1:
      return QStringLiteral("zh_CN");
    case 3:
      return QStringLiteral("zh_TW");
    default:
      return {};
  }
}

QString qtTranslationFileName(int languageNumber) {
  const QString locale = qtTranslationLocale(languageNumber);
  return locale.isEmpty() ? QString() : QStringLiteral("qtbase_") + locale;
}

QString userGuideFileName(int languageNumber) {
  const QString locale = qtTranslationLocale(languageNumber);
  return QStringLiteral("guide-%1.html").arg(locale.isEmpty() ? QStringLiteral("en") : locale);
}

}  // namespace q5
