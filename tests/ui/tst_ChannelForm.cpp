#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "ChannelForm.h"
#include "MainForm.h"
#include "MainWindowBench.h"
#include "QtTexts.h"
#include "edit/ChannelEditor.h"
#include "edit/ChannelTable.h"

using namespace q5;

namespace {

// A channel in English words, told apart from the others by its frequency.
QStringList channel(const QString& frequency) {
  return {frequency, "OFF", frequency, "OFF", "High", "Wide",
          "ON",      "OFF", "ON",      "OFF", "OFF",  "Comp"};
}

}  // namespace

// The channel editor window on the real main window, driven with the mouse and the keyboard as
// a user would; every test checks that the cells the user did not touch keep their texts.
class ChannelFormTest : public QObject {
  Q_OBJECT
 private:
  std::unique_ptr<test::MainWindowBench> bench_;
  // The whole table as the test left it before the user's actions.
  QList<QStringList> before_;

  ChannelTable& table() { return bench_->session().channels; }
  ChannelEditor& editor() { return bench_->session().channelEditor; }
  Tchannel* window() { return bench_->form().channel; }
  ChannelGrid* grid() { return window()->StringGrid1; }

  void setRow(int row, const QStringList& texts) {
    for (int column = 1; column <= ChannelTable::kLastColumn; ++column)
      table().setCell(column, row, texts.value(column - 1));
  }
  QStringList row(int row) {
    QStringList texts;
    for (int column = 1; column <= ChannelTable::kLastColumn; ++column)
      texts << table().cell(column, row);
    return texts;
  }
  QList<QStringList> rows() {
    QList<QStringList> all;
    for (int r = 1; r <= ChannelTable::kChannels; ++r) all << row(r);
    return all;
  }
  // Fills rows 1 to 8 with channels, and remembers the table.
  void fillChannels() {
    for (int r = 1; r <= 8; ++r) setRow(r, channel(QStringLiteral("4%1.12500").arg(r + 30)));
    before_ = rows();
  }
  // The rows besides the given ones that are no longer as they were; empty when all are kept.
  QList<int> rowsChangedBesides(const QList<int>& changed) {
    const QList<QStringList> now = rows();
    QList<int> others;
    for (int r = 1; r <= ChannelTable::kChannels; ++r) {
      if (!changed.contains(r) && now.at(r - 1) != before_.at(r - 1)) others << r;
    }
    return others;
  }
  // The grid's selection, and the editor's current cell, as (column, row).
  QPoint selectedCell() {
    const QModelIndex index = grid()->currentIndex();
    return {ChannelTable::columnOf(index), ChannelTable::rowOf(index)};
  }
  QPoint currentCell() { return {editor().CurrentCol(), editor().CurrentRow()}; }

  void clickCell(int column, int row, Qt::MouseButton button = Qt::LeftButton) {
    const QRect cell = grid()->visualRect(table().indexOfCell(column, row));
    QTest::mouseClick(grid()->viewport(), button, {}, cell.center());
  }
  // Clicks the cell, then into the editor it opened, which takes the focus; false when the
  // click opened no such editor or it did not take the focus.
  bool openEditor(QLineEdit* edit, int column, int row) {
    clickCell(column, row);
    if (!edit->isVisible()) return false;
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    edit->setFocus();
    return edit->hasFocus();
  }
  bool anEditorShown() {
    return window()->Edit1->isVisible() || window()->Edit3->isVisible() ||
           window()->ComboBox1->isVisible();
  }
  // Types keys; "\b" is Backspace, "\r" Enter, "\t" Tab.
  static void type(QWidget* widget, const QString& keys) {
    for (const QChar key : keys) {
      if (key == '\b') {
        QTest::keyClick(widget, Qt::Key_Backspace);
      } else if (key == '\r') {
        QTest::keyClick(widget, Qt::Key_Return);
      } else if (key == '\t') {
        QTest::keyClick(widget, Qt::Key_Tab);
      } else {
        QTest::keyClick(widget, key.toLatin1());
      }
    }
  }
  // Opens the tone chooser over a tone cell and gives it the focus; false when it did not open
  // or take the focus.
  bool openChooser(int column, int row) {
    if (!openEditor(window()->Edit3, column, row)) return false;
    QTest::mouseDClick(window()->Edit3, Qt::LeftButton, {}, window()->Edit3->rect().center());
    if (!window()->ComboBox1->isVisible()) return false;
    window()->ComboBox1->setFocus();
    return window()->ComboBox1->hasFocus();
  }

