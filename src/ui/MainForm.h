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

class ChildWindow;
struct OpenedChannelFile;
struct Problem;
class Session;
class TAboutBox;
class THelpForm;
class TFleetForm;
class Taddmessage;
class TCommLog;
class TCompareBox;
class Tchannel;
class Tcommuny;
class Tfunc;
class TRWForm;
class TTestForm;

// The main window: a multiple-document frame with the menu, the toolbar with the band
// selector, and a one-text status bar. Commands are actions shared by menu and toolbar.
class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  // settingsPath is the sysini.ini that start-up reads and shutdown writes.
  TMainForm(Session& session, QString settingsPath, QWidget* parent = nullptr);
  ~TMainForm() override;

  Session& session() { return session_; }
  // Start-up: reads the settings, loads the language and closes the windows that start closed.
  // Run before the window is first shown, the first paint already shows the settings' language;
  // otherwise it runs once the window has been shown. It runs once.
  void FormShow();

  QMdiArea* mdiArea;

  QMenu* File1;
  // The channel files last opened or saved: an item each, "recentFile1" to "recentFile8".
  QMenu* recentMenu;
  // Undo and redo; "Edit1" is the Program menu.
  QMenu* UndoMenu;
  QMenu* Edit1;
  QMenu* Window1;
  QMenu* Help1;
  QMenu* N2;

  QAction* FileNewItem;
  QAction* FileOpenItem;
  QAction* FileCloseItem;
  QAction* FileExitItem;
  // Channel lists in the common CSV layout: imported into the grid, exported from it.
  QAction* importCsvItem;
  QAction* exportCsvItem;
  // Compares the screen with a channel file or a backup; prints the channel sheet, or saves it
  // as PDF.
  QAction* compareItem;
  QAction* printItem;
  QAction* exportPdfItem;
  QAction* UndoItem;
  QAction* RedoItem;
  QAction* CutItem;
  QAction* CopyItem;
  QAction* ChannelInformation1;
  QAction* OptionalFeatures1;
  QAction* N4;
  // Check items: a write backs the radio up first, and reads the written blocks back.
  QAction* backupItem;
  QAction* verifyItem;
  // Lists the backups of the selected model and restores the chosen one.
  QAction* restoreItem;
  // Opens the fleet window: many radios written at once.
  QAction* fleetItem;
  QAction* WindowCascadeItem;
  // Shows the communication log.
  QAction* commLogItem;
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

  // The two windows shown at start, made with the main window.
  Tfunc* func = nullptr;
  ChildWindow* funcWindow = nullptr;
  Tchannel* channel = nullptr;
  ChildWindow* channelWindow = nullptr;
  TCompareBox* compareBox = nullptr;

  // The other windows, by their design names: each is made, with the language's captions, the
  // first time it is asked for, and never destroyed. A start makes none of them, so that it
  // neither builds nor measures windows that a session may never open.
  TAboutBox* AboutBox();
  THelpForm* HelpForm();
  TRWForm* RWForm();
  Tcommuny* communy();
  Taddmessage* addmessage();
  ChildWindow* addmessageWindow();
  TTestForm* TestForm();
  ChildWindow* testWindow();
  TFleetForm* FleetForm();
  TCommLog* commLog();
  ChildWindow* commLogWindow();
  // Makes every window not made yet.
  void makeAllWindows();

  // Writes the settings file as shutdown does; runs once, whichever way the program ends. A
  // failed save is shown in a message box.
  void writeSettings();
  // Compare with: shows what differs between the screen and the file at path, and marks the
  // grid's differing cells; a file that cannot be read is said so.
  void compareWith(const QString& path);
  // Opens the channel file at path as Open does, with no question first: q5 FILE.
  void openFile(const QString& path);
  // Export PDF: writes the channel sheet to path; what happened goes to the status bar, a
  // failure to a message box.
  void exportSheetTo(const QString& path);
  // The main window and every other window made so far that takes the language's captions.
  QList<QWidget*> windows() const;
  static void setToolButtonVisible(QToolButton* button, bool visible);

 signals:
  // Raised when the window is about to close, while every window still exists.
  void closing();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void createWindows();
  ChildWindow* addChild(QWidget* content);
  // A window made on first use: marked as a window of the program, with the captions of the
  // language shown.
  template <typename Window>
  Window* adopt(Window* window);
  // A document window made on first use, hidden until it is shown. The factory window is one
  // and takes no captions.
  ChildWindow* addHiddenChild(QWidget* content);
  void bindShell();
  void connectCommands();
  void arrangeStartWindows();
  void applyLanguage();
  void fitChildWindows();
  void showLanguageChecks(int languageNumber);
  bool probePort();
  // The read (tag 1) and write (tag 2) commands: commit the frequency editor, probe the port
  // and open the read/write dialog.
  void openReadWriteDialog(int tag);
  void restoreFromBackup();
  void compareWithFile();
  void printSheet();
  void exportSheetPdf();
  void FileNew();
  void FileOpen();
  void FileSave();
  void openRecentFile(const QString& path);
  void importCsv();
  void exportCsv();
  // Save as: asks for the file; false when no file was chosen or the save failed.
  bool saveAs();
  bool saveTo(const QString& path);
  // Whether a command that would throw the data's changes away may go on: with unsaved changes
  // the user saves them first, throws them away, or cancels the command.
  bool saveChangesFirst();
  void showFileProblem(const Problem& problem);
  void showLeftAlone(const OpenedChannelFile& opened, const QString& path);
  void showUndoState();
  void fillRecentMenu();

  void createMenus();
  void createToolBar();
  QAction* addMenuAction(QMenu* menu, const char* name, const QString& caption,
                         const QString& iconName = {}, const QString& themeIcon = {});
  QToolButton* addToolButton(const char* name, QAction* action);

  Session& session_;
  QString settingsPath_;
  QString lastFolder_;
  bool startedUp_ = false;
  // While start-up runs, a language applied waits (languageHeld_) until it ends.
  bool holdingLanguage_ = false;
  bool languageHeld_ = false;
  TAboutBox* aboutBox_ = nullptr;
  THelpForm* helpForm_ = nullptr;
  TRWForm* rwForm_ = nullptr;
  Tcommuny* communy_ = nullptr;
  Taddmessage* addmessage_ = nullptr;
  ChildWindow* addmessageWindow_ = nullptr;
  TTestForm* testForm_ = nullptr;
  ChildWindow* testWindow_ = nullptr;
  TFleetForm* fleetForm_ = nullptr;
  TCommLog* commLog_ = nullptr;
  ChildWindow* commLogWindow_ = nullptr;
  bool settingsWritten_ = false;
};

}  // namespace q5
