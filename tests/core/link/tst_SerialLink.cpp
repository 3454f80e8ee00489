#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

#include "base/HexText.h"
#include "link/MemoryPort.h"
#include "link/PortFactory.h"
#include "link/SerialLink.h"

using q5::MemoryPort;
using q5::Done;
using q5::Secrecy;
using q5::SerialLink;

namespace {

// The radio's end of the cable, in a thread of its own as the waits block the test's thread: keeps
// what it hears, echoes it when the cable is a single-port one, and answers each arrival with the
// next scripted reply.
class FarEnd : public QObject {
 public:
  FarEnd() {
    // No link opens this end, so it is told to count as open.
    port.setAlwaysOpen(true);
    connect(&port, &MemoryPort::readyRead, this, [this] {
      const QByteArray bytes = port.readAll();
      heard += bytes;
      // The echo must go out before the reply, as the link drops it from the front. Each arrival
      // uses up one reply, and with none left the radio stays silent.
      if (echo) port.write(bytes);
      if (!replies.isEmpty()) port.write(replies.takeFirst());
    });
  }

  MemoryPort port{QStringLiteral("radio")};
  QByteArray heard;
  bool echo = false;
  QList<QByteArray> replies;
};

constexpr int LongLimit = 5000;  // a wait that should end early; never reached when all is well
constexpr int ShortLimit = 40;   // a wait that should run to its end

// A frame written as hex text, as the trace shows it.
QByteArray frameOf(const QString& hex) {
  return QByteArray::fromHex(hex.toLatin1());
}

// The trace line without its time stamp: "> 52406008".
QString untimed(const QString& line) {
  // Cuts " 12.345 ms > 646F" down to "> 646F". A line without a stamp gets a marker instead, so
  // comparisons with it fail rather than pass unnoticed.
  static const QRegularExpression stamp(QStringLiteral("^ *\\d+\\.\\d{3} ms "));
  const auto match = stamp.match(line);
  return match.hasMatch() ? line.mid(match.capturedLength()) : QStringLiteral("(no stamp) ") + line;
}

}  // namespace

class SerialLinkTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    radioThread = std::make_unique<QThread>();
    radio = std::make_unique<FarEnd>();
    // Both must be moved: the port is a member of FarEnd, not its child, so it does not follow by
    // itself.
    radio->moveToThread(radioThread.get());
    radio->port.moveToThread(radioThread.get());
    radioThread->start();
    cable = std::make_unique<MemoryPort>(QStringLiteral("cable"));
    MemoryPort::connectPair(*cable, radio->port);
    link = std::make_unique<SerialLink>();
    link->attachPort(cable.get());
    QVERIFY(link->openPort());
    trace.clear();
    link->setTraceSink([this](const QString& line) { trace << untimed(line); });
  }
  void cleanup() {
    // The thread must have stopped before FarEnd and its port are destroyed here, as a handler
    // might still be using them.
    radioThread->quit();
    radioThread->wait();
    // attachPort was given a bare pointer and the cable is owned here, so the link goes before it.
    link.reset();
    cable.reset();
    radio.reset();
    radioThread.reset();
  }

  // Which replies count as holding the echo of a request on a port not in single-port mode.
  void echoInTheReply_data() {
    QTest::addColumn<bool>("singlePort");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("holdsEcho");
    QTest::newRow("the echo alone") << false << "52406008" << QByteArray("R@`\x08", 4) << true;
    QTest::newRow("the echo, then the reply")
        << false << "0600" << QByteArray("\x06\x00\x06\x00\x06", 5) << true;
    QTest::newRow("a reply, then the echo of four bytes")
        << false << "52406008" << QByteArray("\x06R@`\x08", 5) << true;
    QTest::newRow("a reply, then the echo of two bytes")
        << false << "0600" << QByteArray("\x06\x06\x00", 3) << false;
    QTest::newRow("a reply without an echo")
        << false << "52406008" << QByteArray("W@`\x08\x01", 5) << false;
    QTest::newRow("no reply") << false << "52406008" << QByteArray() << false;
    // An echo is of whole bytes: the request's digits half a byte off are no echo.
    QTest::newRow("the request's digits half a byte off")
        << false << "52406008" << QByteArray("\x05\x24\x06\x00\x80", 5) << false;
    // Single-port mode removes the echo itself; what it leaves is no sign of a wrong mode.
    QTest::newRow("single-port mode") << true << "52406008" << QByteArray("R@`\x08", 4) << false;
  }
  void echoInTheReply() {
    QFETCH(bool, singlePort);
    QFETCH(QString, frame);
    QFETCH(QByteArray, reply);
    QFETCH(bool, holdsEcho);
    link->setSinglePortMode(singlePort);
    if (!reply.isEmpty()) radio->replies << reply;
    QVERIFY(link->sendRequest(frameOf(frame), 32, ShortLimit));
    QCOMPARE(link->replyHoldsEcho(), holdsEcho);
  }

  void replyAndEcho_data() {
    QTest::addColumn<bool>("singlePort");
    QTest::addColumn<bool>("echo");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("rxHex");
    QTest::addColumn<int>("echoPending");
    QTest::addColumn<bool>("runsToLimit");
    // The request is 8 bytes, and so is its echo.
    QTest::newRow("plain cable") << false << false << QByteArray("\x06", 1) << "06" << 0 << false;
    QTest::newRow("echo then reply") << true << true << QByteArray("\x06", 1) << "06" << 0 << false;
    QTest::newRow("echo then block")
        << true << true << QByteArray("W@`\x08\x01\x02\x03\x04\x05\x06\x07\x08", 12)
        << "574060080102030405060708" << 0 << false;
    QTest::newRow("echo alone stays pending")
        << true << true << QByteArray() << "5740600801020304" << 8 << true;
    QTest::newRow("reply shorter than the missing echo")
        << true << false << QByteArray("\x06", 1) << "06" << 8 << true;
  }
  void replyAndEcho() {
    QFETCH(bool, singlePort);
    QFETCH(bool, echo);
    QFETCH(QByteArray, reply);
    QFETCH(QString, rxHex);
    QFETCH(int, echoPending);
    QFETCH(bool, runsToLimit);
    link->setSinglePortMode(singlePort);
    radio->echo = echo;
    if (!reply.isEmpty()) radio->replies << reply;

    const int limit = runsToLimit ? ShortLimit : LongLimit;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(link->sendRequest(frameOf("5740600801020304"), 1, limit));
    const qint64 waited = clock.elapsed();

    QCOMPARE(radio->heard, QByteArray("\x57\x40\x60\x08\x01\x02\x03\x04", 8));
    QCOMPARE(q5::BytesToHex(link->rxBytes()), rxHex);
    QCOMPARE(link->pendingEchoBytes(), echoPending);
    if (runsToLimit)
      QVERIFY2(waited >= limit, qPrintable(QString::number(waited)));
    else
      QVERIFY2(waited < limit, qPrintable(QString::number(waited)));
  }

  // Byte by byte, as a line at 9600 baud delivers them: the reply is joined in rxBytes(), and
  // traced as one arrival, the echo of a single-port cable apart.
  void arrivalsInPiecesAreJoined_data() {
    QTest::addColumn<bool>("singlePort");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("plain cable") << false << QStringList{"> 646F", "< 5740"};
    QTest::newRow("single-port cable") << true << QStringList{"> 646F", "< 646F", "< 5740"};
  }
  void arrivalsInPiecesAreJoined() {
    QFETCH(bool, singlePort);
    QFETCH(QStringList, lines);
    link->setSinglePortMode(singlePort);
    radio->echo = singlePort;
    radio->port.setDeliveryChunk(1);
    radio->replies << QByteArray("\x57\x40", 2);
    QVERIFY(link->sendRequest("do", 2, LongLimit));
    QCOMPARE(link->rxBytes(), QByteArray("\x57\x40", 2));
    QCOMPARE(trace, lines);
  }

  // A request's wait that runs out before any of the reply came says so, with its limit; a
  // pause, a reply that came, or one that began, does not.
  void unansweredRequestIsTraced_data() {
    QTest::addColumn<bool>("singlePort");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("lines");
    const QString noReply = QString("! no reply within %1 ms").arg(ShortLimit);
    QTest::newRow("nothing") << false << QByteArray() << QStringList{"> 52406008", noReply};
    QTest::newRow("the echo alone")
        << true << QByteArray() << QStringList{"> 52406008", "< 52406008", noReply};
    QTest::newRow("a short reply")
        << false << QByteArray("\x57\x40", 2) << QStringList{"> 52406008", "< 5740"};
    QTest::newRow("a whole reply")
        << false << QByteArray("W@`\x08\x01\x02\x03\x04\x05\x06\x07\x08", 12)
        << QStringList{"> 52406008", "< 574060080102030405060708"};
  }
  void unansweredRequestIsTraced() {
    QFETCH(bool, singlePort);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, lines);
    link->setSinglePortMode(singlePort);
    radio->echo = singlePort;
    radio->port.setDeliveryChunk(1);
    if (!reply.isEmpty()) radio->replies << reply;
    QVERIFY(link->sendRequest(frameOf("52406008"), 12, ShortLimit));
    QCOMPARE(trace, lines);

    // A pause after it expects nothing: it runs out without a word.
    trace.clear();
    link->waitReply(12, ShortLimit);
    QCOMPARE(trace, QStringList());
  }

  // Bytes that come while no wait runs are traced as they come.
  void bytesBetweenWaitsAreTraced() {
    radio->replies << QByteArray("\x06", 1);
    QVERIFY(link->sendFrame("do"));
    QTRY_COMPARE(link->rxBytes(), QByteArray("\x06", 1));
    QCOMPARE(trace, (QStringList{"> 646F", "< 06"}));
  }

  void zeroLimitProcessesNothing() {
    radio->replies << QByteArray("\x06", 1);
    bool otherEventRan = false;
    QTimer::singleShot(0, this, [&] { otherEventRan = true; });
    QVERIFY(link->sendRequest("do", 1, 0));
    QVERIFY(!otherEventRan);
    QCOMPARE(link->rxBytes(), QByteArray());
    QTRY_COMPARE(link->rxBytes(), QByteArray("\x06", 1));  // the reply still comes, later
  }

  // An old reply still in rxBytes() ends a wait at once, as pauses rely on.
  void fullBufferReturnsAtOnce() {
    radio->replies << QByteArray("\x06\x06", 2);
    QVERIFY(link->sendRequest("do", 2, LongLimit));
    QCOMPARE(link->rxBytes(), QByteArray("\x06\x06", 2));

    QElapsedTimer clock;
    clock.start();
    link->waitReply(2, LongLimit);
    QVERIFY(clock.elapsed() < LongLimit);
  }

  void requestClearsWhatEarlierRepliesLeft() {
    radio->replies << QByteArray("\x06\x06\x06", 3) << QByteArray("\x15", 1);
    QVERIFY(link->sendRequest("do", 1, LongLimit));
    QCOMPARE(link->rxBytes(), QByteArray("\x06\x06\x06", 3));
    QVERIFY(link->sendRequest("do", 1, LongLimit));
    QCOMPARE(link->rxBytes(), QByteArray("\x15", 1));
  }

  // A frame that cannot go out names itself in hex text and leaves no echo to wait for.
  void refusedFrameLeavesNoEchoPending() {
    link->setSinglePortMode(true);
    link->closePort();
    const Done sent = link->sendRequest(frameOf("52406008"), 1, LongLimit);
    QVERIFY(!sent);
    QVERIFY(sent.problem().what.contains("52406008"));
    QCOMPARE(link->pendingEchoBytes(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(radio->heard, QByteArray());
  }

  void adoptedPortFromTheFactoryTalksToItsFarEnd() {
    q5::MemoryPortFactory ports;
    ports.addDevice("COM3", &radio->port);
    SerialLink other;
    other.adoptPort(ports.create("COM3"));
    QVERIFY(other.openPort());
    radio->replies << QByteArray("\x06", 1);
    QVERIFY(other.sendRequest("do", 1, LongLimit));
    QCOMPARE(radio->heard, QByteArray("do"));
    QCOMPARE(other.rxBytes(), QByteArray("\x06", 1));
  }

  void closedPortSendsNothing() {
    link->closePort();
    QVERIFY(!link->isPortOpen());
    const Done sent = link->sendFrame("do");
    QVERIFY(!sent);
    QVERIFY(sent.problem().what.contains("not open"));
    QCoreApplication::processEvents();
    QCOMPARE(radio->heard, QByteArray());
  }

  void portThatCannotOpenSaysWhy() {
    link->closePort();
    cable->setOpenFailure("cable: No such file or directory", q5::PortFailure::Missing);
    const Done opened = link->openPort();
    QVERIFY(!opened);
    QCOMPARE(opened.problem().what, QString("cable: No such file or directory"));
  }

  void traceMasksSecretRequestsAndTheirReplies_data() {
    QTest::addColumn<bool>("singlePort");
    QTest::addColumn<int>("chunk");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("lines");
    const QByteArray passwordBlock("\x57\x40\x50\x08\x12\x34\xFF\xFF\xFF\xFF\xFF\xF4", 12);
    QTest::newRow("read of the password block")
        << false << 0 << "52405008" << passwordBlock
        << QStringList{"> 52405008", "< 57405008****************"};
    QTest::newRow("reply in pieces") << false << 5 << "52405008" << passwordBlock
                                     << QStringList{"> 52405008", "< 57405008****************"};
    QTest::newRow("write with echo")
        << true << 0 << "574050081234FFFFFFFFFFF4" << QByteArray("\x06", 1)
        << QStringList{"> 57405008****************", "< 57405008****************", "< **"};
  }
  void traceMasksSecretRequestsAndTheirReplies() {
    QFETCH(bool, singlePort);
    QFETCH(int, chunk);
    QFETCH(QString, request);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, lines);
    link->setSinglePortMode(singlePort);
    radio->echo = singlePort;
    radio->port.setDeliveryChunk(chunk);
    radio->replies << reply;

    QVERIFY(link->sendRequest(frameOf(request), int(reply.size()), LongLimit, Secrecy::MaskData));
    QCOMPARE(trace, lines);
    QCOMPARE(link->rxBytes(), reply);  // only the trace is masked

    // The next plain request is traced in full again.
    trace.clear();
    radio->replies << QByteArray("\x06", 1);
    QVERIFY(link->sendRequest("do", 1, LongLimit));
    QCOMPARE(trace.first(), QString("> 646F"));
    QVERIFY(trace.contains("< 06"));
  }

  void refusedSecretFrameKeepsItsDataOutOfTheMessage() {
    link->closePort();
    const Done sent = link->sendFrame(frameOf("574050081234FFFFFFFFFFF4"), Secrecy::MaskData);
    QVERIFY(!sent);
    QVERIFY(!sent.problem().what.contains("1234"));
    QVERIFY(!trace.join('\n').contains("1234"));
  }

  void traceLinesCarryMilliseconds() {
    QStringList raw;
    link->setTraceSink([&raw](const QString& line) { raw << line; });
    radio->replies << QByteArray("\x06", 1);
    QVERIFY(link->sendRequest("do", 1, LongLimit));
    QCOMPARE(raw.size(), 2);
    QVERIFY2(QRegularExpression("^ *\\d+\\.\\d{3} ms > 646F$").match(raw[0]).hasMatch(),
             qPrintable(raw[0]));
  }

 private:
  std::unique_ptr<QThread> radioThread;
  std::unique_ptr<FarEnd> radio;
  std::unique_ptr<MemoryPort> cable;
  std::unique_ptr<SerialLink> link;
  QStringList trace;
};

// The waits and timers need an event loop, which QCoreApplication gives without a display.
QTEST_GUILESS_MAIN(SerialLinkTest)
#include "tst_SerialLink.moc"
