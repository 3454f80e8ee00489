/*
 * Sends raw hex frames to a simulated radio over an in-memory cable and checks its answers, its
 * mode, its frame log and its service memory. Each test builds its own cable, so nothing carries
 * over between rows, and options must be set before the cable is constructed. Most tests call
 * enterServiceMode() first, because the radio takes service frames only within such a session.
 * request() suits answers of known length; settle() waits for the radio to take a frame and so
 * also works where no answer comes.
 */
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
using q5::test::serviceHandshakeFrame;

namespace {

// Status answers: a code, a zero byte and a check byte that is the XOR of the two before it, as 06
// ^ 00 = 06.
const QString Ready = "060006";
const QString Busy = "090009";
const QString Closing = "64016F";
// The default duty block: d7 = d10 = 100, marker 0D in d14, class 0 in d15.
const QString DefaultDutyBlock = "28303840485058645A5064463C320D00";

// Passing through bytes and back drops the spaces that group the expected texts in the tables,
// giving the same form as the cable's answers.
QString normalized(const QString& hex) {
  return hexText(hexBytes(hex));
}

// Opens a service session on the cable.
bool enterServiceMode(RadioOnCable& cable) {
  // Nine bytes: 06 06, the default word in lower case, and the XOR of all eight, 0D. A late or
  // short answer compares unequal and gives false, so callers wrap this in QVERIFY. A radio set to
  // another word does not open a session this way.
  return cable.request(serviceHandshakeFrame(), 9) == "0606746172766F730D";
}

}  // namespace

// The radio's service mode: the frames of the adjustment procedures and the duty class.
class ServiceModeTest : public QObject {
  Q_OBJECT
 private slots:
  void serviceHandshake_data() {
    QTest::addColumn<QString>("radioWord");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("inService");
    QTest::newRow("default word") << "TARVOS" << serviceHandshakeFrame() << "06 06 746172766F73 0D"
                                  << true;
    // The check byte follows the word: the letters of "qmradi" XOR to 02, those of "tarvos" to 0D,
    // and the two leading 06 cancel out.
    QTest::newRow("configured word")
        << "QMRADI" << serviceHandshakeFrame("QMRADI") << "06 06 716D72616469 02" << true;
    QTest::newRow("another radio's word") << "QMRADI" << serviceHandshakeFrame() << "" << false;
  }
  void serviceHandshake() {
    QFETCH(QString, radioWord);
    QFETCH(QString, frame);
    QFETCH(QString, expected);
    QFETCH(bool, inService);
    RadioOptions options;
    options.handshakeWord = radioWord;
    RadioOnCable cable(options);
    QCOMPARE(cable.answerTo(frame), normalized(expected));
    QCOMPARE(cable.radio.inServiceMode(), inService);
  }

  // Both sessions run on one radio and must give the same replies, which shows that the busy count
  // starts afresh with each hand-shake instead of being used up once.
  void statusIsBusyAtTheStartOfEachSession_data() {
    QTest::addColumn<int>("busy");
    QTest::addColumn<QStringList>("firstSession");
    QTest::newRow("never busy") << 0 << QStringList{Ready, Ready, Ready};
    QTest::newRow("busy twice") << 2 << QStringList{Busy, Busy, Ready};
  }
  void statusIsBusyAtTheStartOfEachSession() {
    QFETCH(int, busy);
    QFETCH(QStringList, firstSession);
    RadioOptions options;
    options.busyCount = busy;
    RadioOnCable cable(options);
    for (int session = 0; session < 2; ++session) {
      QVERIFY(enterServiceMode(cable));
      QStringList replies;
      for (int i = 0; i < firstSession.size(); ++i) replies << cable.request("0600", 3);
      QCOMPARE(replies, firstSession);
      // The closing frame has no answer to wait for, so settle() waits until the radio has taken
      // it; only then may the next hand-shake follow.
      QCOMPARE(cable.settle(Closing), QString());
    }
  }

  // The answer is 20 bytes: 54, the four readings, fourteen zeros and the XOR of all before. The
  // default readings cancel out and leave 54; 10 ^ 20 ^ 30 ^ 40 = 40, and 54 ^ 40 = 14.
  void supplyMeasurement_data() {
    QTest::addColumn<QString>("readings");
    QTest::addColumn<QString>("expected");
    QTest::newRow("default readings") << ""
                                      << "54 80818283 0000000000000000000000000000 54";
    QTest::newRow("chosen readings") << "0x10,0x20,0x30,0x40"
                                     << "54 10203040 0000000000000000000000000000 14";
  }
  void supplyMeasurement() {
    QFETCH(QString, readings);
    QFETCH(QString, expected);
    RadioOptions options;
    QString error;
    if (!readings.isEmpty()) QVERIFY(parseSupply(readings, options.supply, error));
    RadioOnCable cable(options);
    QVERIFY(enterServiceMode(cable));
    QCOMPARE(cable.request("5503079010", 20), normalized(expected));
  }

