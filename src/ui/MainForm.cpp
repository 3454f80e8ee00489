/*
 * Builds the main window of a Qt MDI program that edits channel data, and runs its menu and
 * toolbar commands. The constructor makes actions, toolbar, status label and two child windows,
 * then binds them to the Session, which holds the data, the undo history and the shell settings.
 * Commands call session functions and report in the status bar or a message box; other forms are
 * made when first asked for. The first show queues the start-up, which loads settings and
 * language. New, Open, read and restore pass saveChangesFirst before they go on, and so does
 * closing, which then writes the settings.
 */
#include "MainForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <utility>

#include "AboutBox.h"
#include "AddMessageForm.h"
#include "Bindings.h"
#include "Captions.h"
#include "ChannelForm.h"
#include "ChannelSheetPrint.h"
#include "ChildWindow.h"
#include "CommLogForm.h"
#include "CommunyForm.h"
#include "CompareBox.h"
#include "FleetForm.h"
#include "FuncForm.h"
#include "HelpForm.h"
#include "RWForm.h"
#include "Resources.h"
#include "TestForm.h"
#include "base/Wording.h"
#include "file/BackupFile.h"
#include "file/ChannelFile.h"
#include "history/StepWording.h"
#include "lang/Mnemonics.h"
#include "link/PortProbe.h"
#include "service/ServiceFrames.h"
#include "session/BackupRestore.h"
#include "session/ChannelFileCommands.h"
#include "session/ChannelSetLoading.h"
#include "session/ChannelSheet.h"
#include "session/CsvCommands.h"
#include "session/Session.h"
#include "settings/ShellSettings.h"

namespace q5 {

namespace {

// Whether the desktop has an icon theme of its own. Without one Qt falls back to "hicolor",
// which holds programs' icons and none of the standard action names; searching it for them
// finds nothing and costs the start several milliseconds.
bool desktopHasIconTheme() {
  const QString theme = QIcon::themeName();
  return !theme.isEmpty() && theme != QLatin1String("hicolor");
}

// The desktop theme's picture where there is one, our own otherwise, so that no button is
// ever empty.
QIcon toolIcon(const QString& ownName, const QString& themeName) {
  const QIcon own(QStringLiteral(":/q5/icons/%1.svg").arg(ownName));
  // Tested once, at the first call, and kept for the rest of the run: a theme that is set later
  // changes nothing here.
  static const bool themed = desktopHasIconTheme();
  return themeName.isEmpty() || !themed ? own : QIcon::fromTheme(themeName, own);
}

}  // namespace

// The order of the calls matters. createToolBar hangs its buttons on the actions that createMenus
// made, createWindows connects a signal to StatusText, bindShell needs the combo boxes and the
// check items, and connectCommands takes funcWindow and channelWindow as receivers.
// languageApplied is connected last, because applyLanguage reaches into most of these.
TMainForm::TMainForm(Session& session, QString settingsPath, QWidget* parent)
    : QMainWindow(parent), session_(session), settingsPath_(std::move(settingsPath)) {
  loadResources();
  setObjectName(QStringLiteral("TMainForm"));
  markAsWindow(this);
  setWindowTitle(QStringLiteral("Q5_TS"));
  setWindowIcon(programIcon());

  mdiArea = new QMdiArea(this);
  mdiArea->setObjectName(QStringLiteral("mdiArea"));
  mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdiArea);

  createMenus();
  createToolBar();

  StatusText = new QLabel(this);
  StatusText->setObjectName(QStringLiteral("StatusText"));
  statusBar()->addWidget(StatusText, 1);

  createWindows();
  bindShell();
  connectCommands();
  connect(&session_, &Session::languageApplied, this, &TMainForm::applyLanguage);
}

// QWidget's destructor deletes the child windows after this body has run, when the members of this
// class are already gone. The disconnect cuts the connections from the history to this window that
// bindShell made; showUndoState is one of the slots behind them.
TMainForm::~TMainForm() {
  // Child windows destroyed after this may still end a step (an editor commits its cell); this
  // window must not show it any more.
  disconnect(&session_.history, nullptr, this, nullptr);
}

ChildWindow* TMainForm::addChild(QWidget* content) {
  markAsWindow(content);
  auto* window = new ChildWindow(content);
  mdiArea->addSubWindow(window);
  // Sized from its contents once the language's captions are in (fitChildWindows): measuring
  // the design's captions now would load fonts the language may never need.
  window->fitToContents();
  return window;
}

// These two windows exist from the constructor on, so the code below uses func, channel and their
// frames without a null test. The other forms start as null pointers and are reached through their
// accessors.
void TMainForm::createWindows() {
  func = new Tfunc(session_.functions);
  funcWindow = addChild(func);
  connect(funcWindow, &ChildWindow::deactivated, func, &Tfunc::FormDeactivate);
  channel = new Tchannel(session_.channels, session_.channelEditor);
  channelWindow = addChild(channel);
  connect(channelWindow, &ChildWindow::deactivated, channel, &Tchannel::FormDeactivate);
  connect(channel, &Tchannel::statusMessage, StatusText, &QLabel::setText);
}

// Prepares a form that is made on demand. Such a form may appear long after the language was
// loaded, so it takes the current captions here; a later change of language reaches it through
// windows(). The pointer is returned with its own type, so that a caller can create, adopt and
// store it in one expression.
template <typename Window>
Window* TMainForm::adopt(Window* window) {
  markAsWindow(window);
  applyCaptions(window, session_.captions());
  return window;
}

// Gives a form made on demand its frame in the MDI area but keeps it out of sight. Asking for the
// form's pointer therefore puts nothing on the screen; a menu command calls showInFront on the
// frame when the user wants it.
ChildWindow* TMainForm::addHiddenChild(QWidget* content) {
  ChildWindow* window = addChild(content);
  window->hide();
  return window;
}

