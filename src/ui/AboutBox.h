#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace q5 {

// The about box: the program's picture, four lines of text, the licence and an OK button. Its
// texts come from the language files, its version from the build.
class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* licenceLabel;
  QPushButton* Button1;
};

}  // namespace q5
