#include "DialogAnswers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>

namespace q5::test {

void DialogAnswers::answer() {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || modal == answered_ || answers_.isEmpty()) return;
  answered_ = modal;
  const Answer next = answers_.takeFirst();
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    shown << box->text();
    informative << box->informativeText();
    if (QAbstractButton* button = box->button(next.button)) return button->click();
    shown << QStringLiteral("(no such button)");
    return box->reject();
  }
  if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
    shown << QStringLiteral("file dialog");
    if (next.file.isEmpty()) return dialog->reject();
    dialog->selectFile(next.file);
    return static_cast<QDialog*>(dialog)->accept();
  }
}

}  // namespace q5::test
