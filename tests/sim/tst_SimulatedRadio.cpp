/*
 * Sends hex frames to a simulated radio and compares the bytes that come back, then looks at what
 * the radio keeps: its memory, its log of received frames and its list of writes. Slots ending in
 * _data fill a table, and Qt Test runs the slot of the same name once for each row. Every run
 * builds a radio of its own, so no memory, log or used-up fault passes from one row to the next.
 * Options, faults included, are set before the radio is built.
 */
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include "RadioOnCable.h"

using namespace q5;
using namespace q5::sim;
using q5::sim::hexBytes;
using q5::sim::hexText;
using q5::test::handshakeFrame;
using q5::test::handshakeReply;
using q5::test::RadioOnCable;

// The radio's programming mode, driven through an in-memory cable as the program drives it.
class SimulatedRadioTest : public QObject {
  Q_OBJECT
 private slots:
  // The word is matched with its case: a radio set to QMRADI stays silent to the default frame,
  // and one set to TARVOS stays silent to tarvos. An empty expected text stands for that silence.
  void handshake_data() {
    QTest::addColumn<QString>("radioWord");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("expected");
    QTest::newRow("default word") << "TARVOS" << handshakeFrame() << handshakeReply();
    QTest::newRow("configured word")
        << "QMRADI" << handshakeFrame("QMRADI") << handshakeReply("qmradi");
    QTest::newRow("another radio's word") << "QMRADI" << handshakeFrame() << "";
    QTest::newRow("word in lower case") << "TARVOS" << handshakeFrame("tarvos") << "";
  }
  void handshake() {
    QFETCH(QString, radioWord);
    QFETCH(QString, frame);
    QFETCH(QString, expected);
    RadioOptions options;
    options.handshakeWord = radioWord;
    RadioOnCable cable(options);
    QCOMPARE(cable.answerTo(frame), expected);
  }

  // What the program reads first from a radio, for the images the options set up.
  void identityBlocks_data() {
    // A read is 52, a two-byte address and the length 08. The reply is 57, the same address and
    // length, and eight bytes of data, 12 bytes in all: 52407008 reads the block at 4070. Rows
    // with nothing set expect FF in all eight data bytes.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("expected");
    // An empty setup keeps the default options: model 0 here and the band 400-470 below, but no
    // password and no channels.
    QTest::newRow("model 0") << ""
                             << "52407008"
                             << "57407008 54522D785A09FF06";
    QTest::newRow("model 1") << "model 1"
                             << "52407008"
                             << "57407008 54522D785A08FF06";
    QTest::newRow("no model") << "model none"
                              << "52407008"
                              << "57407008 FFFFFFFFFFFFFFFF";
    QTest::newRow("band 400-470") << ""
                                  << "52407808"
                                  << "57407808 4700400047004000";
    // The upper limit comes first, each limit takes four digits, and the pair is there twice:
    // 350-390 becomes 3900 3500 3900 3500.
    QTest::newRow("band 350-390") << "band 350-390"
                                  << "52407808"
                                  << "57407808 3900350039003500";
    QTest::newRow("band never set") << "band none"
                                    << "52407808"
                                    << "57407808 FFFFFFFFFFFFFFFF";
    QTest::newRow("no password") << ""
                                 << "52405008"
                                 << "57405008 FFFFFFFFFFFFFFFF";
    QTest::newRow("password") << "password 1234"
                              << "52405008"
                              << "57405008 1234FFFFFFFFFFF4";
    QTest::newRow("erased channel") << ""
                                    << "52410008"
                                    << "57410008 FFFFFFFFFFFFFFFF";
    QTest::newRow("sample channel 1, frequencies") << "sample"
                                                   << "52410008"
                                                   << "57410008 4097500040975000";
    QTest::newRow("sample channel 1, tones and flags") << "sample"
                                                       << "52410808"
                                                       << "57410808 129E129EFFF6BFFC";
    QTest::newRow("sample administrator") << "sample"
                                          << "52406808"
                                          << "57406808 75736572FFFFFF04";
    QTest::newRow("sample sales date") << "sample"
                                       << "52406008"
                                       << "57406008 20160510123045FF";
  }
  void identityBlocks() {
    QFETCH(QString, setup);
    QFETCH(QString, read);
    QFETCH(QString, expected);
    RadioOptions options;
    QString error;
    // Everything after the first space is the value: "band 350-390" gives "350-390". The one-word
    // setup "sample" gives an empty value, which no parser below is handed.
    const QString value = setup.section(' ', 1);
    if (setup.startsWith("model")) QVERIFY(parseModel(value, options.model, error));
    if (setup.startsWith("band")) QVERIFY(parseBand(value, options.band, error));
    if (setup.startsWith("password")) QVERIFY(parsePassword(value, options.password, error));
    options.sample = setup == "sample";
    RadioOnCable cable(options);
    QCOMPARE(cable.request(read, 12), hexText(hexBytes(expected)));
  }

