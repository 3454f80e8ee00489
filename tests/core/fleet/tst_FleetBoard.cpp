/*
 * Runs a FleetBoard against simulated radios and checks what its rows, summary and saved report
 * say against what the radios really hold and received. Ports have to be refreshed before rows can
 * be named, selected or run. A search or write then starts on the board, ends with a running
 * signal, and leaves a result in the rows and an entry in the history that summary and report draw
 * on. Rows show the latest run, while the history outlives later searches and retries, so several
 * tests compare the two.
 */
#include <QtTest>

#include "FleetBench.h"
#include "TestFiles.h"
#include "file/CsvText.h"
#include "fleet/FleetBoard.h"
#include "radio/IdentityBlocks.h"
#include "session/CommunicationLog.h"

using namespace q5;
using namespace q5::test;
using namespace q5::memorymap;

namespace {

// The board of the window over a fleet bench: every radio of the bench is a row, COM1 to COMn.
class BoardBench : public FleetBench {
 public:
  // The backup directory is set before any run, since a write leaves a backup there for each radio
  // that answers. The first channel is changed so that a write has blocks to send; with a file
  // equal to the radios' contents there would be nothing to change.
  explicit BoardBench(int count) : FleetBench(count) {
    board.setBackupDir(backups.path());
    changeFirstChannel();
  }

  // Runs a search or write of the board and waits for its end; false when it was refused (the
  // reason is warned) or did not end.
  [[nodiscard]] bool run(const std::function<Done()>& command) {
    // Turns true when the board reports that it stopped running, and false again if it starts.
    bool ended = false;
    // Connected before the command is called, so that a change signalled while the command is
    // still starting is heard too.
    const QMetaObject::Connection heard =
        QObject::connect(&board, &FleetBoard::runningChanged, [&ended](bool on) { ended = !on; });
    const Done started = command();
    if (!started) qWarning("%s", qPrintable(started.problem().text()));
    // A refused command starts nothing and would signal no end, so the wait is skipped for it and
    // the result is false at once.
    const bool finished =
        started && waitUntil(&board, &FleetBoard::runningChanged, 60000, [&] { return ended; });
    // The lambda holds a reference to a local variable, and the board lives on after this call.
    // Left connected, the next run would write to a variable that no longer exists.
    QObject::disconnect(heard);
    return finished;
  }

  // Counts from 0 like the rows, so radio(0) is the one on COM1.
  const sim::SimulatedRadio& radio(int index) const { return *radios.at(size_t(index))->radio; }

  // Built on the session of the base class, which is constructed before this member and destroyed
  // after it.
  FleetBoard board{session};
};

// A sample radio that refuses channel 1. The fault is given as text with the block's address in
// base 16, so an address of 16 would make "@10:nak". The retry test relies on the fault being used
// up by the first write.
sim::RadioOptions failingOnce() {
  sim::RadioOptions options = FleetBench::sampleRadio();
  QString error;
  options.fault =
      sim::InjectedFault::parse(QStringLiteral("@%1:nak").arg(channelAddress(1), 0, 16), error);
  return options;
}

}  // namespace

