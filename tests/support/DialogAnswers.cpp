#include "DialogAnswers.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace q5::test {

// selectFile() leaves the file name box alone once the box has the keyboard focus, which comes
// a moment after the dialog shows; the name is typed there as well, as a user would.
void DialogAnswers::chooseFile(QFileDialog& dialog, const QString& path) {
  dialog.selectFile(path);
  if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
    name->setText(QFileInfo(path).fileName());
}

void DialogAnswers::answer(QWidget* modal) {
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
    chooseFile(*dialog, next.file);
    static_cast<QDialog*>(dialog)->accept();
    // A dialog that did not take the file stays open; closing it fails the test, not waits.
    if (dialog->isVisible()) {
      shown << QStringLiteral("(file not taken)");
      dialog->reject();
    }
  }
}

}  // namespace q5::test
