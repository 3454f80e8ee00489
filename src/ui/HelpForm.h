#pragma once

#include <QDialog>

class QPushButton;
class QTextBrowser;

namespace q5 {

// The user guide: the bundled page of the language shown, in a browser the keyboard and a screen
// reader can move through, beside the main window rather than in front of it.
class THelpForm : public QDialog {
  Q_OBJECT
 public:
  explicit THelpForm(QWidget* parent = nullptr);

  // Shows the guide in the language of that number (1 Simplified Chinese, 2 English,
  // 3 Traditional Chinese).
  void showGuide(int languageNumber);

  QTextBrowser* helpText;
  QPushButton* Button1;
};

}  // namespace q5
