/*
 * Runs reads and writes against a simulated radio that stays silent, answers wrongly or holds
 * unexpected contents, and checks how each exchange ends. A test sets up RadioOptions, builds an
 * ExchangeBench from them, presets some controls and calls run, which returns an ExchangeResult
 * with the step, address, channel and message. It then examines the frames in bench.sent and the
 * controls in bench.session. Texts put into the grid beforehand tell untouched rows from those the
 * exchange filled or cleared, so presets and snapshots have to come before run.
 */
#include <QtTest>

#include "ExchangeBench.h"
#include "radio/SettingsBinding.h"

using namespace q5;
using q5::test::EndFrame;
using q5::test::ExchangeBench;
using q5::test::Handshake;

// Lets these two enums be stored in a QVariant, which addColumn and QFETCH rely on. The macro
// belongs at global scope and before the first use of the types as test data.
Q_DECLARE_METATYPE(q5::ExchangeStep)
Q_DECLARE_METATYPE(q5::InjectedFault::Kind)

namespace {

const QString Marker = QStringLiteral("before");

// Fills columns 1 to 12 of every row with a text no read produces.
void markGrid(ChannelTable& table) {
  for (int row = 1; row <= 16; ++row)
    for (int column = 1; column <= 12; ++column) table.setCell(column, row, Marker);
}

// An empty QString() as text asks for a cleared row, since Qt compares null and empty strings as
// equal. That is a different state from a row still holding Marker.
bool rowIs(const ChannelTable& table, int row, const QString& text) {
  for (int column = 1; column <= 12; ++column)
    if (table.cell(column, row) != text) return false;
  return true;
}

// The fault is tied to one block address; the rest of the radio is the usual sample, so an
// exchange gets as far as that block before it fails.
RadioOptions sampleWithFault(quint16 address, InjectedFault::Kind kind) {
  RadioOptions options = ExchangeBench::sampleRadio();
  InjectedFault fault;
  fault.address = address;
  fault.kind = kind;
  options.fault = fault;
  return options;
}

}  // namespace

// How an exchange ends when the radio does not go along: the step named, the state left, and
// the end frame sent in every case.
class ExchangeFailuresTest : public QObject {
  Q_OBJECT
 private slots:
  void handshakeAnsweredAtTheFourthAttempt() {
    ExchangeBench bench;
    // Three lost handshakes are the most a read survives: the fourth is answered here, and
    // silentRadio shows that no fifth is sent.
    bench.handshakesLost = 3;
    const ExchangeResult result = bench.run(ExchangeKind::Read);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(bench.sentStartingWith(Handshake).size(), 4);
    // The lost attempts leave no trace at the radio, which sees the same frames as in a read that
    // succeeds at once.
    QCOMPARE(bench.radio.receivedFrames(), test::readFrames());
  }

  void silentRadio() {
    ExchangeBench bench;
    bench.radioDeaf = true;
    const ExchangeResult result = bench.run(ExchangeKind::Read);
    QVERIFY(!result.ok);
    QCOMPARE(result.step, ExchangeStep::Handshake);
    QCOMPARE(bench.sent, QStringList({Handshake, Handshake, Handshake, Handshake, EndFrame}));
    QCOMPARE(bench.session.deviceInfo.Edit3.text(), QString("--------"));
    QCOMPARE(bench.exchange.progress(), 0);
    QVERIFY(!bench.exchange.running());
  }

  void identificationBlockThatDoesNotAnswer_data() {
    QTest::addColumn<int>("address");
    QTest::addColumn<InjectedFault::Kind>("kind");
    QTest::addColumn<ExchangeStep>("step");
    QTest::addColumn<QString>("said");
    QTest::newRow("sales date, no reply")
        << 0x4060 << InjectedFault::Kind::Silent << ExchangeStep::SalesDate << "(no reply)";
    QTest::newRow("administrator, half a reply")
        << 0x4068 << InjectedFault::Kind::Short << ExchangeStep::Administrator
        << "a reply of 12 of its 24 characters";
    QTest::newRow("factory date, garbage") << 0x4040 << InjectedFault::Kind::Garbage
                                           << ExchangeStep::FactoryDate << "beginning with A8";
    QTest::newRow("user, refusal")
        << 0x4048 << InjectedFault::Kind::Nak << ExchangeStep::UserName << "beginning with 15";
    QTest::newRow("password, half a reply")
        << 0x4050 << InjectedFault::Kind::Short << ExchangeStep::Password << "12 of its 24";
    // A reply that comes too late is treated like none at all, so the message says "(no reply)"
    // here as well.
    QTest::newRow("model, too late")
        << 0x4070 << InjectedFault::Kind::Late << ExchangeStep::Model << "(no reply)";
  }
  void identificationBlockThatDoesNotAnswer() {
    QFETCH(int, address);
    QFETCH(InjectedFault::Kind, kind);
    QFETCH(ExchangeStep, step);
    QFETCH(QString, said);
    ExchangeBench bench(sampleWithFault(quint16(address), kind));
    markGrid(bench.session.channels);

    const ExchangeResult result = bench.run(ExchangeKind::Read);
    QCOMPARE(result.step, step);
    QCOMPARE(result.address, quint16(address));
    // The message has to name the block in upper-case hex, for instance 4060 for the sales date,
    // next to what was heard in its place.
    QVERIFY2(result.message.contains(QString::number(address, 16).toUpper()),
             qPrintable(result.message));
    QVERIFY2(result.message.contains(said), qPrintable(result.message));
    QCOMPARE(bench.sent.last(), EndFrame);
    // This is the request that follows the identification blocks, so its absence shows that the
    // read stopped before it asked for the band.
    QVERIFY(bench.sentStartingWith("52407808").isEmpty());
    // Channels are filled from row 1 upwards, so an untouched first row is enough to show that
    // none was reached.
    QVERIFY(rowIs(bench.session.channels, 1, Marker));
  }