TAboutBox* TMainForm::AboutBox() {
  if (!aboutBox_) aboutBox_ = adopt(new TAboutBox(this));
  return aboutBox_;
}

THelpForm* TMainForm::HelpForm() {
  if (!helpForm_) {
    helpForm_ = adopt(new THelpForm(this));
    // applyLanguage refreshes the guide only if the form already exists, so a new form has to load
    // the guide of the current language itself.
    helpForm_->showGuide(session_.shell.languageNumber());
  }
  return helpForm_;
}

TRWForm* TMainForm::RWForm() {
  if (!rwForm_) rwForm_ = adopt(new TRWForm(session_, this));
  return rwForm_;
}

Tcommuny* TMainForm::communy() {
  if (!communy_) communy_ = adopt(new Tcommuny(session_.shell, session_.ports(), this));
  return communy_;
}

TFleetForm* TMainForm::FleetForm() {
  if (!fleetForm_) fleetForm_ = adopt(new TFleetForm(session_, this));
  return fleetForm_;
}

// Form and frame are made together in one expression: the inner assignment sets addmessage_, the
// outer one its frame. The test on the frame therefore covers both, and addmessage() can call this
// function and then return a pointer that is set. The test form and the communication log follow
// the same pattern.
ChildWindow* TMainForm::addmessageWindow() {
  if (!addmessageWindow_)
    addmessageWindow_ = addHiddenChild(addmessage_ = adopt(new Taddmessage(session_.deviceInfo)));
  return addmessageWindow_;
}

Taddmessage* TMainForm::addmessage() {
  addmessageWindow();
  return addmessage_;
}

ChildWindow* TMainForm::testWindow() {
  if (!testWindow_) {
    testWindow_ = addHiddenChild(
        testForm_ = adopt(new TTestForm(session_.calibration, session_.service(), session_.shell)));
  }
  return testWindow_;
}

TTestForm* TMainForm::TestForm() {
  testWindow();
  return testForm_;
}

ChildWindow* TMainForm::commLogWindow() {
  if (!commLogWindow_) commLogWindow_ = addHiddenChild(commLog_ = adopt(new TCommLog(session_)));
  return commLogWindow_;
}

TCommLog* TMainForm::commLog() {
  commLogWindow();
  return commLog_;
}

// The accessors create a form only while its pointer is null, so this can be called at any time
// and more than once: forms that exist already are kept as they are.
void TMainForm::makeAllWindows() {
  AboutBox();
  HelpForm();
  RWForm();
  communy();
  addmessageWindow();
  testWindow();
  FleetForm();
  commLogWindow();
}

QList<QWidget*> TMainForm::windows() const {
  QList<QWidget*> made{this->window(), aboutBox_, helpForm_,   rwForm_,    func,
                       channel,        communy_,  addmessage_, fleetForm_, commLog_};
  // Forms that have not been asked for yet are null in the list above. Taking them out here lets
  // applyLanguage go through the result without a test.
  made.removeAll(nullptr);
  return made;
}

// Joins the controls to the shell state and the undo history. Signals tell only of later changes,
// so title, undo items, recent files, status text and language checks are also set once by hand
// from the present state.
void TMainForm::bindShell() {
  ShellState& shell = session_.shell;
  bindList(ComboBand, shell.bandList);
  bindList(ComboBox11, shell.modelList);
  // activated is sent for a choice made by the user, not when the program changes the index.
  // Filling or setting the list from the state therefore does not count as selecting a model.
  connect(ComboBox11, qOverload<int>(&QComboBox::activated), &shell, &ShellState::modelSelected);
  UndoHistory& history = session_.history;
  connect(&history, &UndoHistory::titleChanged, this, &QWidget::setWindowTitle);
  connect(&history, &UndoHistory::changed, this, &TMainForm::showUndoState);
  connect(&shell, &ShellState::recentFilesChanged, this, &TMainForm::fillRecentMenu);
  setWindowTitle(history.windowTitle());
  showUndoState();
  fillRecentMenu();
  connect(&shell, &ShellState::statusTextChanged, StatusText, &QLabel::setText);
  connect(&shell, &ShellState::languageNumberChanged, this, &TMainForm::showLanguageChecks);
  StatusText->setText(shell.statusText());
  showLanguageChecks(shell.languageNumber());

  // The checks are set before toggled is connected, so that showing the stored values does not
  // write them back to the shell. After that the binding runs both ways, and it comes to rest
  // because setChecked sends toggled only when the check really changes.
  backupItem->setChecked(shell.backupBeforeWrite());
  verifyItem->setChecked(shell.verifyAfterWrite());
  connect(backupItem, &QAction::toggled, &shell, &ShellState::setBackupBeforeWrite);
  connect(verifyItem, &QAction::toggled, &shell, &ShellState::setVerifyAfterWrite);
  connect(&shell, &ShellState::backupBeforeWriteChanged, backupItem, &QAction::setChecked);
  connect(&shell, &ShellState::verifyAfterWriteChanged, verifyItem, &QAction::setChecked);
}

