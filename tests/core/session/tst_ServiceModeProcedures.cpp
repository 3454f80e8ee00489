/*
 * Runs the radio's service-mode procedures for aging, squelch and power supply against a simulated
 * radio and checks the exact frames exchanged. Each test builds a fresh ServiceBench, may first
 * change the radio's options or queue replies on the relay, then starts a procedure and compares
 * the result, the frames in relay.sent and the supply label. The expected traffic is hand-shake,
 * status request, the procedure's own frames, then the closing frame, which is sent after failures
 * too. Frames are hex texts, so a stored byte can be read off the end of a write frame.
 */
#include <QtTest>

#include "ServiceBench.h"

using namespace q5;
using namespace q5::sim;
using namespace q5::test;
using q5::sim::hexText;

namespace {

const QString Aging = "56084556750045567500";
const QString Measure = "5503079010";

RadioOptions busyRadio(int busy) {
  RadioOptions options;
  options.busyCount = busy;
  return options;
}

}  // namespace

// Aging, power-supply and squelch adjustment, in the radio's service mode.
class ServiceModeProceduresTest : public QObject {
  Q_OBJECT
 private slots:
  // Squelch adjustment differs from this sequence by sending nothing between the status reply and
  // the closing frame.
  void agingSendsTheAgingFrameInServiceMode() {
    ServiceBench bench;
    const ServiceResult result = bench.aging();
    QVERIFY2(result.ok(), qPrintable(result.detail()));
    QCOMPARE(bench.relay.sent, (QStringList{ServiceHandshake, Status, Aging, Closing}));
    // The closing frame is still on its way when the procedure returns.
    QTRY_VERIFY(!bench.radio.inServiceMode());
    // Aging succeeds without a message to show, and so does a supply adjustment, whose outcome
    // goes to the label instead.
    QVERIFY(!adjustmentMessage(result));
  }

  // Two busy replies cost two extra status requests: busy, busy, ready makes three in a row, and
  // the aging frame must wait for the third.
  void busyStatusRepliesAreRepeatedUntilReady() {
    ServiceBench bench(busyRadio(2));
    QVERIFY(bench.aging().ok());
    QCOMPARE(bench.relay.sent,
             (QStringList{ServiceHandshake, Status, Status, Status, Aging, Closing}));
  }

  // The limit lies between these rows: after 50 busy replies the 51st request is still sent and
  // may succeed, while a 51st busy reply ends the procedure.
  void busyRepliesAreTakenFiftyTimesInARow_data() {
    QTest::addColumn<int>("busy");
    QTest::addColumn<bool>("ready");
    QTest::newRow("50 busy replies") << 50 << true;
    QTest::newRow("51 busy replies") << 51 << false;
  }
  void busyRepliesAreTakenFiftyTimesInARow() {
    QFETCH(int, busy);
    QFETCH(bool, ready);
    ServiceBench bench(busyRadio(busy));
    const ServiceResult result = bench.adjustSquelch();
    QCOMPARE(result.ok(), ready);
    // The count is 51 in both rows. With 50 busy replies the last request gets the ready reply;
    // with 51 the last one is also busy and no 52nd follows.
    QCOMPARE(bench.relay.sent.count(Status), 51);
    QCOMPARE(bench.relay.sent.last(), Closing);
    if (!ready) QVERIFY2(result.detail().contains("still busy"), qPrintable(result.detail()));
  }

  void squelchEntersAndLeavesServiceMode() {
    ServiceBench bench;
    // A label left by an earlier supply adjustment is put in first, to show that adjusting the
    // squelch does not clear it.
    bench.values.supplyResult.setText(SupplyOk);
    QVERIFY(bench.adjustSquelch().ok());
    QCOMPARE(bench.relay.sent, (QStringList{ServiceHandshake, Status, Closing}));
    QCOMPARE(bench.values.supplyResult.text(), SupplyOk);
  }

  void unansweredServiceHandshakeFailsAfterThreeTries() {
    RadioOptions options;
    // A word other than the expected one counts as no answer, so the hand-shake is repeated. Three
    // sends in total are allowed, and the status request is never reached.
    options.handshakeWord = "QMRADI";
    ServiceBench bench(options);
    const ServiceResult result = bench.aging();
    QCOMPARE(result.outcome, ServiceResult::Outcome::LinkFailed);
    QVERIFY2(result.detail().startsWith("The radio did not answer the service hand-shake"),
             qPrintable(result.detail()));
    QCOMPARE(bench.relay.sent,
             (QStringList{ServiceHandshake, ServiceHandshake, ServiceHandshake, Closing}));
  }

  void statusNeitherReadyNorBusyFails() {
    ServiceBench bench;
    // A reply that is neither ready nor busy is not retried: one status request is sent, then the
    // closing frame, and the message quotes the reply.
    bench.relay.answer(Status, {"150015"});
    const ServiceResult result = bench.aging();
    QCOMPARE(result.outcome, ServiceResult::Outcome::LinkFailed);
    QVERIFY2(result.detail().startsWith("The radio did not answer the status request with 060006 "
                                      "(reply 150015)."),
             qPrintable(result.detail()));
    QCOMPARE(bench.relay.sent, (QStringList{ServiceHandshake, Status, Closing}));
  }

