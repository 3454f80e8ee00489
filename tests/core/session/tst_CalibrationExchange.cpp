/*
 * Checks how the calibration fields travel between the program and a simulated radio, in both
 * directions. Each test builds its own bench, so no state passes from one to the next: it prepares
 * the radio's memory, the fields or the relay's replies, runs one procedure to its end and looks
 * at the result. The relay's list shows which frames went out and in which order, the radio's
 * blocks show what arrived, and the bench's values and shell show what the user would see.
 * Failures are checked for where the exchange stops and what is left unchanged.
 */
#include <QtTest>

#include "ServiceBench.h"
#include "radio/IdentityBlocks.h"
#include "radio/MemoryMap.h"

using namespace q5;
using namespace q5::sim;
using namespace q5::test;
using q5::sim::hexBytes;
using q5::sim::hexText;

namespace {

// The calibration of the sample radio, as the fields show it.
const CalibrationTexts SampleTexts{
    {413, "2048"}, {401, "58"}, {414, "40"}, {402, "60"}, {403, "20"}, {415, "42"}, {404, "22"},
    {407, "45"},   {408, "50"}, {409, "30"}, {410, "24"}, {411, "26"}, {405, "45"}, {406, "62"},
    {412, "51"},   {201, "00"}, {202, "0D"}, {203, "87"}, {204, "60"}};

// Used where a test reads known values. The Adjust tests take a bench without the sample, so what
// they find in the radio's blocks comes from Adjust itself.
RadioOptions sampleRadio() {
  RadioOptions options;
  options.sample = true;
  return options;
}

// A request is 52, the block's address and the byte count, so 5240A008 asks for 8 bytes at 40A0.
// The band block 4078 comes first, then the three calibration blocks.
const QStringList ReadFrames{Handshake, "52407808", "5240A008", "5240A808", "5240B008", Closing};

}  // namespace

// The adjustment window's read and Adjust, in the radio's programming mode.
class CalibrationExchangeTest : public QObject {
  Q_OBJECT
 private slots:
  // The list starts on 400-430MHz, a band the radio does not hold, so finding 400-470MHz selected
  // afterwards proves that the read moved it. The link's port must be closed again at the end.
  void readFillsTheFieldsAndSelectsTheBand() {
    ServiceBench bench(sampleRadio());
    bench.shell.bandList.setIndex(1);
    const ServiceResult result = bench.readCalibration();
    QVERIFY2(result.ok(), qPrintable(result.detail()));
    QCOMPARE(bench.relay.sent, ReadFrames);
    QCOMPARE(bench.values.texts(), SampleTexts);
    QCOMPARE(bench.values.fineTunePosition.value(), 2048);
    QCOMPARE(bench.shell.bandList.text(), QString("400-470MHz"));
    QCOMPARE(bench.shell.caption(), QString("SKIF     [400-470MHz]"));
    QCOMPARE(bench.info.model.text(), QString("SKIF"));
    QCOMPARE(bench.info.band.text(), QString("400-470MHz"));
    QVERIFY(!bench.link.isPortOpen());
  }

  // With no band stored, the read still fetches all three calibration blocks and leaves both the
  // selection and the caption alone.
  void radioWithoutBandKeepsTheSelection() {
    RadioOptions options = sampleRadio();
    options.band.reset();
    ServiceBench bench(options);
    bench.shell.bandList.setIndex(1);
    const QString caption = bench.shell.caption();
    QVERIFY(bench.readCalibration().ok());
    QCOMPARE(bench.relay.sent, ReadFrames);
    QCOMPARE(bench.values.texts(), SampleTexts);
    QCOMPARE(bench.shell.bandList.index(), 1);
    QCOMPARE(bench.shell.caption(), caption);
  }

