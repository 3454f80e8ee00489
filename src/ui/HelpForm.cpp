#include "HelpForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "Resources.h"
#include "lang/QtTranslation.h"

namespace q5 {

namespace {

// Room for a page's headings and paragraphs at the design's font.
constexpr QSize kDesignSize(640, 560);

}  // namespace

THelpForm::THelpForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("THelpForm"));
  setWindowTitle(QStringLiteral("帮助"));
  setModal(false);
  loadResources();

  helpText = new QTextBrowser(this);
  helpText->setObjectName(QStringLiteral("helpText"));
  helpText->setOpenLinks(true);
  helpText->setOpenExternalLinks(false);
  Button1 = new QPushButton(QStringLiteral("确定"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setAutoDefault(false);
  connect(Button1, &QPushButton::clicked, this, &QDialog::close);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(helpText, 1);
  layout->addLayout(buttons);
  resize(kDesignSize);
}

void THelpForm::showGuide(int languageNumber) {
  helpText->setSource(QUrl(QStringLiteral("qrc:/q5/help/") + userGuideFileName(languageNumber)));
  helpText->setAccessibleName(windowTitle());
}

}  // namespace q5
