#include "info/DeviceInfo.h"

#include "base/ShownText.h"
#include "base/Wording.h"

namespace q5 {

namespace {

// What every box shows until a read fills it.
const QString kNotRead = QStringLiteral("--------");

}  // namespace

DeviceInfo::DeviceInfo(QObject* parent)
    : QObject(parent),
      model(kNotRead),
      band(kNotRead),
      administrator(kNotRead),
      saleDate(kNotRead),
      productionDate(kNotRead),
      storedUserName(kNotRead),
      userNameToWrite(QString(), kUserNameLength),
      writeUserName(false) {}

void DeviceInfo::setUserNameToWrite(const QString& name) {
  userNameToWrite.setText(name);
  writeUserName.setChecked(true);
}

void DeviceInfo::setStatusLine(const QString& administratorCaption,
                               const QString& administratorName) {
  const QString text =
      QStringLiteral("  ") + administratorCaption + QStringLiteral("：") + administratorName;
  // An unchanged text emits nothing, so listeners hear only of real changes.
  if (text == statusText_) return;
  statusText_ = text;
  emit statusTextChanged(text);
}

QChar userNameKey(QChar key) {
  return key.unicode() > 127 || controlCharacterPosition(QString(key)) > 0 ? QChar() : key;
}

Done checkUserNameControls(const QString& name) {
  if (const int position = controlCharacterPosition(name)) {
    return Problem(wording(Wording::UserNameControlCharacter)
                       .arg(withControlsEscaped(name), QString::number(position)));
  }
  return Done();
}

}  // namespace q5
