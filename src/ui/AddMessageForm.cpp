#include "AddMessageForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <algorithm>

#include "Bindings.h"
#include "Captions.h"
#include "KeyFilterValidator.h"
#include "info/DeviceInfo.h"

namespace q5 {

namespace {

constexpr int kDesignWidth = 555;
constexpr int kDesignHeight = 275;

template <typename Widget>
Widget* named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// A box's room on each side of its text, as QLineEdit keeps it.
constexpr int kLineEditTextMargin = 2;
// The longest production date a radio reports, and the longest band.
const QString kWidestDate = QStringLiteral("2016-05-10  12:30:45");
const QString kWidestBand = QStringLiteral("400-470MHz");

// The widest name of this many characters that a radio's name block holds: each byte is a
// Latin-1 character.
QString widestName(const QFontMetrics& metrics, int length) {
  QChar widest(u' ');
  for (char16_t code = 0x21; code <= 0xFF; ++code) {
    if (code >= 0x7F && code < 0xA1) continue;  // control characters, shown as nothing
    if (metrics.horizontalAdvance(QChar(code)) > metrics.horizontalAdvance(widest))
      widest = QChar(code);
  }
  return QString(length, widest);
}

// The width at which the box shows a text this wide whole, without scrolling it: its frame,
// its margins, the cursor and what glyphs reach out past their advance.
int boxWidthFor(const QLineEdit* edit, int textWidth) {
  QStyleOptionFrame option;
  option.initFrom(edit);
  option.lineWidth = edit->hasFrame()
                         ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                         : 0;
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  if (edit->isReadOnly()) option.state |= QStyle::State_ReadOnly;
  option.features = QStyleOptionFrame::None;
  const QFontMetrics metrics = edit->fontMetrics();
  const int bearings =
      2 * std::max(0, -metrics.minLeftBearing()) + std::max(0, -metrics.minRightBearing());
  const QMargins margins = edit->textMargins() + edit->contentsMargins();
  const int contents =
      textWidth + 2 * kLineEditTextMargin + 1 + bearings + margins.left() + margins.right();
  return edit->style()
      ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(contents, edit->sizeHint().height()),
                         edit)
      .width();
}

// Keeps the box of this setting wide enough for the widest of these texts and of what it
// shows, so that a value the radio reports never shows cut.
void fitBoxTo(QLineEdit* edit, const TextSetting& setting, const QStringList& widest) {
  const auto fit = [edit, widest] {
    const QFontMetrics metrics = edit->fontMetrics();
    int textWidth = metrics.horizontalAdvance(edit->text());
    for (const QString& text : widest)
      textWidth = std::max(textWidth, metrics.horizontalAdvance(text));
    edit->setMinimumWidth(boxWidthFor(edit, textWidth));
  };
  fit();
  QObject::connect(&setting, &TextSetting::textChanged, edit, fit);
}

QLineEdit* makeReadOnly(const char* name, const TextSetting& setting, QWidget* parent) {
  auto* edit = named(new QLineEdit(parent), name);
  bindShownText(edit, setting);
  return edit;
}

}  // namespace

Taddmessage::Taddmessage(DeviceInfo& info, QWidget* parent) : QWidget(parent), info_(info) {
  setObjectName(QStringLiteral("Taddmessage"));
  setWindowTitle(QStringLiteral("本机信息"));

  Button1 = named(new QPushButton(QStringLiteral("确定"), this), "Button1");
  connect(Button1, &QPushButton::clicked, this, &Taddmessage::closeWindow);

  StatusBar = named(new QStatusBar(this), "StatusBar");
  StatusBar->setSizeGripEnabled(false);
  StatusText = named(new QLabel(info_.statusText(), StatusBar), "StatusText");
  StatusBar->addWidget(StatusText, 1);
  connect(&info_, &DeviceInfo::statusTextChanged, StatusText, &QLabel::setText);

  auto* lower = new QHBoxLayout;
  lower->addWidget(buildUser(), 1);
  lower->addWidget(Button1, 0, Qt::AlignBottom);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(buildInformation());
  layout->addLayout(lower);
  layout->addStretch();
  layout->addWidget(StatusBar);
  layout->setContentsMargins(layout->contentsMargins().left(), layout->contentsMargins().top(),
                             layout->contentsMargins().right(), 0);
  resize(kDesignWidth, kDesignHeight);
}

