/*
 * Reads a simulated radio and checks the outcome slot by slot: the frames received, the progress
 * and running signals, the grid, the settings and the device information. One read done in
 * initTestCase fills the shared bench, spies and result, which the slots after it only look at
 * until a second read reuses them. Cases that need other radio contents or another cable build a
 * bench of their own. QtTest runs slots in declaration order, and the signal counts hold only
 * while the second read comes after the slots that check them.
 */
#include <QSignalSpy>
#include <QtTest>

#include "ExchangeBench.h"
#include "radio/RentalBlock.h"
#include "session/SettingsBinding.h"

using namespace q5;
using namespace q5::sim;
using q5::test::ExchangeBench;

namespace {

QStringList rowTexts(const ChannelTable& table, int row) {
  QStringList cells;
  for (int column = 1; column <= ChannelTable::kLastColumn; ++column)
    cells << table.cell(column, row);
  return cells;
}

// Twelve empty texts, for columns 1 to 12. Column 0 is not among them, because an erased channel
// still shows its row number.
const QStringList EmptyRow(12);

}  // namespace

// A read of the sample radio, checked against what its image holds.
class ExchangeReadTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    // The spies must be attached after the bench exists and before the run starts, since the first
    // progress values and the change to running are part of what is checked later.
    bench_ = std::make_unique<ExchangeBench>();
    spyProgress_ = std::make_unique<QSignalSpy>(&bench_->exchange, &RadioExchange::progressChanged);
    spyRunning_ = std::make_unique<QSignalSpy>(&bench_->exchange, &RadioExchange::runningChanged);
    result_ = bench_->run(ExchangeKind::Read);
    QVERIFY2(result_.ok, qPrintable(result_.message));
  }

  void radioReceivedTheBlocksInOrder() {
    QCOMPARE(bench_->radio.receivedFrames(), test::readFrames());
    QVERIFY(bench_->radio.writeRequests().isEmpty());
  }

  void progressGrowsByFivePerChannelThenFills() {
    QList<int> values;
    for (const QList<QVariant>& signal : *spyProgress_) values << signal.at(0).toInt();
    QList<int> expected{0, 0};  // the start, then the maximum being set
    // The loop adds 5, 10 and so on up to 85, which is 17 values. With the two zeros before and
    // the 100 after, exactly 20 signals are expected, so an extra or missing one fails too.
    for (int value = 5; value <= 85; value += 5) expected << value;
    expected << 100;
    QCOMPARE(values, expected);
    QCOMPARE(spyProgress_->last().at(1).toInt(), 100);
    QCOMPARE(bench_->exchange.progress(), 100);
  }

  void runsOnceAndIsIdleAgain() {
    QCOMPARE(spyRunning_->size(), 2);
    QCOMPARE(spyRunning_->at(0).at(0).toBool(), true);
    QCOMPARE(spyRunning_->at(1).at(0).toBool(), false);
    QVERIFY(!bench_->exchange.running());
  }

  void gridRowsAsTheImageHoldsThem_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("cells");
    // The cells run from column 1: receive frequency and tone, transmit frequency and tone, power,
    // bandwidth, four options, PTT ID and the compander column.
    QTest::newRow("simplex with tones")
        << 1 << QStringList{"409.75000", "67.0", "409.75000", "67.0", "High", "Wide",
                            "ON",        "OFF",  "ON",        "OFF",  "OFF",  ""};
    QTest::newRow("carrier squelch, middle power")
        << 2 << QStringList{"435.12500", "OFF", "435.12500", "OFF", "Mid", "Narrow",
                            "ON",        "ON",  "ON",        "OFF", "OFF", ""};
    QTest::newRow("DCS, PTT ID") << 3 << QStringList{"446.00625", "D023N",  "446.00625", "D023N",
                                                     "Low",       "Narrow", "ON",        "OFF",
                                                     "ON",        "OFF",    "ON",        ""};
    QTest::newRow("repeater split")
        << 4 << QStringList{"462.55000", "88.5", "467.55000", "88.5", "High", "Wide",
                            "ON",        "OFF",  "ON",        "OFF",  "OFF",  ""};
    QTest::newRow("erased channel") << 5 << EmptyRow;
    QTest::newRow("inverted DCS, options flipped")
        << 7 << QStringList{"468.10000", "D754I", "458.10000", "100.0", "Mid", "Wide",
                            "OFF",       "OFF",   "ON",        "ON",    "OFF", ""};
    // Only the transmit frequency is empty here; the transmit tone still reads OFF. An erased
    // channel, by contrast, has all twelve cells empty.
    QTest::newRow("receive only") << 16 << QStringList{"421.25000", "254.1",  "",    "OFF",
                                                       "Low",       "Narrow", "ON",  "OFF",
                                                       "OFF",       "OFF",    "OFF", ""};
  }
  void gridRowsAsTheImageHoldsThem() {
    QFETCH(int, row);
    QFETCH(QStringList, cells);
    QCOMPARE(rowTexts(bench_->session.channels, row), cells);
    // The row number is padded to two digits, so row 7 must show 07. This holds for the erased row
    // as well.
    QCOMPARE(bench_->session.channels.cell(0, row), QString("%1").arg(row, 2, 10, QChar('0')));
  }

  void settingsAsTheImageHoldsThem() {
    SettingsValues expected;
    expected.autoPowerOff = 0;
    expected.squelch = 5;
    expected.scanResume = 0;
    expected.txTimeout = 3;
    expected.voicePrompt = 1;
    expected.batterySave = 1;
    expected.voxSensitivity = 4;
    expected.voxDelay = 2;
    expected.p1Long = 1;
    expected.p1Short = 2;
    expected.topLong = 3;
    expected.topShort = 4;
    expected.p2Long = 5;
    expected.p2Short = 0;
    expected.powerOnTone = true;
    expected.endTone = true;
    expected.batterySaveOn = true;
    expected.keyTone = true;
    expected.txInhibit = false;
    expected.lowVoltageTone = true;
    expected.fanOffOnTx = false;
    expected.fanSwitch = false;
    expected.voxInhibitOnRx = false;
    expected.rental = false;
    expected.longPressTenths = 15;
    // The structures are compared as a whole, so a failure does not tell which field differs.
    QVERIFY(settingsValuesOf(bench_->session.functions) == expected);
    QCOMPARE(bench_->session.functions.longPressTimeText.text(), QString("1.5"));

    const RentalDtmfValues rental = rentalDtmfValuesOf(bench_->session.functions);
    QCOMPARE(rental.days, 2);
    QCOMPARE(rental.hours, 3);
    QCOMPARE(rental.minutes, 50);
    QCOMPARE(rental.dtmfTiming, 5);
    QCOMPARE(rental.dtmfCode, QString("12A#"));
  }

  void deviceInformationAndBandAsTheRadioReports() {
    const DeviceInfo& info = bench_->session.deviceInfo;
    QCOMPARE(info.model.text(), QString("SKIF"));
    QCOMPARE(info.band.text(), QString("400-470MHz"));
    QCOMPARE(info.administrator.text(), QString("user"));
    QCOMPARE(info.saleDate.text(), QString("2016-05-10  12:30:45"));
    QCOMPARE(info.productionDate.text(), QString("2016-03-02  09:15:00"));
    QCOMPARE(info.storedUserName.text(), QString("DEMO"));
    QCOMPARE(bench_->session.shell.bandList.index(), 0);
    QCOMPARE(bench_->session.shell.caption(), QString("SKIF     [400-470MHz]"));
    QVERIFY(result_.notes.isEmpty());
  }

  // The log has to be cleared first, or it would still hold the frames of the first read. This run
  // also adds signals to the shared spies, so it must stay behind the slots that count them.
  void secondReadFollowsAtOnce() {
    bench_->radio.clearLog();
    const ExchangeResult again = bench_->run(ExchangeKind::Read);
    QVERIFY2(again.ok, qPrintable(again.message));
    QCOMPARE(bench_->radio.receivedFrames(), test::readFrames());
  }

  void selectsTheBandTheRadioHolds() {
    RadioOptions options = ExchangeBench::sampleRadio();
    options.band = q5::BandEdges{400, 430};
    ExchangeBench bench(options);
    QVERIFY(bench.run(ExchangeKind::Read).ok);
    QCOMPARE(bench.session.shell.bandList.index(), 1);
    QCOMPARE(bench.session.deviceInfo.band.text(), QString("400-430MHz"));
    QCOMPARE(bench.session.shell.caption(), QString("SKIF     [400-430MHz]"));
  }

  void rentalTimeBeyondTheDaysControlIsNoted() {
    ExchangeBench bench;
    bench.radio.setBlock(0x4090, sim::hexBytes("FFFF 28 00 00000000"));
    const ExchangeResult result = bench.run(ExchangeKind::Read);
    QVERIFY(result.ok);
    // The control stops at 255 while the note keeps the full 455 days. Cutting the number to one
    // byte would have given 199 instead.
    QCOMPARE(bench.session.functions.rentalDays.value(), 255);
    QCOMPARE(result.notes.size(), 1);
    QVERIFY2(result.notes.first().contains("455 days"), qPrintable(result.notes.first()));
  }

  // A cable that gives back every byte sent: the link strips the echo before the exchange sees
  // the reply.
  void singlePortCableWithEcho_data() {
    QTest::addColumn<int>("kind");
    // The kind travels as an int, a type QtTest can store in a column without registration, and is
    // cast back in the test.
    QTest::newRow("read") << int(ExchangeKind::Read);
    QTest::newRow("write") << int(ExchangeKind::Write);
  }
  void singlePortCableWithEcho() {
    QFETCH(int, kind);
    RadioOptions options = ExchangeBench::sampleRadio();
    options.echo = true;
    ExchangeBench bench(options);
    // The mode has to agree with the echo option of the simulated cable and be set before the run,
    // as it is the link that strips the echo.
    bench.session.shell.setSinglePortMode(true);
    // A channel written by the write only.
    const QStringList channel{"430.00000", "OFF", "430.00000", "OFF", "High", "Wide",
                              "ON",        "OFF", "ON",        "OFF", "OFF"};
    for (int column = 1; column <= 11; ++column)
      bench.session.channels.setCell(column, 9, channel.at(column - 1));

    const ExchangeResult result = bench.run(ExchangeKind(kind));
    QVERIFY2(result.ok, qPrintable(result.message));
    if (ExchangeKind(kind) == ExchangeKind::Read) {
      QCOMPARE(bench.radio.receivedFrames(), test::readFrames());
      QCOMPARE(bench.session.channels.cell(1, 7), QString("468.10000"));
      // The read replaces the whole grid: channel 9 was filled above but holds nothing in the
      // radio, so its cells must be empty again.
      QCOMPARE(bench.session.channels.cell(1, 9), QString());
      QCOMPARE(bench.session.functions.dtmfCode.text(), QString("12A#"));
    } else {
      // Sixteen channels of two blocks each make 32, and the two settings blocks and the rental
      // block bring it to 35. An echo taken for a reply would upset this count or the run itself.
      QCOMPARE(bench.radio.writeRequests().size(), 35);
      // The frequency is given in steps of 10 Hz, so 43000000 stands for the 430.00000 MHz set in
      // the grid.
      QCOMPARE(bench.radio.block(sim::channelAddress(9), 4), sim::frequencyBytes(43000000));
    }
  }

 private:
  // Members are destroyed in reverse order, so the spies go before the bench whose exchange they
  // watch.
  std::unique_ptr<ExchangeBench> bench_;
  std::unique_ptr<QSignalSpy> spyProgress_;
  std::unique_ptr<QSignalSpy> spyRunning_;
  ExchangeResult result_;
};

QTEST_GUILESS_MAIN(ExchangeReadTest)
#include "tst_ExchangeRead.moc"
