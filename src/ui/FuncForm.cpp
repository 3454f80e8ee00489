#include "FuncForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "Bindings.h"
#include "KeyFilterValidator.h"
#include "edit/FunctionSettings.h"
#include "radio/SettingTable.h"

namespace q5 {

namespace {

// The design's width of the window and its height.
constexpr int kDesignWidth = 770;
constexpr int kDesignHeight = 510;
// The rental number boxes hold up to three digits.
constexpr int kRentalTextLength = 3;

template <typename Widget>
Widget* named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QLabel* makeLabel(const char* name, const QString& text, QWidget* parent) {
  return named(new QLabel(text, parent), name);
}

// The label is the field's buddy, so that a screen reader names the field by it.
void addLabelledRow(QFormLayout* form, QLabel* label, QWidget* field) {
  label->setBuddy(field);
  form->addRow(label, field);
}

QComboBox* makeList(const char* name, ListSetting& setting, QWidget* parent) {
  auto* box = named(new QComboBox(parent), name);
  // The size policy lets the box take the width of its entries whenever the list is filled anew,
  // instead of keeping that of the first showing.
  box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  bindList(box, setting);
  return box;
}

QCheckBox* makeCheck(const char* name, const QString& text, CheckSetting& setting,
                     QWidget* parent) {
  auto* box = named(new QCheckBox(text, parent), name);
  bindCheck(box, setting);
  return box;
}

// The row of kSettingTable whose value a check box setting holds; null for none.
const SettingDescriptor* rowOf(const FunctionSettings& settings, const CheckSetting& check) {
  for (const SettingDescriptor& row : kSettingTable) {
    if (row.kind == ControlKind::Check && &settings.control<CheckSetting>(row) == &check)
      return &row;
  }
  return nullptr;
}

// The check box of a function setting, with the caption kSettingTable gives it.
QCheckBox* makeSettingCheck(const char* name, const FunctionSettings& settings,
                            CheckSetting& setting, QWidget* parent) {
  const SettingDescriptor* row = rowOf(settings, setting);
  Q_ASSERT(row && row->caption);
  return makeCheck(name, QString::fromUtf8(row->caption), setting, parent);
}

// A masked password box: its characters show as "*" whatever the style's own mask is.
QLineEdit* makePassword(const char* name, TextSetting& setting, QWidget* parent) {
  auto* edit = named(new QLineEdit(parent), name);
  edit->setEchoMode(QLineEdit::Password);
  edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
  // Bound before filtered: filterKeys raises the box's length limit to 32767 and leaves the real
  // limit to its validator, which reads it from the same setting.
  bindText(edit, setting);
  filterKeys(edit, passwordKey, setting);
  return edit;
}

// An up-down control with its number box; the box gets its own design name.
QSpinBox* makeNumber(const char* name, const char* editName, UpDownSetting& setting,
                     QWidget* parent) {
  auto* spin = named(new QSpinBox(parent), name);
  bindUpDown(spin, setting);
  // The number box is the line edit QSpinBox makes for itself, so it is looked up rather than
  // created.
  auto* edit = spin->findChild<QLineEdit*>();
  named(edit, editName);
  edit->setMaxLength(kRentalTextLength);
  return spin;
}

QFrame* makePanel(const char* name, QWidget* parent) {
  auto* panel = named(new QFrame(parent), name);
  panel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  return panel;
}

}  // namespace

// Each build method makes its container as a child of this window and stores the pointers in the
// public members before returning it. Their order here is also the order of creation, which Qt
// uses as the default tab order.
Tfunc::Tfunc(FunctionSettings& settings, QWidget* parent) : QWidget(parent), settings_(settings) {
  setObjectName(QStringLiteral("Tfunc"));
  setWindowTitle(QStringLiteral("功能选项"));

  auto* upper = new QHBoxLayout;
  upper->addWidget(buildLeftPanel());
  upper->addWidget(buildMiddlePanel());
  upper->addWidget(buildSideKeys());

  auto* lower = new QHBoxLayout;
  lower->addWidget(buildVox());
  lower->addWidget(buildPasswords());
  lower->addWidget(buildRental());

  auto* layout = new QVBoxLayout(this);
  // Stretch 1 against 0 gives spare height to the upper row, so the lower groups keep their own
  // height.
  layout->addLayout(upper, 1);
  layout->addLayout(lower);
  // A starting size only: TMainForm wraps the window in a ChildWindow and calls fitToContents on
  // that.
  resize(kDesignWidth, kDesignHeight);
}

void Tfunc::FormDeactivate() {
  settings_.normaliseLongPressTime();
}

QFrame* Tfunc::buildLeftPanel() {
  Panel1 = makePanel("Panel1", this);
  Label1 = makeLabel("Label1", QStringLiteral("自动关机"), Panel1);
  ComboBox1 = makeList("ComboBox1", settings_.autoPowerOff, Panel1);
  Label2 = makeLabel("Label2", QStringLiteral("静噪等级"), Panel1);
  ComboBox2 = makeList("ComboBox2", settings_.squelchLevel, Panel1);
  Label4 = makeLabel("Label4", QStringLiteral("扫描恢复模式"), Panel1);
  ComboBox4 = makeList("ComboBox4", settings_.scanResume, Panel1);
  Label5 = makeLabel("Label5", QStringLiteral("超时禁止发射"), Panel1);
  ComboBox5 = makeList("ComboBox5", settings_.txTimeout, Panel1);
  Label56 = makeLabel("Label56", QStringLiteral("中英报号"), Panel1);
  ComboBox24 = makeList("ComboBox24", settings_.voicePrompt, Panel1);
  Label16 = makeLabel("Label16", QStringLiteral("省电模式"), Panel1);
  ComboBox15 = makeList("ComboBox15", settings_.batterySaveRatio, Panel1);
  Label17 = makeLabel("Label17", QStringLiteral("DTMF时间"), Panel1);
  ComboBox16 = makeList("ComboBox16", settings_.dtmfTiming, Panel1);
  Label24 = makeLabel("Label24", QStringLiteral("发射结束"), Panel1);
  Edit8 = named(new QLineEdit(Panel1), "Edit8");
  bindText(Edit8, settings_.dtmfCode);
  filterKeys(Edit8, dtmfCodeKey, settings_.dtmfCode);
  // DTMF digits are single keys; an input method would only compose text the box drops.
  Edit8->setAttribute(Qt::WA_InputMethodEnabled, false);

  auto* form = new QFormLayout(Panel1);
  addLabelledRow(form, Label1, ComboBox1);
  addLabelledRow(form, Label2, ComboBox2);
  addLabelledRow(form, Label4, ComboBox4);
  addLabelledRow(form, Label5, ComboBox5);
  addLabelledRow(form, Label56, ComboBox24);
  addLabelledRow(form, Label16, ComboBox15);
  addLabelledRow(form, Label17, ComboBox16);
  addLabelledRow(form, Label24, Edit8);
  return Panel1;
}

QFrame* Tfunc::buildMiddlePanel() {
  Panel2 = makePanel("Panel2", this);
  CheckBox1 = makeSettingCheck("CheckBox1", settings_, settings_.powerOnTone, Panel2);
  CheckBox2 = makeSettingCheck("CheckBox2", settings_, settings_.endTone, Panel2);
  CheckBox5 = makeSettingCheck("CheckBox5", settings_, settings_.batterySave, Panel2);
  CheckBox21 = makeSettingCheck("CheckBox21", settings_, settings_.keyTone, Panel2);
  CheckBox23 = makeSettingCheck("CheckBox23", settings_, settings_.txInhibit, Panel2);
  CheckBox33 = makeSettingCheck("CheckBox33", settings_, settings_.lowVoltageTone, Panel2);
  CheckBox3 = makeSettingCheck("CheckBox3", settings_, settings_.fanOffOnTx, Panel2);
  CheckBox6 = makeSettingCheck("CheckBox6", settings_, settings_.fanSwitch, Panel2);

  auto* column = new QVBoxLayout(Panel2);
  for (QCheckBox* box :
       {CheckBox1, CheckBox2, CheckBox5, CheckBox21, CheckBox23, CheckBox33, CheckBox3, CheckBox6})
    column->addWidget(box);
  column->addStretch();
  return Panel2;
}

QGroupBox* Tfunc::buildSideKeys() {
  GroupBox2 = named(new QGroupBox(QStringLiteral("侧键设定"), this), "GroupBox2");
  Label14 = makeLabel("Label14", QStringLiteral("顶键长键"), GroupBox2);
  ComboBox13 = makeList("ComboBox13", settings_.topLongPress, GroupBox2);
  Label15 = makeLabel("Label15", QStringLiteral("顶键短键"), GroupBox2);
  ComboBox119 = makeList("ComboBox119", settings_.topShortPress, GroupBox2);
  Label8 = makeLabel("Label8", QStringLiteral("P1长键"), GroupBox2);
  ComboBox27 = makeList("ComboBox27", settings_.p1LongPress, GroupBox2);
  Label9 = makeLabel("Label9", QStringLiteral("P1短键"), GroupBox2);
  ComboBox11 = makeList("ComboBox11", settings_.p1ShortPress, GroupBox2);
  Label12 = makeLabel("Label12", QStringLiteral("P2长键"), GroupBox2);
  ComboBox26 = makeList("ComboBox26", settings_.p2LongPress, GroupBox2);
  Label13 = makeLabel("Label13", QStringLiteral("P2短键"), GroupBox2);
  ComboBox14 = makeList("ComboBox14", settings_.p2ShortPress, GroupBox2);

  Label10 = makeLabel("Label10", QStringLiteral("长键时间(秒)"), GroupBox2);
  Edit1 = named(new QLineEdit(GroupBox2), "Edit1");
  Edit1->setReadOnly(true);
  bindText(Edit1, settings_.longPressTimeText);
  UpDown1 = named(new QSpinBox(GroupBox2), "UpDown1");
  bindUpDown(UpDown1, settings_.longPressTimeTenths);
  // Bound first, so that the position has reached the core before the text follows it.
  connect(UpDown1, &QSpinBox::valueChanged, this, [this] { settings_.longPressStepped(); });
  for (QWidget* hidden : std::initializer_list<QWidget*>{Label10, Edit1, UpDown1}) hidden->hide();

  auto* form = new QFormLayout(GroupBox2);
  addLabelledRow(form, Label14, ComboBox13);
  addLabelledRow(form, Label15, ComboBox119);
  addLabelledRow(form, Label8, ComboBox27);
  addLabelledRow(form, Label9, ComboBox11);
  addLabelledRow(form, Label12, ComboBox26);
  addLabelledRow(form, Label13, ComboBox14);
  auto* longPress = new QHBoxLayout;
  longPress->addWidget(Edit1);
  longPress->addWidget(UpDown1);
  form->addRow(Label10, longPress);
  return GroupBox2;
}

QGroupBox* Tfunc::buildVox() {
  GroupBox1 = named(new QGroupBox(QStringLiteral("VOX"), this), "GroupBox1");
  Label6 = makeLabel("Label6", QStringLiteral("VOX S 灵敏度"), GroupBox1);
  ComboBox6 = makeList("ComboBox6", settings_.voxSensitivity, GroupBox1);
  Label7 = makeLabel("Label7", QStringLiteral("VOX迟时"), GroupBox1);
  ComboBox7 = makeList("ComboBox7", settings_.voxDelay, GroupBox1);
  CheckBox4 = makeSettingCheck("CheckBox4", settings_, settings_.voxInhibitOnRx, GroupBox1);

  auto* form = new QFormLayout(GroupBox1);
  addLabelledRow(form, Label6, ComboBox6);
  addLabelledRow(form, Label7, ComboBox7);
  form->addRow(CheckBox4);
  return GroupBox1;
}

QGroupBox* Tfunc::buildPasswords() {
  GroupBox10 = named(new QGroupBox(QStringLiteral("通信密码"), this), "GroupBox10");
  Label34 = makeLabel("Label34", QStringLiteral("通信密码"), GroupBox10);
  Edit221 = makePassword("Edit221", settings_.currentPassword, GroupBox10);
  Label48 = makeLabel("Label48", QStringLiteral("新密码"), GroupBox10);
  Edit20 = makePassword("Edit20", settings_.newPassword, GroupBox10);
  CheckBox35 =
      makeCheck("CheckBox35", QStringLiteral("写入新密码"), settings_.writeNewPassword, GroupBox10);

  auto* form = new QFormLayout(GroupBox10);
  addLabelledRow(form, Label34, Edit221);
  addLabelledRow(form, Label48, Edit20);
  form->addRow(CheckBox35);
  return GroupBox10;
}

QGroupBox* Tfunc::buildRental() {
  GroupBox11 = named(new QGroupBox(QStringLiteral("租赁"), this), "GroupBox11");
  UpDown8 = makeNumber("UpDown8", "Edit13", settings_.rentalDays, GroupBox11);
  Edit13 = UpDown8->findChild<QLineEdit*>();
  Label36 = makeLabel("Label36", QStringLiteral("天"), GroupBox11);
  UpDown9 = makeNumber("UpDown9", "Edit14", settings_.rentalHours, GroupBox11);
  Edit14 = UpDown9->findChild<QLineEdit*>();
  Label37 = makeLabel("Label37", QStringLiteral("小时"), GroupBox11);
  UpDown10 = makeNumber("UpDown10", "Edit15", settings_.rentalMinutes, GroupBox11);
  Edit15 = UpDown10->findChild<QLineEdit*>();
  // The minutes move in whole steps of ten: the arrows change them, typing does not.
  Edit15->setReadOnly(true);
  Label38 = makeLabel("Label38", QStringLiteral("分钟"), GroupBox11);
  CheckBox15 = makeSettingCheck("CheckBox15", settings_, settings_.rentalFunction, GroupBox11);

  auto* grid = new QGridLayout(GroupBox11);
  grid->addWidget(UpDown8, 0, 0);
  grid->addWidget(Label36, 0, 1);
  grid->addWidget(UpDown9, 1, 0);
  grid->addWidget(Label37, 1, 1);
  grid->addWidget(UpDown10, 2, 0);
  grid->addWidget(Label38, 2, 1);
  grid->addWidget(CheckBox15, 3, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  for (auto [label, spin] : {std::pair{Label36, UpDown8}, {Label37, UpDown9}, {Label38, UpDown10}})
    label->setBuddy(spin);
  return GroupBox11;
}

}  // namespace q5
