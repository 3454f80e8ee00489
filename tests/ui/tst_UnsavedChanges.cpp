/*
 * Starts the main window on a test bench, sends it clicks, keys and menu triggers, and compares
 * the session's data, the menu texts and the window title with what each step should leave. A test
 * calls start() first, since session() and form() reach through the bench, and then usually
 * putChannels(), which empties the undo history so that the next step is the only one to take
 * back. Dialogs are answered from a DialogAnswers object, filled before the action that opens
 * them. The temporary directory outlives the single tests, while the bench is dropped after each.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "AddMessageForm.h"
#include "ChannelForm.h"
#include "ChildWindow.h"
#include "DialogAnswers.h"
#include "EditableTexts.h"
#include "FuncForm.h"
#include "MainForm.h"
#include "MainWindowBench.h"
#include "TestFiles.h"
#include "session/ChannelFileCommands.h"
#include "settings/IniFile.h"

using namespace q5;

namespace {

// What the user does in one step.
enum class Action {
  Toggle,
  DeleteButton,
  DeleteAll,
  MoveUp,
  MoveDown,
  List,
  CheckBox,
  TextBox,
  UserName,
};

// Written with five decimals, the form in which the grid keeps a frequency: typing 435.125 below
// is stored as 435.12500.
const QString kChannel2 = "435.12500";
const QString kChannel3 = "440.00000";

}  // namespace

// Lets QTest carry an Action in a data column. The macro specialises a Qt template, so it stands
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Action)

// The main window's Edit menu, title, save question and recent files, driven as a user does.
class UnsavedChangesTest : public QObject {
  Q_OBJECT
 private:
  // One directory serves the whole run, so a file written by one test is still there for the next;
  // gone.tr19 must not be created by any of them.
  QTemporaryDir dir_;
  std::unique_ptr<test::MainWindowBench> bench_;

  Session& session() { return bench_->session(); }
  TMainForm& form() { return bench_->form(); }
  ChannelGrid* grid() { return form().channel->StringGrid1; }

  // Builds a new bench and starts it with lang=2, the language of the English texts compared
  // below. The extra settings land after the [list] keys, so they must open with a section header
  // of their own or they would be read as part of [list].
  [[nodiscard]] bool start(const QByteArray& more = {}) {
    bench_ = std::make_unique<test::MainWindowBench>('.', false);
    return bench_->start(
        "[Open]\r\nlang=2\r\n[list]\r\nlistcount=2\r\ncombo0=400-470MHz\r\ncombo1=400-430MHz\r\n"
        "listnow=0\r\n" +
        more);
  }

  void clickCell(int column, int row) {
    // visualRect() is in viewport coordinates, so the click goes to the viewport and not to the
    // grid itself. The cell has to be scrolled into view for its centre to be hit.
    const QRect cell = grid()->visualRect(session().channels.indexOfCell(column, row));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
  }

  // Channels 2 and 3 as a file would give them, the data clean.
  void putChannels() {
    // The texts of columns 2 to 11; with the frequency put in front, texts[column - 1] belongs to
    // the column. "High" is thus texts[4], column 5, the cell that the toggle step clicks.
    const QStringList rest = {"OFF", "", "OFF", "High", "Wide", "ON", "OFF", "ON", "OFF", "OFF"};
    for (const auto& [row, frequency] : {std::pair{2, kChannel2}, {3, kChannel3}}) {
      QStringList texts = QStringList{frequency} + rest;
      // Index 2 is column 3, left empty in the list above because it takes the row's own
      // frequency.
      texts[2] = frequency;
      for (int column = 1; column <= 11; ++column)
        session().channels.setCell(column, row, texts[column - 1]);
    }
    // With the history empty, Undo is disabled and the title has no star, so whatever appears
    // afterwards comes from the step under test.
    session().history.reset();
  }

  // Everything a step may change, as texts.
  QStringList dataTexts() {
    // One list over channels, functions, device information and shell lets a single comparison
    // show that undo restored everything, not just the field the step touched.
    Session& s = session();
    return test::editableTexts(s.channels, s.functions, s.deviceInfo, s.shell, s.history);
  }

  // Performs one step through the widgets. The tests undo exactly once afterwards, so a case may
  // leave only one step in the history, however many clicks or keys it needs.
  void perform(Action action, test::DialogAnswers& answers) {
    Tchannel* channel = form().channel;
    switch (action) {
      case Action::Toggle:
        return clickCell(5, 2);
      case Action::DeleteButton:
        // The click makes row 3 the current one, which is the row the button then deletes. It adds
        // no step of its own.
        clickCell(2, 3);
        return channel->Button5->click();
      case Action::DeleteAll:
        // Queued before the click, because the question is asked while click() is still running.
        answers.button(QMessageBox::Yes);
        return channel->Button2->click();
      case Action::MoveUp:
        clickCell(1, 3);
        return channel->Button3->click();
      case Action::MoveDown:
        // Channel 4 is not filled by putChannels(), so this moves into an unset row, while moving
        // up meets the filled channel 2.
        clickCell(1, 3);
        return channel->Button4->click();
      case Action::List:
        form().funcWindow->showInFront();
        // Qt signals a change only when the index differs, so the list must not already stand at
        // 7.
        return form().func->ComboBox2->setCurrentIndex(7);
      case Action::CheckBox:
        form().funcWindow->showInFront();
        return form().func->CheckBox1->click();
      case Action::TextBox:
        form().funcWindow->showInFront();
        // clear() is a change by program and the keys are changes by the user; the three
        // characters must still end as one undo step.
        form().func->Edit8->clear();
        return QTest::keyClicks(form().func->Edit8, "9AB");
      case Action::UserName:
        form().addmessageWindow()->showInFront();
        return QTest::keyClicks(form().addmessage()->Edit8, "BOB");
    }
  }

  // A channel file with channel 2 at another frequency; its path.
  QString savedFile(const QString& name) {
    // The file gets 436.00000 for channel 2 while the session goes back to 435.12500, so opening
    // the file visibly changes the data. An empty path reports a failed save, since QVERIFY cannot
    // be used in a function that returns a value.
    const QString path = dir_.filePath(name);
    session().channels.setCell(1, 2, "436.00000");
    if (!saveChannelFile(session(), path).ok()) return QString();
    session().channels.setCell(1, 2, kChannel2);
    session().history.reset();
    return path;
  }

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }
  // Runs after each test and each data row, failed ones too, so no window or history carries over.
  void cleanup() { bench_.reset(); }

  // The Edit menu comes after File; its items name the step, and Ctrl+Z, Ctrl+Y and
  // Ctrl+Shift+Z take it back and do it again; the title marks the change.
  void theEditMenuNamesTheStepAndTheKeysRunIt() {
    QVERIFY(start());
    const QList<QAction*> menus = form().menuBar()->actions();
    QCOMPARE(menus.indexOf(form().UndoMenu->menuAction()),
             menus.indexOf(form().File1->menuAction()) + 1);
    QCOMPARE(form().UndoMenu->title(), QString("&Edit"));
    QCOMPARE(form().UndoItem->text(), QString("Undo"));
    QVERIFY(!form().UndoItem->isEnabled() && !form().RedoItem->isEnabled());

    clickCell(1, 2);
    QTest::keyClicks(form().channel->Edit1, "435.125");
    QTest::keyClick(form().channel->Edit1, Qt::Key_Return);
    QCOMPARE(form().UndoItem->text(), QString("Undo: edit channel 2 RX freq"));
    QVERIFY(form().UndoItem->isEnabled() && !form().RedoItem->isEnabled());
    QCOMPARE(form().windowTitle(), QString("SKIF *"));

    // A line edit has an undo of its own and would take Ctrl+Z for its text, so the focus leaves
    // Edit1 before the keys are sent.
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(session().channels.cell(1, 2).isEmpty());
    QCOMPARE(form().windowTitle(), QString("SKIF"));
    QCOMPARE(form().RedoItem->text(), QString("Redo: edit channel 2 RX freq"));
    QVERIFY(!form().UndoItem->isEnabled() && form().RedoItem->isEnabled());
    QTest::keyClick(grid(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(session().channels.cell(1, 2), QString("435.12500"));
    // Undoes once more so that Ctrl+Shift+Z has a step to redo; without this it would find none
    // and the check would prove nothing.
    QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(session().channels.cell(1, 2), QString("435.12500"));
    QCOMPARE(form().windowTitle(), QString("SKIF *"));

    // The menu and its items follow the language.
    form().N5->trigger();
    // The step was made in English and is now named in Chinese, so its name follows the language
    // too. Redo has no step to name and shows the bare word.
    QCOMPARE(form().UndoMenu->title(), QString("编辑(&E)"));
    QCOMPARE(form().UndoItem->text(), QString("撤销：编辑信道 2 的接收频率"));
    QCOMPARE(form().RedoItem->text(), QString("重做"));
  }

  void eachStepIsUndoneFromTheMenu_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("name");
    QTest::newRow("toggle") << Action::Toggle << "change channel 2 Power";
    QTest::newRow("delete") << Action::DeleteButton << "delete channel 3";
    QTest::newRow("delete all") << Action::DeleteAll << "delete all channels";
    QTest::newRow("move up") << Action::MoveUp << "move channel 3 up";
    QTest::newRow("move down") << Action::MoveDown << "move channel 3 down";
    QTest::newRow("list") << Action::List << "change \"Squelch level\"";
    QTest::newRow("check box") << Action::CheckBox << "change \"Power-on tone\"";
    QTest::newRow("typed text") << Action::TextBox << "change \"TX end code\"";
    QTest::newRow("user name") << Action::UserName << "change \"User\"";
  }
  void eachStepIsUndoneFromTheMenu() {
    QFETCH(Action, action);
    QFETCH(QString, name);
    QVERIFY(start());
    putChannels();
    const QStringList before = dataTexts();
    test::DialogAnswers answers;
    perform(action, answers);
    // Waits through the event loop, as the menu item may be enabled only after the step's own call
    // has returned.
    QTRY_VERIFY(form().UndoItem->isEnabled());
    QCOMPARE(form().UndoItem->text(), "Undo: " + name);
    const QStringList after = dataTexts();
    // Without this, a step that changed nothing would pass the undo comparison below.
    QVERIFY(after != before);
    form().UndoItem->trigger();
    QCOMPARE(dataTexts(), before);
    QVERIFY(!form().UndoItem->isEnabled());
    QCOMPARE(form().RedoItem->text(), "Redo: " + name);
    form().RedoItem->trigger();
    QCOMPARE(dataTexts(), after);
  }

  // Exit asks when the data has changed: Save saves to the data's file or, without one, to the
  // file the user chooses; a save that does not happen, and Cancel, keep the window open.
  void exitAsksToSaveTheChanges_data() {
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("saveAs");  // the Save As dialog's answer; empty cancels
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("discard") << true << int(QMessageBox::Discard) << "" << true << false;
    QTest::newRow("cancel") << true << int(QMessageBox::Cancel) << "" << false << false;
    QTest::newRow("save to the file") << true << int(QMessageBox::Save) << "" << true << true;
    QTest::newRow("save as") << false << int(QMessageBox::Save) << "chosen" << true << true;
    QTest::newRow("save as cancelled") << false << int(QMessageBox::Save) << "" << false << false;
  }
  void exitAsksToSaveTheChanges() {
    QFETCH(bool, withFile);
    QFETCH(int, answer);
    QFETCH(QString, saveAs);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    QVERIFY(start());
    putChannels();
    // For "save as cancelled" the path is just ".tr19" in the directory, a file that is never
    // written, so both readings of it agree and saved stays false.
    const QString path = withFile ? savedFile("exit.tr19") : dir_.filePath(saveAs + ".tr19");
    // Opening the file ties the data to it, which is why the question can name exit.tr19 and Save
    // needs no file dialog.
    if (withFile) QVERIFY(!path.isEmpty() && openChannelFile(session(), path).ok());
    const QByteArray file = test::readFile(path);
    clickCell(5, 2);
    QVERIFY(form().windowTitle().endsWith(" *"));

    test::DialogAnswers answers;
    answers.button(QMessageBox::StandardButton(answer));
    // The file dialog comes after the question, so its answer is queued second; an empty name
    // cancels it.
    if (!withFile) answers.file(saveAs.isEmpty() ? QString() : path);
    QSignalSpy closing(&form(), &TMainForm::closing);
    form().close();
    // value(0) gives an empty text when no dialog came up, so the comparison fails cleanly where
    // first() would be invalid.
    QCOMPARE(answers.shown.value(0),
             withFile ? QString("The channel data has changed. Save the changes to exit.tr19?")
                      : QString("The channel data has changed. Save the changes?"));
    QCOMPARE(form().isVisible(), !closes);
    QCOMPARE(closing.size(), closes ? 1 : 0);
    // Saving is judged by the file's bytes: the toggled power makes a written file differ from the
    // one read before.
    QCOMPARE(test::readFile(path) != file, saved);
    if (!closes) QVERIFY(form().windowTitle().endsWith(" *"));
  }

  // New, Open and Read ask first too: Cancel leaves everything as it was; Don't save goes on
  // to the command (New's own question, the open dialog, the port check).
  void newOpenAndReadAskFirst_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("dialogs");
    // Three commands with two answers give six rows. Cancel stops after one dialog; Discard lets
    // the command go on to its own, the second.
    for (const QString command : {"new", "open", "read"}) {
      QTest::addRow("%s, cancel", qPrintable(command)) << command << int(QMessageBox::Cancel) << 1;
      QTest::addRow("%s, don't save", qPrintable(command))
          << command << int(QMessageBox::Discard) << 2;
    }
  }
  void newOpenAndReadAskFirst() {
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(int, dialogs);
    QVERIFY(start());
    putChannels();
    clickCell(5, 2);
    const QStringList changed = dataTexts();
    test::DialogAnswers answers;
    answers.button(QMessageBox::StandardButton(answer));
    // The second answer declines or dismisses the command's own dialog, so the data stays as
    // changed even after Discard. In the cancel rows it remains unused.
    if (command == "open") {
      answers.file(QString());
    } else {
      answers.button(command == "new" ? QMessageBox::No : QMessageBox::Ok);
    }
    QAction* item = command == "new"    ? form().FileNewItem
                    : command == "open" ? form().FileOpenItem
                                        : form().CutItem;
    item->trigger();
    QCOMPARE(answers.shown.size(), dialogs);
    QCOMPARE(answers.shown.first(), QString("The channel data has changed. Save the changes?"));
    QCOMPARE(dataTexts(), changed);
  }

  // A recent file opens as Open does and comes first in the list, which the exit keeps in the
  // settings file; a file that has gone is said to be missing and leaves the list.
  void recentFiles() {
    const QString first = dir_.filePath("first.tr19");
    const QString gone = dir_.filePath("gone.tr19");
    // The two-argument arg() fills both places in one pass, so a percent sign in the first path
    // cannot be taken for a place marker.
    QVERIFY(
        start(QStringLiteral("[recent]\r\nfile1=%1\r\nfile2=%2\r\n").arg(gone, first).toUtf8()));
    // Written only after the start, so the menu lists both files while neither exists: a missing
    // file is noticed when it is opened, not when the list is read.
    QVERIFY(test::writeFile(first, test::fixture("core/file/chinese-gbk.tr19")));
    QCOMPARE(form().recentMenu->actions().size(), 2);
    QCOMPARE(form().recentMenu->title(), QString("&Recent files"));

    test::DialogAnswers answers;
    answers.button(QMessageBox::Ok);
    form().findChild<QAction*>("recentFile1")->trigger();
    QCOMPARE(answers.shown,
             QStringList{QString("The file %1 no longer exists. It has been removed from the "
                                 "recent files.")
                             .arg(gone)});
    QCOMPARE(session().shell.recentFiles(), QStringList{first});

    // The action is looked up again by name: with the missing file gone, first.tr19 has moved up
    // from place 2 to place 1.
    form().findChild<QAction*>("recentFile1")->trigger();
    QVERIFY(session().channels.channelExists(1));
    QVERIFY(form().windowTitle().endsWith(" - first.tr19"));
    // Saving puts its file at the head too, so the list is now second.tr19, first.tr19.
    QVERIFY(saveChannelFile(session(), dir_.filePath("second.tr19")).ok());
    QCOMPARE(form().findChild<QAction*>("recentFile1")->text(),
             "&1  " + dir_.filePath("second.tr19"));

    // The data was just saved, so no save question is expected and no answer is queued for one.
    // The settings are read back only after this close, which writes them.
    form().close();
    IniFile ini;
    QVERIFY(ini.load(bench_->settingsPath()).ok());
    QCOMPARE(ini.value("recent", "file1"), dir_.filePath("second.tr19"));
    QCOMPARE(ini.value("recent", "file2"), first);
    QVERIFY(!ini.contains("recent", "file3"));
  }

  // Open says so when a file is no channel file, naming it, and changes nothing.
  void aFileThatIsNoChannelFileIsSaid() {
    const QString path = dir_.filePath("noise.tr19");
    // The length is given because the second byte is zero; taken as a plain C string, the content
    // would end after one byte.
    QVERIFY(test::writeFile(path, QByteArray("\x8f\x00\xc3\xff\x12\r\n\x01\x02", 9)));
    QVERIFY(start(QStringLiteral("[recent]\r\nfile1=%1\r\n").arg(path).toUtf8()));
    putChannels();
    const QStringList before = dataTexts();
    test::DialogAnswers answers;
    answers.button(QMessageBox::Ok);
    form().findChild<QAction*>("recentFile1")->trigger();
    // Comparing the whole list also shows that no save question came first, as the data was clean.
    QCOMPARE(answers.shown,
             QStringList{QString("\"%1\" is not a channel file. Nothing was changed.").arg(path)});
    QCOMPARE(dataTexts(), before);
    QCOMPARE(form().windowTitle(), QString("SKIF"));
  }
};

// Supplies main() with an application object and runs the private slots as tests. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(UnsavedChangesTest)
#include "tst_UnsavedChanges.moc"
