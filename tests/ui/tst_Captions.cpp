#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QtTest>
#include <memory>

#include "MainWindowBench.h"
#include "lang/CaptionTable.h"
#include "lang/Mnemonics.h"

using namespace q5;

namespace {

// The text a control shows for its caption; null for an object that shows no caption.
QString captionShown(const QObject* target) {
  if (auto* label = qobject_cast<const QLabel*>(target)) return label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(target)) return button->text();
  if (auto* group = qobject_cast<const QGroupBox*>(target)) return group->title();
  if (auto* menu = qobject_cast<const QMenu*>(target)) return menu->title();
  if (auto* action = qobject_cast<const QAction*>(target)) return action->text();
  return QString();
}

}  // namespace

// Every caption of the language table against the program's windows, started in English: each
// target names a window and a control that exist, and the control shows the composed caption.
class CaptionsTest : public QObject {
  Q_OBJECT
 private:
  std::unique_ptr<test::MainWindowBench> bench_;

  QWidget* windowNamed(const QString& name) const {
    for (QWidget* window : bench_->form().windows()) {
      if (window->objectName() == name) return window;
    }
    return nullptr;
  }
  // The objects of that name in the window, leaving out those of the windows it parents.
  QList<QObject*> controlsOf(QWidget* window, const QString& name) const {
    const QList<QWidget*> windows = bench_->form().windows();
    QList<QObject*> own;
    for (QObject* control : window->findChildren<QObject*>(name)) {
      QObject* at = control->parent();
      while (at != window && !windows.contains(qobject_cast<QWidget*>(at))) at = at->parent();
      if (at == window) own << control;
    }
    return own;
  }

 private slots:
  void initTestCase() {
    bench_ = std::make_unique<test::MainWindowBench>('.', false);
    QVERIFY(bench_->start(
        "[Open]\r\nlang=2\r\n[list]\r\nlistcount=1\r\ncombo0=400-470MHz\r\nlistnow=0\r\n"));
    QVERIFY(bench_->session().languageLoaded());
    // Windows made after start-up take the captions of the language shown.
    bench_->form().makeAllWindows();
  }
  void cleanupTestCase() { bench_.reset(); }

  void everyCaptionReachesItsControl_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("key");
    for (const CaptionTarget& target : captionTargets())
      QTest::newRow(qPrintable(target.key())) << target.window << target.control << target.key();
  }
  void everyCaptionReachesItsControl() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, key);
    const QString caption = bench_->session().captions().value(key);
    QVERIFY(!caption.trimmed().isEmpty());
    QWidget* shown = windowNamed(window);
    QVERIFY2(shown, qPrintable("no window " + window));
    if (control.isEmpty()) {
      QCOMPARE(shown->windowTitle(), caption);
    } else if (control.startsWith("header:")) {
      // The grid shows row 0 of the channel table as its header.
      QCOMPARE(bench_->session().channels.cell(control.mid(7).toInt(), 0), caption);
    } else if (control.startsWith("column:")) {
      // The communication log shows its column titles in its table's header.
      const auto* table = shown->findChild<QAbstractItemView*>();
      QVERIFY(table);
      QCOMPARE(table->model()->headerData(control.mid(7).toInt(), Qt::Horizontal).toString(),
               caption);
    } else {
      const QList<QObject*> targets = controlsOf(shown, control);
      QVERIFY2(!targets.isEmpty(), qPrintable("no control " + key));
      // The control shows the caption with its access key marked.
      const QString marked = captionWithMnemonic(key, caption);
      for (const QObject* target : targets) QCOMPARE(captionShown(target), marked);
    }
  }
};

QTEST_MAIN(CaptionsTest)
#include "tst_Captions.moc"