  // A write is 57, the address, the length 08 and eight bytes of data, answered by the single byte
  // 06. The test follows it into the memory, back out through a read, and into the log, the list
  // of writes and the signal.
  void writeIsStoredAndAcknowledged() {
    RadioOnCable cable;
    QSignalSpy written(&cable.radio, &SimulatedRadio::memoryWritten);
    QCOMPARE(cable.request("57 4108 08 129E F000 FFF6 BF FC", 1), QString("06"));
    QCOMPARE(hexText(cable.radio.block(0x4108)), QString("129EF000FFF6BFFC"));
    QCOMPARE(cable.request("52 4108 08", 12), QString("57410808129EF000FFF6BFFC"));
    QCOMPARE(cable.radio.writeRequests(), QList<quint16>{0x4108});
    QCOMPARE(written.count(), 1);
    QCOMPARE(cable.radio.receivedFrames(), QStringList({"57410808129EF000FFF6BFFC", "52410808"}));
  }

  void endFramesAreTakenSilently_data() {
    QTest::addColumn<QString>("frame");
    QTest::newRow("end of the exchange") << "646F";
    QTest::newRow("closing frame") << "64016F";
  }
  void endFramesAreTakenSilently() {
    QFETCH(QString, frame);
    RadioOnCable cable;
    QCOMPARE(cable.settle(frame), QString());
    // An empty reply would also fit bytes the radio did not recognise; the log shows that the
    // frame was taken.
    QCOMPARE(cable.radio.receivedFrames(), QStringList{frame});
  }

  void echoComesBeforeTheReply_data() {
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("expected");
    QTest::newRow("hand-shake") << handshakeFrame() << handshakeFrame() + handshakeReply();
    QTest::newRow("read") << "52407008"
                          << "52407008 57407008 54522D785A09FF06";
    QTest::newRow("write") << "574100084000000040000000"
                           << "574100084000000040000000 06";
    QTest::newRow("end frame") << "646F"
                               << "646F";
    // The echo does not depend on frames: bytes that form none come back too.
    QTest::newRow("noise") << "0011"
                           << "0011";
  }
  void echoComesBeforeTheReply() {
    QFETCH(QString, frame);
    QFETCH(QString, expected);
    RadioOptions options;
    options.echo = true;
    RadioOnCable cable(options);
    const int count = int(hexBytes(expected).size());
    QCOMPARE(cable.request(frame, count), hexText(hexBytes(expected)));
    // Nothing more comes: the radio answers as it takes a frame, so all of it is there by now.
    cable.takeWaiting();
    QCOMPARE(hexText(cable.received), hexText(hexBytes(expected)));
  }

