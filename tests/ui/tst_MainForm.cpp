#include <sys/resource.h>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <csignal>
#include <memory>

#include "ChannelForm.h"
#include "ChildWindow.h"
#include "MainForm.h"
#include "RWForm.h"
#include "TestPaths.h"
#include "controls/SystemLocale.h"
#include "link/PortFactory.h"
#include "session/Session.h"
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
  QTemporaryDir dir_;
  FixedLocale locale_{'.', true};
  std::unique_ptr<Session> session_;
  std::unique_ptr<TMainForm> form_;

  QString settingsPath() const { return dir_.filePath("sysini.ini"); }
  ChannelTable& table() { return session_->channels; }
  ChannelGrid* grid() { return form_->channel->StringGrid1; }

  void clickCell(int column, int row) {
    const QRect cell = grid()->visualRect(table().indexOfCell(column, row));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
  }

 private slots:
  void init() {
    QFile file(settingsPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        "; kept comment\r\n[OPEN]\r\nCOM=3\r\nlang=1\r\nforeign=kept\r\n"
        "[List]\r\nlistcount=2\r\ncombo0=400-470MHz\r\ncombo1=400-430MHz\r\nlistnow=0\r\n"
        "[other]\r\nkey=value\r\n");
    file.close();
    session_ = std::make_unique<Session>(locale_, std::make_unique<MemoryPortFactory>());
    session_->setLanguageDirs({test::sourceDir() + "/lang"});
    form_ = std::make_unique<TMainForm>(*session_, settingsPath());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QTRY_COMPARE(table().cell(0, 1), QString("01"));
  }
  void cleanup() {
    form_.reset();
    session_.reset();
  }

  void startUpNumbersTheRowsAndShowsTheEditor() {
    QCOMPARE(table().cell(0, 1), QString("01"));
    QCOMPARE(table().cell(0, 16), QString("16"));
    QVERIFY(form_->channelWindow->isVisible());
    QVERIFY(form_->funcWindow->isVisible());
    QVERIFY(!form_->addmessageWindow->isVisible());
    QVERIFY(!form_->testWindow->isVisible());
    QVERIFY(!form_->RWForm->isVisible());
    QCOMPARE(session_->shell.PortNumber(), 3);
    QCOMPARE(form_->windowTitle(), QString("SKIF"));
    QVERIFY(form_->N5->isChecked());
    QVERIFY(!form_->ToolButton12->isVisible());
  }

  void typingAFrequencyInAnEmptyRowMakesANewChannel() {
    clickCell(1, 2);
    QVERIFY(form_->channel->Edit1->isVisible());
    form_->channel->Edit1->setFocus();
    QTest::keyClicks(form_->channel->Edit1, "435.1234");
    QTest::keyClick(form_->channel->Edit1, Qt::Key_Return);
    QCOMPARE(table().cell(1, 2), QString("435.12500"));
    QCOMPARE(table().cell(3, 2), QString("435.12500"));
    QCOMPARE(table().cell(5, 2), QString("高功率"));
    QCOMPARE(table().cell(12, 2), QString("禁用"));
    QVERIFY(!form_->channel->Edit1->isVisible());
  }

  void powerCyclesOnClicksButNotOnTheFirstAfterAnArrowKey() {
    table().setCell(1, 1, "435.12500");
    table().setCell(2, 1, "禁用");
    table().setCell(5, 1, "高功率");
    clickCell(5, 1);
    QCOMPARE(table().cell(5, 1), QString("中功率"));
    clickCell(5, 1);
    QCOMPARE(table().cell(5, 1), QString("低功率"));
    clickCell(5, 1);
    QCOMPARE(table().cell(5, 1), QString("高功率"));

    // The arrow key's own move lands on the power cell without toggling it.
    clickCell(4, 1);
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_Right);
    QCOMPARE(session_->channelEditor.CurrentCol(), 5);
    QCOMPARE(table().cell(5, 1), QString("高功率"));
    clickCell(5, 1);
    QCOMPARE(table().cell(5, 1), QString("中功率"));
  }

  void deleteKeyKeepsColumn12WhileDeleteChannelClearsIt() {
    for (int row : {1, 2}) {
      table().setCell(1, row, "435.12500");
      table().setCell(2, row, "禁用");
      table().setCell(12, row, "压扩");
    }
    clickCell(2, 1);
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_Delete);
    QVERIFY(table().cell(1, 1).isEmpty());
    QCOMPARE(table().cell(12, 1), QString("压扩"));

    clickCell(2, 2);
    form_->channel->Button5->click();
    QVERIFY(table().cell(1, 2).isEmpty());
    QVERIFY(table().cell(12, 2).isEmpty());
  }

  void deleteAllAnsweredNoChangesNothing() {
    table().setCell(1, 4, "440.00000");
    answerNextMessageBox(QMessageBox::No);
    form_->channel->Button2->click();
    QCOMPARE(table().cell(1, 4), QString("440.00000"));
    answerNextMessageBox(QMessageBox::Yes);
    form_->channel->Button2->click();
    QVERIFY(table().cell(1, 4).isEmpty());
  }

  void theLanguageMenuSwitchesEveryWindowAndItsCheckMarks() {
    table().setCell(1, 5, "435.12500");
    table().setCell(5, 5, "高功率");
    form_->N6->trigger();
    QVERIFY(form_->N6->isChecked());
    QVERIFY(!form_->N5->isChecked());
    QCOMPARE(session_->shell.languageNumber(), 2);
    QCOMPARE(form_->File1->title(), QString("File"));
    QCOMPARE(form_->channel->Button2->text(), QString("Delete all"));
    QCOMPARE(table().cell(5, 5), QString("High"));
    form_->N5->trigger();
    QCOMPARE(form_->File1->title(), QString("文件"));
    QCOMPARE(table().cell(5, 5), QString("高功率"));
  }

  void closingHidesAChildWindowAndItsCommandShowsItAgain() {
    form_->channelWindow->close();
    QVERIFY(!form_->channelWindow->isVisible());
    form_->ChannelInformation1->trigger();
    QVERIFY(form_->channelWindow->isVisible());
    QVERIFY(!form_->channelWindow->isMinimized());
  }

  void closingWritesTheSettingsInTheSectionStartUpRead() {
    session_->shell.ComboBand.setIndex(1);
    form_->close();
    QFile file(settingsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.contains("; kept comment"));
    QVERIFY(text.contains("foreign=kept"));
    QVERIFY(text.contains("[other]"));
    QCOMPARE(text.count("[OPEN]", Qt::CaseInsensitive), 1);
    QCOMPARE(text.count("[list]", Qt::CaseInsensitive), 1);
    IniFile ini;
    QVERIFY(ini.load(settingsPath()).ok());
    QCOMPARE(ini.value("open", "com"), QString("3"));
    QCOMPARE(ini.value("open", "lang"), QString("1"));
    QCOMPARE(ini.value("list", "listnow"), QString("1"));
  }

  // When the system refuses the settings file (here a file size limit, as a full disk would), the
  // old file stays as it was and the window says at exit that the settings were not saved.
  void aSettingsFileThatCannotBeSavedStaysAndTheWindowSaysSo() {
    QFile file(settingsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    session_->shell.ComboBand.setIndex(1);
    auto shown = std::make_shared<QString>();
    QTimer::singleShot(0, form_.get(), [shown] {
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
    form_->close();
    ::setrlimit(RLIMIT_FSIZE, &normal);
    std::signal(SIGXFSZ, SIG_DFL);

    QVERIFY2(shown->contains("were not saved"), qPrintable(*shown));
    QVERIFY2(shown->contains(settingsPath()), qPrintable(*shown));
    QVERIFY2(shown->contains("file too large", Qt::CaseInsensitive), qPrintable(*shown));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"sysini.ini"});
  }
};

QTEST_MAIN(MainFormTest)
#include "tst_MainForm.moc"
