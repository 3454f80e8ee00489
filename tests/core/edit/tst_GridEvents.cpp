#include <QSignalSpy>
#include <QtTest>

#include "ChannelEditorBench.h"

using namespace q5;
using q5::test::ChannelEditorBench;

class GridEventsTest : public QObject {
  Q_OBJECT
 private slots:
  void clickOpensTheColumnsEditor_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("editor");  // the editor shown over the cell, if any
    QTest::newRow("receive frequency") << 1 << true << "frequency";
    QTest::newRow("receive frequency, empty row") << 1 << false << "frequency";
    QTest::newRow("transmit frequency") << 3 << true << "frequency";
    QTest::newRow("transmit frequency, empty row") << 3 << false << "";
    QTest::newRow("receive tone") << 2 << true << "tone";
    QTest::newRow("receive tone, empty row") << 2 << false << "";
    QTest::newRow("transmit tone") << 4 << true << "tone";
    QTest::newRow("transmit tone, empty row") << 4 << false << "";
    QTest::newRow("power, empty row") << 5 << false << "";
    QTest::newRow("bandwidth, empty row") << 6 << false << "";
    QTest::newRow("PTT ID, empty row") << 11 << false << "";
  }
  void clickOpensTheColumnsEditor() {
    QFETCH(int, column);
    QFETCH(bool, exists);
    QFETCH(QString, editor);
    ChannelEditorBench bench;
    if (exists) {
      bench.putChannel(4, "440.00000");
    } else if (column > 1) {
      bench.table.setCell(column, 4, "Off");  // a text left behind in an empty row
    }
    const QStringList before = bench.rowTexts(4);
    QSignalSpy current(&bench.editor, &ChannelEditor::currentCellChanged);
    bench.click(column, 4);
    QCOMPARE(bench.editor.CurrentCol(), column);
    QCOMPARE(bench.editor.CurrentRow(), 4);
    QCOMPARE(current.count(), 1);
    QCOMPARE(bench.editor.frequencyEditor.isShownOver(column, 4), editor == "frequency");
    QCOMPARE(bench.editor.toneEditor.isShownOver(column, 4), editor == "tone");
    QVERIFY(!bench.editor.toneChooser.isVisible());
    if (editor == "frequency") QCOMPARE(bench.editor.frequencyEditor.text(), before.at(column - 1));
    if (editor == "tone") QCOMPARE(bench.editor.toneEditor.text(), before.at(column - 1));
    QCOMPARE(bench.rowTexts(4), before);
  }

  void clickHidesTheEditorsOfTheLastCell() {
    ChannelEditorBench bench;
    bench.putChannel(2);
    bench.click(2, 2);
    bench.editor.toneEditorDoubleClicked();
    QVERIFY(bench.editor.toneEditor.isVisible() && bench.editor.toneChooser.isVisible());
    bench.click(7, 2);
    QVERIFY(!bench.editor.frequencyEditor.isVisible());
    QVERIFY(!bench.editor.toneEditor.isVisible());
    QVERIFY(!bench.editor.toneChooser.isVisible());
  }

  void selectingAnotherCellCommitsTheLastOne() {
    ChannelEditorBench bench;
    bench.click(1, 1);
    bench.type(bench.editor.frequencyEditor, "435.1");
    QCOMPARE(bench.table.cell(3, 1), QString());
    bench.click(1, 2);
    QCOMPARE(bench.table.cell(1, 1), QString("435.10000"));
    QCOMPARE(bench.table.cell(3, 1), QString("435.10000"));
    QCOMPARE(bench.table.cell(5, 1), QString("High"));
  }

  // Power steps High, Mid, Low and back to High. The other columns shown alternate between two
  // words.
  void clicksCycleTheCellsWord_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("afterEachClick");
    QTest::newRow("power") << 5 << "High" << QStringList{"Mid", "Low", "High"};
    // A word the cycle does not know starts it afresh at "High". For bandwidth, an empty cell
    // likewise goes to "Wide".
    QTest::newRow("power, other word") << 5 << "Max" << QStringList{"High", "Mid", "Low"};
    QTest::newRow("bandwidth") << 6 << "Wide" << QStringList{"Narrow", "Wide", "Narrow"};
    QTest::newRow("bandwidth, empty") << 6 << "" << QStringList{"Wide", "Narrow", "Wide"};
    QTest::newRow("first option") << 7 << "On" << QStringList{"Off", "On", "Off"};
    // In an option column an unknown word goes to "Off" first and then alternates as usual.
    QTest::newRow("option, other word") << 9 << "Aus" << QStringList{"Off", "On", "Off"};
    QTest::newRow("PTT ID") << 11 << "Off" << QStringList{"On", "Off", "On"};
  }
  void clicksCycleTheCellsWord() {
    QFETCH(int, column);
    QFETCH(QString, start);
    QFETCH(QStringList, afterEachClick);
    ChannelEditorBench bench;
    bench.putChannel(9);
    bench.table.setCell(column, 9, start);
    for (const QString& expected : afterEachClick) {
      // Clicking the cell that is already selected counts too, so repeated clicks step through the
      // words.
      bench.click(column, 9);
      QCOMPARE(bench.table.cell(column, 9), expected);
    }
  }

  void movingTheSelectionByKeyOrWheelDoesNotToggle_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("key");  // 0: the mouse wheel
    QTest::addColumn<QStringList>("afterEachClick");
    QTest::newRow("up") << 5 << int(Qt::Key_Up) << QStringList{"High", "Mid"};
    QTest::newRow("down") << 5 << int(Qt::Key_Down) << QStringList{"High", "Mid"};
    QTest::newRow("left") << 7 << int(Qt::Key_Left) << QStringList{"On", "Off"};
    QTest::newRow("right") << 7 << int(Qt::Key_Right) << QStringList{"On", "Off"};
    QTest::newRow("tab") << 7 << int(Qt::Key_Tab) << QStringList{"On", "Off"};
    QTest::newRow("back tab") << 7 << int(Qt::Key_Backtab) << QStringList{"On", "Off"};
    QTest::newRow("page down") << 5 << int(Qt::Key_PageDown) << QStringList{"High", "Mid"};
    QTest::newRow("page up") << 5 << int(Qt::Key_PageUp) << QStringList{"High", "Mid"};
    QTest::newRow("end") << 11 << int(Qt::Key_End) << QStringList{"Off", "On"};
    QTest::newRow("home") << 5 << int(Qt::Key_Home) << QStringList{"High", "Mid"};
    QTest::newRow("wheel") << 6 << 0 << QStringList{"Wide", "Narrow"};
  }
  void movingTheSelectionByKeyOrWheelDoesNotToggle() {
    QFETCH(int, column);
    QFETCH(int, key);
    QFETCH(QStringList, afterEachClick);
    ChannelEditorBench bench;
    bench.putChannel(3);
    bench.editor.setCurrentCell(column, 3);
    key ? bench.editor.gridKeyDown(key) : bench.editor.gridWheelTurned();
    QVERIFY(bench.editor.SuppressToggle());
    for (const QString& expected : afterEachClick) {
      bench.click(column, 3);
      QCOMPARE(bench.table.cell(column, 3), expected);
      QVERIFY(!bench.editor.SuppressToggle());
    }
  }

  void wheelOverTheFirstColumnsKeepsToggling() {
    ChannelEditorBench bench;
    bench.putChannel(3);
    bench.editor.setCurrentCell(4, 3);
    bench.editor.gridWheelTurned();
    QVERIFY(!bench.editor.SuppressToggle());
  }

  // Only a toggle cell of an existing channel takes the suppression away.
  void suppressionOutlastsCellsThatDoNotToggle() {
    ChannelEditorBench bench;
    bench.putChannel(1);
    bench.table.setCell(5, 2, "High");  // left behind in the empty row 2
    bench.editor.gridKeyDown(Qt::Key_Down);
    bench.click(5, 2);
    QCOMPARE(bench.table.cell(5, 2), QString("High"));
    bench.click(1, 1);
    QVERIFY(bench.editor.SuppressToggle());
    bench.click(5, 1);
    QCOMPARE(bench.table.cell(5, 1), QString("High"));
    QVERIFY(!bench.editor.SuppressToggle());
  }

  void backspaceClearsOnlyACompleteFrequency_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("receive, complete") << 1 << "435.12500" << true;
    QTest::newRow("transmit, complete") << 3 << "435,12500" << true;
    QTest::newRow("receive, typed") << 1 << "435.125" << false;
    QTest::newRow("tone") << 4 << "D023N" << false;
  }
  void backspaceClearsOnlyACompleteFrequency() {
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, cleared);
    ChannelEditorBench bench;
    bench.putChannel(5);
    bench.table.setCell(column, 5, text);
    bench.editor.setCurrentCell(column, 5);
    bench.editor.frequencyEditor.setText("435");
    QSignalSpy caret(&bench.editor.frequencyEditor, &InPlaceEditor::cursorPositionRequested);
    bench.editor.gridKeyDown(Qt::Key_Backspace);
    QCOMPARE(bench.table.cell(column, 5), cleared ? QString() : text);
    QCOMPARE(bench.editor.frequencyEditor.text(), cleared ? QString() : QString("435"));
    QCOMPARE(caret.count(), cleared ? 1 : 0);
  }

  void digitInTheGridStartsANewFrequency() {
    ChannelEditorBench bench;
    bench.putChannel(6);
    bench.editor.setCurrentCell(3, 6);
    QSignalSpy focus(&bench.editor.frequencyEditor, &InPlaceEditor::focusRequested);
    QSignalSpy caret(&bench.editor.frequencyEditor, &InPlaceEditor::cursorPositionRequested);
    bench.editor.gridKeyPressed('4');
    QVERIFY(bench.editor.frequencyEditor.isShownOver(3, 6));
    QCOMPARE(bench.editor.frequencyEditor.text(), QString("4"));
    QCOMPARE(bench.table.cell(3, 6), QString("4"));
    QCOMPARE(focus.count(), 1);
    QCOMPARE(caret.count(), 1);
    QCOMPARE(caret.at(0).at(0).toInt(), 1);
  }

  void digitInTheGridOpensNothingElsewhere_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::newRow("transmit frequency, empty row") << 3 << 2;
    QTest::newRow("tone") << 2 << 1;
    QTest::newRow("power") << 5 << 1;
  }
  void digitInTheGridOpensNothingElsewhere() {
    QFETCH(int, column);
    QFETCH(int, row);
    ChannelEditorBench bench;
    bench.putChannel(1);
    const QStringList before = bench.rowTexts(row);
    bench.editor.setCurrentCell(column, row);
    bench.editor.gridKeyPressed('4');
    bench.editor.gridKeyPressed(ChannelEditor::kEnter);
    QVERIFY(!bench.editor.frequencyEditor.isVisible());
    QCOMPARE(bench.rowTexts(row), before);
  }

  void enterInTheGridOpensThenFocusesTheFrequencyEditor() {
    ChannelEditorBench bench;
    bench.putChannel(2, "440.00000");
    bench.editor.setCurrentCell(1, 2);
    QSignalSpy focus(&bench.editor.frequencyEditor, &InPlaceEditor::focusRequested);
    bench.editor.gridKeyPressed(ChannelEditor::kEnter);
    QVERIFY(bench.editor.frequencyEditor.isShownOver(1, 2));
    QCOMPARE(bench.editor.frequencyEditor.text(), QString("440.00000"));
    QCOMPARE(focus.count(), 0);
    bench.editor.gridKeyPressed(ChannelEditor::kEnter);
    QCOMPARE(focus.count(), 1);
  }

  void enterOnAnEmptyRowClearsWhatWasLeftBehind() {
    ChannelEditorBench bench;
    bench.putChannel(2);
    bench.table.setCell(1, 2, "");
    bench.editor.setCurrentCell(1, 2);
    bench.editor.gridKeyPressed(ChannelEditor::kEnter);
    QStringList expected(12, QString());
    expected[11] = "Off";  // column 12 is not the grid's
    QCOMPARE(bench.rowTexts(2), expected);
  }

  void deactivationHidesWithoutCommitting() {
    ChannelEditorBench bench;
    bench.putChannel(1);
    bench.click(2, 1);
    bench.type(bench.editor.toneEditor, "\b5");
    bench.editor.windowDeactivated();
    bench.editor.toneEditorLeft();
    QVERIFY(!bench.editor.toneEditor.isVisible());
    QCOMPARE(bench.table.cell(2, 1), QString("5"));

    bench.click(1, 2);
    bench.type(bench.editor.frequencyEditor, "435.1");
    bench.editor.windowDeactivated();
    QVERIFY(!bench.editor.frequencyEditor.isVisible());
    QCOMPARE(bench.rowTexts(2), QStringList({"435.1", "", "", "", "", "", "", "", "", "", "", ""}));
  }

  void scrollingHidesTheEditors() {
    ChannelEditorBench bench;
    bench.putChannel(1);
    bench.click(2, 1);
    bench.editor.toneEditorDoubleClicked();
    bench.editor.gridScrolled();
    QVERIFY(!bench.editor.toneEditor.isVisible());
    QVERIFY(!bench.editor.toneChooser.isVisible());
  }

  void compandersListSetsColumn12() {
    ChannelEditorBench bench;
    bench.putChannel(4);
    bench.editor.setCurrentCell(1, 4);
    QCOMPARE(bench.editor.companderChooser.entries(),
             QStringList({"Off", "Compander", "Scrambler"}));
    bench.editor.companderChooser.setIndex(2);
    bench.editor.companderChosen();
    QCOMPARE(bench.table.cell(12, 4), QString("Scrambler"));
  }
};

QTEST_GUILESS_MAIN(GridEventsTest)
#include "tst_GridEvents.moc"
