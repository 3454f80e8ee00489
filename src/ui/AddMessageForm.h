#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace q5 {

class DeviceInfo;

// The device information window: what the radio reported about itself, in read-only boxes, and
// the user name that the next write stores in the radio.
class Taddmessage : public QWidget {
  Q_OBJECT
 public:
  explicit Taddmessage(DeviceInfo& info, QWidget* parent = nullptr);

  QGroupBox* GroupBox1;
  QLabel* Label1;
  QLineEdit* Edit1;
  QLabel* Label2;
  QLineEdit* Edit2;
  QLabel* Label3;
  QLineEdit* Edit3;
  QLabel* Label5;
  QLineEdit* Edit5;
  QLabel* Label9;
  QLineEdit* Edit9;
  // The sale date: filled by a read, never shown.
  QLabel* Label4;
  QLineEdit* Edit4;

  QGroupBox* GroupBox3;
  QLineEdit* Edit8;
  QCheckBox* CheckBox2;

  QPushButton* Button1;
  QStatusBar* StatusBar;
  QLabel* StatusText;

 private:
  QGroupBox* buildInformation();
  QGroupBox* buildUser();
  // Closes the window: its child-window frame when it has one, otherwise itself.
  void closeWindow();

  DeviceInfo& info_;
};

}  // namespace q5
