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
      Edit1(kNotRead),
      Edit2(kNotRead),
      Edit3(kNotRead),
      Edit4(kNotRead),
      Edit5(kNotRead),
      Edit9(kNotRead),
      Edit8(QString(), kUserNameLength),
      CheckBox2(false) {}

void DeviceInfo::setStatusLine(const QString& administratorCaption,
                               const QString& administratorName) {
  const QString text =
      QStringLiteral("  ") + administratorCaption + QStringLiteral("：") + administratorName;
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
