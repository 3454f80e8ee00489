/*
 * Drives a real serial device through SerialLink over a pseudo-terminal: the link opens the slave
 * end and the test plays the radio at the master end. Before each test a new pair is made and
 * opened, and afterwards it is taken down, so line settings and unread bytes do not carry over.
 * The tests check the line settings, that bytes pass unchanged both ways, and how opening fails.
 */
#include <termios.h>

#include <QElapsedTimer>
#include <QtTest>
#include <memory>

#include "PseudoTerminal.h"
#include "link/QtSerialPortDevice.h"
#include "link/SerialLink.h"

using q5::Done;
using q5::PortFailure;
using q5::QtSerialPortDevice;
using q5::SerialLink;
using q5::test::PseudoTerminal;

namespace {

constexpr int LongLimit = 5000;  // never reached when all is well

// The values include carriage return, the flow control characters and the interrupt character,
// which a line not set to raw would convert, swallow or act on.
QByteArray everyByteValue() {
  QByteArray bytes;
  for (int value = 0; value < 256; ++value) bytes.append(char(value));
  return bytes;
}

}  // namespace

class QtSerialPortDeviceTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    cable = std::make_unique<PseudoTerminal>();
    if (!cable->isValid()) QSKIP("no pseudo-terminals on this system");
    link = std::make_unique<SerialLink>();
    // The link owns the device from here on; tests reach it through the link.
    link->adoptPort(std::make_unique<QtSerialPortDevice>(cable->slave()));
    const Done opened = link->openPort();
    QVERIFY2(opened, qPrintable(opened.problem().what));
  }
  void cleanup() {
    // The link goes first so that its port closes while the far end still exists.
    link.reset();
    cable.reset();
  }

  // The line as the radio needs it: 9600 baud, 8N1, no flow control, no character handling.
  void opensTheLineRawAt9600Baud() {
    // Asking at the master end gives the settings of the pair's line, without opening the slave a
    // second time.
    termios line{};
    QCOMPARE(::tcgetattr(cable->master(), &line), 0);
    QCOMPARE(::cfgetospeed(&line), speed_t(B9600));
    QCOMPARE(::cfgetispeed(&line), speed_t(B9600));
    QCOMPARE(line.c_cflag & CSIZE, tcflag_t(CS8));
    QCOMPARE(line.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    QCOMPARE(line.c_iflag & (IXON | IXOFF | ICRNL | INLCR | ISTRIP), tcflag_t(0));
    QCOMPARE(line.c_lflag & (ICANON | ECHO | ISIG), tcflag_t(0));
    QCOMPARE(line.c_oflag & OPOST, tcflag_t(0));
  }

  void frameReachesTheFarEnd() {
    QVERIFY(link->sendFrame(QByteArray("\x52\x40\x60\x08", 4)));
    QCOMPARE(cable->read(4, LongLimit), QByteArray("\x52\x40\x60\x08", 4));
  }

  void everyByteValueGoesOutUnchanged() {
    QVERIFY(link->sendFrame(everyByteValue()));
    QCOMPARE(cable->read(256, LongLimit), everyByteValue());
  }

  void everyByteValueArrivesUnchanged() {
    // The wait counts what is already in rxBytes(), so leftovers would end it early.
    link->clearRx();
    QVERIFY(cable->write(everyByteValue()));
    QElapsedTimer clock;
    clock.start();
    link->waitReply(256, LongLimit);
    // Ending before the limit shows that the 256th byte ended the wait, not the clock.
    QVERIFY(clock.elapsed() < LongLimit);
    QCOMPARE(link->rxBytes(), everyByteValue());
  }

  void replyArrivesInRxBytes() {
    QVERIFY(link->sendFrame(QByteArray("\x52\x40\x60\x08", 4)));
    QCOMPARE(cable->read(4, LongLimit).size(), 4);
    link->clearRx();
    QVERIFY(cable->write(QByteArray("\x57\x40\x60\x08", 4)));
    link->waitReply(4, LongLimit);
    QCOMPARE(link->rxBytes(), QByteArray("\x57\x40\x60\x08", 4));
  }

  void frameWrittenJustBeforeCloseStillGoesOut() {
    QVERIFY(link->sendFrame("do"));
    // The bytes are read after the close, so closing must not throw away output still waiting.
    link->closePort();
    QCOMPARE(cable->read(2, LongLimit), QByteArray("do"));
  }

  // Whatever name the line is opened by; SLAVE is the device, LINK a symbolic link to it.
  void secondOpenOfTheSameDeviceIsRefusedAsInUse_data() {
    // The names are placeholders, as the rows are made before init() has a pseudo-terminal to
    // name.
    QTest::addColumn<QString>("name");
    QTest::newRow("the same name") << "SLAVE";
    QTest::newRow("a link to it") << "LINK";
    QTest::newRow("a path through ..") << "/dev/pts/../pts/N";
  }
  void secondOpenOfTheSameDeviceIsRefusedAsInUse() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString alias = dir.filePath("by-id-cable");
    QVERIFY(QFile::link(cable->slave(), alias));
    if (name == "SLAVE") name = cable->slave();
    if (name == "LINK") name = alias;
    // The final N becomes the slave's number: with /dev/pts/3 the name is "/dev/pts/../pts/3".
    if (name.endsWith("/N")) name.replace(name.size() - 1, 1, QFileInfo(cable->slave()).fileName());
    QtSerialPortDevice other(name);
    QVERIFY(!other.open());
    QCOMPARE(other.failure(), PortFailure::InUse);
    // The message starts with the name the caller used, not the one it resolves to.
    QVERIFY2(other.errorString().startsWith(name + ": "), qPrintable(other.errorString()));
    // Once the first user lets the line go, it opens.
    link->closePort();
    QVERIFY2(other.open(), qPrintable(other.errorString()));
  }

  void missingDeviceNamesItsPath() {
    const QString path = QStringLiteral("/dev/q5-no-such-port");
    QtSerialPortDevice missing(path);
    QVERIFY(!missing.open());
    QCOMPARE(missing.failure(), PortFailure::Missing);
    QVERIFY2(missing.errorString().startsWith(path + ": "), qPrintable(missing.errorString()));
  }

 private:
  // Declared before the link, and so destroyed after it, the same order as in cleanup().
  std::unique_ptr<PseudoTerminal> cable;
  std::unique_ptr<SerialLink> link;
};

QTEST_GUILESS_MAIN(QtSerialPortDeviceTest)
#include "tst_QtSerialPortDevice.moc"