  void password_data() {
    QTest::addColumn<QString>("radioPassword");  // "none" for an erased block
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("passes");
    QTest::newRow("set in the radio, entry empty") << "1234"
                                                   << "" << false;
    QTest::newRow("set in the radio, entry wrong") << "1234"
                                                   << "1243" << false;
    QTest::newRow("set in the radio, entry longer") << "1234"
                                                    << "12345" << false;
    QTest::newRow("set in the radio, entry right") << "1234"
                                                   << "1234" << true;
    QTest::newRow("erased block, any entry") << "none"
                                             << "999" << true;
  }
  void password() {
    QFETCH(QString, radioPassword);
    QFETCH(QString, entry);
    QFETCH(bool, passes);
    RadioOptions options = ExchangeBench::sampleRadio();
    // For "none" the password of the sample is left as it is, which stands for the erased block.
    // Any entry passes then, even one that is not empty.
    if (radioPassword != "none") options.password = radioPassword;
    ExchangeBench bench(options);
    markGrid(bench.session.channels);
    bench.session.functions.Edit221.setText(entry);

    const ExchangeResult result = bench.run(ExchangeKind::Read);
    QCOMPARE(result.ok, passes);
    QCOMPARE(bench.sent.last(), EndFrame);
    if (passes) return;
    QCOMPARE(result.step, ExchangeStep::Password);
    // A refusal must not give away the password that was read from the radio.
    QVERIFY(!result.message.contains(radioPassword));
    QVERIFY(rowIs(bench.session.channels, 1, Marker));
    // The blocks before the password were read and shown.
    QCOMPARE(bench.session.deviceInfo.Edit9.text(), QString("DEMO"));
  }

  void unknownModel() {
    RadioOptions options = ExchangeBench::sampleRadio();
    // Without a model the block reads as erased, and its sixteen F digits are quoted in the
    // message. Model list and caption must not change on such a reply.
    options.model.reset();
    ExchangeBench bench(options);
    const QString caption = bench.session.shell.caption();

    const ExchangeResult result = bench.run(ExchangeKind::Read);
    QCOMPARE(result.step, ExchangeStep::Model);
    QVERIFY2(result.message.contains("FFFFFFFFFFFFFFFF"), qPrintable(result.message));
    QCOMPARE(bench.session.shell.ComboBox11.index(), 0);
    QCOMPARE(bench.session.shell.caption(), caption);
    QCOMPARE(bench.exchange.progressMaximum(), 100);
    QCOMPARE(bench.sent.last(), EndFrame);
  }

  void erasedBandLeavesTheBandAndReadsOn() {
    RadioOptions options = ExchangeBench::sampleRadio();
    options.band.reset();
    ExchangeBench bench(options);
    // Index 1 is the 400-430MHz entry. It is set beforehand so that a read that resets the band
    // selection is noticed.
    bench.session.shell.ComboBand.setIndex(1);
    const QString caption = bench.session.shell.caption();

    const ExchangeResult result = bench.run(ExchangeKind::Read);
    // An erased band does not stop a read, whereas writeRefusedByTheBand shows that it does stop a
    // write.
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(bench.session.shell.ComboBand.index(), 1);
    QCOMPARE(bench.session.shell.caption(), caption);
    QCOMPARE(bench.session.deviceInfo.Edit2.text(), QString("--------"));
    QCOMPARE(bench.session.channels.cell(1, 1), QString("409.75000"));
  }

  void bandNotInTheList() {
    RadioOptions options = ExchangeBench::sampleRadio();
    // These edges are valid but match no entry of the list. Unlike an erased band, that ends the
    // read before any channel or setting is shown.
    options.band = BandEdges{430, 440};
    ExchangeBench bench(options);
    markGrid(bench.session.channels);
    bench.session.functions.ComboBox2.setIndex(9);
    const SettingsValues settings = settingsValuesOf(bench.session.functions);

    const ExchangeResult result = bench.run(ExchangeKind::Read);
    QCOMPARE(result.step, ExchangeStep::Band);
    QVERIFY2(result.message.contains("430-440MHz"), qPrintable(result.message));
    QCOMPARE(bench.session.shell.ComboBand.index(), 0);
    QVERIFY(rowIs(bench.session.channels, 1, Marker));
    QVERIFY(settingsValuesOf(bench.session.functions) == settings);
    QCOMPARE(bench.sent.last(), EndFrame);
  }