QGroupBox* Taddmessage::buildInformation() {
  GroupBox1 = named(new QGroupBox(QStringLiteral("本机信息"), this), "GroupBox1");
  Label1 = named(new QLabel(QStringLiteral("机型"), GroupBox1), "Label1");
  Edit1 = makeReadOnly("Edit1", info_.model, GroupBox1);
  Label2 = named(new QLabel(QStringLiteral("频段"), GroupBox1), "Label2");
  Edit2 = makeReadOnly("Edit2", info_.band, GroupBox1);
  Label3 = named(new QLabel(QStringLiteral("管理员"), GroupBox1), "Label3");
  Edit3 = makeReadOnly("Edit3", info_.administrator, GroupBox1);
  Label5 = named(new QLabel(QStringLiteral("出厂日期"), GroupBox1), "Label5");
  Edit5 = makeReadOnly("Edit5", info_.productionDate, GroupBox1);
  Label9 = named(new QLabel(QStringLiteral("用户"), GroupBox1), "Label9");
  Edit9 = makeReadOnly("Edit9", info_.storedUserName, GroupBox1);
  Label4 = named(new QLabel(QStringLiteral("销售日期"), GroupBox1), "Label4");
  Edit4 = makeReadOnly("Edit4", info_.saleDate, GroupBox1);
  Label4->hide();
  Edit4->hide();
  const QString name = widestName(fontMetrics(), DeviceInfo::kUserNameLength);
  fitBoxTo(Edit1, info_.model, {});
  fitBoxTo(Edit2, info_.band, {kWidestBand});
  fitBoxTo(Edit3, info_.administrator, {name});
  fitBoxTo(Edit5, info_.productionDate, {kWidestDate});
  fitBoxTo(Edit9, info_.storedUserName, {name});
  fitBoxTo(Edit4, info_.saleDate, {kWidestDate});

  // Two columns of labelled boxes: the model, band and administrator on the left, the dates
  // and the user on the right.
  auto* grid = new QGridLayout(GroupBox1);
  const struct {
    QLabel* label;
    QLineEdit* edit;
    int row;
    int column;
  } boxes[] = {{Label1, Edit1, 0, 0}, {Label2, Edit2, 1, 0}, {Label3, Edit3, 2, 0},
               {Label5, Edit5, 0, 2}, {Label9, Edit9, 1, 2}, {Label4, Edit4, 2, 2}};
  for (const auto& box : boxes) {
    box.label->setBuddy(box.edit);
    grid->addWidget(box.label, box.row, box.column);
    grid->addWidget(box.edit, box.row, box.column + 1);
  }
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  return GroupBox1;
}

QGroupBox* Taddmessage::buildUser() {
  GroupBox3 = named(new QGroupBox(QStringLiteral("用户"), this), "GroupBox3");
  Edit8 = named(new QLineEdit(GroupBox3), "Edit8");
  nameByCaptionOf(Edit8, QStringLiteral("GroupBox3"));
  bindText(Edit8, info_.userNameToWrite);
  filterKeys(Edit8, userNameKey, info_.userNameToWrite);
  fitBoxTo(Edit8, info_.userNameToWrite, {widestName(fontMetrics(), DeviceInfo::kUserNameLength)});
  // The radio stores 7-bit characters only: an input method could compose nothing it keeps.
  Edit8->setAttribute(Qt::WA_InputMethodEnabled, false);
  CheckBox2 = named(new QCheckBox(QStringLiteral("写入用户"), GroupBox3), "CheckBox2");
  bindCheck(CheckBox2, info_.writeUserName);

  auto* row = new QHBoxLayout(GroupBox3);
  row->addWidget(Edit8, 1);
  row->addWidget(CheckBox2);
  return GroupBox3;
}

void Taddmessage::closeWindow() {
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    frame->close();
  } else {
    close();
  }
}

}  // namespace q5