void TMainForm::connectCommands() {
  connect(FileNewItem, &QAction::triggered, this, &TMainForm::FileNew);
  connect(FileOpenItem, &QAction::triggered, this, &TMainForm::FileOpen);
  connect(FileCloseItem, &QAction::triggered, this, &TMainForm::FileSave);
  connect(importCsvItem, &QAction::triggered, this, &TMainForm::importCsv);
  connect(exportCsvItem, &QAction::triggered, this, &TMainForm::exportCsv);
  connect(compareItem, &QAction::triggered, this, &TMainForm::compareWithFile);
  connect(printItem, &QAction::triggered, this, &TMainForm::printSheet);
  connect(exportPdfItem, &QAction::triggered, this, &TMainForm::exportSheetPdf);
  connect(UndoItem, &QAction::triggered, &session_.history, &UndoHistory::undo);
  connect(RedoItem, &QAction::triggered, &session_.history, &UndoHistory::redo);
  // The channel and function windows exist already and can be receivers themselves. The lambdas
  // below call an accessor instead, so that a form is created at the first use of its command and
  // not while the commands are being connected.
  connect(ChannelInformation1, &QAction::triggered, channelWindow, &ChildWindow::showInFront);
  connect(OptionalFeatures1, &QAction::triggered, funcWindow, &ChildWindow::showInFront);
  connect(N4, &QAction::triggered, this, [this] { addmessageWindow()->showInFront(); });
  connect(WindowCascadeItem, &QAction::triggered, this, [this] { communy()->exec(); });
  connect(commLogItem, &QAction::triggered, this, [this] { commLogWindow()->showInFront(); });
  connect(factoryWindowAction, &QAction::triggered, this, [this] { testWindow()->showInFront(); });
  connect(About1, &QAction::triggered, this, [this] { AboutBox()->exec(); });
  // The help form is shown without blocking the main window, so it may already be open behind it
  // when the command comes again. show alone would leave it there; raise and activateWindow bring
  // it to the front and give it the keyboard.
  connect(HelpAboutItem, &QAction::triggered, this, [this] {
    HelpForm()->show();
    HelpForm()->raise();
    HelpForm()->activateWindow();
  });
  // The numbers given to switchLanguage are the ones showLanguageChecks compares with. A new
  // language needs its number in both places, or its menu item will not show the check.
  connect(N5, &QAction::triggered, this, [this] { session_.switchLanguage(1); });
  connect(N6, &QAction::triggered, this, [this] { session_.switchLanguage(2); });
  connect(N7, &QAction::triggered, this, [this] { session_.switchLanguage(3); });
  connect(CutItem, &QAction::triggered, this, [this] { openReadWriteDialog(1); });
  connect(CopyItem, &QAction::triggered, this, [this] { openReadWriteDialog(2); });
  connect(restoreItem, &QAction::triggered, this, &TMainForm::restoreFromBackup);
  connect(fleetItem, &QAction::triggered, this, [this] { FleetForm()->open(); });
}

// Tag 1 starts a read and any other value a write. The edit in progress is committed first, so
// that a write includes it and a read asks about it. The port is tried last, directly before the
// dialog, so a user who cancels the save question does not have the port opened for nothing.
void TMainForm::openReadWriteDialog(int tag) {
  commitFrequencyEditor(session_);
  // Only the read asks, because what it brings takes the place of the data on the screen. A write
  // sends that data out and leaves it where it is.
  if (tag == 1 && !saveChangesFirst()) return;
  if (!probePort()) return;
  QAction* command = tag == 1 ? CutItem : CopyItem;
  const QString startCaption = session_.caption(
      objectName(), tag == 1 ? QStringLiteral("ToolButton4") : QStringLiteral("ToolButton6"));
  RWForm()->runFor(tag == 1 ? ExchangeKind::Read : ExchangeKind::Write,
                   withoutMnemonic(command->text()), startCaption);
}

// The backups of the selected model in the backup folder, those of the radio last read or
// written first; the chosen one is written back through the read/write dialog.
void TMainForm::restoreFromBackup() {
  commitFrequencyEditor(session_);
  const QString title = withoutMnemonic(restoreItem->text());
  const QString dir = defaultBackupDir();
  // A folder that cannot be listed and a folder without a backup for this model are kept apart:
  // the first shows the place and the reason of the problem, the second names the model and the
  // folder that was searched.
  const Result<BackupList> list = listBackups(dir);
  if (!list.ok()) {
    QMessageBox::warning(
        this, title,
        wording(Wording::PlacedProblem).arg(list.problem().where, list.problem().what));
    return;
  }
  const QString model = session_.shell.modelList.text();
  const RestoreChoices choices = restoreChoicesOf(*list, model, session_.lastRadio);
  if (choices.backups.isEmpty()) {
    QMessageBox::information(
        this, title, wording(Wording::NoBackupOf).arg(model, QDir::toNativeSeparators(dir)));
    return;
  }
  // The labels are built in the order of choices.backups, so that a position in one list is valid
  // in the other. getItem returns the chosen text and not its position; indexOf finds the position
  // again and takes the first match, so labels have to differ from each other.
  QStringList labels;
  for (const RestoreChoice& choice : choices.backups) labels << choice.label;
  bool chosen = false;
  const QString label =
      QInputDialog::getItem(this, title, choices.heading, labels, 0, false, &chosen);
  // What the restore writes is shown in place of the data on the screen, as after a read.
  if (!chosen || !saveChangesFirst() || !probePort()) return;
  RWForm()->runRestoreOf(choices.backups.at(labels.indexOf(label)).path, title);
}

void TMainForm::showLanguageChecks(int languageNumber) {
  N5->setChecked(languageNumber == 1);
  N6->setChecked(languageNumber == 2);
  N7->setChecked(languageNumber == 3);
}