  void framesSplitOrRunTogether_data() {
    QTest::addColumn<int>("chunk");
    QTest::newRow("all at once") << 0;
    QTest::newRow("byte by byte") << 1;
    QTest::newRow("in threes") << 3;
  }
  void framesSplitOrRunTogether() {
    QFETCH(int, chunk);
    RadioOnCable cable;
    cable.program.setDeliveryChunk(chunk);
    // Five frames in one stream, four of them with a reply: 7 bytes for the hand-shake, 12 for the
    // first read, 1 for the write, none for 646F and 12 for the last read, 32 in all.
    const QString frames =
        handshakeFrame() + "52407008" + "574100084000000040000000" + "646F" + "52410008";
    // The last read returns what the write before it stored, and since the reply to a read is laid
    // out like a write, its 12 bytes equal the write frame.
    const QString expected =
        handshakeReply() + "5740700854522D785A09FF06" + "06" + "574100084000000040000000";
    QCOMPARE(cable.request(frames, int(hexBytes(expected).size())), expected);
    QCOMPARE(cable.radio.receivedFrames().size(), 5);
  }

  void noiseIsSkipped_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("frames");
    QTest::newRow("stray bytes before a read")
        << "00 FF 06 15 52407008"
        << "57407008 54522D785A09FF06" << QStringList{"52407008"};
    QTest::newRow("read of another length")
        << "52407010 52407008"
        << "57407008 54522D785A09FF06" << QStringList{"52407008"};
    QTest::newRow("broken hand-shake, then a whole one")
        << "025441 " + handshakeFrame() << handshakeReply() << QStringList{handshakeFrame()};
    QTest::newRow("end frame with a wrong tail") << "6470 646F"
                                                 << "" << QStringList{"646F"};
    // A write is twelve bytes whatever its data look like.
    QTest::newRow("write whose data look like a read")
        << "57410008 52407008 646F6401"
        << "06" << QStringList{"5741000852407008646F6401"};
  }
  void noiseIsSkipped() {
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QFETCH(QStringList, frames);
    RadioOnCable cable;
    QCOMPARE(cable.settle(input, int(frames.size())), hexText(hexBytes(expected)));
    QCOMPARE(cable.radio.receivedFrames(), frames);
  }

  void faults_data() {
    // `#3` picks the third frame received and `@4100` a frame for address 4100; the word after the
    // colon is the fault. The stored column tells whether the block holds the written data
    // afterwards, so it is false for the reads, which find erased memory.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("stored");
    const QString write = "574100084000000040000000";
    // The third frame: after a hand-shake and an end frame, which count too.
    QTest::newRow("silent") << "#3:silent" << write << "" << false;
    // Garbage inverts every bit of the reply: 06 becomes F9, and in the read below 57410008
    // becomes A8BEFFF7 and FF becomes 00. The write itself is still stored.
    QTest::newRow("garbage") << "#3:garbage" << write << "F9" << true;
    QTest::newRow("nak") << "@4100:nak" << write << "15" << false;
    // The radio acknowledges with 06 but stores nothing, so it takes the memory check to tell this
    // from a good write.
    QTest::newRow("lie") << "#3:lie" << write << "06" << false;
    // Short cuts the reply in half, 12 bytes to 6, which leaves nothing of a one-byte acknowledge.
    // Long sends the beginning of the reply once more after it: the first 4 of 12 bytes, or the 06
    // again.
    QTest::newRow("short read") << "@4100:short"
                                << "52410008"
                                << "57410008FFFF" << false;
    QTest::newRow("garbage read") << "@4100:garbage"
                                  << "52410008"
                                  << "A8BEFFF70000000000000000" << false;
    QTest::newRow("long read") << "@4100:long"
                               << "52410008"
                               << "57410008FFFFFFFFFFFFFFFF57410008" << false;
    QTest::newRow("long acknowledge") << "#3:long" << write << "0606" << true;
    QTest::newRow("short acknowledge is nothing") << "#3:short" << write << "" << true;
  }
  void faults() {
    QFETCH(QString, fault);
    QFETCH(QString, frame);
    QFETCH(QString, expected);
    QFETCH(bool, stored);
    RadioOptions options;
    QString error;
    options.fault = InjectedFault::parse(fault, error);
    QVERIFY2(options.fault, qPrintable(error));
    RadioOnCable cable(options);
    QCOMPARE(cable.request(handshakeFrame(), 7), handshakeReply());
    QCOMPARE(cable.settle("646F"), QString());
    QCOMPARE(cable.settle(frame), expected);
    // A spoilt reply does not mean a lost write, so the memory is checked on its own: the garbage,
    // long and short acknowledges all go with stored data.
    QCOMPARE(cable.radio.block(0x4100) == hexBytes("4000000040000000"), stored);

    // The fault fires once: the same frame is answered normally the next time.
    const QString normal =
        frame.startsWith("57") ? "06" : "57410008" + hexText(cable.radio.block(0x4100));
    QCOMPARE(cable.settle(frame), normal);
  }

  // A lie on an address, and any fault aimed at the write of an address (W@), pass over the
  // read of the block that a backup makes first, and wait for its write.
  void aFaultOnAWriteWaitsForTheWriteOfItsAddress_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reply");
    QTest::newRow("lie") << "@4100:lie"
                         << "06";
    QTest::newRow("refusal of the write") << "W@4100:nak"
                                          << "15";
    QTest::newRow("no reply to the write") << "W@4100:silent"
                                           << "";
  }
  void aFaultOnAWriteWaitsForTheWriteOfItsAddress() {
    QFETCH(QString, fault);
    QFETCH(QString, reply);
    RadioOptions options;
    QString error;
    options.fault = InjectedFault::parse(fault, error);
    QVERIFY2(options.fault, qPrintable(error));
    RadioOnCable cable(options);
    const QString write = "574100084000000040000000";
    QCOMPARE(cable.settle("52410008"), QString("57410008FFFFFFFFFFFFFFFF"));
    QCOMPARE(cable.settle(write), reply);
    QCOMPARE(hexText(cable.radio.block(0x4100)), QString("FFFFFFFFFFFFFFFF"));
    // A write that the fault stopped is not listed as a write request either, though its frame
    // reached the radio.
    QVERIFY(cable.radio.writeRequests().isEmpty());
    QCOMPARE(cable.settle(write), QString("06"));
    QCOMPARE(hexText(cable.radio.block(0x4100)), QString("4000000040000000"));
  }

  void lateReplyComesAfterHalfASecond() {
    RadioOptions options;
    // The first member picks a frame by its number and the second by its address; one of them is
    // given, here the address of the block read below.
    options.fault = InjectedFault{std::nullopt, quint16(0x4070), InjectedFault::Kind::Late};
    RadioOnCable cable(options);
    QElapsedTimer clock;
    clock.start();
    cable.request("52407008", 12, 5000);
    QCOMPARE(int(cable.received.size()), 12);
    QVERIFY(clock.elapsed() >= 500);
    QCOMPARE(hexText(cable.received), QString("5740700854522D785A09FF06"));
  }

  void lineTimingHoldsRepliesBack_data() {
    QTest::addColumn<bool>("pace");
    QTest::addColumn<int>("latency");
    QTest::addColumn<bool>("echo");
    QTest::addColumn<int>("atLeastMs");
    // A read is 4 bytes in and 12 out at about 1.04 ms a byte.
    QTest::newRow("9600 baud") << true << 0 << false << 16;
    QTest::newRow("turnaround") << false << 40 << false << 40;
    // The delays add up: 40 ms of turnaround and 16 ms of line time make 56. The line time is 16
    // bytes at 1.04 ms, rounded down.
    QTest::newRow("both") << true << 40 << false << 56;
    QTest::newRow("9600 baud with echo") << true << 0 << true << 16;
  }
  void lineTimingHoldsRepliesBack() {
    QFETCH(bool, pace);
    QFETCH(int, latency);
    QFETCH(bool, echo);
    QFETCH(int, atLeastMs);
    RadioOptions options;
    options.pace = pace;
    options.latencyMs = latency;
    options.echo = echo;
    RadioOnCable cable(options);
    const QString expected = QString(echo ? "52407008" : "") + "5740700854522D785A09FF06";
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(cable.request("52407008", int(expected.size() / 2)), expected);
    // Just the lower bound is checked, since a busy machine can make the reply later but nothing
    // may make it earlier.
    QVERIFY2(clock.elapsed() >= atLeastMs, qPrintable(QString::number(clock.elapsed())));
  }

  // The fault holds back the hand-shake's reply while the read behind it is already in. The 12
  // bytes of the read must not overtake the 7 of the hand-shake, 19 in all.
  void repliesKeepTheirOrderBehindALateOne() {
    RadioOptions options;
    options.fault = InjectedFault{1, std::nullopt, InjectedFault::Kind::Late};
    RadioOnCable cable(options);
    const QString expected = handshakeReply() + "5740700854522D785A09FF06";
    QCOMPARE(cable.request(handshakeFrame() + "52407008", 19, 5000), expected);
  }

  void traceMasksThePassword_data() {
    QTest::addColumn<QString>("frame");
    QTest::newRow("read") << "52405008";
    QTest::newRow("write") << "574050084321FFFFFFFFFFF4";
    // The read starts at 404C and its eight bytes end at 4053, so the last four lie in the
    // password block at 4050. Masking has to go by the address of each byte, not by where the
    // frame starts.
    QTest::newRow("read across the block") << "5240 4C08";
  }
  void traceMasksThePassword() {
    QFETCH(QString, frame);
    RadioOptions options;
    options.password = "4321";
    RadioOnCable cable(options);
    QSignalSpy trace(&cable.radio, &SimulatedRadio::frameLogged);
    cable.settle(frame);
    QCOMPARE(trace.count(), 1);
    const QString line = trace.first().first().toString();
    QVERIFY2(!line.contains("4321"), qPrintable(line));
    // The stars show that the line did cover the password; without this check a line with no data
    // at all would pass.
    QVERIFY2(line.contains("**"), qPrintable(line));
  }

  void framesAndWritesCanBeForgottenOrNeverKept_data() {
    QTest::addColumn<bool>("keepFrames");
    QTest::newRow("cleared") << true;
    QTest::newRow("never kept") << false;
  }
  // Clearing the log and never keeping it both leave the two lists empty, but neither touches the
  // stored block or holds back the memoryWritten signal.
  void framesAndWritesCanBeForgottenOrNeverKept() {
    QFETCH(bool, keepFrames);
    RadioOptions options;
    options.keepFrames = keepFrames;
    RadioOnCable cable(options);
    QSignalSpy written(&cable.radio, &SimulatedRadio::memoryWritten);
    QCOMPARE(cable.request("574100084000000040000000", 1), QString("06"));
    if (keepFrames) cable.radio.clearLog();
    QVERIFY(cable.radio.receivedFrames().isEmpty());
    QVERIFY(cable.radio.writeRequests().isEmpty());
    QCOMPARE(hexText(cable.radio.block(0x4100)), QString("4000000040000000"));
    QCOMPARE(written.count(), 1);
  }

  void memoryImageMustBe64KiB() {
    SimulatedRadio radio;
    QVERIFY(!radio.setMemory(QByteArray(100, 0)));
    QCOMPARE(radio.memory().size(), 0x10000);
    QVERIFY(radio.setMemory(QByteArray(0x10000, 0x11)));
    // Four bytes are left from 0xFFFC to the end of the memory, yet block() has to give eight, all
    // with the image's value.
    QCOMPARE(hexText(radio.block(0xFFFC)), QString("1111111111111111"));
  }
};

// This main makes a QCoreApplication, which gives the test an event loop and timers without a
// display. The class is declared in a .cpp file, so its moc output is included after it.
QTEST_GUILESS_MAIN(SimulatedRadioTest)
#include "tst_SimulatedRadio.moc"