class FleetBoardTest : public QObject {
  Q_OBJECT
 private slots:
  // Covers a whole write over four ports, one of them empty: contents, names, texts, log, backups
  // and report.
  void writeAllGivesEachRadioThePlanAndItsRowsName() {
    BoardBench bench(4);
    // The last radio is COM4. Its port still becomes a row, which is why four rows are expected
    // below.
    bench.radios.back()->unplug();
    bench.board.refreshPorts();
    QCOMPARE(bench.board.rows().size(), 4);
    const QStringList names{"ALPHA", "", "CHARLIE", "DELTA"};
    // The empty name of row 1 leaves that radio the name it has, DEMO, as the users expected below
    // show.
    for (int row = 0; row < 4; ++row) bench.board.setUserName(row, names.at(row));
    QVERIFY(bench.run([&] { return bench.board.writeAll(); }));

    // The same plan is held against all three radios though their names differ, so the name block
    // is checked by itself on the next line of the loop.
    const ExchangePlan plan = bench.writePlan();
    const QStringList users{"ALPHA", "DEMO", "CHARLIE"};
    for (int row = 0; row < 3; ++row) {
      QCOMPARE(differingBlocks(bench.radio(row), plan), QStringList());
      QCOMPARE(nameFromBlock(bench.radio(row).block(UserNameBlock)), users.at(row));
      // The found text follows the write: it shows the new name, not the one the radio first
      // answered with.
      QCOMPARE(bench.board.foundText(row), "SKIF  " + users.at(row));
      QVERIFY2(bench.board.resultText(row).endsWith("blocks changed, verified"),
               qPrintable(bench.board.resultText(row)));
    }
    QCOMPARE(bench.board.foundText(3), QString("no radio"));
    QCOMPARE(bench.board.summary(), QString("3 written, 0 failed, 1 without a radio"));
    // An empty port is counted apart from the failures, so there is nothing to retry.
    QVERIFY(!bench.board.hasFailed());
    // Every port's frames are in the communication log, named by their port.
    QCoreApplication::processEvents();
    const CommunicationLog& log = bench.session.communicationLog;
    QStringList meanings;
    for (int row = 0; row < log.rowCount(); ++row)
      meanings << log.index(row, CommunicationLog::MeaningColumn).data().toString();
    // This loop includes the unplugged COM4: its hand-shake was sent and logged although nothing
    // answered. The write frames are looked for on the first three ports.
    for (int row = 0; row < 4; ++row)
      QVERIFY2(meanings.contains(QString("COM%1: hand-shake").arg(row + 1)),
               qPrintable(meanings.join('\n')));
    for (int row = 0; row < 3; ++row)
      QVERIFY(meanings.contains(QString("COM%1: write channel 1, part 1").arg(row + 1)));
    // Each radio that answered kept a backup of its own.
    QCOMPARE(QDir(bench.backups.path()).entryList(QDir::Files).size(), 3);

    // The report: the header and one row per port in the order they ended, as q5ctl --report
    // writes it.
    const QString report = bench.backups.filePath("fleet.csv");
    QCOMPARE(bench.board.reportText(),
             QString("No report file is chosen yet. Results not saved: 4; Save report... saves "
                     "them to one."));
    QVERIFY(bench.board.saveReport(report));
    QCOMPARE(bench.board.reportText(), "Report saved: " + report);
    const Result<QList<QStringList>> rows = parseCsv(QString::fromUtf8(readFile(report)));
    QVERIFY(rows);
    QCOMPARE(rows->size(), 5);
    QCOMPARE(rows->at(0), reportColumns());
    // Columns are found by name, so the test holds if their order changes.
    const int port = int(reportColumns().indexOf("port"));
    const int user = int(reportColumns().indexOf("user"));
    const int result = int(reportColumns().indexOf("result"));
    QStringList reported;
    for (const QStringList& row : rows->mid(1))
      reported << row.at(port) + ' ' + row.at(user) + ' ' + row.at(result);
    // The radios are written at the same time and may end in any order, so the rows are sorted
    // before they are compared. COM4 has two blanks below because its user cell is empty.
    reported.sort();
    QCOMPARE(reported,
             (QStringList{"COM1 ALPHA ok", "COM2 DEMO ok", "COM3 CHARLIE ok", "COM4  no radio"}));
  }

