#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace q5 {

class FunctionSettings;

// The function settings window: the radio's settings that are not per channel, each control
// showing and editing its state in FunctionSettings. Upper row: the left panel of lists, the
// middle panel of switches and the side keys; lower row: VOX, the communication passwords and
// the rental time.
class Tfunc : public QWidget {
  Q_OBJECT
 public:
  explicit Tfunc(FunctionSettings& settings, QWidget* parent = nullptr);

  // The window lost activation: the hidden long-press time is normalised.
  void FormDeactivate();

  // Left panel.
  QFrame* Panel1;
  QLabel* Label1;
  QComboBox* ComboBox1;
  QLabel* Label2;
  QComboBox* ComboBox2;
  QLabel* Label4;
  QComboBox* ComboBox4;
  QLabel* Label5;
  QComboBox* ComboBox5;
  QLabel* Label56;
  QComboBox* ComboBox24;
  QLabel* Label16;
  QComboBox* ComboBox15;
  QLabel* Label17;
  QComboBox* ComboBox16;
  QLabel* Label24;
  QLineEdit* Edit8;

  // Middle panel.
  QFrame* Panel2;
  QCheckBox* CheckBox1;
  QCheckBox* CheckBox2;
  QCheckBox* CheckBox5;
  QCheckBox* CheckBox21;
  QCheckBox* CheckBox23;
  QCheckBox* CheckBox33;
  QCheckBox* CheckBox3;
  QCheckBox* CheckBox6;

  // Side keys.
  QGroupBox* GroupBox2;
  QLabel* Label14;
  QComboBox* ComboBox13;
  QLabel* Label15;
  QComboBox* ComboBox119;
  QLabel* Label8;
  QComboBox* ComboBox27;
  QLabel* Label9;
  QComboBox* ComboBox11;
  QLabel* Label12;
  QComboBox* ComboBox26;
  QLabel* Label13;
  QComboBox* ComboBox14;
  // The long-press time, held but never shown.
  QLabel* Label10;
  QLineEdit* Edit1;
  QSpinBox* UpDown1;

  // VOX.
  QGroupBox* GroupBox1;
  QLabel* Label6;
  QComboBox* ComboBox6;
  QLabel* Label7;
  QComboBox* ComboBox7;
  QCheckBox* CheckBox4;

  // Communication passwords.
  QGroupBox* GroupBox10;
  QLabel* Label34;
  QLineEdit* Edit221;
  QLabel* Label48;
  QLineEdit* Edit20;
  QCheckBox* CheckBox35;

  // Rental time: each number box is the text part of its up-down control.
  QGroupBox* GroupBox11;
  QSpinBox* UpDown8;
  QLineEdit* Edit13;
  QLabel* Label36;
  QSpinBox* UpDown9;
  QLineEdit* Edit14;
  QLabel* Label37;
  QSpinBox* UpDown10;
  QLineEdit* Edit15;
  QLabel* Label38;
  QCheckBox* CheckBox15;

 private:
  QFrame* buildLeftPanel();
  QFrame* buildMiddlePanel();
  QGroupBox* buildSideKeys();
  QGroupBox* buildVox();
  QGroupBox* buildPasswords();
  QGroupBox* buildRental();

  FunctionSettings& settings_;
};

}  // namespace q5
