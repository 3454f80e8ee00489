/*
 * Builds a window around a read-only text and fills it with one joined list of lines per call,
 * replacing the previous text.
 */
#include "CompareBox.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace q5 {

TCompareBox::TCompareBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TCompareBox"));
  differenceText = new QPlainTextEdit(this);
  differenceText->setObjectName(QStringLiteral("differenceText"));
  differenceText->setReadOnly(true);
  differenceText->setLineWrapMode(QPlainTextEdit::NoWrap);
  buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // The Close button has the reject role, so its click arrives as rejected().
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(differenceText);
  layout->addWidget(buttons);
  resize(640, 320);
}

void TCompareBox::showDifferences(const QString& title, const QStringList& lines) {
  setWindowTitle(title);
  differenceText->setPlainText(lines.join(QLatin1Char('\n')));
  show();
  // show() does nothing for a window already open, so these two calls bring it forward on a
  // repeated comparison.
  raise();
  activateWindow();
}

}  // namespace q5
