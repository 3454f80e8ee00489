#include <sys/resource.h>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <csignal>
#include <memory>

#include "ChannelForm.h"
#include "ChildWindow.h"
#include "FuncForm.h"
#include "MainForm.h"
#include "MainWindowBench.h"
#include "QtTexts.h"
#include "RWForm.h"
#include "WindowWatch.h"
#include "settings/IniFile.h"

using namespace q5;

namespace {

// Answers the next message box with the given button once it is shown.
void answerNextMessageBox(QMessageBox::StandardButton answer) {
  QTimer::singleShot(0, [answer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box) box->button(answer)->click();
  });
}

}  // namespace

class MainFormTest : public QObject {
  Q_OBJECT
 private:
  std::unique_ptr<test::MainWindowBench> bench_;

  Session& session() { return bench_->session(); }
  TMainForm& form() { return bench_->form(); }
  QString settingsPath() const { return bench_->settingsPath(); }
  ChannelTable& table() { return session().channels; }
  ChannelGrid* grid() { return form().channel->StringGrid1; }

  void clickCell(int column, int row) {
    const QRect cell = grid()->visualRect(table().indexOfCell(column, row));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
  }

 private slots:
  void init() {
    bench_ = std::make_unique<test::MainWindowBench>('.', true);
    QVERIFY(bench_->start(
        "[OPEN]\r\nCOM=3\r\nlang=1\r\n"
        "[List]\r\nlistcount=2\r\ncombo0=400-470MHz\r\ncombo1=400-430MHz\r\nlistnow=0\r\n"));
  }
  void cleanup() { bench_.reset(); }

  // Start-up reads the window's settings file into the core and shows the windows a start shows.
  void startUpShowsTheEditorWindows() {
    QCOMPARE(table().cell(0, 1), QString("01"));
    QCOMPARE(session().shell.PortNumber(), 3);
    QVERIFY(form().channelWindow->isVisible());
    QVERIFY(form().funcWindow->isVisible());
    // A start makes no other window; one made later stays hidden until it is shown.
    QCOMPARE(form().windows(), (QList<QWidget*>{&form(), form().func, form().channel}));
    QVERIFY(!form().addmessageWindow()->isVisible());
    QVERIFY(!form().testWindow()->isVisible());
    QVERIFY(!form().RWForm()->isVisible());
    QCOMPARE(form().windowTitle(), QString("SKIF"));
    QVERIFY(form().N5->isChecked());
    QVERIFY(!form().ToolButton12->isVisible());
  }

  // A code page that no channel file can use is said in the status bar at start, before a save.
  void aCodePageThatChannelFilesCannotUseIsToldAtStart() {
    bench_ = std::make_unique<test::MainWindowBench>('.', false);
    QVERIFY(
        bench_->start("[Open]\r\nlang=2\r\ncodepage=50000\r\n"
                      "[List]\r\nlistcount=1\r\ncombo0=400-470MHz\r\nlistnow=0\r\n"));
    const QString status = form().StatusText->text();
    QVERIFY2(status.startsWith("Channel files cannot be opened or saved: code page 50000"),
             qPrintable(status));
  }

  // The channel window's editors, keys and buttons reach the channel editor; what the editor
  // does with them is pinned down in tests/core/edit and tst_ChannelForm.
  void theFrequencyEditorReachesTheCore() {
    clickCell(1, 2);
    QTest::keyClicks(form().channel->Edit1, "435.1234");
    QTest::keyClick(form().channel->Edit1, Qt::Key_Return);
    QCOMPARE(table().cell(1, 2), QString("435.12500"));
  }

  void aClickOnTheGridReachesTheCore() {
    table().setCell(1, 1, "435.12500");
    table().setCell(5, 1, "高功率");
    clickCell(5, 1);
    QCOMPARE(table().cell(5, 1), QString("中功率"));
  }

