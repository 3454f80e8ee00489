#pragma once

#include <QMainWindow>

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;
class QToolButton;

namespace q5 {

// The main window: a multiple-document frame with the menu, the toolbar with the band
// selector, and a one-text status bar. Commands are actions shared by menu and toolbar.
class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMainForm(QWidget* parent = nullptr);

  QMdiArea* mdiArea;

  QMenu* File1;
  QMenu* Edit1;
  QMenu* Window1;
  QMenu* Help1;
  QMenu* N2;

  QAction* FileNewItem;
  QAction* FileOpenItem;
  QAction* FileCloseItem;
  QAction* FileExitItem;
  QAction* CutItem;
  QAction* CopyItem;
  QAction* ChannelInformation1;
  QAction* OptionalFeatures1;
  QAction* N4;
  QAction* WindowCascadeItem;
  QAction* N5;
  QAction* N6;
  QAction* N7;
  QAction* HelpAboutItem;
  QAction* About1;
  QAction* factoryWindowAction;

  QToolBar* ToolBar1;
  QToolButton* ToolButton9;
  QToolButton* ToolButton1;
  QToolButton* ToolButton2;
  QToolButton* ToolButton4;
  QToolButton* ToolButton6;
  QToolButton* ToolButton5;
  QToolButton* ToolButton8;
  QToolButton* ToolButton10;
  QToolButton* ToolButton11;
  QToolButton* ToolButton12;

  QLabel* Label85;
  QComboBox* ComboBand;
  QLabel* Label2;
  QComboBox* ComboBox11;
  QLabel* StatusText;

 signals:
  // Raised when the window is about to close, while every window still exists.
  void closing();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void createMenus();
  void createToolBar();
  QAction* addMenuAction(QMenu* menu, const char* name, const QString& caption,
                         const QString& iconName = {}, const QString& themeIcon = {});
  QToolButton* addToolButton(const char* name, QAction* action);
};

}  // namespace q5