  // The band is looked up in the list before any calibration block is requested. An unlisted one
  // therefore ends the exchange after the first reply, with the closing frame still sent and
  // fields, selection and device information as they were.
  void bandMissingFromTheListFailsTheRead() {
    RadioOptions options = sampleRadio();
    options.band = q5::BandEdges{430, 470};
    ServiceBench bench(options);
    const CalibrationTexts before = bench.values.texts();
    const QString band = bench.info.band.text();
    const ServiceResult result = bench.readCalibration();
    QCOMPARE(result.outcome, ServiceResult::Outcome::LinkFailed);
    QVERIFY2(result.detail().contains("430-470MHz"), qPrintable(result.detail()));
    QCOMPARE(bench.relay.sent, (QStringList{Handshake, "52407808", Closing}));
    QCOMPARE(bench.values.texts(), before);
    QCOMPARE(bench.shell.bandList.index(), 0);
    QCOMPARE(bench.info.band.text(), band);
  }

  // The stored word is ten times the shown value: 9FF6 is 40950, shown as 4095. The division drops
  // the remainder, so 0009 shows 0.
  void readShowsTheFineTuneWordOverTen_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::newRow("9FF6") << "9FF6"
                          << "4095" << 4095;
    // FFFF is 65535, shown as 6553. The text keeps that value while the position stops at 4095, so
    // the two can differ after a read.
    QTest::newRow("FFFF") << "FFFF"
                          << "6553" << 4095;
    QTest::newRow("0009") << "0009"
                          << "0" << 0;
  }
  void readShowsTheFineTuneWordOverTen() {
    QFETCH(QString, word);
    QFETCH(QString, text);
    QFETCH(int, position);
    ServiceBench bench(sampleRadio());
    // Only the first two bytes of the block are replaced; they hold the fine tune word, high byte
    // first.
    bench.radio.setBlock(memorymap::CalibrationBlockA, hexBytes(word));
    QVERIFY(bench.readCalibration().ok());
    QCOMPARE(bench.values.fineTune.text(), text);
    QCOMPARE(bench.values.fineTunePosition.value(), position);
  }

  // The relay answers the second calibration request with a bare 06, which carries no data. The
  // read stops there, so 40B0 is not requested, but the closing frame still goes out.
  void readFailsAtABlockThatIsNoReply() {
    ServiceBench bench(sampleRadio());
    bench.relay.answer("5240A808", {"06"});
    const ServiceResult result = bench.readCalibration();
    QCOMPARE(result.outcome, ServiceResult::Outcome::LinkFailed);
    QVERIFY2(
        result.detail().startsWith("The radio's answer to the read of the calibration block 40A8"),
        qPrintable(result.detail()));
    QCOMPARE(bench.relay.sent,
             (QStringList{Handshake, "52407808", "5240A008", "5240A808", Closing}));
    // The block read before the failure keeps its values.
    QCOMPARE(bench.values.highPowerLowBand.text(), QString("58"));
    // This field is filled from a block the read did not get, so it still shows its starting
    // value.
    QCOMPARE(bench.values.ctcssDeviation.text(), QString("0"));
  }

  // The radio waits for another word than the one the program sends, so it stays silent. The same
  // hand-shake goes out three times, and the closing frame follows even though no contact was
  // made.
  void unansweredHandshakeFailsAfterThreeTries() {
    RadioOptions options;
    options.handshakeWord = "QMRADI";
    ServiceBench bench(options);
    const ServiceResult result = bench.readCalibration();
    QCOMPARE(result.outcome, ServiceResult::Outcome::LinkFailed);
    QVERIFY2(result.detail().startsWith("The radio did not answer the hand-shake after 3 attempts"),
             qPrintable(result.detail()));
    QCOMPARE(bench.relay.sent, (QStringList{Handshake, Handshake, Handshake, Closing}));
    const auto message = adjustmentMessage(result);
    QVERIFY(message);
    QCOMPARE(message->text,
             QString("        通信连接失败!\r\r请检查连接是否正确或对讲机电源是否打开!"));
  }

  // Every procedure probes the port first; a port that cannot be opened sends nothing.
  void portThatCannotBeOpenedSendsNothing_data() {
    // The failure kind travels through the data table as an int and is cast back to PortFailure in
    // the test.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("in use") << int(PortFailure::InUse) << "in use by another program";
    QTest::newRow("missing") << int(PortFailure::Missing) << "does not exist";
  }
  void portThatCannotBeOpenedSendsNothing() {
    QFETCH(int, kind);
    QFETCH(QString, reason);
    ServiceBench bench;
    // Registered under the name the bench already gave the relay's port, so the probe of the
    // selected port now fails.
    bench.ports.addFailingDevice(bench.shell.portDevice(), PortFailure(kind), "system text");
    // Modify is not in this list because it runs on the port the read/write window holds. One
    // bench serves all five runs, so each failed procedure must leave the next able to start.
    for (auto run : {&ServiceProcedures::readCalibration, &ServiceProcedures::adjust,
                     &ServiceProcedures::aging, &ServiceProcedures::adjustSupply,
                     &ServiceProcedures::adjustSquelch}) {
      const ServiceResult result = bench.finished([&] { (bench.procedures.*run)(); });
      QCOMPARE(result.outcome, ServiceResult::Outcome::PortFailed);
      QVERIFY2(result.detail().contains(reason), qPrintable(result.detail()));
      const auto message = adjustmentMessage(result);
      QCOMPARE(message->text, QString("通信连接失败!请选择别的通信端口!"));
      QCOMPARE(message->detail, result.detail());
    }
    QVERIFY(bench.relay.sent.isEmpty());
    QVERIFY(!bench.procedures.isRunning());
  }

  // Pins the order of the writes: model, band, then the three calibration blocks. The band block
  // holds 4300 and 4000, the upper edge before the lower in tenths of a MHz, twice over. In the
  // last block 2D, 3E and 33 are the decimal fields 45, 62 and 51, and after FF the four level
  // fields 00, 0D, 87 and 60 go out as the hex digits they show.
  void adjustWritesModelBandAndTheInitialBlocks() {
    ServiceBench bench;
    bench.shell.bandList.setIndex(1);  // 400-430MHz
    const ServiceResult result = bench.adjust();
    QVERIFY2(result.ok(), qPrintable(result.detail()));
    QCOMPARE(bench.relay.sent,
             (QStringList{Handshake, "57407008" + hexText(q5::modelIdBlock(0)),
                          "57407808" + QString("4300400043004000"), "5740A008" + QString(16, '0'),
                          "5740A808" + QString("000000FF000000FF"),
                          "5740B008" + QString("2D3E33FF000D8760"), Closing}));
    QCOMPARE(hexText(bench.radio.block(memorymap::BandBlock)), QString("4300400043004000"));
    QCOMPARE(hexText(bench.radio.block(memorymap::CalibrationBlockC)), QString("2D3E33FF000D8760"));
    QVERIFY(!bench.link.isPortOpen());
  }

  // 4095 times ten is 40950, or 9FF6 in the first two bytes of the block: the reverse of what the
  // read does.
  void adjustSendsTheFineTuneTimesTen() {
    ServiceBench bench;
    bench.values.fineTune.setText("4095");
    QVERIFY(bench.adjust().ok());
    QCOMPARE(hexText(bench.radio.block(memorymap::CalibrationBlockA, 2)), QString("9FF6"));
  }

  // The acknowledge must be 06 and nothing more, so a reply that merely starts with it fails.
  // Adjust does not roll back: the blocks already written stay, and the message has to name them.
  void writeNotAnsweredExactly06FailsAdjustThere() {
    ServiceBench bench;
    bench.relay.answer("5740A808000000FF000000FF", {"0606"});
    const ServiceResult result = bench.adjust();
    QCOMPARE(result.outcome, ServiceResult::Outcome::LinkFailed);
    QVERIFY2(result.detail().startsWith("The radio did not acknowledge the write of the "
                                      "calibration block 40A8 (reply 0606)."),
             qPrintable(result.detail()));
    // What the radio now holds, and what to do.
    QVERIFY2(result.detail().contains("The model, the band and calibration block 40A0 were written; "
                                    "the radio now holds part of the new adjustment."),
             qPrintable(result.detail()));
    QVERIFY2(result.detail().endsWith("adjust again."), qPrintable(result.detail()));
    QCOMPARE(bench.relay.sent.last(), Closing);
    // Hand-shake, model, band, 40A0, 40A8 and the closing frame: 40B0 was not tried.
    QCOMPARE(bench.relay.sent.size(), 6);
    // The relay answered the 40A8 write itself, so the radio saw only the three before it.
    QCOMPARE(bench.radio.writeRequests(),
             (QList<quint16>{memorymap::ModelIdBlock, memorymap::BandBlock,
                             memorymap::CalibrationBlockA}));
  }

  // A value that does not fit its bytes refuses Adjust before anything goes to the radio.
  void refusedValuesNeverReachTheWire_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");
    QTest::newRow("1846 MOD above 255") << 405 << "300"
                                        << "Edit405";
    // The limit comes from the factor of ten: 6553 gives 65530, which fits in two bytes, while
    // 6554 gives 65540, above 65535.
    QTest::newRow("fine tune above 6553") << 413 << "6554"
                                          << "Edit413";
    QTest::newRow("level of one digit") << 201 << "D"
                                        << "Edit201";
    QTest::newRow("empty power level") << 404 << ""
                                       << "Edit404";
    QTest::newRow("fine tune not a number") << 413 << "4x"
                                            << "Edit413";
  }
  // All values are checked before the hand-shake, so a bad one cannot leave the radio half
  // adjusted. The message shown is the detail itself, which names the field to correct.
  void refusedValuesNeverReachTheWire() {
    QFETCH(int, number);
    QFETCH(QString, text);
    QFETCH(QString, named);
    ServiceBench bench;
    bench.values.fieldText(number)->setText(text);
    const ServiceResult result = bench.adjust();
    QCOMPARE(result.outcome, ServiceResult::Outcome::Refused);
    QVERIFY2(result.detail().contains(named), qPrintable(result.detail()));
    QCOMPARE(adjustmentMessage(result)->text, result.detail());
    QVERIFY(bench.relay.sent.isEmpty());
    QVERIFY(bench.radio.receivedFrames().isEmpty());
  }

  // Index -1 selects nothing, and Adjust has a band block to write, so it refuses before sending a
  // frame.
  void adjustWithoutABandIsRefused() {
    ServiceBench bench;
    bench.shell.bandList.setIndex(-1);
    const ServiceResult result = bench.adjust();
    QCOMPARE(result.outcome, ServiceResult::Outcome::Refused);
    QVERIFY2(result.detail().contains("No band"), qPrintable(result.detail()));
    QVERIFY(bench.relay.sent.isEmpty());
  }

  // Between the two procedures the fields are set back to other values, so the adjusted ones can
  // only come from the radio. The level typed as 1a returns as 1A because the read shows hex
  // digits in upper case.
  void whatAdjustWritesTheReadBrings() {
    ServiceBench bench;
    CalibrationTexts adjusted = SampleTexts;
    adjusted.insert(413, "4095");
    adjusted.insert(201, "1a");
    bench.values.setTexts(adjusted);
    QVERIFY(bench.adjust().ok());
    bench.values.setTexts(SampleTexts);
    QVERIFY(bench.readCalibration().ok());
    adjusted.insert(201, "1A");
    QCOMPARE(bench.values.texts(), adjusted);
  }
};

// No window is needed, but the waits need an event loop, which the core application supplies.
QTEST_GUILESS_MAIN(CalibrationExchangeTest)
#include "tst_CalibrationExchange.moc"
