/*
 * Runs reads and writes against a simulated radio that stays silent, answers late, cuts replies
 * short or holds data the program must refuse, and checks how the exchange ends. A test builds the
 * radio's options, often with one fault tied to one block address, hands them to a bench, prepares
 * the screen fields and runs the exchange. It then compares the result's step, address and message
 * with the frames sent and with what the grid, the settings and the device fields show. The
 * options go in through the bench's constructor, so they must be complete before it is built;
 * screen and link state is set afterwards.
 */
#include <QtTest>

#include "ExchangeBench.h"
#include "base/HexText.h"
#include "lang/Texts.h"
#include "session/SettingsBinding.h"

using namespace q5;
using namespace q5::sim;
using q5::test::EndFrame;
using q5::test::ExchangeBench;
using q5::test::Handshake;

// The test tables carry these two enums in columns, which Qt Test stores and fetches by meta type.
// The macro has to stand at global scope, hence the fully qualified names.
Q_DECLARE_METATYPE(q5::ExchangeStep)
Q_DECLARE_METATYPE(q5::sim::InjectedFault::Kind)

namespace {

// A cell that still holds this text after an exchange was not touched by it.
const QString Marker = QStringLiteral("before");

// Fills columns 1 to 12 of every row with a text no read produces.
void markGrid(ChannelTable& table) {
  // Rows and columns count from 1 here; column 0 is left alone.
  for (int row = 1; row <= 16; ++row)
    for (int column = 1; column <= 12; ++column) table.setCell(column, row, Marker);
}

// True only if all twelve columns hold the text. With an empty string it checks that the row is
// blank.
bool rowIs(const ChannelTable& table, int row, const QString& text) {
  for (int column = 1; column <= 12; ++column)
    if (table.cell(column, row) != text) return false;
  return true;
}

// Every cell of the grid, row by row.
QStringList gridCells(const ChannelTable& table) {
  // The result has 16 x 12 = 192 entries, so index 12 is row 2, column 1. Comparing two such lists
  // lets a failed QCOMPARE name the first differing cell by its index.
  QStringList cells;
  for (int row = 1; row <= 16; ++row)
    for (int column = 1; column <= 12; ++column) cells << table.cell(column, row);
  return cells;
}

// The fault concerns a single block address, and the rest of the sample radio stays as it is. The
// options are returned rather than a bench, so a caller can still change them, for example the
// pacing, before building one.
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
  // Three lost hand-shakes leave the fourth attempt, the last one the exchange makes (see
  // silentRadio). The line carries four hand-shakes, but the radio's own record must equal that of
  // an undisturbed read, so the lost ones do not count there.
  void handshakeAnsweredAtTheFourthAttempt() {
    ExchangeBench bench;
    bench.handshakesLost = 3;
    const ExchangeResult result = bench.run(ExchangeKind::Read);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(bench.sentStartingWith(Handshake).size(), 4);
    QCOMPARE(bench.radio.receivedFrames(), test::readFrames());
  }

  // With no answer at all, the exchange gives up after four hand-shakes and still sends the end
  // frame. No block request goes out in between, the device fields keep their dashes, and the
  // progress stays at 0.
  void silentRadio() {
    ExchangeBench bench;
    bench.radioDeaf = true;
    const ExchangeResult result = bench.run(ExchangeKind::Read);
    QVERIFY(!result.ok);
    QCOMPARE(result.step, ExchangeStep::Handshake);
    QCOMPARE(bench.sent, QStringList({Handshake, Handshake, Handshake, Handshake, EndFrame}));
    QCOMPARE(bench.session.deviceInfo.administrator.text(), QString("--------"));
    QCOMPARE(bench.exchange.progress(), 0);
    QVERIFY(!bench.exchange.running());
  }

