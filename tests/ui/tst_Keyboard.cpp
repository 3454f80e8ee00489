#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>
#include <memory>

#include "ChannelForm.h"
#include "ChildWindow.h"
#include "HelpForm.h"
#include "MainForm.h"
#include "MainWindowBench.h"

using namespace q5;

// Every command of the main window is reached from the keyboard alone.
class KeyboardTest : public QObject {
  Q_OBJECT
 private:
  std::unique_ptr<test::MainWindowBench> bench_;

  TMainForm& form() { return bench_->form(); }
  Tchannel& channel() { return *form().channel; }
  ChannelGrid* grid() { return channel().StringGrid1; }

 private slots:
  void init() {
    bench_ = std::make_unique<test::MainWindowBench>('.', false);
    QVERIFY(
        bench_->start("[Open]\r\nlang=2\r\n[list]\r\nlistcount=2\r\ncombo0=400-470MHz\r\n"
                      "combo1=400-430MHz\r\nlistnow=0\r\n"));
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
  }
  void cleanup() { bench_.reset(); }

  // Tab moves between the cells; Ctrl+Tab moves on to the row buttons, and Tab through them.
  void ctrlTabLeavesTheGridForItsButtons() {
    form().mdiArea->setActiveSubWindow(form().channelWindow);
    QTRY_COMPARE(form().mdiArea->activeSubWindow(), form().channelWindow);
    grid()->setFocus();
    QVERIFY(grid()->hasFocus());
    QTest::keyClick(grid(), Qt::Key_Tab);
    QVERIFY(grid()->hasFocus());
    QTest::keyClick(grid(), Qt::Key_Tab, Qt::ControlModifier);
    QVERIFY(channel().Button2->hasFocus());
    QTest::keyClick(channel().Button2, Qt::Key_Tab);
    QVERIFY(channel().Button3->hasFocus());
    QTest::keyClick(channel().Button3, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(channel().Button2, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(grid()->hasFocus());
    QTest::keyClick(grid(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!grid()->hasFocus());
  }

  // The toolbar's band list has an access key: its label's marked letter.
  void theBandListTakesAltB() {
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_B, Qt::AltModifier);
    QVERIFY(form().ComboBand->hasFocus());
  }

  void commandsHaveShortcuts_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("Read") << "CutItem" << QKeySequence(Qt::CTRL | Qt::Key_R);
    QTest::newRow("Write") << "CopyItem" << QKeySequence(Qt::CTRL | Qt::Key_W);
    QTest::newRow("Help") << "HelpAboutItem" << QKeySequence(Qt::Key_F1);
    QTest::newRow("Save") << "FileCloseItem" << QKeySequence(Qt::CTRL | Qt::Key_S);
  }
  void commandsHaveShortcuts() {
    QFETCH(QString, action);
    QFETCH(QKeySequence, keys);
    auto* item = form().findChild<QAction*>(action);
    QVERIFY(item);
    QVERIFY(item->shortcuts().contains(keys));
  }

  // F1 shows the user guide in the language shown, in the words of that language's menus.
  void f1ShowsTheGuideInTheLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("heading");
    QTest::newRow("Simplified Chinese") << 1 << "Q5 使用说明";
    QTest::newRow("English") << 2 << "Q5 user guide";
    QTest::newRow("Traditional Chinese") << 3 << "Q5 使用說明";
  }
  void f1ShowsTheGuideInTheLanguage() {
    QFETCH(int, language);
    QFETCH(QString, heading);
    bench_->session().switchLanguage(language);
    QTest::keyClick(&form(), Qt::Key_F1);
    QTRY_VERIFY(form().HelpForm()->isVisible());
    const QString page = form().HelpForm()->helpText->toPlainText();
    QVERIFY2(page.startsWith(heading), qPrintable(page.left(40)));
    for (const char* item : {"WindowCascadeItem", "CutItem", "CopyItem", "restoreItem", "N2"}) {
      const QString words = bench_->session().caption("TMainForm", item);
      QVERIFY2(page.contains(words), qPrintable(words));
    }
    QCOMPARE(form().HelpForm()->windowTitle(), bench_->session().caption("TMainForm", "Help1"));
    // A switch while the guide is shown shows it in the new language.
    bench_->session().switchLanguage(language == 2 ? 1 : 2);
    QVERIFY(!form().HelpForm()->helpText->toPlainText().startsWith(heading));
  }

  // No two of the main window's commands share a key, which would leave both unreached.
  void noShortcutIsShared() {
    QHash<QKeySequence, QString> holders;
    for (const QAction* action : form().findChildren<QAction*>()) {
      // The workspace's own window menus (Ctrl+F4 on each child window) are not commands.
      if (action->objectName().isEmpty()) continue;
      for (const QKeySequence& keys : action->shortcuts()) {
        QVERIFY2(!holders.contains(keys), qPrintable(keys.toString() + ": " + holders.value(keys) +
                                                     ", " + action->objectName()));
        holders.insert(keys, action->objectName());
      }
    }
  }

  // Each menu of the menu bar has a marked letter of its own.
  void everyMenuHasItsOwnAccessKey() {
    QSet<QChar> letters;
    for (const QAction* menu : form().menuBar()->actions()) {
      const QString title = menu->text();
      const int mark = int(title.indexOf(QLatin1Char('&')));
      QVERIFY2(mark >= 0 && mark + 1 < title.size(), qPrintable(title));
      const QChar letter = title.at(mark + 1).toUpper();
      QVERIFY2(!letters.contains(letter), qPrintable(title));
      letters.insert(letter);
    }
  }
};

QTEST_MAIN(KeyboardTest)
#include "tst_Keyboard.moc"