 private slots:
  void init() {
    bench_ = std::make_unique<test::MainWindowBench>('.', false);
    QVERIFY(bench_->start(
        "[Open]\r\nlang=2\r\n[list]\r\nlistcount=1\r\ncombo0=400-470MHz\r\nlistnow=0\r\n"));
    QVERIFY(QTest::qWaitForWindowActive(&bench_->form()));
    QCOMPARE(editor().displayWords().off, QString("OFF"));
  }
  void cleanup() {
    bench_.reset();
    before_.clear();
  }

  // Enter commits the frequency where it was typed; the selection stays and nothing opens.
  void enterInTheFrequencyEditorKeepsTheSelection() {
    fillChannels();
    setRow(9, {});
    before_ = rows();
    QVERIFY(openEditor(window()->Edit1, 1, 9));
    QTest::keyClicks(window()->Edit1, "435.1234");
    QTest::keyClick(window()->Edit1, Qt::Key_Return);
    QCOMPARE(row(9), QStringList({"435.12500", "OFF", "435.12500", "OFF", "High", "Wide", "ON",
                                  "OFF", "ON", "OFF", "OFF", "OFF"}));
    QCOMPARE(selectedCell(), QPoint(1, 9));
    QCOMPARE(currentCell(), QPoint(1, 9));
    QVERIFY(!anEditorShown());
    QVERIFY(grid()->hasFocus());
    QCOMPARE(rowsChangedBesides({9}), QList<int>());
  }

  // Enter checks the tone; the power beside it keeps its word.
  void enterInTheToneEditorKeepsTheSelection() {
    fillChannels();
    QVERIFY(openEditor(window()->Edit3, 4, 2));
    QTest::keyClick(window()->Edit3, Qt::Key_Backspace);
    QTest::keyClicks(window()->Edit3, "67");
    QTest::keyClick(window()->Edit3, Qt::Key_Return);
    QCOMPARE(table().cell(4, 2), QString("67.0"));
    QStringList expected = before_.at(1);
    expected[3] = "67.0";
    QCOMPARE(row(2), expected);
    QCOMPARE(selectedCell(), QPoint(4, 2));
    QCOMPARE(currentCell(), QPoint(4, 2));
    QVERIFY(!anEditorShown());
    QVERIFY(grid()->hasFocus());
    QCOMPARE(rowsChangedBesides({2}), QList<int>());
  }

  // Move down twice from a focused frequency editor moves the channel two rows: CurrentRow
  // and the grid's selection follow it.
  void moveDownTwiceFromTheFrequencyEditorMovesTheChannelTwoRows() {
    fillChannels();
    setRow(5, {});
    before_ = rows();
    clickCell(1, 4);
    grid()->setFocus();
    // A digit typed into the grid starts a new value in the frequency editor.
    QTest::keyClick(grid(), '4');
    QVERIFY(window()->Edit1->hasFocus());
    QTest::keyClicks(window()->Edit1, "40");
    QCOMPARE(window()->Edit1->text(), QString("440"));
    QTest::mouseClick(window()->Button4, Qt::LeftButton);
    QCOMPARE(currentCell(), QPoint(1, 5));
    QTest::mouseClick(window()->Button4, Qt::LeftButton);
    QCOMPARE(currentCell(), QPoint(1, 6));
    QStringList moved = before_.at(3);
    moved[0] = "440.00000";
    QCOMPARE(row(6), moved);
    QCOMPARE(row(4), QStringList(12));
    QCOMPARE(row(5), before_.at(5));
    QCOMPARE(selectedCell(), QPoint(1, 6));
    QCOMPARE(rowsChangedBesides({4, 5, 6}), QList<int>());
    // Without an editor the channel goes on moving from the current row.
    QTest::mouseClick(window()->Button4, Qt::LeftButton);
    QCOMPARE(currentCell(), QPoint(1, 7));
    QCOMPARE(row(7), moved);
    QCOMPARE(row(6), before_.at(6));
  }

  void moveDownFromAFocusedToneEditorTogglesNothing() {
    fillChannels();
    QVERIFY(openEditor(window()->Edit3, 4, 2));
    QTest::mouseClick(window()->Button4, Qt::LeftButton);
    QCOMPARE(row(2), before_.at(2));
    QCOMPARE(row(3), before_.at(1));
    QCOMPARE(currentCell(), QPoint(4, 3));
    QCOMPARE(selectedCell(), QPoint(4, 3));
    QVERIFY(!anEditorShown());
    QCOMPARE(rowsChangedBesides({2, 3}), QList<int>());
  }

