#pragma once

#include <QChar>
#include <QObject>
#include <QString>

#include "base/Result.h"
#include "controls/ControlState.h"

namespace q5 {

// What the radio reports about itself, as the device information window's boxes, and the user
// name that the next write stores in the radio. Reading the radio fills the boxes block by block;
// they keep the last values read.
class DeviceInfo : public QObject {
  Q_OBJECT
 public:
  static constexpr int kUserNameLength = 7;

  explicit DeviceInfo(QObject* parent = nullptr);

  TextSetting model;
  TextSetting band;
  TextSetting administrator;   // stored in the radio
  TextSetting saleDate;        // date and time, never shown
  TextSetting productionDate;  // date and time
  TextSetting storedUserName;  // the user name stored in the radio
  // The user name to write: at most 7 characters, each with a code from 0 to 127.
  TextSetting userNameToWrite;
  // Write userNameToWrite with the next write.
  CheckSetting writeUserName;

  // The next write stores this user name.
  void setUserNameToWrite(const QString& name);

  const QString& statusText() const { return statusText_; }
  // The status line: two blanks, the administrator label's caption, a full-width colon and the
  // administrator name.
  void setStatusLine(const QString& administratorCaption, const QString& administratorName);

 signals:
  void statusTextChanged(const QString& text);

 private:
  QString statusText_;
};

// A key typed into the box of the user name to write: the key, or a null QChar when its code is
// above 127 or it is a control character.
QChar userNameKey(QChar key);

// A user name the user gives holds no control character: the radio would keep it, and a terminal
// or a report would act on it. The refusal names the first one's position.
Done checkUserNameControls(const QString& name);

}  // namespace q5