  // Each row breaks one identification block in one way and gives the step and the words the
  // message must hold. A full reply is 24 hex characters: 4 bytes of command, address and length,
  // then 8 bytes of data. Half a reply is therefore quoted as 12 of 24. A reply that comes too
  // late is reported like none at all.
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
    QTest::newRow("model, too late")
        << 0x4070 << InjectedFault::Kind::Late << ExchangeStep::Model << "(no reply)";
  }
  // The grid is marked first, so that a failure during identification can be shown to leave the
  // channels alone.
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
    // The message names the block by its address in hex, so 0x4068 must appear as "4068".
    QVERIFY2(result.message.contains(QString::number(address, 16).toUpper()),
             qPrintable(result.message));
    QVERIFY2(result.message.contains(said), qPrintable(result.message));
    QCOMPARE(bench.sent.last(), EndFrame);
    // This is the read request for block 4078. It must be missing whichever block failed, the
    // model's at 4070 included, which shows that the exchange stops at the failure instead of
    // reading on.
    QVERIFY(bench.sentStartingWith("52407808").isEmpty());
    QVERIFY(rowIs(bench.session.channels, 1, Marker));
  }

  // A read reply with bytes after it that look like the start of another reply: the read
  // takes the reply's own data, and the bytes after it do not become part of the next reply,
  // also when they come only after the reply was complete (a paced line).
  void aReadReplyWithBytesAfterIt_data() {
    // Three blocks, each on an unpaced and a paced line, make six rows. The address column is an
    // int, so the channel's address is cast to match; a differing type would make the row invalid
    // for QFETCH.
    QTest::addColumn<int>("address");
    QTest::addColumn<bool>("paced");
    for (const bool paced : {false, true}) {
      const char* line = paced ? ", paced" : "";
      QTest::addRow("user name%s", line) << 0x4048 << paced;
      QTest::addRow("channel 1%s", line) << int(channelAddress(1)) << paced;
      QTest::addRow("settings%s", line) << 0x4080 << paced;
    }
  }
  // A fault-free read with the same pacing supplies the expected values, so nothing has to be
  // spelled out here. Grid, user name and settings are all compared, because stray bytes could
  // spoil the block read after the faulty one as well as the block itself.
  void aReadReplyWithBytesAfterIt() {
    QFETCH(int, address);
    QFETCH(bool, paced);
    RadioOptions plain = ExchangeBench::sampleRadio();
    plain.pace = paced;
    ExchangeBench clean(plain);
    QVERIFY(clean.run(ExchangeKind::Read).ok);

    RadioOptions options = sampleWithFault(quint16(address), InjectedFault::Kind::Long);
    options.pace = paced;
    ExchangeBench bench(options);
    const ExchangeResult result = bench.run(ExchangeKind::Read);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(gridCells(bench.session.channels), gridCells(clean.session.channels));
    QCOMPARE(bench.session.deviceInfo.userNameToWrite.text(),
             clean.session.deviceInfo.userNameToWrite.text());
    QCOMPARE(settingsValuesOf(bench.session.functions), settingsValuesOf(clean.session.functions));
  }

  // The wrong entries are chosen to catch loose comparisons: "1243" has the right digits in
  // another order, and "12345" begins with the right password. An erased block asks for no
  // password, so an entry of "999" passes.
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
    // For "none" the sample radio's password option is left as it is.
    if (radioPassword != "none") options.password = radioPassword;
    ExchangeBench bench(options);
    markGrid(bench.session.channels);
    bench.session.functions.currentPassword.setText(entry);

    const ExchangeResult result = bench.run(ExchangeKind::Read);
    QCOMPARE(result.ok, passes);
    QCOMPARE(bench.sent.last(), EndFrame);
    // The rows that pass end here; what follows describes a refused entry only.
    if (passes) return;
    QCOMPARE(result.step, ExchangeStep::Password);
    // The message may say that the password is wrong, but must not reveal the one the radio holds.
    QVERIFY(!result.message.contains(radioPassword));
    QVERIFY(rowIs(bench.session.channels, 1, Marker));
    // The blocks before the password were read, and are shown only when asked for.
    QCOMPARE(bench.session.deviceInfo.storedUserName.text(), QString("--------"));
    bench.exchange.showPartialRead();
    QCOMPARE(bench.session.deviceInfo.storedUserName.text(), QString("DEMO"));
  }

  // A radio whose identifier names no entry of the model list is refused at the identifier, by
  // a read and a write alike: the model list and the caption stay, and nothing is written.
  void unknownModel_data() {
    // An erased identifier reads as eight FF bytes, sixteen F characters in the message. The write
    // row expects the same identifier as the read row, since both kinds of exchange identify the
    // radio first.
    QTest::addColumn<int>("model");  // -1 for an erased identifier
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("identifier");
    QTest::newRow("erased, read") << -1 << int(ExchangeKind::Read) << "FFFFFFFFFFFFFFFF";
    QTest::newRow("model 1, read") << 1 << int(ExchangeKind::Read) << "54522D785A08FF06";
    QTest::newRow("model 1, write") << 1 << int(ExchangeKind::Write) << "54522D785A08FF06";
  }
  void unknownModel() {
    QFETCH(int, model);
    QFETCH(int, kind);
    QFETCH(QString, identifier);
    RadioOptions options = ExchangeBench::sampleRadio();
    // An empty optional leaves the radio without a model. The other branch names its type because
    // the conditional operator needs one type that both branches convert to.
    options.model = model < 0 ? std::nullopt : std::optional<int>(model);
    ExchangeBench bench(options);
    const QString caption = bench.session.shell.caption();

    const ExchangeResult result = bench.run(ExchangeKind(kind));
    QCOMPARE(result.step, ExchangeStep::Model);
    QVERIFY2(result.message.contains(identifier), qPrintable(result.message));
    QVERIFY(!result.mayHaveStored);
    QCOMPARE(bench.session.shell.modelList.index(), 0);
    QCOMPARE(bench.session.shell.caption(), caption);
    QCOMPARE(bench.exchange.progressMaximum(), 100);
    // Dropping the first frame (the hand-shake) and the last (the end frame) leaves the requests
    // between them; of ten frames, mid(1, 8) would keep the middle eight. They must be the
    // identification requests and nothing more, so neither a channel read nor a write was sent.
    QCOMPARE(bench.sent.mid(1, bench.sent.size() - 2), test::identificationRequests());
    QCOMPARE(bench.sent.last(), EndFrame);
  }

  // A missing band does not stop a read, unlike a band that the list does not hold (see
  // bandNotInTheList). The selection is moved to entry 1 beforehand, so that keeping it can be
  // told from falling back to entry 0.
  void erasedBandLeavesTheBandAndReadsOn() {
    RadioOptions options = ExchangeBench::sampleRadio();
    options.band.reset();
    ExchangeBench bench(options);
    bench.session.shell.bandList.setIndex(1);
    const QString caption = bench.session.shell.caption();

    const ExchangeResult result = bench.run(ExchangeKind::Read);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(bench.session.shell.bandList.index(), 1);
    QCOMPARE(bench.session.shell.caption(), caption);
    QCOMPARE(bench.session.deviceInfo.band.text(), QString("--------"));
    QCOMPARE(bench.session.channels.cell(1, 1), QString("409.75000"));
  }

  // 430-440 MHz matches no entry of the band list, so the read ends at the band. Channels and
  // settings must both be as they were, which is why the grid is marked and the settings are
  // copied after one of them is changed.
  void bandNotInTheList() {
    RadioOptions options = ExchangeBench::sampleRadio();
    options.band = q5::BandEdges{430, 440};
    ExchangeBench bench(options);
    markGrid(bench.session.channels);
    bench.session.functions.squelchLevel.setIndex(9);
    const SettingsValues settings = settingsValuesOf(bench.session.functions);

    const ExchangeResult result = bench.run(ExchangeKind::Read);
    QCOMPARE(result.step, ExchangeStep::Band);
    QVERIFY2(result.message.contains("430-440MHz"), qPrintable(result.message));
    QCOMPARE(bench.session.shell.bandList.index(), 0);
    QVERIFY(rowIs(bench.session.channels, 1, Marker));
    QVERIFY(settingsValuesOf(bench.session.functions) == settings);
    QCOMPARE(bench.sent.last(), EndFrame);
  }

  // Channel blocks start at 0x4100 with 16 bytes to a channel, so 0x4148 = 0x4100 + 4 x 16 + 8 is
  // the second half of channel 5. The first half has arrived by then, which makes this the case of
  // a half-read channel.
  void failureAtTheSecondBlockOfChannel5() {
    ExchangeBench bench(sampleWithFault(0x4148, InjectedFault::Kind::Silent));
    markGrid(bench.session.channels);
    bench.session.functions.squelchLevel.setIndex(9);
    bench.session.functions.dtmfCode.setText("D");
    const SettingsValues settings = settingsValuesOf(bench.session.functions);

    const ExchangeResult result = bench.run(ExchangeKind::Read);
    QCOMPARE(result.step, ExchangeStep::Channel);
    QCOMPARE(result.channel, 5);
    QCOMPARE(result.address, quint16(0x4148));
    QVERIFY2(
        result.message.startsWith("The radio did not answer the read of channel 5, block 4148"),
        qPrintable(result.message));

    // The failure does not clear the progress: it still stands at 20 once the exchange has ended.
    QCOMPARE(bench.exchange.progress(), 20);
    QCOMPARE(bench.sent.last(), EndFrame);
    // Nothing on screen changed.
    ChannelTable& channels = bench.session.channels;
    for (int row = 1; row <= 16; ++row) QVERIFY(rowIs(channels, row, Marker));
    QCOMPARE(bench.session.deviceInfo.storedUserName.text(), QString("--------"));

    // Shown at the user's asking: channels 1 to 4 as read, channel 5 empty, every channel not
    // read marked; the settings, which were not read, as they were.
    bench.exchange.showPartialRead();
    QCOMPARE(channels.cell(1, 1), QString("409.75000"));
    QCOMPARE(channels.cell(1, 4), QString("462.55000"));
    QVERIFY(channels.cellNote(1, 4).isEmpty());
    QVERIFY(rowIs(channels, 5, QString()));
    for (int row = 6; row <= 16; ++row) QVERIFY(rowIs(channels, row, Marker));
    // This loop starts at row 5 and the one before it at row 6. Channel 5 is blanked because only
    // half of it was read, while the later rows keep their old text, yet all of them carry the
    // note.
    for (int row = 5; row <= 16; ++row) QVERIFY(channels.cellNote(3, row).startsWith("Not read"));
    QVERIFY(settingsValuesOf(bench.session.functions) == settings);
    QCOMPARE(bench.session.functions.dtmfCode.text(), QString("D"));
    QCOMPARE(bench.session.deviceInfo.storedUserName.text(), QString("DEMO"));
  }

  // A radio of another band, or of no band, is never written.
  void writeRefusedByTheBand_data() {
    // The sample radio covers 400-470 MHz and the test selects 400-430 MHz. The two messages
    // differ in their advice: selecting the radio's band helps only if the radio has one.
    QTest::addColumn<bool>("bandErased");
    QTest::addColumn<QString>("message");
    QTest::newRow("radio of another band")
        << false
        << "The radio's band 400-470MHz is not the selected band \"400-430MHz\". Nothing was "
           "written to the radio. Select the radio's band and write again.";
    QTest::newRow("radio without a band")
        << true << "The radio has no band set. Nothing was written to the radio.";
  }
  void writeRefusedByTheBand() {
    QFETCH(bool, bandErased);
    QFETCH(QString, message);
    RadioOptions options = ExchangeBench::sampleRadio();
    if (bandErased) options.band.reset();
    ExchangeBench bench(options);
    bench.session.shell.bandList.setIndex(1);
    // The user name goes out before the channels when its box is ticked, so ticking it shows that
    // the band is checked before even that first block.
    bench.session.deviceInfo.writeUserName.setChecked(true);

    const ExchangeResult result = bench.run(ExchangeKind::Write);
    QCOMPARE(result.step, ExchangeStep::Band);
    QCOMPARE(result.message, message);
    QVERIFY(result.written.isEmpty());
    // Checked at both ends of the line: the program sent no write frame, and the radio saw no
    // write request.
    QVERIFY(bench.sentStartingWith("57").isEmpty());
    QVERIFY(bench.radio.writeRequests().isEmpty());
    QCOMPARE(bench.sent.last(), EndFrame);
  }

  // An acknowledge that misses the 200 ms limit counts as no reply. The block is not sent again,
  // and the write ends at its first block, so no block is reported as written.
  void lateAcknowledgeFailsTheWrite() {
    ExchangeBench bench(sampleWithFault(0x4100, InjectedFault::Kind::Late));
    const ExchangeResult result = bench.run(ExchangeKind::Write);
    QCOMPARE(result.step, ExchangeStep::Channel);
    QCOMPARE(result.channel, 1);
    QCOMPARE(result.address, quint16(0x4100));
    QCOMPARE(result.message,
             QString("The radio did not acknowledge the write of channel 1, block 4100, within "
                     "200 ms (no reply). Nothing was written to the radio. Check the cable and "
                     "that the radio is switched on, then write again."));
    // Nothing follows the unacknowledged block but the end frame.
    QCOMPARE(bench.sentStartingWith("57").size(), 1);
    QCOMPARE(bench.sent.last(), EndFrame);
    QCOMPARE(bench.exchange.progress(), 0);
  }

  // A write that stops part way says what the radio now holds, then what to do.
  void writeStoppedPartWay_data() {
    // Each row names the block that gets no acknowledge and the sentence for the blocks before it.
    // A channel's first block holds its frequencies, so a stop at 0x4108 leaves channel 1 half
    // written, while a stop at 0x4110 leaves it complete. The function settings take two blocks,
    // 0x4080 and 0x4088, and are described by halves in the same way.
    QTest::addColumn<int>("address");  // the block the radio leaves unanswered
    QTest::addColumn<bool>("userName");
    QTest::addColumn<QString>("written");
    QTest::newRow("user name, then the first channel")
        << 0x4100 << true << "The user name was written; the radio now holds part of the new data.";
    QTest::newRow("second block of channel 1")
        << 0x4108 << false << "The frequencies of channel 1 were written;";
    QTest::newRow("first block of channel 2") << 0x4110 << false << "Channel 1 was written;";
    QTest::newRow("first block of channel 16")
        << 0x41F0 << false
        << "Channels 1 to 15 were written; the radio now holds part of the new data.";
    QTest::newRow("second block of channel 16")
        << 0x41F8 << false << "Channels 1 to 15 and the frequencies of channel 16 were written;";
    QTest::newRow("second settings block")
        << 0x4088 << true
        << "The user name, channels 1 to 16 and the first half of the function settings were "
           "written;";
    QTest::newRow("rental block") << 0x4090 << false
                                  << "Channels 1 to 16 and the function settings were written;";
  }
  void writeStoppedPartWay() {
    QFETCH(int, address);
    QFETCH(bool, userName);
    QFETCH(QString, written);
    ExchangeBench bench(sampleWithFault(quint16(address), InjectedFault::Kind::Silent));
    bench.session.deviceInfo.writeUserName.setChecked(userName);

    const ExchangeResult result = bench.run(ExchangeKind::Write);
    QCOMPARE(result.address, quint16(address));
    // The radio may have recorded the request it left unanswered, so that address is taken out
    // before comparing. With the fault at 0x4110 the list left is 0x4100, 0x4108. The result must
    // list only acknowledged blocks, in the order they were sent.
    QList<quint16> stored = bench.radio.writeRequests();
    stored.removeAll(quint16(address));
    QCOMPARE(result.written, stored);
    QVERIFY2(result.message.startsWith("The radio did not acknowledge the write of "),
             qPrintable(result.message));
    // The leading full stop and space pin the text to the start of a sentence of its own, after
    // the one that names the failed block.
    QVERIFY2(result.message.contains(". " + written), qPrintable(result.message));
    QVERIFY2(result.message.endsWith("Check the cable and that the radio is switched on, then "
                                     "write again."),
             qPrintable(result.message));
  }

  // The optional blocks before the channels, in the order the write sends them.
  void describeWrittenNamesEveryBlock_data() {
    // In the last row 0x4100 and 0x4108 together make "channel 1", while 0x4110 alone is only "the
    // frequencies of channel 2".
    QTest::addColumn<QList<quint16>>("blocks");
    QTest::addColumn<QString>("written");
    QTest::newRow("nothing") << QList<quint16>() << "Nothing was written to the radio.";
    QTest::newRow("sales record, factory date, new password")
        << QList<quint16>{0x4060, 0x4068, 0x4040, 0x4050}
        << "The sales date, the administrator name, the factory date and the new password were "
           "written; the radio now holds part of the new data.";
    QTest::newRow("new password, then a channel and a half")
        << QList<quint16>{0x4050, 0x4100, 0x4108, 0x4110}
        << "The new password, channel 1 and the frequencies of channel 2 were written; the radio "
           "now holds part of the new data.";
  }
  // Calls the wording function directly with a list of addresses; no radio or exchange is needed.
  void describeWrittenNamesEveryBlock() {
    QFETCH(QList<quint16>, blocks);
    QFETCH(QString, written);
    QCOMPARE(describeWritten(blocks), written);
  }

  // A cable that sends back every byte, on a port not in single-port mode: the hand-shake gets
  // its own echo, and the message says to switch single-port mode on.
  void echoOfTheRequestAsksForSinglePortMode_data() {
    QTest::addColumn<bool>("singlePort");
    QTest::addColumn<QString>("advice");
    QTest::newRow("single-port mode off")
        << false
        << "The reply held the echo of a request, so the cable sends back what it is sent: "
           "switch single-port mode on and try again.";
    // With the mode on, an echo alone is taken for no reply yet.
    QTest::newRow("single-port mode on")
        << true
        << "Check the cable, that the radio is switched on, and that its hand-shake word is "
           "TARVOS.";
  }
  void echoOfTheRequestAsksForSinglePortMode() {
    QFETCH(bool, singlePort);
    QFETCH(QString, advice);
    ExchangeBench bench;
    bench.radioDeaf = true;
    // The simulated radio is deaf, so this handler is the only source of replies. It turns the
    // last frame sent from hex text back into bytes and returns it, as an echoing cable would.
    QObject::connect(&bench.radioEnd, &SerialPortDevice::readyRead,
                     [&bench] { bench.radioEnd.write(HexToBytes(bench.sent.last())); });
    // The mode must be set before the run, since it decides whether the hand-shake's echo is
    // judged as a reply or skipped.
    bench.session.link.setSinglePortMode(singlePort);

    const ExchangeResult result = bench.run(ExchangeKind::Read);
    QCOMPARE(result.step, ExchangeStep::Handshake);
    QVERIFY2(result.message.startsWith("The radio did not answer the hand-shake after 4 attempts"),
             qPrintable(result.message));
    QVERIFY2(result.message.endsWith(advice), qPrintable(result.message));
  }

  // A line flooded with noise is quoted short: its first bytes and its length.
  void floodedReplyIsQuotedShort() {
    // Whatever arrives at the radio's end is answered with 4096 bytes of 0x55, and the deaf radio
    // adds nothing of its own.
    ExchangeBench bench;
    bench.radioDeaf = true;
    QObject::connect(&bench.radioEnd, &SerialPortDevice::readyRead,
                     [&bench] { bench.radioEnd.write(QByteArray(4096, '\x55')); });

    const ExchangeResult result = bench.run(ExchangeKind::Read);
    QCOMPARE(result.step, ExchangeStep::Handshake);
    // The quote is in hex, two characters a byte, so 64 fives are the first 32 bytes; an ellipsis
    // and the full length in bytes follow. Quoted whole, the reply would take 8192 characters,
    // which the size limit below rules out.
    QVERIFY2(result.message.contains("(last reply " + QString(64, u'5') + QString(u'\u2026') +
                                     " (4096 bytes))"),
             qPrintable(result.message));
    QVERIFY2(result.message.size() < 400, qPrintable(result.message));
  }

  // Every exchange that does not succeed ends with a message whose headline fits what happened:
  // the link failure text only for the line, the reason first under it, what the screen and the
  // radio hold, and a status line that says the same.
  void eachFailureHasAHeadlineThatFits_data() {
    // The failure column is a key that the test body turns into radio options, screen values and
    // the kind of exchange. A new row needs a matching branch there, or it runs as a plain read
    // that succeeds.
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("headline");  // "link": the language's link failure text
    QTest::addColumn<QString>("detail");
    QTest::newRow("no radio") << "silent read"
                              << "link"
                              << "The radio did not answer the hand-shake after 4 attempts";
    QTest::newRow("read cut off") << "channel 5 silent"
                                  << "link"
                                  << "Nothing on screen was changed.";
    QTest::newRow("read stopped") << "read stopped"
                                  << "The read was stopped."
                                  << "Nothing on screen was changed.";
    QTest::newRow("write stopped") << "write stopped"
                                   << "The write was stopped."
                                   << "Nothing was written to the radio.";
    QTest::newRow("write refused") << "out of band"
                                   << "Nothing was sent to the radio."
                                   << "The radio was not written, because these values";
    QTest::newRow("a lying radio") << "lie"
                                   << "The radio did not keep what was written."
                                   << "The radio does not hold what was written: channel 1";
    QTest::newRow("wrong password")
        << "password"
        << "The communication password entered does not match the one set in "
           "the radio."
        << "Nothing on screen was changed. Enter the radio's password and try again.";
  }
  void eachFailureHasAHeadlineThatFits() {
    QFETCH(QString, failure);
    QFETCH(QString, headline);
    QFETCH(QString, detail);
    RadioOptions options = ExchangeBench::sampleRadio();
    if (failure == "channel 5 silent")
      options = sampleWithFault(0x4140, InjectedFault::Kind::Silent);
    if (failure == "lie") options = sampleWithFault(0x4100, InjectedFault::Kind::Lie);
    if (failure == "password") options.password = "1234";
    ExchangeBench bench(options);
    bench.radioDeaf = failure == "silent read";
    ExchangeKind kind = ExchangeKind::Read;
    if (failure == "write stopped" || failure == "out of band" || failure == "lie")
      kind = ExchangeKind::Write;
    // 465 MHz is outside the 400-430 MHz band selected a few lines further down, so the grid holds
    // a value that does not fit when the write starts.
    if (failure == "out of band") bench.session.channels.setCell(1, 1, "465.00000");
    // The read fills the grid with the radio's data, then one frequency is changed. The second
    // flag switches on the verify, whose read back is what shows that block 0x4100 does not hold
    // the data sent.
    if (failure == "lie") {
      QVERIFY(bench.run(ExchangeKind::Read).ok);
      bench.session.channels.setCell(1, 1, "401.00000");
      bench.exchange.setWriteSafety({false, true, false});
    }
    if (failure == "out of band") bench.session.shell.bandList.setIndex(1);
    // Either signal asks for a stop, and stop() may be called more than once in a run. Passing the
    // exchange as the context object makes the handlers run in the thread it lives in, whichever
    // thread emits the signal.
    if (failure.endsWith("stopped")) {
      connect(&bench.exchange, &RadioExchange::workerBlockStarting, &bench.exchange,
              [&bench] { bench.exchange.stop(); });
      connect(&bench.exchange, &RadioExchange::phaseChanged, &bench.exchange,
              [&bench] { bench.exchange.stop(); });
    }

    const ExchangeResult result = bench.run(kind);
    QVERIFY(!result.ok);
    const auto message = exchangeMessage(result, bench.session.messages());
    QVERIFY(message.has_value());
    // "link" cannot be written out in the table because the text depends on the session's
    // language.
    const QString expected = headline == "link" ? bench.session.messages().linkFailed : headline;
    QVERIFY2(message->text == expected, qPrintable(message->text + " / " + message->detail));
    QVERIFY2(message->detail.contains(detail), qPrintable(message->detail));
    QVERIFY2(message->status.contains(detail), qPrintable(message->status));
    if (headline != "link") QVERIFY(message->status.startsWith(headline));
    // Detail text is put together from sentences; a double full stop would show that two of them
    // were joined badly.
    QVERIFY2(!message->detail.contains(".."), qPrintable(message->detail));
    // Only the lying radio was sent write frames here. The stopped and refused writes ended before
    // the first block, and the other rows are reads.
    QCOMPARE(result.mayHaveStored, failure == "lie");
  }

  // The port fails before the hand-shake, so nothing is sent, not even an end frame. The device's
  // own error text must reach the message, and the exchange must not be left running.
  void noPortToReopen() {
    ExchangeBench bench;
    bench.program.setOpenFailure("program: device vanished", PortFailure::Missing);
    const ExchangeResult result = bench.run(ExchangeKind::Read);
    QCOMPARE(result.step, ExchangeStep::Port);
    QVERIFY2(result.message.contains("device vanished"), qPrintable(result.message));
    QVERIFY(bench.sent.isEmpty());
    QVERIFY(!bench.exchange.running());
  }
};

// A core application gives the tests the event loop they need without a display. The moc file is
// included below because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(ExchangeFailuresTest)
#include "tst_ExchangeFailures.moc"