  // After moves the highlighted channel is the moved one, and Delete empties it, by the key as
  // by the button.
  void deleteAfterMovesEmptiesTheHighlightedChannel_data() {
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<int>("to");
    QTest::newRow("up twice, Delete key") << true << true << 3;
    QTest::newRow("up twice, Delete button") << true << false << 3;
    QTest::newRow("down twice, Delete key") << false << true << 7;
    QTest::newRow("down twice, Delete button") << false << false << 7;
  }
  void deleteAfterMovesEmptiesTheHighlightedChannel() {
    QFETCH(bool, up);
    QFETCH(bool, byKey);
    QFETCH(int, to);
    fillChannels();
    clickCell(2, 5);
    QPushButton* move = up ? window()->Button3 : window()->Button4;
    QTest::mouseClick(move, Qt::LeftButton);
    QTest::mouseClick(move, Qt::LeftButton);
    QCOMPARE(selectedCell(), QPoint(2, to));
    QCOMPARE(currentCell(), QPoint(2, to));
    QCOMPARE(row(to), before_.at(4));
    if (byKey) {
      grid()->setFocus();
      QTest::keyClick(grid(), Qt::Key_Delete);
    } else {
      QTest::mouseClick(window()->Button5, Qt::LeftButton);
    }
    QVERIFY(!table().channelExists(to));
    QCOMPARE(selectedCell(), QPoint(2, to));
    // The two channels it passed each moved one row towards row 5; the others are kept.
    const int step = up ? 1 : -1;
    QCOMPARE(row(to + step), before_.at(to - 1));
    QCOMPARE(row(5), before_.at(5 - step - 1));
    QCOMPARE(rowsChangedBesides({to, to + step, 5}), QList<int>());
  }