  void anArrowKeyInTheGridReachesTheCore() {
    clickCell(4, 1);
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_Right);
    QCOMPARE(session().channelEditor.CurrentCol(), 5);
  }

  void theDeleteKeyReachesTheCore() {
    table().setCell(1, 1, "435.12500");
    clickCell(2, 1);
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_Delete);
    QVERIFY(!table().channelExists(1));
  }

  void deleteChannelReachesTheCore() {
    table().setCell(1, 2, "435.12500");
    clickCell(2, 2);
    form().channel->Button5->click();
    QVERIFY(!table().channelExists(2));
  }

  void deleteAllAnsweredNoChangesNothing() {
    table().setCell(1, 4, "440.00000");
    answerNextMessageBox(QMessageBox::No);
    form().channel->Button2->click();
    QCOMPARE(table().cell(1, 4), QString("440.00000"));
    answerNextMessageBox(QMessageBox::Yes);
    form().channel->Button2->click();
    QVERIFY(table().cell(1, 4).isEmpty());
  }

  // The language menu reaches the core's language switch, and the windows take its captions.
  void theLanguageMenuSwitchesTheLanguageAndItsCheckMarks() {
    form().N6->trigger();
    QCOMPARE(session().shell.languageNumber(), 2);
    QVERIFY(form().N6->isChecked() && !form().N5->isChecked());
    QCOMPARE(form().File1->title(), QString("&File"));
  }

  // Open and Save name the type of the channel files in the window's language. (The dialog
  // shows the two blanks of the design's Simplified Chinese text as one.)
  void theFileDialogsNameTheChannelFilesInTheLanguage_data() {
    QTest::addColumn<QString>("languageItem");
    QTest::addColumn<QString>("filter");
    QTest::newRow("Simplified Chinese") << "N5"
                                        << "TARVOS 文件 (*.tr19)";
    QTest::newRow("English") << "N6"
                             << "TARVOS files (*.tr19)";
    QTest::newRow("Traditional Chinese") << "N7"
                                         << "TARVOS 檔案 (*.tr19)";
  }
  void theFileDialogsNameTheChannelFilesInTheLanguage() {
    QFETCH(QString, languageItem);
    QFETCH(QString, filter);
    const QtTexts texts(session(), QtTexts::defaultDir());
    auto* item = form().findChild<QAction*>(languageItem);
    QVERIFY(item);
    item->trigger();
    for (QAction* command : {form().FileOpenItem, form().FileCloseItem}) {
      // The filters of the dialog the command shows, which is then cancelled; any other modal
      // window is named instead, and closed.
      QStringList shown;
      test::WindowWatch watch([&shown](QWidget* modal) {
        if (!modal || !shown.isEmpty()) return;
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        shown = dialog ? dialog->nameFilters() : QStringList(modal->metaObject()->className());
        static_cast<QDialog*>(modal)->reject();
      });
      command->trigger();
      QCOMPARE(shown, QStringList(filter));
    }
  }

  void closingHidesAChildWindowAndItsCommandShowsItAgain() {
    form().channelWindow->close();
    QVERIFY(!form().channelWindow->isVisible());
    form().ChannelInformation1->trigger();
    QVERIFY(form().channelWindow->isVisible());
    QVERIFY(!form().channelWindow->isMinimized());
  }

  // Closing reaches the core's settings writer; what it keeps of the file is pinned down in
  // tst_ShellSettings.
  void closingWritesTheSettings() {
    session().shell.bandList.setIndex(1);
    // Saved as far as the channel data goes: no question holds the exit up.
    session().history.markClean();
    form().close();
    IniFile ini;
    QVERIFY(ini.load(settingsPath()).ok());
    QCOMPARE(ini.value("list", "listnow"), QString("1"));
  }

  // When the system refuses the settings file (here a file size limit, as a full disk would), the
  // window says at exit that the settings were not saved, where and why. That the old file stays
  // as it was is pinned down in tst_SafeFile.
  void aSettingsFileThatCannotBeSavedIsToldAtExit() {
    session().shell.bandList.setIndex(1);
    session().history.markClean();
    auto shown = std::make_shared<QString>();
    QTimer::singleShot(0, &form(), [shown] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      *shown = box->text() + '\n' + box->informativeText();
      box->button(QMessageBox::Ok)->click();
    });

    rlimit normal{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &normal), 0);
    const rlimit small{16, normal.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    form().close();
    ::setrlimit(RLIMIT_FSIZE, &normal);
    std::signal(SIGXFSZ, SIG_DFL);

    QVERIFY2(shown->contains("were not saved"), qPrintable(*shown));
    QVERIFY2(shown->contains(settingsPath()), qPrintable(*shown));
    QVERIFY2(shown->contains("file too large", Qt::CaseInsensitive), qPrintable(*shown));
  }
};

QTEST_MAIN(MainFormTest)
#include "tst_MainForm.moc"