  void aFailedRowKeepsItsMessageAndRetryRunsOnlyIt() {
    BoardBench bench(2);
    // The failing radio comes third, so it is COM3 and row 2.
    bench.addRadio(failingOnce());
    bench.board.refreshPorts();
    QVERIFY(bench.run([&] { return bench.board.writeAll(); }));
    QVERIFY(bench.board.hasFailed());
    const FleetRow& failed = bench.board.rows().at(2);
    QCOMPARE(failed.record->resultText(), QString("failed: channel 1"));
    QVERIFY(!failed.message.isEmpty());
    // simplified() turns line breaks and runs of blanks into single blanks, which keeps the
    // message on the one line a row has.
    QCOMPARE(bench.board.resultText(2), "Failed: " + failed.message.simplified());
    QCOMPARE(bench.board.summary(), QString("2 written, 1 failed, 0 without a radio"));

    // Frame counts from before the retry. Equal counts afterwards prove that the written radios
    // were not sent even a hand-shake.
    const qsizetype framesBefore[] = {bench.radio(0).receivedFrames().size(),
                                      bench.radio(1).receivedFrames().size()};
    QVERIFY(bench.run([&] { return bench.board.retryFailed(); }));
    QCOMPARE(bench.radio(0).receivedFrames().size(), framesBefore[0]);
    QCOMPARE(bench.radio(1).receivedFrames().size(), framesBefore[1]);
    QCOMPARE(bench.board.rows().at(2).record->outcome, RadioOutcome::Succeeded);
    QVERIFY(bench.board.rows().at(2).message.isEmpty());
    QCOMPARE(differingBlocks(bench.radio(2), bench.writePlan()), QStringList());
    QVERIFY(!bench.board.hasFailed());
    // The rows the retry left alone keep their records, and every radio counts, once.
    QCOMPARE(bench.board.rows().at(0).record->outcome, RadioOutcome::Succeeded);
    // Four attempts were made on three radios. The retry replaces the failure in the count, giving
    // 3 written and not 3 written with 1 failed.
    QCOMPARE(bench.board.summary(), QString("3 written, 0 failed, 0 without a radio"));

    // The report holds every attempt in the order they ended: the failure before its retry.
    const QString report = bench.backups.filePath("fleet.csv");
    // Saved twice to the same file: the second save must add nothing. Five rows remain, the
    // header, three first attempts and one retry.
    QVERIFY(bench.board.saveReport(report));
    QVERIFY(bench.board.saveReport(report));
    const Result<QList<QStringList>> rows = parseCsv(QString::fromUtf8(readFile(report)));
    QVERIFY(rows);
    QCOMPARE(rows->size(), 5);
    const int port = int(reportColumns().indexOf("port"));
    const int result = int(reportColumns().indexOf("result"));
    QStringList attempts;
    for (const QStringList& row : rows->mid(1)) attempts << row.at(port) + ' ' + row.at(result);
    // The first three attempts ended in no fixed order, so the failure may be any of them; the
    // retry began after all had ended and must be last.
    QVERIFY2(attempts.mid(0, 3).contains("COM3 failed: channel 1"),
             qPrintable(attempts.join(", ")));
    QCOMPARE(attempts.last(), QString("COM3 ok"));
  }

  // A search shows only what it found: no row keeps an earlier write's result. The radios it
  // finds again stay written; one plugged in since is counted beside them.
  void findRadiosStartsTheRowsResultsAnew() {
    BoardBench bench(2);
    bench.board.refreshPorts();
    QVERIFY(bench.run([&] { return bench.board.writeAll(); }));
    QVERIFY(bench.board.resultText(0).startsWith("Written: "));
    QVERIFY(bench.run([&] { return bench.board.findRadios(); }));
    for (int row = 0; row < 2; ++row) {
      QCOMPARE(bench.board.resultText(row), QString());
      QVERIFY(!bench.board.rows().at(row).record);
    }
    // The rows hold no record now, but the history still has both writes.
    QVERIFY(bench.board.hasRecords());
    QCOMPARE(bench.board.summary(), QString("2 written, 0 failed, 0 without a radio"));

    bench.radios.at(0)->plugIn(FleetBench::sampleRadio());
    // The new radio is renamed before the search so that it differs from the DEMO written on the
    // same port. That makes it a radio found and not written.
    bench.radios.at(0)->radio->setBlock(UserNameBlock, nameBlock("OTHER").value());
    bench.radios.at(1)->unplug();
    QVERIFY(bench.run([&] { return bench.board.findRadios(); }));
    QCOMPARE(bench.board.foundText(0), QString("SKIF  OTHER"));
    QCOMPARE(bench.board.resultText(1), QString("no radio"));
    // Neither written radio is on its port now, yet both still count. COM1 adds the one found,
    // COM2 the one without a radio.
    QCOMPARE(bench.board.summary(),
             QString("2 written, 0 failed, 1 without a radio, 1 found and not written"));
  }

