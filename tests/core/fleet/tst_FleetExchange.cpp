#include <QtTest>

#include "FleetBench.h"
#include "protocol/BlockProtocol.h"
#include "radio/IdentityBlocks.h"
#include "radio/MemoryMap.h"
#include "session/ImageBinding.h"

using namespace q5;
using namespace q5::test;
using namespace q5::memorymap;

namespace {

// The hand-shake with the radio's word, as each poll of a watch begins.
const QString Handshake = QStringLiteral("02544152564F53");
const QString EndFrameHex = QStringLiteral("646F");

// A plan that changes channel 1 of the sample radio, so that every radio has blocks to take.
ExchangePlan changedPlan(FleetBench& bench) {
  // Has to precede writePlan(), which reads the session's channels; changed later, the cells would
  // not reach the plan.
  bench.changeFirstChannel();
  ExchangePlan plan = bench.writePlan();
  plan.safety = WriteSafety{true, true, false};
  return plan;
}

}  // namespace

class FleetExchangeTest : public QObject {
  Q_OBJECT
 private slots:
  void fourRadiosWrittenAtOnceAllHoldTheFile() {
    FleetBench bench(4);
    const QStringList names{"ALPHA", "BRAVO", "", "DELTA"};
    for (int index = 0; index < 4; ++index) bench.targets[index].userName = names.at(index);
    bench.targets[2].userName.reset();  // the third keeps its own name
    const ExchangePlan plan = changedPlan(bench);
    QVERIFY(bench.runOnce(plan));

    QCOMPARE(bench.fleet.records().size(), 4);
    for (const RadioRecord& record : bench.fleet.records())
      QVERIFY2(record.outcome == RadioOutcome::Succeeded, qPrintable(record.message));
    const QStringList expectedUsers{"ALPHA", "BRAVO", "DEMO", "DELTA"};
    int blocksWritten[4] = {};
    for (int index = 0; index < 4; ++index) {
      const sim::SimulatedRadio& radio = *bench.radios.at(size_t(index))->radio;
      QCOMPARE(differingBlocks(radio, plan), QStringList());
      QCOMPARE(nameFromBlock(radio.block(UserNameBlock)), expectedUsers.at(index));
    }
    for (const RadioRecord& record : bench.fleet.records()) {
      const int index = int(
          std::find_if(bench.targets.begin(), bench.targets.end(),
                       [&](const FleetTarget& target) { return target.device == record.device; }) -
          bench.targets.begin());
      QVERIFY2(record.outcome == RadioOutcome::Succeeded, qPrintable(record.message));
      QCOMPARE(record.exitCode, 0);
      QCOMPARE(record.port, bench.targets.at(index).port);
      QCOMPARE(record.identity.user, expectedUsers.at(index));
      QCOMPARE(record.identity.model, QString("SKIF"));
      QCOMPARE(record.identity.band, QString("400-470MHz"));
      QVERIFY2(QFileInfo::exists(record.backup), qPrintable(record.backup));
      blocksWritten[index] = record.blocksWritten;
    }
    // The same blocks differ in every sample radio; the user name is one more where one is given.
    QCOMPARE(blocksWritten[0], blocksWritten[2] + 1);
    // Each radio kept a backup of its own.
    QCOMPARE(QDir(bench.backups.path()).entryList(QDir::Files).size(), 4);
  }

  void oneRadioFailingLeavesTheOthersWritten() {
    FleetBench bench(3);
    sim::RadioOptions failing = FleetBench::sampleRadio();
    QString error;
    failing.fault =
        sim::InjectedFault::parse(QStringLiteral("@%1:nak").arg(channelAddress(1), 0, 16), error);
    // A fault text that does not parse would leave an ordinary radio, and the test would then fail
    // far from the cause.
    QVERIFY2(failing.fault, qPrintable(error));
    // Added after the three good radios, so it is target 3; the check of the written radios stops
    // before it.
    bench.addRadio(failing);
    const ExchangePlan plan = changedPlan(bench);
    QVERIFY(bench.runOnce(plan));

    QCOMPARE(bench.fleet.records().size(), 4);
    for (const RadioRecord& record : bench.fleet.records()) {
      const bool isFailing = record.device == bench.targets.at(3).device;
      // The outcome, the exit code and the result text have to agree: 1 and the failing step for
      // this radio, 0 for the others.
      QCOMPARE(record.outcome, isFailing ? RadioOutcome::Failed : RadioOutcome::Succeeded);
      QCOMPARE(record.exitCode, isFailing ? 1 : 0);
      if (isFailing) QCOMPARE(record.resultText(), QString("failed: channel 1"));
    }
    for (int index = 0; index < 3; ++index)
      QCOMPARE(differingBlocks(*bench.radios.at(size_t(index))->radio, plan), QStringList());
  }

