#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScreen>
#include <QtTest>
#include <memory>

#include <QHeaderView>
#include <QTableView>

#include "AddMessageForm.h"
#include "ChildWindow.h"
#include "CommLogForm.h"
#include "EventWaits.h"
#include "MainWindowBench.h"
#include "SimulatedRadio.h"
#include "TestFiles.h"
#include "link/MemoryPort.h"
#include "session/RadioExchange.h"

using namespace q5;

namespace {

// The screen the windows are laid out on: a laptop's, 1366 x 768 pixels. With QT_SCALE_FACTOR
// 1.5 (ctest runs this test at 100 % and at 150 %) its workspace is about 910 x 512.
const char kScreens[] =
    R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";

QByteArray settingsIn(int language) {
  return QStringLiteral(
             "[Open]\r\nlang=%1\r\n[list]\r\nlistcount=2\r\ncombo0=400-470MHz\r\n"
             "combo1=400-430MHz\r\nlistnow=0\r\n")
      .arg(language)
      .toUtf8();
}

// Reads the simulated radio's sample memory into the session, as the Read command does.
bool readSampleRadio(Session& session) {
  MemoryPort program(QStringLiteral("program"));
  MemoryPort radioEnd(QStringLiteral("radio"));
  MemoryPort::connectPair(program, radioEnd);
  radioEnd.setAlwaysOpen(true);
  sim::RadioOptions options;
  options.sample = true;
  sim::SimulatedRadio radio(options);
  radio.attach(radioEnd);
  session.link.attachPort(&program);
  program.open();
  RadioExchange exchange(session);
  bool ok = false;
  bool done = false;
  QObject::connect(&exchange, &RadioExchange::finished, [&](const ExchangeResult& result) {
    ok = result.ok;
    done = true;
  });
  exchange.start(ExchangeKind::Read);
  const bool ended =
      test::waitUntil(&exchange, &RadioExchange::finished, 60000, [&] { return done; });
  program.close();
  session.link.attachPort(nullptr);
  return ended && ok;
}

// True when the box shows its whole text without scrolling it: with the cursor at the end, the
// text still starts at the box's left.
bool showsWholeText(QLineEdit* box) {
  box->setCursorPosition(0);
  box->grab();
  const int start = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
  box->setCursorPosition(int(box->text().size()));
  box->grab();
  const int end = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
  box->setCursorPosition(0);
  return end - start >= box->fontMetrics().horizontalAdvance(box->text()) - 1;
}

// Lets every layout that a change asked for run, up to the window: each level asks the next.
void settleLayouts() {
  for (int level = 0; level < 8; ++level)
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// The geometry of a child window on the screen.
QRect onScreen(const QWidget* window) {
  return QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
}

}  // namespace

class WindowFitTest : public QObject {
  Q_OBJECT
 private:
  std::unique_ptr<test::MainWindowBench> bench_;

  TMainForm& form() { return bench_->form(); }

  // Starts the main window in the language, filling the screen's workspace as the program does.
  [[nodiscard]] bool start(int language) {
    bench_ = std::make_unique<test::MainWindowBench>('.', language != 2);
    if (!bench_->start(settingsIn(language))) return false;
    form().setGeometry(form().screen()->availableGeometry());
    form().showMaximized();
    // The start-up arranges its windows last, with the channel editor in front.
    return test::waitUntil(form().mdiArea, &QMdiArea::subWindowActivated, 20000, [this] {
      return form().mdiArea->activeSubWindow() == form().channelWindow;
    });
  }
  // Shows the windows a start hides, as their commands do.
  void openEveryWindow() {
    form().N4->trigger();
    form().factoryWindowAction->trigger();
    form().commLogItem->trigger();
    QTest::qWait(0);
  }
  // The size of every child window, by its content's name.
  QMap<QString, QSize> childSizes() {
    QMap<QString, QSize> sizes;
    for (QMdiSubWindow* window : form().mdiArea->subWindowList())
      sizes.insert(window->widget()->objectName(), window->size());
    return sizes;
  }
  // Switches the language with the menu and lets the windows take their new sizes.
  void switchTo(QAction* item) {
    item->trigger();
    QTest::qWait(0);
    QCoreApplication::processEvents();
  }

 private slots:
  void cleanup() { bench_.reset(); }

