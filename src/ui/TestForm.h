#pragma once

#include <QHash>
#include <QWidget>

class QCheckBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace q5 {

class CalibrationValues;
class ServiceProcedures;
class ShellState;
struct ServiceResult;

// The arrows of an up-down control beside a calibration field. They step the field's value;
// the field itself keeps whatever text is typed or loaded.
class UpDownArrows : public QWidget {
  Q_OBJECT
 public:
  explicit UpDownArrows(QWidget* parent = nullptr);

  QToolButton* up;
  QToolButton* down;

 signals:
  void stepped(bool up);
};

// The factory adjustment window: the radio's calibration values in their fields, the read and
// Adjust commands, the service file, and the service procedures (aging, power supply, squelch).
// Its texts are fixed Simplified Chinese and do not follow the language switch.
class TTestForm : public QWidget {
  Q_OBJECT
 public:
  // Everything passed must outlive the window.
  TTestForm(CalibrationValues& values, ServiceProcedures& procedures, const ShellState& shell,
            QWidget* parent = nullptr);

  QFrame* Panel5;
  QFrame* Panel1;
  QGroupBox* GroupBox1;
  QGroupBox* GroupBox2;

  QLineEdit* Edit401;
  QLineEdit* Edit402;
  QLineEdit* Edit403;
  QLineEdit* Edit404;
  QLineEdit* Edit405;
  QLineEdit* Edit406;
  QLineEdit* Edit407;
  QLineEdit* Edit408;
  QLineEdit* Edit409;
  QLineEdit* Edit410;
  QLineEdit* Edit411;
  QLineEdit* Edit412;
  QLineEdit* Edit413;
  QLineEdit* Edit414;
  QLineEdit* Edit415;
  QLineEdit* Edit201;
  QLineEdit* Edit202;
  QLineEdit* Edit203;
  QLineEdit* Edit204;

  UpDownArrows* UpDown401;
  UpDownArrows* UpDown402;
  UpDownArrows* UpDown403;
  UpDownArrows* UpDown404;
  UpDownArrows* UpDown405;
  UpDownArrows* UpDown406;
  UpDownArrows* UpDown407;
  UpDownArrows* UpDown408;
  UpDownArrows* UpDown409;
  UpDownArrows* UpDown410;
  UpDownArrows* UpDown411;
  UpDownArrows* UpDown412;
  UpDownArrows* UpDown413;
  UpDownArrows* UpDown414;
  UpDownArrows* UpDown415;

  QCheckBox* CheckBox3;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button3;
  QPushButton* Button4;
  QPushButton* Button5;
  QPushButton* Button6;
  QPushButton* Button7;
  QLabel* Label25;

  void Button1Click();  // read
  void Button2Click();  // Adjust
  void Button3Click();  // open a service file
  void Button4Click();  // save a service file
  void Button5Click();  // aging
  void Button6Click();  // power-supply adjustment
  void Button7Click();  // squelch adjustment

  // What Open and Save do once the dialog has given a file.
  void openServiceFile(const QString& path);
  void saveServiceFile(const QString& path);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* makeField(int number);
  QWidget* fieldCell(int number);
  void buildPanel5();
  void buildPanel1();
  QPushButton* makeButton(const char* name, const QString& caption, void (TTestForm::*click)());
  void showRunning(bool running);
  void showResult(const ServiceResult& result);
  void warn(const QString& text, const QString& informative = {}, const QString& detailed = {});

  CalibrationValues& values_;
  ServiceProcedures& procedures_;
  // A procedure this window started has not finished yet.
  bool awaitingResult_ = false;
  const ShellState& shell_;
  QHash<QLineEdit*, int> fieldNumbers_;
  QHash<int, QLineEdit*> fields_;
  QHash<int, UpDownArrows*> arrows_;
};

}  // namespace q5
