#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "RadioMemory.h"
#include "TestPaths.h"

using q5::sim::hexBytes;
using q5::sim::hexText;

namespace {

// radiosim running in the background, with the test on the program's side of its
// pseudo-terminal.
class RunningSim {
 public:
  ~RunningSim() {
    closePort();
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished(5000);
    }
  }

  // Starts radiosim and opens the device it names on its first line.
  bool start(const QStringList& arguments) {
    process.start(q5::test::binDir() + "/radiosim", arguments);
    if (!process.waitForStarted(5000)) return false;
    while (!process.canReadLine())
      if (!process.waitForReadyRead(5000)) return false;
    path = QString::fromLocal8Bit(process.readLine()).trimmed();
    return openPort();
  }

  // Opens the device raw, as the program's serial port does.
  bool openPort() {
    fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    termios settings{};
    tcgetattr(fd, &settings);
    cfmakeraw(&settings);
    cfsetspeed(&settings, B9600);
    return tcsetattr(fd, TCSANOW, &settings) == 0;
  }

  void closePort() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }

  // Writes the frames byte for byte and reads until `count` bytes came or `limitMs` passed.
  QString exchange(const QString& hex, int count, int limitMs = 2000) {
    for (const char byte : hexBytes(hex)) {
      if (::write(fd, &byte, 1) != 1) return QStringLiteral("write failed");
      ::usleep(500);
    }
    QByteArray received;
    QElapsedTimer clock;
    clock.start();
    while (received.size() < count && clock.elapsed() < limitMs) {
      pollfd watch{fd, POLLIN, 0};
      if (::poll(&watch, 1, 10) > 0 && (watch.revents & POLLIN)) {
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) received.append(buffer, n);
      }
    }
    return hexText(received);
  }

  // Stops radiosim with a signal; true when it ended normally with exit code 0.
  bool stop(int signalNumber = SIGTERM) {
    ::kill(pid_t(process.processId()), signalNumber);
    return process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
  }

  QProcess process;
  QString path;
  int fd = -1;
};

const QString Handshake = "02544152564F53";
const QString HandshakeReply = "06746172766F73";
const QString ModelRead = "52407008";
const QString ModelReply = "5740700854522D785A09FF06";
const QString ChannelWrite = "574100084000000040000000";
const QString ChannelRead = "52410008";
const QString EndFrame = "646F";

int byteCount(const QString& hex) {
  return int(hex.size() / 2);
}

}  // namespace

// radiosim as the program meets it: a pseudo-terminal, options, an image file and signals.
class RadiosimTest : public QObject {
  Q_OBJECT
 private slots:
  void servesAnExchangeByteForByte_data() {
    QTest::addColumn<bool>("echo");
    QTest::newRow("two-wire cable") << false;
    QTest::newRow("single-wire cable") << true;
  }
  void servesAnExchangeByteForByte() {
    QFETCH(bool, echo);
    RunningSim sim;
    QVERIFY(sim.start(echo ? QStringList{"--echo"} : QStringList{}));
    const auto expect = [&](const QString& frame, const QString& reply) {
      return (echo ? frame : QString()) + reply;
    };
    for (const auto& [frame, reply] :
         QList<std::pair<QString, QString>>{{Handshake, HandshakeReply},
                                            {ModelRead, ModelReply},
                                            {ChannelWrite, "06"},
                                            {ChannelRead, "57410008" + ChannelWrite.mid(8)}}) {
      const QString expected = expect(frame, reply);
      QCOMPARE(sim.exchange(frame, byteCount(expected)), expected);
    }
    // The end frame has no answer: only its echo comes back, if anything.
    QCOMPARE(sim.exchange(EndFrame, 3, 200), expect(EndFrame, QString()));
    QVERIFY(sim.stop());
  }

  void keepsServingWhenThePortIsReopened() {
    RunningSim sim;
    QVERIFY(sim.start({}));
    for (int round = 0; round < 3; ++round) {
      QCOMPARE(sim.exchange(Handshake, 7), HandshakeReply);
      QCOMPARE(sim.exchange(ModelRead, 12), ModelReply);
      sim.closePort();
      QTest::qWait(50);  // the program's close-and-reopen pause
      QVERIFY(sim.openPort());
    }
    QVERIFY(sim.stop());
  }

  void imageIsKeptInItsFile() {
    QTemporaryDir dir;
    const QString image = dir.filePath("radio.img");
    {
      RunningSim sim;
      QVERIFY(sim.start({"--image", image}));
      QVERIFY(!QFile::exists(image));
      QCOMPARE(sim.exchange(ChannelWrite, 1), QString("06"));
      // Saved before the acknowledge left.
      QFile file(image);
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QByteArray bytes = file.readAll();
      QCOMPARE(bytes.size(), 0x10000);
      QCOMPARE(hexText(bytes.mid(0x4100, 8)), ChannelWrite.mid(8));
      QVERIFY(sim.stop());
    }
    RunningSim again;
    QVERIFY(again.start({"--image", image}));
    QCOMPARE(again.exchange(ChannelRead, 12), "57410008" + ChannelWrite.mid(8));
    QVERIFY(again.stop());
  }