  void deviceInformationShowsEveryValueWhole_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("Simplified Chinese") << 1;
    QTest::newRow("English") << 2;
    QTest::newRow("Traditional Chinese") << 3;
  }
  void deviceInformationShowsEveryValueWhole() {
    QFETCH(int, language);
    QVERIFY(start(language));
    QVERIFY(readSampleRadio(bench_->session()));
    form().N4->trigger();
    Taddmessage* info = form().addmessage();
    QVERIFY(QTest::qWaitForWindowExposed(info));
    QCOMPARE(info->Edit5->text(), QString("2016-03-02  09:15:00"));
    QCOMPARE(info->Edit2->text(), QString("400-470MHz"));

    // The values of the sample radio, then wide names and dates, and a model name longer than
    // any the program knows.
    const QString widestName(7, u'W');
    for (bool widest : {false, true}) {
      if (widest) {
        DeviceInfo& values = bench_->session().deviceInfo;
        values.administrator.setText(widestName);
        values.storedUserName.setText(widestName);
        values.productionDate.setText(QStringLiteral("2088-08-28  20:08:08"));
        values.model.setText(QStringLiteral("SKIF-2000 Extended"));
        settleLayouts();
      }
      for (QLineEdit* box : {info->Edit1, info->Edit2, info->Edit3, info->Edit5, info->Edit9}) {
        const QString what = box->objectName() + ": " + box->text();
        QVERIFY2(box->fontMetrics().horizontalAdvance(box->text()) <= box->contentsRect().width(),
                 qPrintable(what));
        QVERIFY2(showsWholeText(box), qPrintable(what));
      }
    }
    info->Edit8->setText(widestName);
    QVERIFY(showsWholeText(info->Edit8));

    const QRect window = onScreen(form().addmessageWindow());
    QVERIFY2(form().screen()->availableGeometry().contains(window),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(window.x())
                            .arg(window.y())
                            .arg(window.width())
                            .arg(window.height())));
    QVERIFY(onScreen(form().mdiArea->viewport()).contains(window));
    QVERIFY(info->Button1->isVisible());
    QVERIFY(onScreen(form().mdiArea->viewport()).contains(onScreen(info->Button1)));
  }

  // The log opens wide enough to show where each column starts, after a read has filled it.
  void communicationLogShowsEveryColumn() {
    QVERIFY(start(2));
    QVERIFY(readSampleRadio(bench_->session()));
    form().commLogItem->trigger();
    QTableView* table = form().commLog()->table;
    QVERIFY(QTest::qWaitForWindowExposed(table));
    settleLayouts();
    const QHeaderView* header = table->horizontalHeader();
    for (int column = 0; column < header->count(); ++column) {
      QVERIFY2(header->sectionViewportPosition(column) + header->sectionSize(column) / 4 <
                   table->viewport()->width(),
               qPrintable(QStringLiteral("column %1 starts at %2 of %3")
                              .arg(column)
                              .arg(header->sectionViewportPosition(column))
                              .arg(table->viewport()->width())));
    }
    QVERIFY(onScreen(form().mdiArea->viewport()).contains(onScreen(form().commLogWindow())));
  }

  // Switching languages back and forth leaves each window at the size a start in the last
  // language gives it: no wider, no narrower.
  void switchingBackGivesTheSizeOfAFreshStart() {
    QVERIFY(start(3));
    openEveryWindow();
    switchTo(form().N6);
    switchTo(form().N5);
    const QMap<QString, QSize> switched = childSizes();

    QVERIFY(start(1));
    openEveryWindow();
    const QMap<QString, QSize> fresh = childSizes();
    QCOMPARE(switched.keys(), fresh.keys());
    for (const QString& window : fresh.keys()) {
      const QSize difference = switched.value(window) - fresh.value(window);
      QVERIFY2(std::abs(difference.width()) <= 4 && std::abs(difference.height()) <= 4,
               qPrintable(QStringLiteral("%1: %2x%3 after switching, %4x%5 at start")
                              .arg(window)
                              .arg(switched.value(window).width())
                              .arg(switched.value(window).height())
                              .arg(fresh.value(window).width())
                              .arg(fresh.value(window).height())));
    }
  }
};

int main(int argc, char* argv[]) {
  QTemporaryDir dir;
  const QString screens = dir.filePath(QStringLiteral("screens.json"));
  if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && test::writeFile(screens, kScreens))
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.toUtf8());
  QApplication app(argc, argv);
  WindowFitTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_WindowFit.moc"
