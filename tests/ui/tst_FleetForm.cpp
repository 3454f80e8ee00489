#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <utility>
#include <vector>

#include "DialogAnswers.h"
#include "EventWaits.h"
#include "FleetForm.h"
#include "MainForm.h"
#include "MainWindowBench.h"
#include "QtTexts.h"
#include "SimulatedRadio.h"
#include "TestFiles.h"
#include "WindowWatch.h"
#include "lang/Mnemonics.h"
#include "link/MemoryPort.h"
#include "link/PortFactory.h"

using namespace q5;

namespace {

// A simulated radio at the far end of an in-memory cable.
struct Radio {
  // The port is declared before the radio attached to it, so it is built first and destroyed last.
  Radio() : end("radio end"), radio(sampleOptions()) {
    end.setAlwaysOpen(true);
    radio.attach(end);
  }
  static sim::RadioOptions sampleOptions() {
    sim::RadioOptions options;
    options.sample = true;
    return options;
  }
  MemoryPort end;
  sim::SimulatedRadio radio;
};

}  // namespace

// The fleet window from the Program menu, over two radios on COM1 and COM2.
class FleetFormTest : public QObject {
  Q_OBJECT
 private:
  QTemporaryDir dir_;
  std::vector<std::unique_ptr<Radio>> radios_;
  std::unique_ptr<test::MainWindowBench> bench_;
  std::unique_ptr<QtTexts> qtTexts_;

  TFleetForm& window() { return *bench_->form().FleetForm(); }
  FleetBoard& board() { return window().board(); }
  QAbstractItemModel& table() { return *window().fleetTable->model(); }
  const LanguageTable& texts() { return bench_->session().texts(); }

  // Opens the window from the Program menu.
  [[nodiscard]] bool open() {
    bench_->form().fleetItem->trigger();
    return QTest::qWaitForWindowExposed(&window());
  }
  // Clicks a button that starts a search or a write, and waits for its end.
  [[nodiscard]] bool runWith(QPushButton* button) {
    button->click();
    return waitForTheEnd();
  }
  [[nodiscard]] bool waitForTheEnd() {
    return test::waitUntil(&board(), &FleetBoard::runningChanged, 60000,
                           [this] { return !board().running(); });
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    qputenv("XDG_DATA_HOME", dir_.filePath("data").toUtf8());
    bench_ = std::make_unique<test::MainWindowBench>('.', false);
    auto& ports = static_cast<MemoryPortFactory&>(bench_->session().ports());
    for (int port = 1; port <= 2; ++port) {
      radios_.push_back(std::make_unique<Radio>());
      const QString device = QStringLiteral("/dev/ttyFLEET%1").arg(port);
      ports.addDevice(device, &radios_.back()->end);
      bench_->session().shell.portMap().setRunDevice(port, device);
    }
    QVERIFY(bench_->start(
        "[Open]\r\nlang=2\r\n[list]\r\nlistcount=1\r\ncombo0=400-470MHz\r\nlistnow=0\r\n"));
    // The windows' messages in the window's language, as the program installs them.
    qtTexts_ = std::make_unique<QtTexts>(bench_->session(),
                                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  }
  void cleanupTestCase() {
    qtTexts_.reset();
    bench_.reset();
    radios_.clear();
  }
  void cleanup() { window().close(); }

  // The menu item and the window speak the language chosen last, whichever it is.
  void theWindowSpeaksTheLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("Simplified Chinese") << 1;
    QTest::newRow("Traditional Chinese") << 3;
    QTest::newRow("English") << 2;
  }
  void theWindowSpeaksTheLanguage() {
    QFETCH(int, language);
    bench_->session().switchLanguage(language);
    QCOMPARE(withoutMnemonic(bench_->form().fleetItem->text()), texts().text(360) + "...");
    QVERIFY(open());
    QCOMPARE(window().windowTitle(), texts().text(360));
    const QList<QPair<QPushButton*, int>> buttons{
        {window().findButton, 367}, {window().writeButton, 368},  {window().retryButton, 369},
        {window().stopButton, 312}, {window().reportButton, 370}, {window().closeButton, 371}};
    for (const auto& [button, number] : buttons)
      QCOMPARE(withoutMnemonic(button->text()), texts().text(number));
    for (int column = 0; column < 6; ++column)
      QCOMPARE(table().headerData(column, Qt::Horizontal).toString(), texts().text(361 + column));
    QCOMPARE(window().statusText->text(), texts().text(381));
    // The window fits the screen, and every column shows its name whole.
    QVERIFY(window().screen()->availableGeometry().contains(window().frameGeometry()));
    const QHeaderView* header = window().fleetTable->horizontalHeader();
    for (int column = 0; column < 6; ++column)
      QVERIFY(header->sectionSize(column) >= header->sectionSizeHint(column));
  }