  void imageIsSavedWhenStopped_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
  }
  void imageIsSavedWhenStopped() {
    QFETCH(int, signalNumber);
    QTemporaryDir dir;
    const QString image = dir.filePath("radio.img");
    const QString serviceImage = dir.filePath("service.img");
    RunningSim sim;
    QVERIFY(sim.start({"--image", image, "--service-image", serviceImage, "--sample"}));
    QVERIFY(sim.stop(signalNumber));
    QFile file(image);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(hexText(file.readAll().mid(0x4068, 8)), QString("75736572FFFFFF04"));
    QCOMPARE(QFileInfo(serviceImage).size(), 0x10000);
  }

  void serviceOptionsReachTheRadio() {
    QTemporaryDir dir;
    const QString serviceImage = dir.filePath("service.img");
    RunningSim sim;
    QVERIFY(sim.start({"--busy", "1", "--supply", "1,2,3,4", "--service-image", serviceImage}));
    QCOMPARE(sim.exchange("0206544152564F53", 9), QString("0606746172766F730D"));
    QCOMPARE(sim.exchange("0600", 3), QString("090009"));
    QCOMPARE(sim.exchange("0600", 3), QString("060006"));
    QCOMPARE(sim.exchange("5503079010", 20),
             QString("54010203040000000000000000000000000000") + "50");
    QCOMPARE(sim.exchange("570301BE61", 3), QString("060006"));
    QFile file(serviceImage);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(hexText(file.readAll().mid(0x01B0, 16)), QString("28303840485058645A5064463C326100"));
    QCOMPARE(sim.exchange("64016F", 1, 200), QString());
    QVERIFY(sim.stop());
  }

  void optionsApplyToAKeptImage() {
    QTemporaryDir dir;
    const QString image = dir.filePath("radio.img");
    QFile file(image);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(0x10000, char(0x22)));
    file.close();
    RunningSim sim;
    QVERIFY(sim.start({"--image", image, "--band", "400-430"}));
    QCOMPARE(sim.exchange("52407808", 12), QString("574078084300400043004000"));
    QCOMPARE(sim.exchange(ModelRead, 12), QString("574070082222222222222222"));
    QVERIFY(sim.stop());
  }

  void badOptionsEndWithCode2_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("band") << QStringList{"--band", "470-400"} << "470-400";
    QTest::newRow("model") << QStringList{"--model", "3"} << "model";
    QTest::newRow("hand-shake word") << QStringList{"--handshake", "TARV"} << "TARV";
    QTest::newRow("latency") << QStringList{"--latency", "soon"} << "soon";
    QTest::newRow("fault") << QStringList{"--fail", "#0:silent"} << "#0";
    QTest::newRow("password") << QStringList{"--password", "12ab"} << "password";
    QTest::newRow("supply") << QStringList{"--supply", "1,2"} << "supply";
    QTest::newRow("busy") << QStringList{"--busy", "-1"} << "busy";
    QTest::newRow("unknown option") << QStringList{"--speed", "9600"} << "speed";
    QTest::newRow("two lines") << QStringList{"--pty", "--device", "/dev/null"} << "--device";
    QTest::newRow("stray argument") << QStringList{"extra"} << "extra";
  }
  void badOptionsEndWithCode2() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QProcess process;
    process.start(q5::test::binDir() + "/radiosim", arguments);
    QVERIFY(process.waitForFinished(5000));
    QCOMPARE(process.exitCode(), 2);
    const QString error = QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY(process.readAllStandardOutput().isEmpty());
  }

  void imageOfTheWrongSizeIsRefused() {
    QTemporaryDir dir;
    const QString image = dir.filePath("short.img");
    QFile file(image);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(100, 0));
    file.close();
    QProcess process;
    process.start(q5::test::binDir() + "/radiosim", {"--image", image});
    QVERIFY(process.waitForFinished(5000));
    QCOMPARE(process.exitCode(), 2);
    const QString error = QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(error.contains("short.img") && error.contains("100"), qPrintable(error));
    QCOMPARE(QFileInfo(image).size(), 100);  // left as it was
  }

  void logShowsFramesButNotThePassword() {
    RunningSim sim;
    QVERIFY(sim.start({"--log", "--password", "4321"}));
    QCOMPARE(sim.exchange("52405008", 12), QString("574050084321FFFFFFFFFFF4"));
    QCOMPARE(sim.exchange(ModelRead, 12), ModelReply);
    QVERIFY(sim.stop());
    const QString log = QString::fromLocal8Bit(sim.process.readAllStandardError());
    QVERIFY2(log.contains(ModelReply), qPrintable(log));
    QVERIFY2(log.contains("57405008****************"), qPrintable(log));
    QVERIFY2(!log.contains("4321"), qPrintable(log));
  }
};

QTEST_GUILESS_MAIN(RadiosimTest)
#include "tst_Radiosim.moc"
