#pragma once

#include <QMdiSubWindow>

namespace q5 {

// A document child window of the main window. Closing it never destroys it: it is minimized
// and hidden, and the main window's command shows it again, restored and in front.
class ChildWindow : public QMdiSubWindow {
  Q_OBJECT
 public:
  explicit ChildWindow(QWidget* content, QWidget* parent = nullptr);

  void showInFront();

 signals:
  void deactivated();

 protected:
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace q5
