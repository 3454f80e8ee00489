/*
 * Builds a modal about box: the program icon on the left, five labels beside it and an OK button
 * below. The constructor does all of it, and the button closes the box through QDialog's accept.
 */
#include "AboutBox.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Resources.h"
#include "base/ProgramVersion.h"

namespace q5 {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TAboutBox"));
  setWindowTitle(QStringLiteral("关于..."));
  setModal(true);

  auto* picture = new QLabel(this);
  picture->setPixmap(programIcon().pixmap(64, 64));
  picture->setAlignment(Qt::AlignTop);

  Label1 = new QLabel(QStringLiteral("Q5 写频软件 1"), this);
  Label2 = new QLabel(QStringLiteral("版本 ") + programVersion(), this);
  Label3 = new QLabel(QStringLiteral("16 信道 400-470MHz 对讲机"), this);
  Label4 = new QLabel(QStringLiteral("Q5 开发组"), this);
  // Gets no text here; word wrap lets a long one break into lines instead of widening the box.
  licenceLabel = new QLabel(this);
  licenceLabel->setWordWrap(true);
  // Made without a parent; addLayout below hands it over to the dialog's layout.
  auto* lines = new QVBoxLayout;
  for (QLabel* label : {Label1, Label2, Label3, Label4, licenceLabel}) lines->addWidget(label);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2->setObjectName(QStringLiteral("Label2"));
  Label3->setObjectName(QStringLiteral("Label3"));
  Label4->setObjectName(QStringLiteral("Label4"));
  licenceLabel->setObjectName(QStringLiteral("licenceLabel"));
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);

  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

  auto* top = new QHBoxLayout;
  top->addWidget(picture);
  top->addSpacing(12);
  top->addLayout(lines, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  layout->addLayout(buttons);
  // Ties the dialog to its size hint: the user cannot resize it, and it adapts when a label's text
  // changes.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace q5
