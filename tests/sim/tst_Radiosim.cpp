#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "RadioMemory.h"
#include "RunningSim.h"
#include "SerialLine.h"
#include "TestFiles.h"
#include "TestPaths.h"

using q5::sim::hexBytes;
using q5::sim::hexText;
using q5::test::readFile;
using q5::test::RunningSim;
using q5::test::SerialLine;
using q5::test::writeFile;

namespace {

// radiosim running in the background, with the test on the program's side of its
// pseudo-terminal.
class SimOnLine {
 public:
  // Starts radiosim and opens the device it serves.
  bool start(const QStringList& arguments) { return sim.start(arguments) && line.open(sim.device); }

  // Writes the frames byte for byte and reads until `count` bytes came or `limitMs` passed.
  QString exchange(const QString& hex, int count, int limitMs = 2000) {
    if (!line.write(hexBytes(hex))) return QStringLiteral("write failed");
    return hexText(line.read(count, limitMs));
  }

  bool stop(int signalNumber = SIGTERM) { return sim.stop(signalNumber); }

  RunningSim sim;
  SerialLine line;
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
    SimOnLine sim;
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
    SimOnLine sim;
    QVERIFY(sim.start({}));
    for (int round = 0; round < 3; ++round) {
      QCOMPARE(sim.exchange(Handshake, 7), HandshakeReply);
      QCOMPARE(sim.exchange(ModelRead, 12), ModelReply);
      sim.line.close();
      QTest::qWait(50);  // the program's close-and-reopen pause
      QVERIFY(sim.line.open(sim.sim.device));
    }
    QVERIFY(sim.stop());
  }

  void imageIsKeptInItsFile() {
    QTemporaryDir dir;
    const QString image = dir.filePath("radio.img");
    {
      SimOnLine sim;
      QVERIFY(sim.start({"--image", image}));
      QVERIFY(!QFile::exists(image));
      QCOMPARE(sim.exchange(ChannelWrite, 1), QString("06"));
      // Saved before the acknowledge left.
      const QByteArray bytes = readFile(image);
      QCOMPARE(bytes.size(), 0x10000);
      QCOMPARE(hexText(bytes.mid(0x4100, 8)), ChannelWrite.mid(8));
      QVERIFY(sim.stop());
    }
    SimOnLine again;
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
    SimOnLine sim;
    QVERIFY(sim.start({"--image", image, "--service-image", serviceImage, "--sample"}));
    QVERIFY(sim.stop(signalNumber));
    QCOMPARE(hexText(readFile(image).mid(0x4068, 8)), QString("75736572FFFFFF04"));
    QCOMPARE(QFileInfo(serviceImage).size(), 0x10000);
  }

  void serviceOptionsReachTheRadio() {
    QTemporaryDir dir;
    const QString serviceImage = dir.filePath("service.img");
    SimOnLine sim;
    QVERIFY(sim.start({"--busy", "1", "--supply", "1,2,3,4", "--service-image", serviceImage}));
    QCOMPARE(sim.exchange("0206544152564F53", 9), QString("0606746172766F730D"));
    QCOMPARE(sim.exchange("0600", 3), QString("090009"));
    QCOMPARE(sim.exchange("0600", 3), QString("060006"));
    QCOMPARE(sim.exchange("5503079010", 20),
             QString("54010203040000000000000000000000000000") + "50");
    QCOMPARE(sim.exchange("570301BE61", 3), QString("060006"));
    QCOMPARE(hexText(readFile(serviceImage).mid(0x01B0, 16)),
             QString("28303840485058645A5064463C326100"));
    QCOMPARE(sim.exchange("64016F", 1, 200), QString());
    QVERIFY(sim.stop());
  }

  void optionsApplyToAKeptImage() {
    QTemporaryDir dir;
    const QString image = dir.filePath("radio.img");
    QVERIFY(writeFile(image, QByteArray(0x10000, char(0x22))));
    SimOnLine sim;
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
    QTest::newRow("image of the wrong size")
        << QStringList{"--image", "SHORT_IMAGE"} << "short.img: holds 100 bytes";
  }
  void badOptionsEndWithCode2() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString image = dir.filePath("short.img");
    QVERIFY(writeFile(image, QByteArray(100, 0)));
    arguments.replaceInStrings("SHORT_IMAGE", image);
    QProcess process;
    process.start(q5::test::binDir() + "/radiosim", arguments);
    QVERIFY(process.waitForFinished(5000));
    QCOMPARE(process.exitCode(), 2);
    const QString error = QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY(process.readAllStandardOutput().isEmpty());
    QCOMPARE(readFile(image), QByteArray(100, 0));  // a refused image is left as it was
  }

  void logShowsFramesButNotThePassword() {
    SimOnLine sim;
    QVERIFY(sim.start({"--log", "--password", "4321"}));
    QCOMPARE(sim.exchange("52405008", 12), QString("574050084321FFFFFFFFFFF4"));
    QCOMPARE(sim.exchange(ModelRead, 12), ModelReply);
    QVERIFY(sim.stop());
    const QString log = sim.sim.log();
    QVERIFY2(log.contains(ModelReply), qPrintable(log));
    QVERIFY2(log.contains("57405008****************"), qPrintable(log));
    QVERIFY2(!log.contains("4321"), qPrintable(log));
  }
};

QTEST_GUILESS_MAIN(RadiosimTest)
#include "tst_Radiosim.moc"
