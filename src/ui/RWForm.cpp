#include "RWForm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace q5 {

TRWForm::TRWForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TRWForm"));
  setWindowTitle(QStringLiteral("读频"));
  setModal(true);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Button1 = new QPushButton(QStringLiteral("读频"), Panel1);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button2 = new QPushButton(QStringLiteral("退 出"), Panel1);
  Button2->setObjectName(QStringLiteral("Button2"));
  ProgressBar1 = new QProgressBar(Panel1);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setMinimumWidth(300);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addSpacing(24);
  buttons->addWidget(Button2);
  buttons->addStretch();
  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->setContentsMargins(16, 20, 16, 20);
  panelLayout->setSpacing(20);
  panelLayout->addWidget(ProgressBar1);
  panelLayout->addLayout(buttons);

  // The service command lies below the panel's visible area: never drawn, yet in the Tab order.
  Panel2 = new QWidget(Panel1);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Button5 = new QPushButton(QStringLiteral("修改"), Panel2);
  Button5->setObjectName(QStringLiteral("Button5"));
  ComboBox1 = new QComboBox(Panel2);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setEditable(true);
  auto* serviceLayout = new QHBoxLayout(Panel2);
  serviceLayout->addWidget(Button5);
  serviceLayout->addWidget(ComboBox1);
  Panel2->adjustSize();

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  StatusText = new QLabel(StatusBar1);
  StatusText->setObjectName(QStringLiteral("StatusText"));
  // A failure's explanation can be long: it wraps within the dialog's width.
  StatusText->setWordWrap(true);
  StatusText->setMaximumWidth(Panel1->sizeHint().width());
  StatusBar1->addWidget(StatusText, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 0);
  layout->addWidget(Panel1);
  layout->addWidget(StatusBar1);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  setTabOrder(Button1, Button2);
  setTabOrder(Button2, Button5);
  setTabOrder(Button5, ComboBox1);
  connect(Button2, &QPushButton::clicked, this, &QWidget::close);
}

void TRWForm::setRunning(bool running) {
  running_ = running;
  Button1->setEnabled(!running);
}

void TRWForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Panel2->move(16, Panel1->height() + 8);
  Button1->setFocus();
  emit shown();
}

void TRWForm::closeEvent(QCloseEvent* event) {
  if (running_) return event->ignore();
  QDialog::closeEvent(event);
}

// Every way of closing (exit button, frame, Escape) ends here, and is refused during an exchange.
void TRWForm::done(int result) {
  if (running_) return;
  QDialog::done(result);
  emit closed();
}

}  // namespace q5