  // The supply's calibration value is stored only from 64 to 112.
  void supplyAdjustment_data() {
    QTest::addColumn<int>("reading");
    QTest::addColumn<int>("others");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("stored");
    // The four rows fit a whole-number mean of the four readings less 33: 387 / 4 gives 96, so 63;
    // 388 / 4 gives 97, so 64; 583 / 4 gives 145, so 112; 584 / 4 gives 146, so 113. The sums sit
    // on both sides of each limit, so rounding the mean up would fail here.
    QTest::newRow("sum 387: 63") << 0x60 << 0x61 << SupplyFail << "0D";
    QTest::newRow("sum 388: 64") << 0x61 << 0x61 << SupplyOk << "40";
    QTest::newRow("sum 583: 112") << 0x91 << 0x92 << SupplyOk << "70";
    QTest::newRow("sum 584: 113") << 0x92 << 0x92 << SupplyFail << "0D";
  }
  void supplyAdjustment() {
    QFETCH(int, reading);
    QFETCH(int, others);
    QFETCH(QString, label);
    QFETCH(QString, stored);
    RadioOptions options;
    options.supply = {quint8(reading), quint8(others), quint8(others), quint8(others)};
    ServiceBench bench(options);
    const ServiceResult result = bench.adjustSupply();
    // A value out of range is still a successful procedure, as the exchange itself worked; the
    // label alone tells the user that the supply failed.
    QVERIFY2(result.ok(), qPrintable(result.detail()));
    QVERIFY(!adjustmentMessage(result));
    QCOMPARE(bench.values.supplyResult.text(), label);
    // Stored texts are hex: 64 is "40" and 112 is "70". In the failing rows "0D" is what the radio
    // holds with no write sent.
    QCOMPARE(hexText(bench.radio.serviceBlock(serviceframes::SupplyCalibrationAddress, 1)), stored);
    // The fifth frame is the calibration write. Out of range it is left out, leaving hand-shake,
    // status, measurement and closing.
    QCOMPARE(bench.relay.sent.size(), label == SupplyOk ? 5 : 4);
  }

  void supplyReadings80To83Store96() {
    ServiceBench bench;
    QVERIFY(bench.adjustSupply().ok());
    // The write frame ends in the stored byte, hex 60, which is 96. Readings of hex 80 to 83 add
    // up to 518; a quarter is 129 in whole numbers, and less 33 that gives 96.
    QCOMPARE(bench.relay.sent,
             (QStringList{ServiceHandshake, Status, Measure, "570301BE60", Closing}));
    QCOMPARE(bench.values.supplyResult.text(), SupplyOk);
    QCOMPARE(bench.radio.serviceWriteRequests(),
             QList<quint16>{serviceframes::SupplyCalibrationAddress});
  }

  // Busy is also accepted after the status step, and the frame just sent is repeated rather than
  // the whole sequence: one busy reply makes two measurements, two make three writes.
  void busySupplyRepliesRepeatTheirFrame() {
    ServiceBench bench;
    bench.relay.answer(Measure, {Busy});
    bench.relay.answer("570301BE60", {Busy, Busy});
    QVERIFY(bench.adjustSupply().ok());
    QCOMPARE(bench.relay.sent, (QStringList{ServiceHandshake, Status, Measure, Measure,
                                            "570301BE60", "570301BE60", "570301BE60", Closing}));
    QCOMPARE(bench.values.supplyResult.text(), SupplyOk);
  }

  void supplyFailures_data() {
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("step");
    QTest::newRow("measurement not 54") << Measure << "150015"
                                        << "supply measurement";
    QTest::newRow("calibration write refused") << "570301BE60"
                                               << "15"
                                               << "supply calibration";
  }
  void supplyFailures() {
    QFETCH(QString, frame);
    QFETCH(QString, reply);
    QFETCH(QString, step);
    ServiceBench bench;
    // Starting from a good label proves that a failed adjustment clears it, so an old success
    // cannot be taken for the new result.
    bench.values.supplyResult.setText(SupplyOk);
    bench.relay.answer(frame, {reply});
    const ServiceResult result = bench.adjustSupply();
    QCOMPARE(result.outcome, ServiceResult::Outcome::LinkFailed);
    QVERIFY2(result.detail().contains(step), qPrintable(result.detail()));
    // The step names are lower case within the message, yet its first letter must be a capital.
    // The check above has already shown that the text is not empty, which at(0) needs.
    QVERIFY2(result.detail().at(0).isUpper(), qPrintable(result.detail()));
    QVERIFY(bench.values.supplyResult.text().isEmpty());
    QCOMPARE(bench.relay.sent.last(), Closing);
  }

  void aSecondProcedureIsRefusedWhileOneRuns() {
    ServiceBench bench;
    QList<bool> running;
    QList<ServiceResult> results;
    QObject::connect(&bench.procedures, &ServiceProcedures::finished,
                     [&](const ServiceResult& result) { results.append(result); });
    QObject::connect(&bench.procedures, &ServiceProcedures::runningChanged, [&](bool on) {
      running.append(on);
      // The second start comes from inside the signal that reports the first as running. Its
      // refusal adds a result before the call returns, and the isEmpty() test keeps the handler
      // from starting another procedure later.
      if (on && results.isEmpty()) bench.procedures.adjustSupply();
    });
    bench.procedures.aging();
    QVERIFY(waitUntil(&bench.procedures, &ServiceProcedures::finished, 60000,
                      [&] { return results.size() == 2; }));
    // The second start is refused at once; the first runs to its end.
    QCOMPARE(results.at(0).outcome, ServiceResult::Outcome::Busy);
    QVERIFY2(results.at(1).ok(), qPrintable(results.at(1).detail()));
    // The refused start must not emit runningChanged, or listeners would see the first procedure
    // as stopped while it still runs. Nor may it add frames to the relay.
    QCOMPARE(running, (QList<bool>{true, false}));
    QCOMPARE(bench.relay.sent, (QStringList{ServiceHandshake, Status, Aging, Closing}));
  }
};

// The tests need an event loop for signals and timers but no windows, so a main without a GUI is
// enough.
QTEST_GUILESS_MAIN(ServiceModeProceduresTest)
#include "tst_ServiceModeProcedures.moc"
