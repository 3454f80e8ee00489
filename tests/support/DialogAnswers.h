// Modal dialogs answered as a user would, for the tests of the windows.
#pragma once

#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "WindowWatch.h"

class QFileDialog;

namespace q5::test {

// Answers the modal dialogs the window shows, in turn, as a user would: a message box with one
// of its buttons, a file dialog with a file (or cancelled, for an empty one). Keeps a line for
// each: the message box's text, or "file dialog". Each dialog is answered as it shows.
class DialogAnswers {
 public:
  DialogAnswers() = default;
  void button(QMessageBox::StandardButton button) { answers_.append(Answer{button, {}}); }
  void file(const QString& path) { answers_.append(Answer{QMessageBox::NoButton, path}); }

  QStringList shown;
  // The informative text of each message box, in turn.
  QStringList informative;

  // Chooses `path` in a file dialog, as typed into its file name box.
  static void chooseFile(QFileDialog& dialog, const QString& path);

 private:
  struct Answer {
    QMessageBox::StandardButton button;
    QString file;
  };

  void answer(QWidget* modal);

  QList<Answer> answers_;
  QPointer<QWidget> answered_;
  WindowWatch watch_{[this](QWidget* modal) { answer(modal); }};
};

}  // namespace q5::test
