/*
 * Checks the user names a fleet is given and builds the names of files that radios are read into.
 * Names from a comma list or a text file both end in checkedNames(), which puts them through
 * checkUserName() and stops at the first refusal, telling its place. fileNameFromTemplate() fills
 * in a template's keys, and templateNeedsRadio() tells beforehand whether the radio must be read
 * first.
 */
#include "fleet/FleetNames.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "base/Wording.h"
#include "info/DeviceInfo.h"
#include "io/NamePart.h"
#include "io/SafeFile.h"

namespace q5 {

namespace {

// A list of a few thousand names; anything larger is not one.
constexpr qint64 kMaxNameFileBytes = 1024 * 1024;

// A key cannot hold braces itself; "{}" matches with an empty key and is refused, while a lone
// brace stays as literal text.
const QRegularExpression TemplateKey(QStringLiteral("\\{([^{}]*)\\}"));

Result<QStringList> checkedNames(const QStringList& names, const QString& where) {
  for (int index = 0; index < names.size(); ++index) {
    if (Done fits = checkUserName(names.at(index)); !fits)
      return Problem(fits.problem().what, where.arg(index + 1));
  }
  return names;
}

}  // namespace

Done checkUserName(const QString& name) {
  if (Done clean = checkUserNameControls(name); !clean) return clean;
  for (const QChar c : name) {
    // A character passes only if userNameKey() returns it unchanged; one it would turn into
    // another is refused, not converted.
    if (userNameKey(c) != c) return Problem(wording(Wording::UserNameCharacter).arg(c));
  }
  if (name.size() > DeviceInfo::kUserNameLength)
    return Problem(
        wording(Wording::UserNameTooLong).arg(name, QString::number(DeviceInfo::kUserNameLength)));
  return Done();
}

Result<QStringList> userNamesFromList(const QString& list) {
  // split() keeps empty parts and trims nothing: "A,,B" gives three names, the second empty.
  return checkedNames(list.split(QLatin1Char(',')), QStringLiteral("name %1"));
}

Result<QStringList> userNamesFromFile(const QString& path) {
  const Result<QByteArray> bytes = readFileSafely(path, kMaxNameFileBytes, [](qint64) {
    return QStringLiteral("it is larger than a list of names can be (%1 KB)")
        .arg(kMaxNameFileBytes / 1024);
  });
  if (!bytes) return bytes.problem();
  QString text = QString::fromUtf8(*bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  if (text.isEmpty()) return Problem(QStringLiteral("it holds no names"));
  const QStringList names = text.split(QLatin1Char('\n'));
  for (int index = 0; index < names.size(); ++index) {
    if (names.at(index).isEmpty())
      return Problem(QStringLiteral("the line is empty"), QStringLiteral("line %1").arg(index + 1));
  }
  return checkedNames(names, QStringLiteral("line %1"));
}

bool templateNeedsRadio(const QString& pattern) {
  return pattern.contains(QStringLiteral("{user}")) || pattern.contains(QStringLiteral("{model}"));
}

Result<QString> fileNameFromTemplate(const QString& pattern, const RadioNameKeys& keys) {
  QString name;
  qsizetype from = 0;
  for (QRegularExpressionMatchIterator it = TemplateKey.globalMatch(pattern); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    const QString key = match.captured(1);
    QString value;
    if (key == QLatin1String("port"))
      value = QFileInfo(keys.device).fileName();
    else if (key == QLatin1String("user"))
      value = keys.user;
    else if (key == QLatin1String("model"))
      value = keys.model;
    else if (key == QLatin1String("date"))
      value = keys.date.toString(Qt::ISODate);
    else
      return Problem(QStringLiteral("{%1} is no key of a file name; the keys are {port}, {user}, "
                                    "{model} and {date}")
                         .arg(key));
    // Only the value goes through namePart(); the template's own text is copied as it stands. In
    // "read-{port}.bin" the key spans 5 to 11, so "read-" is copied here and ".bin" after the
    // loop.
    name += pattern.mid(from, match.capturedStart() - from) + namePart(value);
    from = match.capturedEnd();
  }
  return name + pattern.mid(from);
}

}  // namespace q5
