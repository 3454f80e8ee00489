/*
 * Builds the calibration window and joins its widgets to the values and procedures behind them.
 * Each field is known by a number that ties its edit, its arrows and its text in values_ together;
 * typing reaches the values through the binding, arrow clicks and arrow keys through fieldStepped.
 * The command buttons start procedures, which report back by signal, and awaitingResult_ marks a
 * result as this window's own to show. Opening and saving move all the texts at once between
 * values_ and a file. The panels must be built before the window's layout, which places what they
 * made.
 */
#include "TestForm.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "Bindings.h"
#include "service/CalibrationValues.h"
#include "service/ServiceFile.h"
#include "session/ServiceProcedures.h"
#include "settings/ShellState.h"

namespace q5 {

namespace {

// The window's size as designed; layouts let it grow with larger fonts.
constexpr QSize DesignSize(743, 652);

QLabel* caption(const QString& text, QWidget* parent) {
  return new QLabel(text, parent);
}

QLabel* heading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

// A key that the text box handles as a command rather than as a typed character.
bool isCommandKey(const QKeyEvent& key) {
  // Tab, Delete and Escape can carry a control character as text, so an empty text alone would not
  // catch them. Backspace is not listed: in a digits-only field calibrationDigitKey decides on it.
  return key.text().isEmpty() || key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab ||
         key.key() == Qt::Key_Delete || key.key() == Qt::Key_Escape ||
         (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

// Holds no number itself: it only reports the direction, true for up and false for down, and
// whoever listens to stepped does the stepping.
UpDownArrows::UpDownArrows(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  up = new QToolButton(this);
  down = new QToolButton(this);
  up->setObjectName(QStringLiteral("up"));
  down->setObjectName(QStringLiteral("down"));
  up->setArrowType(Qt::UpArrow);
  down->setArrowType(Qt::DownArrow);
  for (QToolButton* button : {up, down}) {
    // Held down, a button clicks again and again, so each repeat is one more step. Without focus
    // of its own it leaves the cursor in the field being edited.
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    button->setFixedWidth(16);
    layout->addWidget(button);
  }
  connect(up, &QToolButton::clicked, this, [this] { emit stepped(true); });
  connect(down, &QToolButton::clicked, this, [this] { emit stepped(false); });
}

TTestForm::TTestForm(CalibrationValues& values, ServiceProcedures& procedures,
                     const ShellState& shell, QWidget* parent)
    : QWidget(parent), values_(values), procedures_(procedures), shell_(shell) {
  setObjectName(QStringLiteral("TestForm"));
  setWindowTitle(QStringLiteral("调试"));
  resize(DesignSize);

  // Both come before the layouts below: buildPanel1 also makes Button7, which stands under Panel1
  // rather than in it.
  buildPanel5();
  buildPanel1();

  auto* right = new QVBoxLayout;
  right->addWidget(Panel1);
  right->addWidget(Button7);
  right->addStretch(1);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(Panel5, 1);
  layout->addLayout(right);

  connect(&procedures_, &ServiceProcedures::runningChanged, this, &TTestForm::showRunning);
  // Only the results of procedures this window started are its to show.
  connect(&procedures_, &ServiceProcedures::finished, this, [this](const ServiceResult& result) {
    // The flag is cleared before the result is shown, because the message box runs its own event
    // loop: a further result arriving meanwhile is not taken for this one.
    if (std::exchange(awaitingResult_, false)) showResult(result);
  });
  // runningChanged tells only of later changes; a procedure already running when the window is
  // made must disable the buttons here.
  showRunning(procedures_.isRunning());
}

// Makes the edit of one field and enters it in both maps: fieldNumbers_ leads eventFilter from the
// edit to its number, fields_ leads from the number to the edit. The number must be one that
// fieldText knows, since its result is dereferenced unchecked. Call it once for each number; a
// second call would replace the map entry.
QLineEdit* TTestForm::makeField(int number) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(QStringLiteral("Edit%1").arg(number));
  bindText(edit, *values_.fieldText(number));
  edit->installEventFilter(this);
  fieldNumbers_.insert(edit, number);
  fields_.insert(number, edit);
  // A field without a position gets no arrows and no entry in arrows_, so a lookup there gives
  // null.
  if (values_.fieldPosition(number)) {
    auto* arrows = new UpDownArrows(this);
    arrows->setObjectName(QStringLiteral("UpDown%1").arg(number));
    connect(arrows, &UpDownArrows::stepped, this,
            [this, number](bool up) { values_.fieldStepped(number, up); });
    arrows_.insert(number, arrows);
  }
  return edit;
}

// A field with its up-down arrows beside it.
QWidget* TTestForm::fieldCell(int number) {
  auto* cell = new QWidget(this);
  auto* layout = new QHBoxLayout(cell);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Must run before the lookup below, as it is what fills arrows_. The edit and arrows start as
  // children of the window, and the layout moves them into the cell.
  QLineEdit* edit = makeField(number);
  layout->addWidget(edit);
  if (UpDownArrows* arrows = arrows_.value(number)) {
    arrows->setFixedHeight(edit->sizeHint().height());
    layout->addWidget(arrows);
  }
  return cell;
}

// Lays out one grid: column 0 has the row captions, 1 and 2 the low and high band, 3 the captions
// of the levels, 4 the fine tune and the levels. Row 0 holds the headings, so caption n stands in
// grid row n + 1. Every fieldCell call must come before the members are assigned at the end, which
// read the maps it fills.
void TTestForm::buildPanel5() {
  Panel5 = new QFrame(this);
  Panel5->setObjectName(QStringLiteral("Panel5"));
  Panel5->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(Panel5);

  // The table of the power levels by band and of the deviations, the fine tune in the frequency
  // row to its right.
  grid->addWidget(heading(QStringLiteral("低段"), Panel5), 0, 1);
  grid->addWidget(heading(QStringLiteral("高段"), Panel5), 0, 2);
  grid->addWidget(heading(QStringLiteral("微调"), Panel5), 0, 4);
  const QStringList rows{
      QStringLiteral("频率调整"), QStringLiteral("高功率"),      QStringLiteral("中功率"),
      QStringLiteral("低功率"),   QStringLiteral("CTC频偏"),     QStringLiteral("DCS频偏"),
      QStringLiteral("窄带频偏"), QStringLiteral("窄带CTC频偏"), QStringLiteral("窄带DCS频偏")};
  QList<QLabel*> rowCaptions;
  for (int row = 0; row < rows.size(); ++row) {
    rowCaptions.append(caption(rows.at(row), Panel5));
    grid->addWidget(rowCaptions.last(), row + 1, 0);
  }
  grid->addWidget(fieldCell(413), 1, 4);
  rowCaptions.at(0)->setBuddy(fields_.value(413));
  // A power level has a field per band: a screen reader hears the row and the band.
  const int bandFields[3][2] = {{401, 402}, {414, 415}, {403, 404}};
  // The field numbers do not follow the order of the rows, hence the table. Row 1 is medium power:
  // fields 414 and 415 in grid row 3, captioned by rows.at(2).
  for (int row = 0; row < 3; ++row) {
    grid->addWidget(fieldCell(bandFields[row][0]), row + 2, 1);
    grid->addWidget(fieldCell(bandFields[row][1]), row + 2, 2);
    fields_.value(bandFields[row][0])
        ->setAccessibleName(rows.at(row + 1) + QStringLiteral(" 低段"));
    fields_.value(bandFields[row][1])
        ->setAccessibleName(rows.at(row + 1) + QStringLiteral(" 高段"));
  }
  // Fields 407 to 411 fill grid rows 5 to 9. With row 2, field 409 goes to grid row 7 and its
  // caption is entry 6, the narrow-band deviation.
  for (int row = 0; row < 5; ++row) {
    grid->addWidget(fieldCell(407 + row), row + 5, 1);
    rowCaptions.at(row + 4)->setBuddy(fields_.value(407 + row));
  }

  // The four levels, each with its label.
  const QStringList levels{QStringLiteral("低电压提示电平"), QStringLiteral("低电压自动关机"),
                           QStringLiteral("高温电平"), QStringLiteral("低温电平")};
  // Fields 201 to 204 take grid rows 2 to 5, beside the power levels: i = 2, the high temperature
  // level, is field 203 in row 4.
  for (int i = 0; i < levels.size(); ++i) {
    QLabel* label = caption(levels.at(i), Panel5);
    grid->addWidget(label, i + 2, 3, Qt::AlignRight);
    grid->addWidget(fieldCell(201 + i), i + 2, 4);
    label->setBuddy(fields_.value(201 + i));
  }

  // "1846" names the outside radio chip family whose modulation these three values tune.
  GroupBox2 = new QGroupBox(QStringLiteral("1846 MOD"), Panel5);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  auto* modulation = new QGridLayout(GroupBox2);
  modulation->addWidget(heading(QStringLiteral("基本"), GroupBox2), 0, 1);
  modulation->addWidget(heading(QStringLiteral("特"), GroupBox2), 0, 2);
  modulation->addWidget(fieldCell(406), 1, 2);
  modulation->addWidget(caption(QStringLiteral("频偏"), GroupBox2), 2, 0);
  modulation->addWidget(fieldCell(405), 2, 1);
  modulation->addWidget(fieldCell(412), 2, 2);
  fields_.value(406)->setAccessibleName(QStringLiteral("1846 MOD 特"));
  fields_.value(405)->setAccessibleName(QStringLiteral("1846 MOD 频偏 基本"));
  fields_.value(412)->setAccessibleName(QStringLiteral("1846 MOD 频偏 特"));
  // Spans rows 6 to 9 and columns 3 and 4, directly under the last level in row 5.
  grid->addWidget(GroupBox2, 6, 3, 4, 2);

  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);
  grid->setColumnStretch(4, 1);
  // Row 10, below the last one used, takes the spare height, so that the rows above stay together
  // when the window grows.
  grid->setRowStretch(rows.size() + 1, 1);

  // The named members are shortcuts to the widgets in the maps. A number whose cell was not built
  // above would give null here.
  Edit401 = fields_.value(401);
  Edit402 = fields_.value(402);
  Edit403 = fields_.value(403);
  Edit404 = fields_.value(404);
  Edit405 = fields_.value(405);
  Edit406 = fields_.value(406);
  Edit407 = fields_.value(407);
  Edit408 = fields_.value(408);
  Edit409 = fields_.value(409);
  Edit410 = fields_.value(410);
  Edit411 = fields_.value(411);
  Edit412 = fields_.value(412);
  Edit413 = fields_.value(413);
  Edit414 = fields_.value(414);
  Edit415 = fields_.value(415);
  Edit201 = fields_.value(201);
  Edit202 = fields_.value(202);
  Edit203 = fields_.value(203);
  Edit204 = fields_.value(204);
  UpDown401 = arrows_.value(401);
  UpDown402 = arrows_.value(402);
  UpDown403 = arrows_.value(403);
  UpDown404 = arrows_.value(404);
  UpDown405 = arrows_.value(405);
  UpDown406 = arrows_.value(406);
  UpDown407 = arrows_.value(407);
  UpDown408 = arrows_.value(408);
  UpDown409 = arrows_.value(409);
  UpDown410 = arrows_.value(410);
  UpDown411 = arrows_.value(411);
  UpDown412 = arrows_.value(412);
  UpDown413 = arrows_.value(413);
  UpDown414 = arrows_.value(414);
  UpDown415 = arrows_.value(415);
}

// Makes a button as a child of the window; adding it to a panel's layout later moves it there. The
// handler is a member function without arguments, so the checked state that clicked carries is
// dropped.
QPushButton* TTestForm::makeButton(const char* name, const QString& caption,
                                   void (TTestForm::*click)()) {
  auto* button = new QPushButton(caption, this);
  button->setObjectName(QLatin1String(name));
  connect(button, &QPushButton::clicked, this, click);
  return button;
}

void TTestForm::buildPanel1() {
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(Panel1);

  CheckBox3 = new QCheckBox(QStringLiteral("写入出厂日期"), Panel1);
  CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
  bindCheck(CheckBox3, values_.writeProductionDate);
  layout->addWidget(CheckBox3);

  Button1 = makeButton("Button1", QStringLiteral("读出"), &TTestForm::Button1Click);
  Button2 = makeButton("Button2", QStringLiteral("调整"), &TTestForm::Button2Click);
  Button3 = makeButton("Button3", QStringLiteral("打开"), &TTestForm::Button3Click);
  Button4 = makeButton("Button4", QStringLiteral("保存"), &TTestForm::Button4Click);
  Button5 = makeButton("Button5", QStringLiteral("老化"), &TTestForm::Button5Click);
  Button6 = makeButton("Button6", QStringLiteral("电源调整"), &TTestForm::Button6Click);
  Button7 = makeButton("Button7", QStringLiteral("调整SQL"), &TTestForm::Button7Click);
  // Button6 goes into the supply group below, and Button7 is placed by the constructor.
  for (QPushButton* button : {Button1, Button2, Button3, Button4, Button5})
    layout->addWidget(button);

  GroupBox1 = new QGroupBox(QStringLiteral("电源调整"), Panel1);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* supply = new QVBoxLayout(GroupBox1);
  supply->addWidget(caption(QStringLiteral("调整前请先测量电压!"), GroupBox1));
  supply->addWidget(caption(QStringLiteral("标准电压3.7V!"), GroupBox1));
  Label25 = new QLabel(GroupBox1);
  Label25->setObjectName(QStringLiteral("Label25"));
  // Set once by hand, since the connection below brings only later changes.
  Label25->setText(values_.supplyResult.text());
  connect(&values_.supplyResult, &TextSetting::textChanged, Label25, &QLabel::setText);
  supply->addWidget(Label25);
  supply->addWidget(Button6);
  layout->addWidget(GroupBox1);
  layout->addStretch(1);
}

// Button3 and Button4 stay enabled, as they work on files and the values and not on the radio.
void TTestForm::showRunning(bool running) {
  // Every command that talks to the radio waits for the one that runs.
  for (QPushButton* button : {Button1, Button2, Button5, Button6, Button7})
    button->setEnabled(!running);
}

void TTestForm::Button1Click() {
  // Set before the call, so that a result reported while the call is still running is shown too.
  // The other handlers that start a procedure keep the same order.
  awaitingResult_ = true;
  procedures_.readCalibration();
}

void TTestForm::Button2Click() {
  awaitingResult_ = true;
  procedures_.adjust();
}

void TTestForm::Button3Click() {
  QFileDialog dialog(this, QString(), QString(), servicefile::DialogFilter);
  dialog.setObjectName(QStringLiteral("OpenDialog1"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // Cancelling leaves the values as they are; the check for an empty list guards constFirst, which
  // needs an entry.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  openServiceFile(dialog.selectedFiles().constFirst());
}

void TTestForm::Button4Click() {
  QFileDialog dialog(this, QString(), QString(), servicefile::DialogFilter);
  dialog.setObjectName(QStringLiteral("SaveDialog1"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Added by the dialog when the name typed has no suffix.
  dialog.setDefaultSuffix(servicefile::DefaultSuffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  saveServiceFile(dialog.selectedFiles().constFirst());
}

void TTestForm::Button5Click() {
  awaitingResult_ = true;
  procedures_.aging();
}

void TTestForm::Button6Click() {
  awaitingResult_ = true;
  procedures_.adjustSupply();
}

void TTestForm::Button7Click() {
  awaitingResult_ = true;
  procedures_.adjustSquelch();
}

void TTestForm::openServiceFile(const QString& path) {
  // The file is read completely before any value changes, so a failed load leaves the fields as
  // they were. The code page comes from the shell's state at this moment, here and when saving.
  const Result<CalibrationTexts> texts = loadServiceFile(path, shell_.codePage());
  if (!texts.ok()) {
    warn(texts.problem().text());
    return;
  }
  values_.setTexts(*texts);
}

void TTestForm::saveServiceFile(const QString& path) {
  // The qualifier is needed: inside the class the plain name finds this method, which hides the
  // free function.
  const Done saved = q5::saveServiceFile(path, values_.texts(), shell_.codePage());
  if (!saved.ok()) warn(saved.problem().text());
}

// Sees the keys of every edit made by makeField before the edit does. Returning true withholds a
// key from the edit, returning false lets it through. Other objects and other events go to the
// base class.
bool TTestForm::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  // An object that is not a registered edit gives number 0.
  const int number = fieldNumbers_.value(edit, 0);
  const CalibrationField* field = calibrationField(number);
  if (!field || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
    return QWidget::eventFilter(watched, event);

  const auto* key = static_cast<QKeyEvent*>(event);
  if (event->type() == QEvent::KeyRelease) {
    // The values are told once the key is up, when the edit has already handled the press; the
    // release still goes on to the edit.
    values_.fieldKeyReleased(number);
    return false;
  }
  // The arrow keys work the field's up-down.
  if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && values_.fieldPosition(number)) {
    // The key is used up here. In a field without a position it goes on to the edit, because an
    // arrow key has no text and so counts as a command.
    values_.fieldStepped(number, key->key() == Qt::Key_Up);
    return true;
  }
  // isCommandKey must be asked first: it catches keys with empty text, on which at(0) would be out
  // of range. The digit check only decides whether the key passes; the edit itself inserts the
  // character.
  if (field->digitsOnly && !isCommandKey(*key) && calibrationDigitKey(key->text().at(0)).isNull())
    return true;  // dropped
  return false;
}

void TTestForm::showResult(const ServiceResult& result) {
  // Without a message the result needs no box, and nothing is shown.
  const auto message = adjustmentMessage(result);
  if (!message) return;
  // The fixed failure message stays as it is; the step that failed is there for whoever looks.
  if (result.outcome == ServiceResult::Outcome::LinkFailed)
    warn(message->text, QString(), message->detail);
  else
    warn(message->text, message->detail);
}

// Shows one modal warning and returns when it is closed. The text is copied before its line breaks
// are replaced, so the caller's string keeps its carriage returns.
void TTestForm::warn(const QString& text, const QString& informative, const QString& detailed) {
  // The messages break their lines with carriage returns, which a Qt label does not.
  QMessageBox box(QMessageBox::Warning, AdjustmentCaption, QString(text).replace(u'\r', u'\n'),
                  QMessageBox::Ok, this);
  box.setInformativeText(informative);
  // An empty detailed text gives the box no details button.
  box.setDetailedText(detailed);
  box.exec();
}

}  // namespace q5
