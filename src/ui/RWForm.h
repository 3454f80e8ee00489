#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace q5 {

// The read/write dialog: a start button, an exit button, a progress bar and a status bar.
// Its Tag tells the start button what to do: 1 read, 2 write. While an exchange runs the start
// button is disabled and the dialog refuses to close. A panel below the visible area holds the
// service command Modify, reachable with the Tab key from the exit button.
class TRWForm : public QDialog {
  Q_OBJECT
 public:
  explicit TRWForm(QWidget* parent = nullptr);

  QWidget* Panel1;
  QPushButton* Button1;
  QPushButton* Button2;
  QProgressBar* ProgressBar1;
  QStatusBar* StatusBar1;
  QLabel* StatusText;
  QWidget* Panel2;
  QPushButton* Button5;
  QComboBox* ComboBox1;

  int Tag = 1;

  bool isRunning() const { return running_; }
  void setRunning(bool running);

 signals:
  void shown();
  void closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private:
  bool running_ = false;
};

}  // namespace q5