  void aWriteThatCannotBeDoneSendsNothing_data() {
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<QString>("problem");
    // The name has eight characters, one more than a user name can have.
    QTest::newRow("name too long") << "EIGHTCHR"
                                   << "433.02500"
                                   << "COM2: \"EIGHTCHR\" is longer";
    QTest::newRow("name not ASCII")
        << QString::fromUtf8("ÄB") << "433.02500" << QString::fromUtf8("COM2: the character \"Ä\"");
    // The message shows the escape character in readable form and counts positions from 1: A is at
    // 1, the escape at 2.
    QTest::newRow("name with a control character")
        << "A\x1B[2J"
        << "433.02500"
        << "COM2: the user name \"A\\x1B[2J\" has a control character at position 2";
    // The empty name leaves the frequency as the one thing wrong. The value belongs to the
    // channels all rows share, so the problem names no port.
    QTest::newRow("value not storable") << ""
                                        << "500.00000"
                                        << "No radio was written";
  }
  void aWriteThatCannotBeDoneSendsNothing() {
    QFETCH(QString, userName);
    QFETCH(QString, frequency);
    QFETCH(QString, problem);
    BoardBench bench(2);
    bench.session.channels.setCell(1, 1, frequency);
    bench.board.refreshPorts();
    bench.board.setUserName(1, userName);
    // Called directly and not through run(), as a refusal is the expected outcome and there is no
    // end to wait for.
    const Done refused = bench.board.writeAll();
    QVERIFY(!refused);
    QVERIFY2(refused.problem().text().startsWith(problem), qPrintable(refused.problem().text()));
    QVERIFY(!bench.board.running());
    // COM1 has nothing wrong with its name and still gets no frame: all rows are checked before
    // the first one is sent anything.
    for (int index = 0; index < 2; ++index) QVERIFY(bench.radio(index).receivedFrames().isEmpty());
  }

  // A search asks only the selected rows; a refresh keeps each port's row as it was.
  void findRadiosFillsTheSelectedRows() {
    BoardBench bench(3);
    bench.radios.at(1)->unplug();
    bench.board.refreshPorts();
    bench.board.setSelected(2, false);
    bench.board.setUserName(2, "KEEP");
    QVERIFY(bench.run([&] { return bench.board.findRadios(); }));
    QCOMPARE(bench.board.foundText(0), QString("SKIF  DEMO"));
    QCOMPARE(bench.board.foundText(1), QString("no radio"));
    QCOMPARE(bench.board.foundText(2), QString());
    QVERIFY(bench.radio(2).receivedFrames().isEmpty());
    // COM3 was not selected, so it is missing from the total: two ports were asked and one
    // answered.
    QCOMPARE(bench.board.summary(), QString("Radios found: 1 of 2 ports"));
    QVERIFY(!bench.board.hasRecords());
    QCOMPARE(bench.board.reportText(), QString());

    bench.board.refreshPorts();
    QCOMPARE(bench.board.rows().size(), 3);
    QCOMPARE(bench.board.foundText(0), QString("SKIF  DEMO"));
    QVERIFY(!bench.board.rows().at(2).selected);
    QCOMPARE(bench.board.rows().at(2).userName, QString("KEEP"));

    // The radio found is the one written, counted once.
    QVERIFY(bench.run([&] { return bench.board.writeAll(); }));
    QCOMPARE(bench.board.summary(), QString("1 written, 0 failed, 1 without a radio"));
  }
};

QTEST_GUILESS_MAIN(FleetBoardTest)
#include "tst_FleetBoard.moc"
