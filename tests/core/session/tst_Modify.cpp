/*
 * Runs Modify against a simulated radio and checks three things: the reported result, the frames
 * sent and the duty block the radio holds afterwards. A full run sends the hand-shake, the status
 * request, the block read, the block write and the closing frame. Refusals and failures cut this
 * short, but the closing frame still ends the exchange. Each test has its own bench and prepares
 * the radio's block or the relay's replies before it calls modify, which reads the block afresh.
 */
#include <QtTest>

#include "ServiceBench.h"

using namespace q5;
using namespace q5::test;
using q5::sim::hexBytes;
using q5::sim::hexText;
using serviceframes::DutyBlockAddress;

namespace {

// The last byte, hex 10, asks for the 16 bytes of the block. They are counted from d0, which puts
// the marker at d14 and the class at d15.
const QString DutyRead = "520301B010";
// The simulated radio's duty block: d7 = d10 = 100, marker 0D, class 0.
const QString DefaultDuty = "28303840485058645A5064463C320D00";

// Looks into the simulated radio directly, so it adds no frame to the sent list.
QString dutyBlock(const ServiceBench& bench) {
  return hexText(bench.radio.serviceBlock(DutyBlockAddress, 16));
}

}  // namespace

// Modify of the read/write window: the radio's transmit-duty class.
class ModifyTest : public QObject {
  Q_OBJECT
 private slots:
  void movesD7AndD10ByTenPerClassStep_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("classIndex");
    QTest::addColumn<QString>("after");
    // Two classes up take 2 * 10 from d7 and d10: 100 - 20 = 80, from hex 64 to 50. The next row
    // goes three down: 70 + 30 = 100, from hex 46 to 64.
    QTest::newRow("class 0 to 2") << DefaultDuty << 2 << "28303840485058505A5050463C320D02";
    QTest::newRow("class 3 to 0") << "28303840485058465A5046463C320D03" << 0
                                  << "28303840485058645A5064463C320D00";
    // Choosing the class already set still sends the write frame, with the block unchanged.
    QTest::newRow("same class") << DefaultDuty << 0 << DefaultDuty;
  }
  void movesD7AndD10ByTenPerClassStep() {
    QFETCH(QString, before);
    QFETCH(int, classIndex);
    QFETCH(QString, after);
    ServiceBench bench;
    bench.radio.setServiceBlock(DutyBlockAddress, hexBytes(before));
    bench.attachWindowPort();
    const ServiceResult result = bench.modify(classIndex);
    QVERIFY2(result.ok(), qPrintable(result.detail()));
    QCOMPARE(bench.relay.sent,
             (QStringList{ServiceHandshake, Status, DutyRead, "571201B0" + after, Closing}));
    QCOMPARE(dutyBlock(bench), after);
    // The read/write window keeps its port open.
    QVERIFY(bench.windowPort.isOpen());
  }

  void blockNotMarkedIsNotWritten() {
    ServiceBench bench;
    // This single byte lands on d14 and replaces the marker 0D. It has to be set before the block
    // is noted for the comparison below.
    bench.radio.setServiceBlock(serviceframes::SupplyCalibrationAddress, hexBytes("FF"));
    const QString before = dutyBlock(bench);
    bench.attachWindowPort();
    const ServiceResult result = bench.modify(2);
    // A missing marker is no failure: the result stays ok, and only its detail tells that the
    // block was left alone.
    QVERIFY(result.ok());
    QVERIFY2(result.detail().contains("d14 is FF"), qPrintable(result.detail()));
    QCOMPARE(bench.relay.sent, (QStringList{ServiceHandshake, Status, DutyRead, Closing}));
    QCOMPARE(dutyBlock(bench), before);
  }

  void busyBlockReadsAreRepeated() {
    ServiceBench bench;
    bench.relay.answer(DutyRead, {Busy, Busy, Busy});
    bench.attachWindowPort();
    QVERIFY(bench.modify(1).ok());
    // Three busy replies and the read that succeeds make 4; the write is requested once.
    QCOMPARE(bench.relay.sent.count(DutyRead), 4);
    QCOMPARE(bench.radio.serviceWriteRequests(), QList<quint16>{DutyBlockAddress});
  }

  // A write that would not fit is refused after the read: nothing is written, the closing frame
  // still goes out.
  void refusedWritesSendNoBlock_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("classIndex");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no class selected") << DefaultDuty << -1 << "none of";
    // d7 is hex 0A, so 10 - 30 = -20. d10 would fit at 100 - 30 = 70, but one value out of range
    // refuses the whole block.
    QTest::newRow("d7 below 0") << "283038404850580A5A5064463C320D00" << 3 << "d7 -20";
  }
  void refusedWritesSendNoBlock() {
    QFETCH(QString, before);
    QFETCH(int, classIndex);
    QFETCH(QString, reason);
    ServiceBench bench;
    bench.radio.setServiceBlock(DutyBlockAddress, hexBytes(before));
    bench.attachWindowPort();
    const ServiceResult result = bench.modify(classIndex);
    QCOMPARE(result.outcome, ServiceResult::Outcome::Refused);
    QVERIFY2(result.detail().contains(reason), qPrintable(result.detail()));
    QCOMPARE(bench.relay.sent, (QStringList{ServiceHandshake, Status, DutyRead, Closing}));
    QCOMPARE(dutyBlock(bench), before);
  }

  void failures_data() {
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("frames");
    // The frame counts include the closing frame: 6 hand-shakes + 1 = 7. The short reply stops
    // before the block's data and, unlike a busy one, is not asked for again: hand-shake, status,
    // read and closing make 4.
    QTest::newRow("six unanswered hand-shakes")
        << ServiceHandshake << QStringList(6, "15") << "service hand-shake" << 7;
    QTest::newRow("block read answered short")
        << DutyRead << QStringList{"571201B0"} << "duty block read" << 4;
    // The frame has to match what modify(2) writes for the default block, or the prepared refusal
    // would not be used.
    QTest::newRow("block write refused") << "571201B028303840485058505A5050463C320D02"
                                         << QStringList{"15"} << "duty block write" << 5;
  }
  void failures() {
    QFETCH(QString, frame);
    QFETCH(QStringList, replies);
    QFETCH(QString, step);
    QFETCH(int, frames);
    ServiceBench bench;
    bench.relay.answer(frame, replies);
    bench.attachWindowPort();
    const ServiceResult result = bench.modify(2);
    QCOMPARE(result.outcome, ServiceResult::Outcome::LinkFailed);
    QVERIFY2(result.detail().contains(step), qPrintable(result.detail()));
    // The check for the step comes first and rules out an empty detail, on which at(0) would be
    // invalid.
    QVERIFY2(result.detail().at(0).isUpper(), qPrintable(result.detail()));
    QCOMPARE(bench.relay.sent.size(), frames);
    QCOMPARE(bench.relay.sent.last(), Closing);
  }

  void proceduresRunModifyUnderTheirGuard() {
    ServiceBench bench;
    bench.attachWindowPort();
    QList<bool> running;
    // Connected before modify runs, so that the change to running is caught too; exactly one start
    // and one end are expected.
    QObject::connect(&bench.procedures, &ServiceProcedures::runningChanged,
                     [&](bool on) { running.append(on); });
    QVERIFY(bench.modify(2).ok());
    QCOMPARE(running, (QList<bool>{true, false}));
    QCOMPARE(bench.radio.serviceWriteRequests(), QList<quint16>{DutyBlockAddress});
  }
};

QTEST_GUILESS_MAIN(ModifyTest)
#include "tst_Modify.moc"