  void deletingFromAFocusedFrequencyEditorKeepsTheSelection_data() {
    QTest::addColumn<QString>("operation");
    QTest::newRow("delete channel") << "Button5";
    QTest::newRow("delete all") << "Button2";
  }
  void deletingFromAFocusedFrequencyEditorKeepsTheSelection() {
    QFETCH(QString, operation);
    fillChannels();
    QVERIFY(openEditor(window()->Edit1, 1, 3));
    auto* button = window()->findChild<QPushButton*>(operation);
    QVERIFY(button);
    if (button == window()->Button2) {
      QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box) box->button(QMessageBox::Yes)->click();
      });
    }
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(row(3), QStringList(12));
    QCOMPARE(selectedCell(), QPoint(1, 3));
    QCOMPARE(currentCell(), QPoint(1, 3));
    QVERIFY(!anEditorShown());
    if (button == window()->Button5) QCOMPARE(rowsChangedBesides({3}), QList<int>());
  }

  // Delete all asks in the language of the window, Yes or No, with No the default; No keeps
  // every channel.
  void deleteAllAsksInTheWindowsLanguage_data() {
    QTest::addColumn<QString>("languageItem");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("question");
    QTest::newRow("Simplified Chinese") << "N5"
                                        << "警告"
                                        << "删除所有信道!";
    QTest::newRow("English") << "N6"
                             << "Warning"
                             << "Delete all channels?";
    QTest::newRow("Traditional Chinese") << "N7"
                                         << "警告"
                                         << "確定要刪除所有信道嗎？";
  }
  void deleteAllAsksInTheWindowsLanguage() {
    QFETCH(QString, languageItem);
    QFETCH(QString, caption);
    QFETCH(QString, question);
    const QtTexts texts(bench_->session(), QtTexts::defaultDir());
    auto* item = bench_->form().findChild<QAction*>(languageItem);
    QVERIFY(item);
    item->trigger();
    fillChannels();
    QStringList asked;
    QTimer::singleShot(0, [&asked] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      asked << box->windowTitle() << box->text();
      const bool yesNo = box->standardButtons() == (QMessageBox::Yes | QMessageBox::No);
      asked << QString(yesNo && box->defaultButton() == box->button(QMessageBox::No) ? "Yes/No"
                                                                                     : "other");
      box->button(QMessageBox::No)->click();
    });
    QTest::mouseClick(window()->Button2, Qt::LeftButton);
    QCOMPARE(asked, QStringList({caption, question, "Yes/No"}));
    QCOMPARE(rowsChangedBesides({}), QList<int>());
  }

  // A value the editor corrects is corrected as always, and the main window's status bar says
  // what was typed and what it became, in the window's language; a value that is only written
  // out in full says nothing.
  void aCorrectedValueIsToldInTheStatusBar_data() {
    QTest::addColumn<QString>("languageItem");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("status");  // empty: the status bar keeps its text
    QTest::newRow("above the band") << "N6" << 1 << "999"
                                    << "470.00000"
                                    << "Channel 3 RX freq: 999 became 470.00000.";
    QTest::newRow("no separator") << "N6" << 1 << "4460625"
                                  << "470.00000"
                                  << "Channel 3 RX freq: 4460625 became 470.00000.";
    QTest::newRow("tone above its range") << "N6" << 2 << "300"
                                          << "255.0"
                                          << "Channel 3 RX tone: 300 became 255.0.";
    QTest::newRow("on the raster") << "N6" << 1 << "435.125"
                                   << "435.12500"
                                   << "";
    QTest::newRow("Simplified Chinese") << "N5" << 1 << "999"
                                        << "470.00000"
                                        << "信道 3 的接收频率：999 已改为 470.00000。";
    QTest::newRow("Traditional Chinese") << "N7" << 2 << "300"
                                         << "255.0"
                                         << "信道 3 的接收亞音：300 已改為 255.0。";
  }
  void aCorrectedValueIsToldInTheStatusBar() {
    QFETCH(QString, languageItem);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, cell);
    QFETCH(QString, status);
    const QtTexts texts(bench_->session(), QtTexts::defaultDir());
    fillChannels();
    auto* item = bench_->form().findChild<QAction*>(languageItem);
    QVERIFY(item);
    item->trigger();
    before_ = rows();
    const QString statusBefore = bench_->form().StatusText->text();
    if (column == ChannelTable::RxFrequencyColumn) {
      clickCell(column, 3);
      grid()->setFocus();
      // A digit typed into the grid starts a new value in the frequency editor.
      QTest::keyClick(grid(), typed.front().toLatin1());
      QVERIFY(window()->Edit1->hasFocus());
      QTest::keyClicks(window()->Edit1, typed.mid(1));
      QTest::keyClick(window()->Edit1, Qt::Key_Return);
    } else {
      QVERIFY(openEditor(window()->Edit3, column, 3));
      type(window()->Edit3, "\b" + typed + "\r");
    }
    QCOMPARE(table().cell(column, 3), cell);
    QCOMPARE(bench_->form().StatusText->text(), status.isEmpty() ? statusBefore : status);
    QCOMPARE(rowsChangedBesides({3}), QList<int>());
  }

  // The chooser's filter applies to the keys typed into it.
  void theToneChooserFiltersTypedKeys_data() {
    QTest::addColumn<QString>("tone");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cell");
    QTest::newRow("Backspace on OFF clears it") << "OFF"
                                                << "\b"
                                                << ""
                                                << "OFF";
    QTest::newRow("lower-case DCS becomes upper case") << "OFF"
                                                       << "\bd023n"
                                                       << "D023N"
                                                       << "D023N";
    QTest::newRow("X is refused") << "D023N"
                                  << "X"
                                  << "D023N"
                                  << "D023N";
    QTest::newRow("at most five characters") << "OFF"
                                             << "\b254.10"
                                             << "254.1"
                                             << "254.1";
    QTest::newRow("other letters and signs are refused") << "OFF"
                                                         << "\b6a7-.b0"
                                                         << "67.0"
                                                         << "67.0";
    QTest::newRow("an unlisted tone is off until it matches") << "OFF"
                                                              << "\b67.1"
                                                              << "67.1"
                                                              << "OFF";
  }
  void theToneChooserFiltersTypedKeys() {
    QFETCH(QString, tone);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(QString, cell);
    fillChannels();
    table().setCell(4, 2, tone);
    before_ = rows();
    QVERIFY(openChooser(4, 2));
    QCOMPARE(window()->ComboBox1->currentText(), tone);
    type(window()->ComboBox1, keys);
    QCOMPARE(window()->ComboBox1->currentText(), text);
    QCOMPARE(table().cell(4, 2), cell);
    QVERIFY(window()->ComboBox1->isVisible());
    QCOMPARE(selectedCell(), QPoint(4, 2));
    QCOMPARE(rowsChangedBesides({2}), QList<int>());
  }

  void enterHidesTheChooserAndTabLeavesTheCellsAlone_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("hides");
    QTest::newRow("Enter") << "\r" << true;
    QTest::newRow("Tab") << "\t" << false;
  }
  void enterHidesTheChooserAndTabLeavesTheCellsAlone() {
    QFETCH(QString, key);
    QFETCH(bool, hides);
    fillChannels();
    QVERIFY(openChooser(4, 1));
    type(window()->ComboBox1, "\bD023N");
    type(window()->ComboBox1, key);
    QCOMPARE(window()->ComboBox1->isVisible(), !hides);
    QStringList expected = before_.at(0);
    expected[3] = "D023N";
    QCOMPARE(row(1), expected);
    QCOMPARE(selectedCell(), QPoint(4, 1));
    QCOMPARE(currentCell(), QPoint(4, 1));
    QCOMPARE(rowsChangedBesides({1}), QList<int>());
  }

  void leavingTheChooserHidesIt() {
    fillChannels();
    QVERIFY(openChooser(2, 3));
    grid()->setFocus();
    QVERIFY(!window()->ComboBox1->isVisible());
    QCOMPARE(selectedCell(), QPoint(2, 3));
    QCOMPARE(rowsChangedBesides({}), QList<int>());
  }

  // Only the left button clicks: the right and middle buttons neither select nor toggle.
  void onlyTheLeftButtonClicks_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("clicks");
    QTest::newRow("left") << Qt::LeftButton << true;
    QTest::newRow("right") << Qt::RightButton << false;
    QTest::newRow("middle") << Qt::MiddleButton << false;
  }
  void onlyTheLeftButtonClicks() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, clicks);
    fillChannels();
    clickCell(1, 2);
    clickCell(6, 3, button);
    QCOMPARE(table().cell(6, 3), QString(clicks ? "Narrow" : "Wide"));
    QCOMPARE(selectedCell(), clicks ? QPoint(6, 3) : QPoint(1, 2));
    QCOMPARE(currentCell(), clicks ? QPoint(6, 3) : QPoint(1, 2));
    QCOMPARE(window()->Edit1->isVisible(), !clicks);
    clickCell(6, 3, button);
    QCOMPARE(table().cell(6, 3), QString("Wide"));
    QCOMPARE(rowsChangedBesides({}), QList<int>());
  }

  // The keys that move the grid's selection land on a cell without clicking it.
  void keysThatMoveTheSelectionToggleNothing_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Down") << Qt::Key_Down;
    QTest::newRow("Tab") << Qt::Key_Tab;
    QTest::newRow("Backtab") << Qt::Key_Backtab;
    QTest::newRow("PageUp") << Qt::Key_PageUp;
    QTest::newRow("End") << Qt::Key_End;
  }
  void keysThatMoveTheSelectionToggleNothing() {
    QFETCH(Qt::Key, key);
    fillChannels();
    clickCell(6, 8);
    before_ = rows();
    grid()->setFocus();
    QTest::keyClick(grid(), key);
    QVERIFY(selectedCell() != QPoint(6, 8));
    QCOMPARE(currentCell(), selectedCell());
    QCOMPARE(rowsChangedBesides({}), QList<int>());
  }

  // Delete and the arrow keys are editing keys of the frequency editor.
  void deleteAndArrowsEditTheFrequency() {
    fillChannels();
    QVERIFY(openEditor(window()->Edit1, 1, 2));
    QCOMPARE(window()->Edit1->text(), QString("432.12500"));
    QTest::keyClick(window()->Edit1, Qt::Key_Home);
    QTest::keyClick(window()->Edit1, Qt::Key_Delete);
    QCOMPARE(window()->Edit1->text(), QString("32.12500"));
    QTest::keyClick(window()->Edit1, Qt::Key_Right);
    QTest::keyClick(window()->Edit1, Qt::Key_Delete);
    QCOMPARE(window()->Edit1->text(), QString("3.12500"));
    QCOMPARE(table().cell(1, 2), QString("3.12500"));
    QTest::keyClick(window()->Edit1, Qt::Key_Left);
    QTest::keyClicks(window()->Edit1, "44");
    QCOMPARE(window()->Edit1->text(), QString("443.12500"));
    QVERIFY(window()->Edit1->hasFocus());
    QCOMPARE(rowsChangedBesides({2}), QList<int>());
  }
};

QTEST_MAIN(ChannelFormTest)
#include "tst_ChannelForm.moc"