  void failureAtTheSecondBlockOfChannel5() {
    // Channel 1 starts at 0x4100 and each record takes 16 bytes, so channel 5 starts at 0x4140 and
    // its second block of 8 bytes at 0x4148.
    ExchangeBench bench(sampleWithFault(0x4148, InjectedFault::Kind::Silent));
    markGrid(bench.session.channels);
    bench.session.functions.ComboBox2.setIndex(9);
    bench.session.functions.Edit8.setText("D");
    // Taken after the controls were changed, so the comparison below holds the user's own values
    // against whatever the failed read leaves.
    const SettingsValues settings = settingsValuesOf(bench.session.functions);

    const ExchangeResult result = bench.run(ExchangeKind::Read);
    QCOMPARE(result.step, ExchangeStep::Channel);
    QCOMPARE(result.channel, 5);
    QCOMPARE(result.address, quint16(0x4148));
    QVERIFY2(result.message.startsWith("channel 5:"), qPrintable(result.message));

    // Channels finished before the failure stay in the grid; the read is not rolled back.
    QCOMPARE(bench.session.channels.cell(1, 1), QString("409.75000"));
    QCOMPARE(bench.session.channels.cell(1, 4), QString("462.55000"));
    // The half-read channel is cleared, neither filled from its first block nor left with the old
    // text. The rows after it keep their marks because their turn never came.
    QVERIFY(rowIs(bench.session.channels, 5, QString()));
    for (int row = 6; row <= 16; ++row) QVERIFY(rowIs(bench.session.channels, row, Marker));
    QVERIFY(settingsValuesOf(bench.session.functions) == settings);
    QCOMPARE(bench.session.functions.Edit8.text(), QString("D"));
    QCOMPARE(bench.exchange.progress(), 20);
    QCOMPARE(bench.sent.last(), EndFrame);
  }

  // A radio of another band, or of no band, is never written.
  void writeRefusedByTheBand_data() {
    QTest::addColumn<bool>("bandErased");
    QTest::addColumn<QString>("said");
    QTest::newRow("radio of another band") << false << "not the selected band \"400-430MHz\"";
    QTest::newRow("radio without a band") << true << "no band set";
  }
  void writeRefusedByTheBand() {
    QFETCH(bool, bandErased);
    QFETCH(QString, said);
    RadioOptions options = ExchangeBench::sampleRadio();
    if (bandErased) options.band.reset();
    ExchangeBench bench(options);
    bench.session.shell.ComboBand.setIndex(1);
    // Ticking the user name asks for a block that is written ahead of the channels. A band check
    // made too late would therefore show up as a frame starting with 57.
    bench.session.deviceInfo.CheckBox2.setChecked(true);

    const ExchangeResult result = bench.run(ExchangeKind::Write);
    QCOMPARE(result.step, ExchangeStep::Band);
    QVERIFY2(result.message.contains(said), qPrintable(result.message));
    QVERIFY(bench.sentStartingWith("57").isEmpty());
    QVERIFY(bench.radio.writeRequests().isEmpty());
    QCOMPARE(bench.sent.last(), EndFrame);
  }

  void lateAcknowledgeFailsTheWrite() {
    // This is the first block of channel 1. No optional block is requested, so it is also the
    // first one the write sends.
    ExchangeBench bench(sampleWithFault(0x4100, InjectedFault::Kind::Late));
    const ExchangeResult result = bench.run(ExchangeKind::Write);
    QCOMPARE(result.step, ExchangeStep::Channel);
    QCOMPARE(result.channel, 1);
    QCOMPARE(result.address, quint16(0x4100));
    QVERIFY2(result.message.contains("within 200 ms"), qPrintable(result.message));
    // Nothing follows the unacknowledged block but the end frame.
    QCOMPARE(bench.sentStartingWith("57").size(), 1);
    QCOMPARE(bench.sent.last(), EndFrame);
    QCOMPARE(bench.exchange.progress(), 0);
  }

  void noPortToReopen() {
    ExchangeBench bench;
    bench.program.setOpenFailure("program: device vanished", PortFailure::Missing);
    const ExchangeResult result = bench.run(ExchangeKind::Read);
    QCOMPARE(result.step, ExchangeStep::Port);
    QVERIFY2(result.message.contains("device vanished"), qPrintable(result.message));
    // Not even the end frame goes out in this case, as there is no open port to send it through.
    QVERIFY(bench.sent.isEmpty());
    QVERIFY(!bench.exchange.running());
  }
};

QTEST_GUILESS_MAIN(ExchangeFailuresTest)
#include "tst_ExchangeFailures.moc"
