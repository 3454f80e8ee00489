#include "controls/SystemLocale.h"

#include <QLocale>

namespace q5 {

QChar HostLocale::decimalSeparator() const {
  const QString separator = QLocale::system().decimalPoint();
  return separator.isEmpty() ? QChar('.') : separator.front();
}

// Chinese in either script counts as Chinese.
bool HostLocale::languageIsChinese() const {
  return QLocale::system().language() == QLocale::Chinese;
}

}  // namespace q5
