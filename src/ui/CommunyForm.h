#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>

#include "link/PortSurvey.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace q5 {

class PortFactory;
class ShellState;

// The port dialog: the port of the programming cable, COM1 to COM16, and whether the cable
// echoes what is sent (single-port mode). Each showing probes every port and enables only those
// that can be opened; serial devices that no port number stands for are listed under the ports,
// and choosing one puts it behind the selected port. There is no cancel: a choice takes effect
// at once.
class Tcommuny : public QDialog {
  Q_OBJECT
 public:
  using DeviceLister = std::function<QStringList()>;

  // The ports are probed through factory; both must outlive the dialog.
  Tcommuny(ShellState& shell, PortFactory& factory, QWidget* parent = nullptr);

  // Where the dialog learns which serial devices are present; the system's by default.
  void setDeviceLister(DeviceLister lister);

  // Probes the ports and lists the devices again, as every showing does.
  void refresh();

  QGroupBox* GroupBox1;
  // Why the disabled ports cannot be opened, readable without pointing at each.
  QLabel* Label3;
  QRadioButton* com1;
  QRadioButton* com2;
  QRadioButton* com3;
  QRadioButton* com4;
  QRadioButton* com5;
  QRadioButton* com6;
  QRadioButton* com7;
  QRadioButton* com8;
  QRadioButton* com9;
  QRadioButton* com10;
  QRadioButton* com11;
  QRadioButton* com12;
  QRadioButton* com13;
  QRadioButton* com14;
  QRadioButton* com15;
  QRadioButton* com16;
  // The same sixteen buttons in port order, com1 first.
  QList<QRadioButton*> comButtons;
  QCheckBox* CheckBox1;
  QLabel* Label1;
  QListWidget* ListBox1;
  QLabel* Label2;
  QPushButton* button1;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void showPort(int port);
  void showDisabledPorts();
  void chooseDevice(QListWidgetItem* item);

  ShellState& shell_;
  PortFactory& factory_;
  DeviceLister lister_;
  QButtonGroup* ports_;
  QList<PortState> states_;
};

}  // namespace q5