  void theTableAndButtonsReachTheBoard() {
    QVERIFY(open());
    QCOMPARE(table().rowCount(), 2);
    QCOMPARE(board().rows().at(1).port, QString("COM2"));
    QVERIFY(table().setData(table().index(0, 3), "ALPHA", Qt::EditRole));
    QCOMPARE(board().rows().at(0).userName, QString("ALPHA"));
    QVERIFY(table().setData(table().index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(!board().rows().at(1).selected);

    QVERIFY(runWith(window().findButton));
    QCOMPARE(table().index(0, 2).data().toString(), QString("SKIF  DEMO"));
    QVERIFY(!window().reportButton->isEnabled());

    window().writeButton->click();
    QVERIFY(board().running());
    QVERIFY(window().stopButton->isEnabled());
    QVERIFY(!window().closeButton->isEnabled());
    // Closing is refused while radios are written, saying why.
    window().close();
    QVERIFY(window().isVisible());
    QCOMPARE(window().statusText->text(), texts().text(375));
    QVERIFY(waitForTheEnd());

    QCOMPARE(table().index(0, 2).data().toString(), QString("SKIF  ALPHA"));
    QVERIFY(table().index(0, 5).data().toString().startsWith("Written: "));
    QVERIFY(radios_.at(1)->radio.receivedFrames().isEmpty());
    QVERIFY(window().reportButton->isEnabled());
    QVERIFY(!window().retryButton->isEnabled());
    QCOMPARE(window().statusText->text(), QString("1 written, 0 failed, 0 without a radio"));
  }

  // Save report adds a row for every write of the window to the file chosen, and the window
  // names that file; a file that is no report is shown, unchanged.
  void saveReportAddsTheRowsOrSaysWhy_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::newRow("new file") << QByteArray();
    QTest::newRow("not a report") << QByteArray("name,phone\r\n");
  }
  void saveReportAddsTheRowsOrSaysWhy() {
    QFETCH(QByteArray, before);
    const QString path = dir_.filePath(QStringLiteral("%1.csv").arg(QTest::currentDataTag()));
    if (!before.isEmpty()) QVERIFY(test::writeFile(path, before));
    QVERIFY(open());
    QVERIFY(runWith(window().writeButton));
    // The header and every write since the window opened, or the file as it was.
    const qsizetype lines = before.isEmpty() ? 1 + board().history().writes().size() : 1;
    const QString reportBefore = window().reportText->text();
    bool warned = false;
    bool chosen = false;
    test::WindowWatch watch([&warned, &chosen, path](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        warned = true;
        return box->accept();
      }
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      if (!dialog || std::exchange(chosen, true)) return;
      // The dialog comes up with the last report chosen; the name typed replaces it.
      test::DialogAnswers::chooseFile(*dialog, path);
      QMetaObject::invokeMethod(dialog, "accept");
    });
    window().reportButton->click();
    QCOMPARE(warned, !before.isEmpty());
    QCOMPARE(test::readFile(path).count("\r\n"), lines);
    if (before.isEmpty())
      QCOMPARE(window().reportText->text(), texts().text(377).arg(QDir::toNativeSeparators(path)));
    else
      QCOMPARE(window().reportText->text(), reportBefore);
  }

  // After a retry the status line counts every radio written, and a search clears the results
  // of the writes before it; the report line follows the language.
  void retryCountsEveryRadioAndFindRadiosClearsTheResults() {
    QVERIFY(open());
    QVERIFY(table().setData(table().index(1, 0), Qt::Checked, Qt::CheckStateRole));
    radios_.at(1)->radio.setPassword(QStringLiteral("1234"));
    QVERIFY(runWith(window().writeButton));
    QVERIFY(table().index(1, 5).data().toString().startsWith("Failed: "));
    QCOMPARE(window().statusText->text(), QString("1 written, 1 failed, 0 without a radio"));

    radios_.at(1)->radio.setPassword(std::nullopt);
    QVERIFY(runWith(window().retryButton));
    QVERIFY(table().index(1, 5).data().toString().startsWith("Written: "));
    QCOMPARE(window().statusText->text(), QString("2 written, 0 failed, 0 without a radio"));

    QVERIFY(runWith(window().findButton));
    for (int row = 0; row < 2; ++row) {
      QVERIFY(table().index(row, 2).data().toString().startsWith("SKIF  "));
      QCOMPARE(table().index(row, 5).data().toString(), QString());
    }
    QCOMPARE(window().statusText->text(), QString("2 written, 0 failed, 0 without a radio"));
    QVERIFY(window().reportButton->isEnabled());

    bench_->session().switchLanguage(1);
    const FleetHistory& history = board().history();
    QCOMPARE(window().reportText->text(),
             texts().text(991).arg(QDir::toNativeSeparators(history.reportPath()),
                                   QString::number(history.unsavedWrites())));
    bench_->session().switchLanguage(2);
  }
};

QTEST_MAIN(FleetFormTest)
#include "tst_FleetForm.moc"
