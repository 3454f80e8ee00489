/*
 * Builds the port dialog and keeps it in step with the shell state. The user's clicks go to
 * ShellState, and its change signals come back to the widgets, so a port or mode set elsewhere
 * shows here too. refresh() probes the ports into states_, which feeds the buttons and the text
 * about disabled ports, and then lists the devices left without a port number. Both a showing and
 * the choice of a device end in that same refresh.
 */
#include "CommunyForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <iterator>

#include "link/PortMap.h"
#include "link/PortSurvey.h"
#include "settings/ShellState.h"

namespace q5 {

namespace {

constexpr int kPortsPerRow = 4;
constexpr int kListedDevicesShown = 4;

// Indexed by port number less kFirstPort, so the constructor's loop can fill the named fields. The
// assertion stops the build when the number of entries differs from kLastPort.
QRadioButton* Tcommuny::*const kPortButtons[] = {
    &Tcommuny::com1,  &Tcommuny::com2,  &Tcommuny::com3,  &Tcommuny::com4,
    &Tcommuny::com5,  &Tcommuny::com6,  &Tcommuny::com7,  &Tcommuny::com8,
    &Tcommuny::com9,  &Tcommuny::com10, &Tcommuny::com11, &Tcommuny::com12,
    &Tcommuny::com13, &Tcommuny::com14, &Tcommuny::com15, &Tcommuny::com16};
static_assert(std::size(kPortButtons) == PortMap::kLastPort);

template <typename Widget>
Widget* named(Widget* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

Tcommuny::Tcommuny(ShellState& shell, PortFactory& factory, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      shell_(shell),
      factory_(factory),
      lister_([&factory] { return presentSerialDevices(factory); }) {
  setObjectName(QStringLiteral("Tcommuny"));
  setWindowTitle(QStringLiteral("通信端口"));
  setModal(true);

  GroupBox1 = named(new QGroupBox(QStringLiteral("通信端口"), this), QStringLiteral("GroupBox1"));
  ports_ = new QButtonGroup(this);
  auto* grid = new QGridLayout(GroupBox1);
  for (int port = PortMap::kFirstPort; port <= PortMap::kLastPort; ++port) {
    auto* button = named(new QRadioButton(QStringLiteral("COM%1").arg(port), GroupBox1),
                         QStringLiteral("com%1").arg(port));
    // The port number is the button's id, so idClicked hands setPortNumber the port itself.
    ports_->addButton(button, port);
    // Fills row by row: port 6 gives 5 / 4 and 5 % 4, which is row 1, column 1.
    grid->addWidget(button, (port - 1) / kPortsPerRow, (port - 1) % kPortsPerRow);
    this->*kPortButtons[port - PortMap::kFirstPort] = button;
    comButtons.append(button);
  }
  // idClicked comes from the user's clicks and not from setChecked, so showPort() does not send
  // the port back to the shell.
  connect(ports_, &QButtonGroup::idClicked, &shell_, &ShellState::setPortNumber);
  connect(&shell_, &ShellState::portNumberChanged, this, &Tcommuny::showPort);
  showPort(shell_.PortNumber());
  Label3 = named(new QLabel(this), QStringLiteral("Label3"));
  Label3->setWordWrap(true);
  // Keeps characters such as < in the text from being read as markup.
  Label3->setTextFormat(Qt::PlainText);
  connect(&shell_, &ShellState::portNumberChanged, this, &Tcommuny::showDisabledPorts);

  CheckBox1 = named(new QCheckBox(QStringLiteral("单口"), this), QStringLiteral("CheckBox1"));
  // Set before toggled is connected, so that taking over the shell's value does not write it back.
  CheckBox1->setChecked(shell_.SinglePortMode());
  connect(CheckBox1, &QCheckBox::toggled, &shell_, &ShellState::setSinglePortMode);
  // The two connections cannot run in a circle: setChecked with the present value emits no
  // toggled.
  connect(&shell_, &ShellState::singlePortModeChanged, CheckBox1, &QCheckBox::setChecked);

  Label1 = named(new QLabel(QStringLiteral("其他串口设备（双击即用于所选端口）："), this),
                 QStringLiteral("Label1"));
  ListBox1 = named(new QListWidget(this), QStringLiteral("ListBox1"));
  Label1->setBuddy(ListBox1);
  connect(ListBox1, &QListWidget::itemActivated, this, &Tcommuny::chooseDevice);
  Label2 = named(new QLabel(this), QStringLiteral("Label2"));
  Label2->setWordWrap(true);
  Label2->hide();

  button1 = named(new QPushButton(QStringLiteral("确定"), this), QStringLiteral("button1"));
  button1->setDefault(true);
  connect(button1, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(CheckBox1);
  buttons->addStretch();
  buttons->addWidget(button1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox1);
  layout->addWidget(Label3);
  layout->addWidget(Label1);
  layout->addWidget(ListBox1);
  layout->addWidget(Label2);
  layout->addLayout(buttons);
  // The dialog keeps to its size hint, so it grows and shrinks as the labels and the list come and
  // go.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The new lister is first asked at the next refresh(); a list already shown stays as it is.
void Tcommuny::setDeviceLister(DeviceLister lister) {
  lister_ = std::move(lister);
}

void Tcommuny::refresh() {
  // Kept in a member because showDisabledPorts() also runs when the port number changes, without a
  // new probe.
  states_ = probeAllPorts(shell_.portMap(), factory_);
  for (const PortState& state : states_) {
    QRadioButton* button = comButtons.at(state.port - PortMap::kFirstPort);
    button->setText(portButtonText(state.port, state.device));
    button->setToolTip(portToolTip(state));
    // A selected port that cannot be opened is greyed out but stays checked.
    button->setEnabled(state.ok);
  }
  showDisabledPorts();

  const QStringList unmapped = unmappedDevices(shell_.portMap(), lister_());
  ListBox1->clear();
  ListBox1->addItems(unmapped);
  // Just tall enough for the devices there are (a few at most, then it scrolls), so that the
  // dialog stays compact; the extra pixels keep the frame whole at fractional scales.
  const int rows = qMin(int(unmapped.size()), kListedDevicesShown);
  // With rows of 20 pixels and a frame of 1, three devices give 60 + 2 + 2 = 64; nine count as
  // four rows.
  ListBox1->setFixedHeight(ListBox1->sizeHintForRow(0) * rows + 2 * ListBox1->frameWidth() + 2);
  Label1->setVisible(!unmapped.isEmpty());
  ListBox1->setVisible(!unmapped.isEmpty());
}

void Tcommuny::showEvent(QShowEvent* event) {
  // Drops the message of an earlier choice. This is done here and not in refresh(), which
  // chooseDevice() calls after setting a new message.
  Label2->clear();
  Label2->hide();
  refresh();
  QDialog::showEvent(event);
}

void Tcommuny::showPort(int port) {
  // A number without a button leaves the selection unchanged.
  if (QAbstractButton* button = ports_->button(port)) button->setChecked(true);
}

void Tcommuny::showDisabledPorts() {
  Label3->setText(disabledPortsText(states_, shell_.PortNumber()));
  Label3->setVisible(!Label3->text().isEmpty());
}

void Tcommuny::chooseDevice(QListWidgetItem* item) {
  if (!item) return;
  // The item's text is used before refresh(), which clears the list and deletes the item.
  const DeviceChoice choice = choosePortDevice(shell_.portMap(), shell_.PortNumber(), item->text());
  Label2->setText(choice.message);
  Label2->setVisible(!choice.message.isEmpty());
  refresh();
}

}  // namespace q5