  // The second byte of a write counts the address and the data: 03 is two address bytes and one
  // data byte, 12 (18 in decimal) is two and sixteen. The write itself carries no check byte.
  void writesAreStoredAndAnsweredReady_data() {
    QTest::addColumn<QString>("frame");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("stored");
    QTest::newRow("supply calibration") << "57 03 01BE 60" << 0x01BE << "60";
    QTest::newRow("duty block") << "57 12 01B0 1E30384048505850 5A503C463C320D02" << 0x01B0
                                << "1E30384048505850 5A503C463C320D02";
  }
  void writesAreStoredAndAnsweredReady() {
    QFETCH(QString, frame);
    QFETCH(int, address);
    QFETCH(QString, stored);
    RadioOnCable cable;
    QSignalSpy written(&cable.radio, &SimulatedRadio::serviceMemoryWritten);
    QVERIFY(enterServiceMode(cable));
    QCOMPARE(cable.request(frame, 3), Ready);
    const QByteArray bytes = hexBytes(stored);
    QCOMPARE(hexText(cable.radio.serviceBlock(quint16(address), int(bytes.size()))),
             hexText(bytes));
    QCOMPARE(cable.radio.serviceWriteRequests(), QList<quint16>{quint16(address)});
    QCOMPARE(written.count(), 1);
    // The programming image is another address space.
    QCOMPARE(hexText(cable.radio.block(quint16(address), 1)), QString("FF"));
  }

  // The request names the address 01B0 and the length 10, sixteen bytes. The answer has the layout
  // of a write frame plus a check byte: 1 + 1 + 2 + 16 + 1 = 21 bytes, whose first twenty XOR to
  // 9B.
  void dutyBlockReadCarriesCountAddressDataAndCheck() {
    RadioOnCable cable;
    QVERIFY(enterServiceMode(cable));
    QCOMPARE(cable.request("520301B010", 21), normalized("57 12 01B0 " + DefaultDutyBlock + " 9B"));
  }

  void dutyBlockReadsBackWhatWasWritten() {
    RadioOnCable cable;
    QVERIFY(enterServiceMode(cable));
    const QString block = "00112233445566778899AABBCCDDEEFF";
    QCOMPARE(cable.request("571201B0" + block, 3), Ready);
    // 57 ^ 12 ^ 01 ^ B0 = F4; the sixteen bytes cancel out pairwise to 00.
    QCOMPARE(cable.request("520301B010", 21), "571201B0" + block + "F4");
  }

  void agingIsAnsweredReady() {
    RadioOnCable cable;
    QVERIFY(enterServiceMode(cable));
    QCOMPARE(cable.request("56084556750045567500", 3), Ready);
  }

  // The same bytes mean different frames in the two modes.
  void modesKeepTheirOwnFrames_data() {
    QTest::addColumn<bool>("service");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("frames");
    // The read is neither answered nor logged in service mode, and the status request behind it
    // must still be understood.
    QTest::newRow("programming read in service mode")
        << true << "52407008 0600" << Ready << QStringList{"0600"};
    QTest::newRow("status request in programming mode")
        << false << "0600 52407008"
        << "57407008 54522D785A09FF06" << QStringList{"52407008"};
    QTest::newRow("supply measurement in programming mode") << false << "5503079010 646F"
                                                            << "" << QStringList{"646F"};
    // In service mode 57 is followed by a count, so this write is complete after five bytes. A
    // programming write, by contrast, has its address right after the 57.
    QTest::newRow("short write in service mode")
        << true << "570301BE60 0600" << Ready + Ready << QStringList{"570301BE60", "0600"};
    QTest::newRow("write of a length no frame has")
        << true << "57FF01B0 0600" << Ready << QStringList{"0600"};
  }
  void modesKeepTheirOwnFrames() {
    QFETCH(bool, service);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QFETCH(QStringList, frames);
    RadioOnCable cable;
    if (service) QVERIFY(enterServiceMode(cable));
    // The log is compared whole below, so anything that entering service mode left in it has to go
    // first.
    cable.radio.clearLog();
    // The wait is for as many frames as the row expects in the log; ignored bytes do not count
    // towards it.
    QCOMPARE(cable.settle(input, int(frames.size())), normalized(expected));
    QCOMPARE(cable.radio.receivedFrames(), frames);
  }

  // Two ways out of a session: the closing frame, and a programming hand-shake, which is answered
  // with the usual reply. The mode flag alone would not prove the change, so a programming read
  // must work afterwards.
  void closingFrameReturnsToProgrammingMode_data() {
    QTest::addColumn<QString>("leave");
    QTest::addColumn<QString>("answer");
    QTest::newRow("closing frame") << Closing << "";
    QTest::newRow("programming hand-shake") << handshakeFrame() << handshakeReply();
  }
  void closingFrameReturnsToProgrammingMode() {
    QFETCH(QString, leave);
    QFETCH(QString, answer);
    RadioOnCable cable;
    QVERIFY(enterServiceMode(cable));
    QCOMPARE(cable.settle(leave), answer);
    QVERIFY(!cable.radio.inServiceMode());
    QCOMPARE(cable.request("52407008", 12), QString("5740700854522D785A09FF06"));
  }

  void refusedServiceWriteIsNotStored() {
    RadioOptions options;
    // The fault is tied to the address 01BE with no frame number, so the hand-shake before the
    // write is not affected.
    options.fault = InjectedFault{std::nullopt, quint16(0x01BE), InjectedFault::Kind::Nak};
    RadioOnCable cable(options);
    QVERIFY(enterServiceMode(cable));
    // A refusal is the single byte 15. request() with the usual three bytes would sit out its
    // whole time limit, so settle() is used.
    QCOMPARE(cable.settle("570301BE60"), QString("15"));
    // The byte keeps its earlier value 0D instead of the 60 that was sent, and the refused write
    // does not appear among the write requests either.
    QCOMPARE(hexText(cable.radio.serviceBlock(0x01BE, 1)), QString("0D"));
    QVERIFY(cable.radio.serviceWriteRequests().isEmpty());
  }
};

QTEST_GUILESS_MAIN(ServiceModeTest)
#include "tst_ServiceMode.moc"