// Brings the texts on the screen in line with the language the session has just loaded. While
// holdingLanguage_ is set it only notes in languageHeld_ that a call came in; FormShow makes up
// for it with one call when the start-up is done. Forms that do not exist yet are passed over,
// since adopt gives them their captions when they are made.
void TMainForm::applyLanguage() {
  if (holdingLanguage_) {
    languageHeld_ = true;
    return;
  }
  const QHash<QString, QString>& captions = session_.captions();
  for (QWidget* window : windows()) applyCaptions(window, captions);
  // The session's status: its caption, or what stops channel files from being used.
  StatusText->setText(session_.shell.statusText());
  channel->setMessageTexts(session_.texts());
  if (commLog_) commLog_->applyLanguage();
  if (helpForm_) helpForm_->showGuide(session_.shell.languageNumber());
  // The undo and redo texts are composed from the language's texts and captions, so a new language
  // needs them composed again.
  showUndoState();
  // The headers take their new sizes when the event loop next lays them out.
  QTimer::singleShot(0, this, &TMainForm::fitChildWindows);
}

// Each language's texts have their own sizes: child windows grow or shrink to show them whole.
void TMainForm::fitChildWindows() {
  for (QMdiSubWindow* window : mdiArea->subWindowList()) {
    if (auto* child = qobject_cast<ChildWindow*>(window)) child->fitToContents();
  }
}

