/*
 * Checks the channel editor's row operations: moving the current channel up or down by one row,
 * and deleting one channel or all sixteen. Each test builds its own bench, fills rows of its
 * table, makes a cell current with click or setCurrentCell, calls the operation and reads the
 * table back. A move is expected to swap two neighbouring rows and take the current cell along, so
 * a second move acts on the same channel. Text typed into the frequency editor has to reach the
 * table before a move.
 */
#include <QSignalSpy>
#include <QtTest>

#include "ChannelEditorBench.h"

using namespace q5;
using q5::test::ChannelEditorBench;

namespace {
// The three frequencies differ, so a row that was copied, lost or not swapped shows in the texts.
const QString kMoving = "440.00000";
const QString kAbove = "430.00000";
const QString kBelow = "450.00000";
}  // namespace

class RowOperationsTest : public QObject {
  Q_OBJECT
 private slots:
  void moveChannel_data() {
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("currentCell");  // the current cell's text before the move
    QTest::addColumn<int>("to");
    QTest::newRow("up") << true << 1 << 5 << kMoving << 4;
    QTest::newRow("down") << false << 1 << 5 << kMoving << 6;
    QTest::newRow("up from a power cell") << true << 5 << 9 << "Low" << 8;
    QTest::newRow("down from the transmit frequency") << false << 3 << 9 << kMoving << 10;
    // From here on to equals from: the channel is at an end of rows 1 to 16, or the current cell
    // is empty, and nothing may move.
    QTest::newRow("up from row 1") << true << 1 << 1 << kMoving << 1;
    QTest::newRow("down from row 16") << false << 1 << 16 << kMoving << 16;
    QTest::newRow("up, empty current cell") << true << 3 << 5 << "" << 5;
    QTest::newRow("down, empty current cell") << false << 3 << 5 << "" << 5;
  }
  void moveChannel() {
    QFETCH(bool, up);
    QFETCH(int, column);
    QFETCH(int, from);
    QFETCH(QString, currentCell);
    QFETCH(int, to);
    ChannelEditorBench bench;
    // Row 1 has no channel above it and row 16 none below, so these two cases get a single
    // neighbour.
    if (from > 1) bench.putChannel(from - 1, kAbove);
    if (from < 16) bench.putChannel(from + 1, kBelow);
    bench.putChannel(from, kMoving);
    // Written after putChannel, so in the empty cases it blanks just this cell: the channel's
    // other texts stay, yet the move must not happen.
    bench.table.setCell(column, from, currentCell);
    const QStringList moving = bench.rowTexts(from);
    const QStringList neighbour = bench.rowTexts(to);
    bench.editor.setCurrentCell(column, from);
    // Made after setCurrentCell, so that a signal from that call is not counted.
    QSignalSpy current(&bench.editor, &ChannelEditor::currentCellChanged);
    up ? bench.editor.moveChannelUp() : bench.editor.moveChannelDown();
    QCOMPARE(bench.editor.CurrentRow(), to);
    QCOMPARE(bench.editor.CurrentCol(), column);
    // The grid selects the cell the channel moved to, so that it stays the highlighted one.
    QCOMPARE(current.count(), to == from ? 0 : 1);
    if (to != from) QCOMPARE(current.at(0), QVariantList({column, to}));
    QCOMPARE(bench.rowTexts(to), moving);
    QCOMPARE(bench.rowTexts(from), neighbour);
  }

  void movingTwiceMovesTheSameChannelTwoRows() {
    ChannelEditorBench bench;
    bench.putChannel(6, "460.00000");
    bench.putChannel(7, kBelow);
    bench.putChannel(8, kMoving);
    bench.click(1, 8);
    // The first move takes 440 to row 7 and 450 down to row 8; the second takes 440 to row 6 and
    // 460 down to row 7.
    bench.editor.moveChannelUp();
    bench.editor.moveChannelUp();
    QCOMPARE(bench.editor.CurrentRow(), 6);
    QCOMPARE(bench.table.cell(1, 6), kMoving);
    QCOMPARE(bench.table.cell(1, 7), QString("460.00000"));
    QCOMPARE(bench.table.cell(1, 8), kBelow);
  }

  void moveCommitsTheTypedFrequencyFirst() {
    ChannelEditorBench bench;
    bench.click(1, 4);
    bench.type(bench.editor.frequencyEditor, "435.1");
    // Row 4 started empty, so without the commit the current cell would hold nothing and the
    // channel would stay.
    bench.editor.moveChannelDown();
    QCOMPARE(bench.editor.CurrentRow(), 5);
    QCOMPARE(bench.table.cell(1, 5), QString("435.10000"));
    QCOMPARE(bench.table.cell(3, 5), QString("435.10000"));
    QCOMPARE(bench.table.cell(5, 5), QString("High"));
    QCOMPARE(bench.rowTexts(4), QStringList(12, QString()));
    // The editor stays over row 4 and goes, holding the moved channel's frequency.
    QCOMPARE(bench.editor.frequencyEditor.text(), QString("435.10000"));
    QVERIFY(!bench.editor.frequencyEditor.isVisible());
  }

  void moveOntoAnEmptyRow() {
    ChannelEditorBench bench;
    bench.putChannel(2, kMoving);
    bench.editor.setCurrentCell(1, 2);
    bench.editor.moveChannelUp();
    QCOMPARE(bench.table.cell(1, 1), kMoving);
    QVERIFY(!bench.table.channelExists(2));
  }

  void deleteKeyKeepsColumn12AndDeleteChannelClearsIt_data() {
    QTest::addColumn<bool>("key");
    QTest::addColumn<QString>("column12");
    QTest::newRow("Delete key") << true << "Scrambler";
    QTest::newRow("Delete channel") << false << "";
  }
  void deleteKeyKeepsColumn12AndDeleteChannelClearsIt() {
    QFETCH(bool, key);
    QFETCH(QString, column12);
    ChannelEditorBench bench;
    bench.putChannel(3);
    bench.putChannel(4);
    bench.table.setCell(12, 3, "Scrambler");
    bench.click(1, 3);
    key ? bench.editor.gridKeyDown(Qt::Key_Delete) : bench.editor.deleteChannel();
    QStringList expected(12, QString());
    // rowTexts starts at column 1, so column 12 is at index 11.
    expected[11] = column12;
    QCOMPARE(bench.rowTexts(3), expected);
    QVERIFY(bench.table.channelExists(4));
    QVERIFY(!bench.editor.frequencyEditor.isVisible());
  }

  void deleteAllEmptiesEveryChannel() {
    ChannelEditorBench bench;
    // Column 0 holds the row numbers and row 0 a heading; neither belongs to a channel, so both
    // must outlast deleteAll.
    for (int row = 1; row <= 16; ++row) bench.table.setCell(0, row, QString::number(row));
    bench.table.setCell(1, 0, "RX");
    for (int row : {1, 9, 16}) bench.putChannel(row);
    bench.table.setCell(12, 9, "Compander");
    bench.click(1, 9);
    bench.editor.deleteAll();
    for (int row = 1; row <= 16; ++row) {
      QCOMPARE(bench.rowTexts(row), QStringList(12, QString()));
      QCOMPARE(bench.table.cell(0, row), QString::number(row));
    }
    QCOMPARE(bench.table.cell(1, 0), QString("RX"));
    QVERIFY(!bench.editor.frequencyEditor.isVisible());
  }
};

QTEST_GUILESS_MAIN(RowOperationsTest)
#include "tst_RowOperations.moc"
