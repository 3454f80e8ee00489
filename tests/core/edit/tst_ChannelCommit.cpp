/*
 * Covers what the channel editor does when an edited cell is committed. Each test puts text
 * straight into the table of a ChannelEditorBench, usually picks the current cell, calls
 * sendallcell or sendcell and compares the row afterwards. A new channel is filled with its
 * standard values, an existing one has just its edited frequency snapped, and an emptied receive
 * frequency clears the row. Problems arrive through the messageRaised signal, so a spy has to be
 * attached before the commit.
 */
#include <QSignalSpy>
#include <QtTest>

#include "ChannelEditorBench.h"

using namespace q5;
using q5::test::ChannelEditorBench;

class ChannelCommitTest : public QObject {
  Q_OBJECT
 private slots:
  void newChannelGetsItsValues_data() {
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("snapped");
    QTest::newRow("point") << QChar('.') << "435.1234"
                           << "435.12500";
    QTest::newRow("comma") << QChar(',') << "435,1234"
                           << "435,12500";
    // Column 1 is pulled up to the lower band edge first, and column 3 then has to show that same
    // 400.00000, not the typed 399.
    QTest::newRow("below band") << QChar('.') << "399"
                                << "400.00000";
  }
  void newChannelGetsItsValues() {
    QFETCH(QChar, separator);
    QFETCH(QString, typed);
    QFETCH(QString, snapped);
    ChannelEditorBench bench(separator);
    bench.table.setCell(1, 4, typed);
    // sendallcell takes no arguments and works on the current cell, so the cell has to be chosen
    // first.
    bench.editor.setCurrentCell(1, 4);
    bench.editor.sendallcell();
    const QStringList expected = {snapped, "Off", snapped, "Off", "High", "Wide",
                                  "On",    "Off", "On",    "Off", "Off",  "Off"};
    QCOMPARE(bench.rowTexts(4), expected);
  }

  // A channel that already has a receive tone only has its edited frequency snapped.
  void existingChannelHasItsFrequencySnapped_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("snapped");
    QTest::newRow("receive") << 1 << "440.0031"
                             << "440.00500";
    QTest::newRow("transmit") << 3 << "440.0031"
                              << "440.00500";
    QTest::newRow("transmit above band") << 3 << "471"
                                         << "470.00000";
  }
  void existingChannelHasItsFrequencySnapped() {
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, snapped);
    ChannelEditorBench bench;
    bench.putChannel(2);
    // This differs from the standard "Off", so the test would notice a commit that filled the row
    // with new-channel values again.
    bench.table.setCell(4, 2, "D023N");
    bench.table.setCell(column, 2, typed);
    // The row is copied after the edit and changed in one place, so the comparison also proves
    // that the other eleven cells keep their texts. Columns count from 1 and the list from 0.
    QStringList expected = bench.rowTexts(2);
    expected[column - 1] = snapped;
    bench.editor.setCurrentCell(column, 2);
    bench.editor.sendallcell();
    QCOMPARE(bench.rowTexts(2), expected);
  }

  void otherColumnsOfAnExistingChannelAreLeftAlone() {
    ChannelEditorBench bench;
    bench.putChannel(2);
    bench.table.setCell(3, 2, "");  // no transmit frequency
    const QStringList before = bench.rowTexts(2);
    // Column 3 is among them on purpose: committing an empty transmit frequency must leave it
    // empty, neither copying the receive frequency nor clearing the row.
    for (int column : {2, 3, 5, 11}) {
      bench.editor.setCurrentCell(column, 2);
      bench.editor.sendallcell();
    }
    QCOMPARE(bench.rowTexts(2), before);
  }

  void deletedReceiveFrequencyEmptiesTheRow() {
    ChannelEditorBench bench;
    bench.putChannel(7);
    // A non-standard value in the last column shows that clearing reaches the end of the row and
    // does not merely restore defaults.
    bench.table.setCell(12, 7, "Scrambler");
    bench.table.setCell(1, 7, "");
    bench.editor.setCurrentCell(1, 7);
    bench.editor.sendallcell();
    QCOMPARE(bench.rowTexts(7), QStringList(12, QString()));
  }

  void frequencyThatIsNotANumberIsReportedAndKept() {
    ChannelEditorBench bench;
    bench.table.setCell(1, 3, "43x.125");  // as a damaged channel file can leave it
    QSignalSpy messages(&bench.editor, &ChannelEditor::messageRaised);
    bench.editor.setCurrentCell(1, 3);
    bench.editor.sendallcell();
    // Just the unreadable text may remain: a failed snap must not add the standard values, or the
    // row would look like a finished channel.
    QStringList expected(12, QString());
    expected[0] = "43x.125";
    QCOMPARE(bench.rowTexts(3), expected);
    QCOMPARE(messages.count(), 1);
    const auto message = messages.at(0).at(0).value<EditorMessage>();
    QCOMPARE(message.id, EditorMessage::Id::UnreadableFrequency);
    QVERIFY(message.isError());
    // The message carries the cell and its raw text, so a receiver can point to the place without
    // asking the editor for its current cell.
    QCOMPARE(message.row, 3);
    QCOMPARE(message.column, 1);
    QCOMPARE(message.text, QString("43x.125"));
    QVERIFY(message.englishText().contains("Channel 3"));
    QVERIFY(message.englishText().contains("\"43x.125\""));
  }

  void withoutBandTheCommitSnapsAndSaysSo() {
    ChannelEditorBench bench('.', "");
    bench.table.setCell(1, 1, "480.0031");
    QSignalSpy messages(&bench.editor, &ChannelEditor::messageRaised);
    // No cell was chosen, so this relies on the editor starting at column 1, row 1.
    bench.editor.sendallcell();
    QCOMPARE(bench.table.cell(1, 1), QString("480.00500"));
    // A missing band does not stop the commit: the transmit frequency and the standard values are
    // still filled in, and the message is a notice, not an error.
    QCOMPARE(bench.table.cell(3, 1), QString("480.00500"));
    QCOMPARE(bench.table.cell(5, 1), QString("High"));
    QCOMPARE(messages.count(), 1);
    const auto message = messages.at(0).at(0).value<EditorMessage>();
    QCOMPARE(message.id, EditorMessage::Id::NoBandSelected);
    QVERIFY(!message.isError());
    QVERIFY(message.englishText().contains("No band is selected"));
  }

  void bandIsReadAtEachCommit() {
    ChannelEditorBench bench;
    QString band = "400-470MHz";
    // The lambda holds a reference, so the assignment below changes what the editor reads. With a
    // band remembered from this call, 445 would stay inside 400-470; reading it at the commit
    // gives 430.
    bench.editor.setBandTextSource([&band] { return band; });
    band = "400-430MHz";
    bench.table.setCell(1, 1, "445");
    bench.editor.sendallcell();
    QCOMPARE(bench.table.cell(1, 1), QString("430.00000"));
  }

  void sendcellSnapsOneCellOnly() {
    ChannelEditorBench bench;
    bench.table.setCell(3, 9, "435.006");
    // sendcell is given its column and row, so no current cell is set. The row has no receive
    // frequency, and the empty cells around the snapped one show that no new channel is filled in.
    QVERIFY(bench.editor.sendcell(3, 9));
    QCOMPARE(bench.rowTexts(9),
             QStringList({"", "", "435.00625", "", "", "", "", "", "", "", "", ""}));
  }
};

QTEST_GUILESS_MAIN(ChannelCommitTest)
#include "tst_ChannelCommit.moc"