void TMainForm::FileNew() {
  if (!saveChangesFirst()) return;
  // A question of its own, besides the one about unsaved changes: it also comes when nothing was
  // modified. No is the default button, so pressing Enter by habit keeps the data.
  const QMessageBox::StandardButton answer =
      QMessageBox::warning(this, session_.messages().newCaption, session_.messages().newQuestion,
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  if (answer == QMessageBox::Yes) newChannelData(session_);
}

void TMainForm::FileOpen() {
  // Asked before the file dialog opens. Choosing not to save discards nothing by itself, so a user
  // who then cancels the file dialog still has the data with its changes.
  if (!saveChangesFirst()) return;
  QFileDialog dialog(this, withoutMnemonic(FileOpenItem->text()), lastFolder_,
                     wording(Wording::ChannelFileFilter));
  dialog.setObjectName(QStringLiteral("OpenDialog1"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  openFile(dialog.selectedFiles().constFirst());
}

// Loads the file without asking about unsaved changes; FileOpen and openRecentFile call
// saveChangesFirst before they come here. There are three outcomes: the file could not be opened,
// it was read but left unapplied, or it was applied, perhaps with a note. lastFolder_ moves to the
// file's folder in each case, so the next dialog starts there even after a failure.
void TMainForm::openFile(const QString& path) {
  lastFolder_ = QFileInfo(path).absolutePath();
  const Result<OpenedChannelFile> opened = openChannelFile(session_, path);
  if (!opened.ok()) return showFileProblem(opened.problem());
  if (!opened->applied()) return showLeftAlone(*opened, path);
  // What a sound Open has to say (words converted, cells marked) goes to the status bar.
  if (!opened->note.isEmpty()) StatusText->setText(opened->note);
}

// A file that has gone is said to be missing and leaves the list; any other is opened as Open
// does, once the data's changes are saved or thrown away.
void TMainForm::openRecentFile(const QString& path) {
  // Tested before the question about unsaved changes, so that a file that has gone does not make
  // the user decide about saving for nothing.
  if (!QFileInfo::exists(path)) {
    QMessageBox::warning(this, QApplication::applicationName(),
                         session_.messages().recentMissing.arg(QDir::toNativeSeparators(path)));
    session_.shell.removeRecentFile(path);
    return;
  }
  if (!saveChangesFirst()) return;
  openFile(path);
}

// The list of what the import does goes in the question; a long one is cut there and shown
// whole behind the box's details button.
void TMainForm::importCsv() {
  commitFrequencyEditor(session_);
  QFileDialog dialog(this, withoutMnemonic(importCsvItem->text()), lastFolder_,
                     wording(Wording::CsvFilter));
  dialog.setObjectName(QStringLiteral("importCsvDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().constFirst();
  lastFolder_ = QFileInfo(path).absolutePath();

  // The plan is worked out first and changes nothing the user has to take back: the box below
  // shows what it would do, and applyCsvImport receives this same plan only after Yes.
  const Result<CsvImportPlan> plan = planCsvFile(session_, path);
  if (!plan.ok()) return showFileProblem(plan.problem());
  const QStringList list = csvImportList(*plan);
  const bool anyTaken = plan->takenCount() > 0;
  QMessageBox box(anyTaken ? QMessageBox::Question : QMessageBox::Warning,
                  QApplication::applicationName(),
                  wording(anyTaken ? Wording::CsvAskApply : Wording::CsvNothingTaken),
                  anyTaken ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("importCsvBox"));
  constexpr int kShownLines = 24;
  // Up to 24 lines go into the box as they are. With 30 lines the box shows the first 24 and a
  // line of dots, and the details hold all 30.
  if (list.size() > kShownLines) {
    box.setInformativeText(list.mid(0, kShownLines).join(QLatin1Char('\n')) +
                           QStringLiteral("\n..."));
    box.setDetailedText(list.join(QLatin1Char('\n')));
  } else {
    box.setInformativeText(list.join(QLatin1Char('\n')));
  }
  if (anyTaken) box.setDefaultButton(QMessageBox::Yes);
  // When no row can be taken the box has only an OK button, so exec cannot return Yes and the
  // function ends here without applying anything. Closing the box has the same effect.
  if (box.exec() != QMessageBox::Yes) return;
  applyCsvImport(session_, *plan, path);
  StatusText->setText(
      wording(Wording::CsvImported).arg(plan->takenCount()).arg(QFileInfo(path).fileName()));
}

void TMainForm::exportCsv() {
  commitFrequencyEditor(session_);
  QFileDialog dialog(this, withoutMnemonic(exportCsvItem->text()), lastFolder_,
                     wording(Wording::CsvFilter));
  dialog.setObjectName(QStringLiteral("exportCsvDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().constFirst();
  lastFolder_ = QFileInfo(path).absolutePath();
  const Result<int> written = exportCsvFile(session_, path);
  if (!written.ok()) return showFileProblem(written.problem());
  // The number is filled in first and the file name last. A name that contains something like %1
  // is then inserted as it stands and not taken for a place still to be filled.
  StatusText->setText(wording(Wording::CsvExported).arg(*written).arg(QFileInfo(path).fileName()));
}

// The menu's save asks for a name even when the data came from a file. Only saveChangesFirst
// writes straight back to the known file.
void TMainForm::FileSave() {
  saveAs();
}

// Returns true only when a file was really written. A cancelled dialog gives false just like a
// failed save, and saveChangesFirst relies on that to stop the command that asked.
bool TMainForm::saveAs() {
  commitFrequencyEditor(session_);
  QFileDialog dialog(this, withoutMnemonic(FileCloseItem->text()), lastFolder_,
                     wording(Wording::ChannelFileFilter));
  dialog.setObjectName(QStringLiteral("SaveDialog1"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Data from a file starts at that file; any other data at the last folder, with no name.
  const QString file = session_.history.fileName();
  if (!file.isEmpty()) {
    dialog.setDirectory(QFileInfo(file).absolutePath());
    dialog.selectFile(QFileInfo(file).fileName());
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  return saveTo(withChannelFileExtension(dialog.selectedFiles().constFirst()));
}

// Reports a failure to the user itself, so the caller needs only the result and must not show the
// problem a second time.
bool TMainForm::saveTo(const QString& path) {
  lastFolder_ = QFileInfo(path).absolutePath();
  const Done saved = saveChannelFile(session_, path);
  if (!saved.ok()) showFileProblem(saved.problem());
  return saved.ok();
}

// Returns true when the caller may go on and replace the data: nothing was modified, the user
// chose not to save, or the save succeeded. Cancel, Escape, a cancelled file dialog and a failed
// save give false, and the caller must then leave the data as it is.
bool TMainForm::saveChangesFirst() {
  commitFrequencyEditor(session_);
  UndoHistory& history = session_.history;
  // The open editor is committed and the history settled before isModified is asked, so that an
  // edit still in progress counts as a change.
  history.settle();
  if (!history.isModified()) return true;
  const MessageTexts& texts = session_.messages();
  const QString file = history.fileName();
  const QString question = saveChangesQuestion(history, texts);
  QMessageBox box(QMessageBox::Question,
                  texts.caption.isEmpty() ? QApplication::applicationName() : texts.caption,
                  question, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  box.setObjectName(QStringLiteral("saveChangesBox"));
  box.button(QMessageBox::Save)->setText(FileCloseItem->text());
  box.button(QMessageBox::Discard)->setText(texts.dontSave);
  box.button(QMessageBox::Cancel)->setText(texts.cancel);
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  box.exec();
  // The buttons carry texts of the current language, so the answer is recognised by comparing
  // button pointers. Whatever is neither Discard nor Save counts as a cancel.
  const QAbstractButton* answer = box.clickedButton();
  if (answer == box.button(QMessageBox::Discard)) return true;
  if (answer != box.button(QMessageBox::Save)) return false;
  // Without a file the data goes where the user chooses; a save that did not happen cancels.
  return file.isEmpty() ? saveAs() : saveTo(file);
}

// Called for a file that was read but not applied. OtherModel has a message that names the file's
// model; any other reason is reported as not being a channel file.
void TMainForm::showLeftAlone(const OpenedChannelFile& opened, const QString& path) {
  const MessageTexts& texts = session_.messages();
  const QString file = QDir::toNativeSeparators(path);
  // The two-argument arg fills both places in one pass, so a path that contains %2 does not
  // swallow the model's name.
  const QString text = opened.left == OpenedChannelFile::Left::OtherModel
                           ? texts.otherModel.arg(file, opened.model)
                           : texts.notChannelFile.arg(file);
  QMessageBox::warning(this, QApplication::applicationName(), text);
}

void TMainForm::showUndoState() {
  const UndoHistory& history = session_.history;
  UndoItem->setText(undoItemText(history, session_.texts(), session_.captions()));
  UndoItem->setEnabled(history.canUndo());
  RedoItem->setText(redoItemText(history, session_.texts(), session_.captions()));
  RedoItem->setEnabled(history.canRedo());
}

void TMainForm::fillRecentMenu() {
  // clear deletes the actions the menu owns, and their connections go with them. The list is built
  // anew at each change, so numbers and object names follow the present order.
  recentMenu->clear();
  const QStringList& files = session_.shell.recentFiles();
  for (int i = 0; i < files.size(); ++i) {
    const QString& path = files.at(i);
    QString shown = QDir::toNativeSeparators(path);
    // A single & in a menu text marks the shortcut letter and is not shown, so those in the path
    // are doubled. The third file, a&b.dat, becomes "&3  a&&b.dat": the menu shows "3  a&b.dat",
    // and the key 3 chooses it.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* item = recentMenu->addAction(QStringLiteral("&%1  %2").arg(i + 1).arg(shown));
    item->setObjectName(QStringLiteral("recentFile%1").arg(i + 1));
    // path is a reference into the shell's list, which may have changed by the time the item is
    // chosen. The lambda captures it by value and so keeps a string of its own.
    connect(item, &QAction::triggered, this, [this, path] { openRecentFile(path); });
  }
  recentMenu->setEnabled(!files.isEmpty());
}

void TMainForm::compareWithFile() {
  // Two semicolons separate the entries of a Qt file filter. The user can pick from channel files,
  // backups and CSV files, and compareWith takes the path whichever entry was used.
  const QString filter = QString::fromUtf8(kChannelFileFilter) +
                         QStringLiteral(";;Q5 (*.%1)").arg(QLatin1String(kBackupFileSuffix)) +
                         QStringLiteral(";;") + wording(Wording::CsvFilter);
  const QString path =
      QFileDialog::getOpenFileName(this, withoutMnemonic(compareItem->text()), lastFolder_, filter);
  if (!path.isEmpty()) compareWith(path);
}

void TMainForm::compareWith(const QString& path) {
  // The q5:: is needed: without it the name would find this class's own compareWithFile, which
  // takes no arguments and hides the function of the namespace.
  const Result<FileComparison> comparison = q5::compareWithFile(session_, path);
  if (!comparison) return showFileProblem(comparison.problem());
  // The box is made at the first comparison that succeeds and then used again, so a later
  // comparison replaces the one it shows.
  if (!compareBox) compareBox = new TCompareBox(this);
  compareBox->showComparison(*comparison);
}

void TMainForm::printSheet() {
  commitFrequencyEditor(session_);
  QPrinter printer(QPrinter::HighResolution);
  // Paper and orientation are set before the dialog is made from this printer, so they are what it
  // starts with, and the user can still change them there.
  printer.setPageSize(QPageSize(channelSheetPaper()));
  printer.setPageOrientation(QPageLayout::Landscape);
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(withoutMnemonic(printItem->text()));
  if (dialog.exec() != QDialog::Accepted) return;
  const Done printed =
      printChannelSheet(channelSheetOf(session_, QDateTime::currentDateTime()), printer);
  if (!printed) return showFileProblem(printed.problem());
  StatusText->setText(sheetPrintedText(printer));
}

void TMainForm::exportSheetPdf() {
  commitFrequencyEditor(session_);
  // Data from a file suggests a PDF beside it under the same name: /radio/club.v2.dat gives
  // /radio/club.v2.pdf, because completeBaseName cuts only the last suffix. Data without a file
  // suggests just the last folder.
  const QString file = session_.history.fileName();
  const QString suggested = file.isEmpty()
                                ? lastFolder_
                                : QFileInfo(file).absolutePath() + QLatin1Char('/') +
                                      QFileInfo(file).completeBaseName() + QStringLiteral(".pdf");
  QString path = QFileDialog::getSaveFileName(this, withoutMnemonic(exportPdfItem->text()),
                                              suggested, wording(Wording::SheetPdfFilter));
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
  exportSheetTo(path);
}

void TMainForm::exportSheetTo(const QString& path) {
  lastFolder_ = QFileInfo(path).absolutePath();
  const Done written =
      writeChannelSheetPdf(channelSheetOf(session_, QDateTime::currentDateTime()), path);
  if (!written) return showFileProblem(written.problem());
  StatusText->setText(wording(Wording::SheetSaved).arg(QDir::toNativeSeparators(path)));
}

void TMainForm::showFileProblem(const Problem& problem) {
  QMessageBox::warning(this, QApplication::applicationName(), problem.text());
}

// Opens the chosen port exclusively and closes it at once, so that a missing port or one held
// by another program is reported before any exchange starts.
bool TMainForm::probePort() {
  // The answer holds only for this moment, so the callers ask directly before they start the
  // read/write dialog. On failure the user has already been told when false is returned, and the
  // caller just stops.
  const Done probe = ProbePort(session_.shell.portDevice(), session_.ports());
  if (probe.ok()) return true;
  QMessageBox box(QMessageBox::Warning, session_.messages().caption, session_.messages().portFailed,
                  QMessageBox::Ok, this);
  box.setInformativeText(probe.problem().what);
  box.exec();
  return false;
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // startedUp_ is set in FormShow and not here. If the window is hidden and shown again before the
  // queued call runs, a second call is queued, and FormShow's own test at its beginning lets only
  // the first one do the work.
  if (startedUp_) return;
  // Start-up runs once the first showing is complete, so that it can hide child windows.
  QMetaObject::invokeMethod(this, &TMainForm::FormShow, Qt::QueuedConnection);
}

void TMainForm::FormShow() {
  if (startedUp_) return;
  startedUp_ = true;
  const SettingsRead read = loadShellSettings(settingsPath_, session_.locale());
  // Problems with the settings go to the log only, and the start-up goes on with the settings that
  // loadShellSettings returned.
  for (const QString& problem : read.problems) qWarning("%s", qPrintable(problem));
  // The two windows that start closed are closed only if something has made them already.
  if (testWindow_) testWindow_->close();
  // Start-up loads the language twice, as a step of its own and again for the model; the windows
  // take the captions once, when both are done.
  holdingLanguage_ = true;
  session_.startUp(read.settings);
  holdingLanguage_ = false;
  // exchange reads the flag and clears it in one step. applyLanguage runs only if the language was
  // applied during startUp, and holdingLanguage_ has to be false by then, or the call would merely
  // be noted again.
  if (std::exchange(languageHeld_, false)) applyLanguage();
  if (addmessageWindow_) addmessageWindow_->close();
  // The button has been hidden since createToolBar. Whether it may appear is known only now that
  // startUp has taken in the settings.
  setToolButtonVisible(ToolButton12, session_.shell.factoryEnabled());
  // The status bar says it too (Session): a code page no channel file can use.
  if (const QString notice = channelFileCodePageNotice(session_); !notice.isEmpty())
    qWarning("%s", qPrintable(notice));
  // The windows take their sizes for the loaded language once they have been laid out.
  QTimer::singleShot(0, this, &TMainForm::arrangeStartWindows);
}

// The function settings at the top left and the channel editor in front, beside it where the
// frame is wide enough.
void TMainForm::arrangeStartWindows() {
  // Comes first, because the positions below are worked out from the widths that the windows get
  // here.
  fitChildWindows();
  funcWindow->move(0, 0);
  funcWindow->show();
  // room is the furthest left edge at which the channel window still fits. With a view 1200 wide,
  // a channel window of 800 and a function window of 350, room is 400 and the channel window goes
  // to 350, right beside the other. In a view of 1000 room is 200, so it goes to 200 and covers
  // part of the function window. In a view of 700 room is -100, and the outer max keeps it at 0.
  const int room = mdiArea->viewport()->width() - channelWindow->width();
  channelWindow->move(std::max(0, std::min(funcWindow->width(), room)), 0);
  channelWindow->showInFront();
}

// Runs once at most. The flag is set before the save is tried, so after a failure a second close
// neither tries again nor shows the message again.
void TMainForm::writeSettings() {
  if (settingsWritten_) return;
  settingsWritten_ = true;
  const Done saved = saveShellSettings(settingsPath_, session_.shell.collectSettings());
  if (saved.ok()) return;
  const QString reason = saved.problem().text();
  qWarning("%s", qPrintable(reason));
  // The program is ending: this is the last chance to say that the next start will not find
  // this run's port, language and bands.
  QMessageBox box(QMessageBox::Warning, QApplication::applicationName(),
                  wording(Wording::SettingsNotSaved), QMessageBox::Ok, this);
  box.setInformativeText(reason);
  box.exec();
}

QAction* TMainForm::addMenuAction(QMenu* menu, const char* name, const QString& caption,
                                  const QString& iconName, const QString& themeIcon) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QLatin1String(name));
  // An empty iconName leaves the action without a picture. An empty themeIcon gives it the
  // program's own picture even on a desktop that has a theme.
  if (!iconName.isEmpty()) action->setIcon(toolIcon(iconName, themeIcon));
  return action;
}

// Creates the actions that the toolbar buttons share, so it has to run before createToolBar. The
// captions written here are the design's; applyLanguage replaces them once a language is loaded.
// Most commands are connected later, in connectCommands.
void TMainForm::createMenus() {
  File1 = menuBar()->addMenu(QStringLiteral("文件"));
  File1->setObjectName(QStringLiteral("File1"));
  FileNewItem = addMenuAction(File1, "FileNewItem", QStringLiteral("新建"), "new", "document-new");
  FileNewItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  FileOpenItem =
      addMenuAction(File1, "FileOpenItem", QStringLiteral("打开"), "open", "document-open");
  FileOpenItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  FileCloseItem =
      addMenuAction(File1, "FileCloseItem", QStringLiteral("保存"), "save", "document-save");
  FileCloseItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  recentMenu = File1->addMenu(QStringLiteral("最近打开的文件"));
  recentMenu->setObjectName(QStringLiteral("recentMenu"));
  File1->addSeparator();
  importCsvItem = addMenuAction(File1, "importCsvItem", QStringLiteral("导入 CSV..."));
  exportCsvItem = addMenuAction(File1, "exportCsvItem", QStringLiteral("导出 CSV..."));
  compareItem = addMenuAction(File1, "compareItem", QStringLiteral("比较文件..."));
  printItem = addMenuAction(File1, "printItem", QStringLiteral("打印..."));
  printItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  exportPdfItem = addMenuAction(File1, "exportPdfItem", QStringLiteral("导出 PDF..."));
  File1->addSeparator();
  FileExitItem = addMenuAction(File1, "FileExitItem", QStringLiteral("退出"));
  // Exit closes the window and does not quit the program directly, so it passes through closeEvent
  // with its save question and the writing of the settings.
  connect(FileExitItem, &QAction::triggered, this, &QWidget::close);

  UndoMenu = menuBar()->addMenu(QStringLiteral("编辑"));
  UndoMenu->setObjectName(QStringLiteral("UndoMenu"));
  UndoItem = addMenuAction(UndoMenu, "UndoItem", QStringLiteral("撤销"));
  UndoItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  RedoItem = addMenuAction(UndoMenu, "RedoItem", QStringLiteral("重做"));
  RedoItem->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});

  Edit1 = menuBar()->addMenu(QStringLiteral("编程"));
  Edit1->setObjectName(QStringLiteral("Edit1"));
  CutItem = addMenuAction(Edit1, "CutItem", QStringLiteral("读频"), "read");
  CopyItem = addMenuAction(Edit1, "CopyItem", QStringLiteral("写频"), "write");
  CutItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  CopyItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  Edit1->addSeparator();
  ChannelInformation1 =
      addMenuAction(Edit1, "ChannelInformation1", QStringLiteral("信道编辑"), "channels");
  OptionalFeatures1 = addMenuAction(Edit1, "OptionalFeatures1", QStringLiteral("可选功能"),
                                    "functions", "preferences-other");
  Edit1->addSeparator();
  N4 = addMenuAction(Edit1, "N4", QStringLiteral("本机信息"), "info", "dialog-information");
  Edit1->addSeparator();
  backupItem = addMenuAction(Edit1, "backupItem", QStringLiteral("写频前备份"));
  verifyItem = addMenuAction(Edit1, "verifyItem", QStringLiteral("写频后校验"));
  for (QAction* item : {backupItem, verifyItem}) item->setCheckable(true);
  restoreItem = addMenuAction(Edit1, "restoreItem", QStringLiteral("从备份恢复..."));
  Edit1->addSeparator();
  fleetItem = addMenuAction(Edit1, "fleetItem", QStringLiteral("批量写频..."));

  Window1 = menuBar()->addMenu(QStringLiteral("工具"));
  Window1->setObjectName(QStringLiteral("Window1"));
  WindowCascadeItem =
      addMenuAction(Window1, "WindowCascadeItem", QStringLiteral("通信端口"), "port");
  commLogItem = addMenuAction(Window1, "commLogItem", QStringLiteral("通信记录"));
  N2 = Window1->addMenu(QStringLiteral("语言"));
  N2->setObjectName(QStringLiteral("N2"));
  N5 = addMenuAction(N2, "N5", QStringLiteral("中文"));
  N6 = addMenuAction(N2, "N6", QStringLiteral("英文"));
  N7 = addMenuAction(N2, "N7", QStringLiteral("中文(繁體)"));
  // A QActionGroup is exclusive unless told otherwise, so checking one language clears the other
  // two. showLanguageChecks needs to check only the current one to be right.
  auto* languages = new QActionGroup(this);
  for (QAction* item : {N5, N6, N7}) {
    item->setCheckable(true);
    languages->addAction(item);
  }

  Help1 = menuBar()->addMenu(QStringLiteral("帮助"));
  Help1->setObjectName(QStringLiteral("Help1"));
  HelpAboutItem = addMenuAction(Help1, "HelpAboutItem", QStringLiteral("帮助"));
  HelpAboutItem->setShortcut(QKeySequence::HelpContents);
  About1 = addMenuAction(Help1, "About1", QStringLiteral("关于..."));

  // This action is in no menu. It is reached through ToolButton12 alone, so hiding that button
  // takes the command away from the user.
  factoryWindowAction = new QAction(toolIcon("factory", {}), QStringLiteral("调试"), this);
  factoryWindowAction->setObjectName(QStringLiteral("factoryWindowAction"));
}

QToolButton* TMainForm::addToolButton(const char* name, QAction* action) {
  auto* button = new QToolButton(ToolBar1);
  button->setObjectName(QLatin1String(name));
  // With a default action the button takes picture, tool tip and enabled state from the menu's
  // action and triggers it on a click, so the command is connected only once.
  button->setDefaultAction(action);
  button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  button->setAutoRaise(true);
  // The toolbar shows or hides the button through the action that holds it.
  QAction* holder = ToolBar1->addWidget(button);
  // The holder belongs to the toolbar and would outlive a button that is destroyed on its own, so
  // it is told to go with the button.
  connect(button, &QObject::destroyed, holder, &QObject::deleteLater);
  // Stored as a plain QObject pointer, because setToolButtonVisible reads the property back with
  // exactly that type. With another type the value would come back null and the button could not
  // be shown or hidden.
  button->setProperty("toolbarAction", QVariant::fromValue(static_cast<QObject*>(holder)));
  return button;
}

// Works only for buttons made by addToolButton, which leaves the holder in the property; for any
// other button it does nothing. Calling setVisible on the button itself would not do, since a
// toolbar governs its widgets through their actions.
void TMainForm::setToolButtonVisible(QToolButton* button, bool visible) {
  if (auto* holder = qobject_cast<QAction*>(button->property("toolbarAction").value<QObject*>()))
    holder->setVisible(visible);
}

void TMainForm::createToolBar() {
  ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setMovable(false);
  ToolBar1->setIconSize(QSize(24, 24));
  ToolButton9 = addToolButton("ToolButton9", FileNewItem);
  ToolButton1 = addToolButton("ToolButton1", FileOpenItem);
  ToolButton2 = addToolButton("ToolButton2", FileCloseItem);
  ToolBar1->addSeparator();
  ToolButton4 = addToolButton("ToolButton4", CutItem);
  ToolButton6 = addToolButton("ToolButton6", WindowCascadeItem);
  ToolButton5 = addToolButton("ToolButton5", CopyItem);
  ToolBar1->addSeparator();
  ToolButton8 = addToolButton("ToolButton8", ChannelInformation1);
  ToolButton10 = addToolButton("ToolButton10", OptionalFeatures1);
  ToolButton11 = addToolButton("ToolButton11", N4);
  ToolBar1->addSeparator();
  ToolButton12 = addToolButton("ToolButton12", factoryWindowAction);
  setToolButtonVisible(ToolButton12, false);
  ToolBar1->addSeparator();

  auto* panel = new QWidget(ToolBar1);
  panel->setObjectName(QStringLiteral("Panel1"));
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(6, 0, 6, 0);
  Label85 = new QLabel(QStringLiteral("频段："), panel);
  Label85->setObjectName(QStringLiteral("Label85"));
  ComboBand = new QComboBox(panel);
  ComboBand->setObjectName(QStringLiteral("ComboBand"));
  ComboBand->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  ComboBand->setMinimumContentsLength(10);
  Label85->setBuddy(ComboBand);
  Label2 = new QLabel(QStringLiteral("型号："), panel);
  Label2->setObjectName(QStringLiteral("Label2"));
  // The model label and its list start out hidden, but the list must still exist: bindShell binds
  // it to the shell's model list like the visible band list.
  Label2->setVisible(false);
  ComboBox11 = new QComboBox(panel);
  ComboBox11->setObjectName(QStringLiteral("ComboBox11"));
  ComboBox11->setVisible(false);
  layout->addWidget(Label85);
  layout->addWidget(ComboBand);
  layout->addWidget(Label2);
  layout->addWidget(ComboBox11);
  ToolBar1->addWidget(panel);
}

// A cancelled question or a failed save ignores the event, and the window stays open with its
// data. closing is sent before writeSettings collects the shell's settings, so what a directly
// connected receiver changes in the shell is still saved.
void TMainForm::closeEvent(QCloseEvent* event) {
  if (!saveChangesFirst()) return event->ignore();
  emit closing();
  writeSettings();
  event->accept();
}

}  // namespace q5