  // The same silent port ends in two ways. A port that is only tried counts as having no radio,
  // while a port named on purpose counts as a failure of the hand-shake.
  void portsWithoutARadioAreSkippedOrFailed_data() {
    QTest::addColumn<bool>("onlyTried");
    QTest::addColumn<RadioOutcome>("outcome");
    QTest::addColumn<QString>("result");
    QTest::newRow("named port") << false << RadioOutcome::Failed << "failed: hand-shake";
    QTest::newRow("every port") << true << RadioOutcome::NoRadio << "no radio";
  }
  void portsWithoutARadioAreSkippedOrFailed() {
    QFETCH(bool, onlyTried);
    QFETCH(RadioOutcome, outcome);
    QFETCH(QString, result);
    FleetBench bench(1);
    bench.radios.front()->unplug();
    // addRadio() left this false; it is set before the run because start() is given the targets.
    bench.targets[0].onlyTried = onlyTried;
    QVERIFY(bench.runOnce(changedPlan(bench)));
    QCOMPARE(bench.fleet.records().size(), 1);
    QCOMPARE(bench.fleet.records().front().outcome, outcome);
    QCOMPARE(bench.fleet.records().front().resultText(), result);
  }

  void aPortThatCannotBeOpenedIsItsRadiosFailure() {
    FleetBench bench(1);
    bench.ports.addFailingDevice(QStringLiteral("/dev/ttyGONE"), PortFailure::Missing,
                                 QStringLiteral("No such file or directory"));
    // Appended by hand, since addRadio() would put a working cable and a radio behind the device.
    // The name COM9 only has to differ from the bench's COM1.
    bench.targets << FleetTarget{QStringLiteral("COM9"), QStringLiteral("/dev/ttyGONE"),
                                 std::nullopt, false};
    QVERIFY(bench.runOnce(changedPlan(bench)));
    QCOMPARE(bench.fleet.records().size(), 2);
    for (const RadioRecord& record : bench.fleet.records()) {
      const bool gone = record.port == QLatin1String("COM9");
      // A port that will not open gives exit code 3, unlike the 1 of a radio that fails during the
      // exchange. The radio on COM1 is still written and gives 0.
      QCOMPARE(record.exitCode, gone ? 3 : 0);
      if (gone) QVERIFY2(record.message.contains("/dev/ttyGONE"), qPrintable(record.message));
    }
  }

  void aReadKeepsEveryBlockInTheOrderItCame() {
    FleetBench bench(2);
    QVERIFY(bench.runOnce(exchangePlanOf(bench.session, ExchangeKind::Read, QDateTime())));
    for (int index = 0; index < 2; ++index) {
      QCOMPARE(bench.fleet.readOrder(index).first(), SalesDateBlock);
      QCOMPARE(bench.fleet.readOrder(index).last(), SettingsBlockB);
      QCOMPARE(bench.fleet.readImage(index).bytes(channelAddress(1)),
               bench.radios.at(size_t(index))->radio->block(channelAddress(1)));
      QVERIFY(!bench.fleet.readImage(index).holds(PasswordBlock));
    }
  }

  // A production line: the radio on the port is written once while it stays; after it leaves,
  // the next radio that answers is written.
  void watchWritesEachRadioOnceWhileItStays() {
    FleetBench bench(1);
    CabledRadio& cable = *bench.radios.front();
    const ExchangePlan plan = changedPlan(bench);
    bench.fleet.setPlan(plan);
    bool ended = false;
    connect(&bench.fleet, &FleetExchange::finished, [&ended] { ended = true; });
    bench.fleet.watch(bench.targets);
    const auto records = [&](int count) {
      return waitUntil(&bench.fleet, &FleetExchange::radioFinished, 20000,
                       [&] { return bench.fleet.tally().records() == count; });
    };
    const auto received = [&](const QString& frame) {
      return cable.radio->receivedFrames().count(frame);
    };

    QVERIFY(records(1));
    QCOMPARE(differingBlocks(*cable.radio, plan), QStringList());
    // Several polls while the radio stays: it answers them and is not written again. A poll
    // ends with the end frame; a write would have sent its blocks before its end frame.
    const qsizetype handshakes = received(Handshake);
    const qsizetype polled = received(EndFrameHex);
    const qsizetype writes = cable.radio->writeRequests().size();
    QVERIFY(waitUntil(cable.radio.get(), &sim::SimulatedRadio::frameLogged, 20000,
                      [&] { return received(EndFrameHex) >= polled + 2; }));
    QVERIFY(received(Handshake) >= handshakes + 2);
    QCOMPARE(cable.radio->writeRequests().size(), writes);
    QCOMPARE(bench.fleet.tally().records(), 1);

    // The watch takes the port for empty once a whole poll, four hand-shake tries, has gone
    // unanswered; a radio plugged in after that is a new one.
    cable.unplug();
    QVERIFY(waitUntil(&cable.end, &SerialPortDevice::readyRead, 20000,
                      [&] { return cable.unheard.count(Handshake) >= 4; }));
    QCOMPARE(bench.fleet.tally().records(), 1);
    cable.plugIn(FleetBench::sampleRadio());
    QVERIFY(records(2));
    QCOMPARE(differingBlocks(*cable.radio, plan), QStringList());

    bench.fleet.stop();
    QVERIFY(waitUntil(&bench.fleet, &FleetExchange::finished, 10000, [&] { return ended; }));
    QCOMPARE(bench.fleet.tally().records(), 2);
    QCOMPARE(bench.fleet.tally().succeeded, 2);
    // Each record came with radioFinished(); none is kept for the length of the line.
    QVERIFY(bench.fleet.records().isEmpty());
  }
};

QTEST_GUILESS_MAIN(FleetExchangeTest)
#include "tst_FleetExchange.moc"
