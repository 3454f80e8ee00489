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
  // Takes the size its contents ask for now (after a language switch, the captions' sizes),
  // within the main window's workspace, and moves back into the workspace where it sticks
  // out. A hidden or minimized window does so when it is next shown; a maximized one keeps
  // filling the workspace.
  void fitToContents();

 signals:
  void deactivated();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  bool fitPending_ = false;
  bool shownOnce_ = false;
};

}  // namespace q5
