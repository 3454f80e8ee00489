/*
 * Runs the radiosim executable as a separate process and checks it from outside: by the bytes on
 * its lines, its image files, its log, its exit code and its reaction to signals. SimOnLine starts
 * the process, opens a line for each device it serves, sends frames given as hex text and returns
 * the reply as hex text, so that a test compares plain strings. Tests that look at the log stop
 * the process first. Options that must be refused go through a bare QProcess instead, because that
 * process has to end by itself.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>
#include <vector>

#include "RadioMemory.h"
#include "RunningSim.h"
#include "SerialLine.h"
#include "TestFiles.h"
#include "TestPaths.h"

using q5::sim::dateBlock;
using q5::sim::hexBytes;
using q5::sim::hexText;
using q5::sim::nameBlock;
using q5::test::readFile;
using q5::test::RunningSim;
using q5::test::SerialLine;
using q5::test::writeFile;

namespace {

// radiosim running in the background, with the test on the program's side of every line it
// serves.
class SimOnLine {
 public:
  // Starts radiosim and opens the devices it serves.
  bool start(const QStringList& arguments) {
    if (!sim.start(arguments)) return false;
    // The devices are known once start() has succeeded. Opening them in the order listed is what
    // makes radio N the entry N - 1 of lines_.
    for (const QString& device : sim.devices) {
      lines_.push_back(std::make_unique<SerialLine>());
      if (!lines_.back()->open(device)) return false;
    }
    return true;
  }

  // Writes the frames byte for byte to radio `radio` (from 1) and reads until `count` bytes
  // came or `limitMs` passed.
  QString exchangeWith(int radio, const QString& hex, int count, int limitMs = 2000) {
    // "write failed" is no hex text, so it can't match an expected reply, not even the empty one
    // that stands for a silent radio.
    if (!line(radio).write(hexBytes(hex))) return QStringLiteral("write failed");
    // A timeout is no error here: the bytes that came are returned, and none at all gives an empty
    // string. Tests of silence rely on that and pass a short limit.
    return hexText(line(radio).read(count, limitMs));
  }
  QString exchange(const QString& hex, int count, int limitMs = 2000) {
    return exchangeWith(1, hex, count, limitMs);
  }

  bool stop(int signalNumber = SIGTERM) { return sim.stop(signalNumber); }

  // Radios count from 1. at() throws for a number without an opened line, and 0 becomes a huge
  // index that throws as well.
  SerialLine& line(int radio = 1) { return *lines_.at(size_t(radio - 1)); }

  RunningSim sim;

 private:
  std::vector<std::unique_ptr<SerialLine>> lines_;
};

// The byte 02 and the six letters TARVOS in ASCII. The reply is 06 and the same letters in lower
// case, 7 bytes each way.
const QString Handshake = "02544152564F53";
const QString HandshakeReply = "06746172766F73";
// A read is 52, a two-byte address and the count 08. Its reply is 57, the same address and count,
// and eight data bytes: 12 bytes in all.
const QString ModelRead = "52407008";
const QString ModelReply = "5740700854522D785A09FF06";
// A write has the same layout as the reply to a read. After the four header bytes, which are 8 hex
// digits, mid(8) gives just the data.
const QString ChannelWrite = "574100084000000040000000";
const QString ChannelRead = "52410008";
const QString EndFrame = "646F";
const QString UserNameRead = "52404808";
const QString FactoryDateRead = "52404008";
const QString UserNameWrite = "57404808" + hexText(nameBlock("RENT02"));

// What a radio answers to a read of its user name.
QString userNameReply(const QString& name) {
  return "57404808" + hexText(nameBlock(name.toLatin1()));
}

// What the radio with serial number `serial` answers to a read of its factory date: the
// sample's, `serial` seconds later.
QString factoryDateReply(int serial) {
  // The serial number goes into the seconds, so it has to stay within 0 to 59 to give a valid
  // time. Serial 3 gives 09:15:03.
  return "57404008" + hexText(dateBlock(QDateTime(QDate(2016, 3, 2), QTime(9, 15, serial))));
}

// Counts two digits to a byte, so the text must hold no spaces.
int byteCount(const QString& hex) {
  return int(hex.size() / 2);
}

}  // namespace

// radiosim as the program meets it: a pseudo-terminal, options, an image file and signals.
class RadiosimTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this function first and then runs the test of the same name once for each row,
  // where QFETCH picks the columns by name.
  void servesAnExchangeByteForByte_data() {
    QTest::addColumn<bool>("echo");
    QTest::newRow("two-wire cable") << false;
    QTest::newRow("single-wire cable") << true;
  }
  void servesAnExchangeByteForByte() {
    QFETCH(bool, echo);
    SimOnLine sim;
    QVERIFY(sim.start(echo ? QStringList{"--echo"} : QStringList{}));
    // With an echo the frame itself comes back ahead of the reply. The hand-shake then yields 7 +
    // 7 = 14 bytes, and they are read and compared as one string.
    const auto expect = [&](const QString& frame, const QString& reply) {
      return (echo ? frame : QString()) + reply;
    };
    // The order matters: the channel is written before it is read, so the last reply shows that
    // the write was stored.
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
      // Closing the line must not end radiosim or take the device away: the same path is opened
      // again below, and the next round expects the same answers.
      sim.line().close();
      QTest::qWait(50);  // the program's close-and-reopen pause
      QVERIFY(sim.line().open(sim.sim.device));
    }
    QVERIFY(sim.stop());
  }

  void imageIsKeptInItsFile() {
    QTemporaryDir dir;
    const QString image = dir.filePath("radio.img");
    {
      // The inner scope ends the first process before another one is started on the same file.
      SimOnLine sim;
      QVERIFY(sim.start({"--image", image}));
      // Starting creates no file, so what is read below was put there by the write.
      QVERIFY(!QFile::exists(image));
      QCOMPARE(sim.exchange(ChannelWrite, 1), QString("06"));
      // Saved before the acknowledge left.
      const QByteArray bytes = readFile(image);
      // The file holds the whole 64 KiB image, although just eight bytes were written. An address
      // in the radio is the offset in the file, hence 0x4100 in the next check.
      QCOMPARE(bytes.size(), 0x10000);
      QCOMPARE(hexText(bytes.mid(0x4100, 8)), ChannelWrite.mid(8));
      QVERIFY(sim.stop());
    }
    SimOnLine again;
    // Neither run uses --sample, so the channel data can come from nowhere but the file.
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
    // No frame is sent in this test. What the files hold afterwards was therefore saved without a
    // write from the program, and the sample gives the image a content that can be recognised.
    QVERIFY(sim.start({"--image", image, "--service-image", serviceImage, "--sample"}));
    QVERIFY(sim.stop(signalNumber));
    // The letters "user", padded with FF, and their number 04 in the last byte.
    QCOMPARE(hexText(readFile(image).mid(0x4068, 8)), QString("75736572FFFFFF04"));
    QCOMPARE(QFileInfo(serviceImage).size(), 0x10000);
  }

  void serviceOptionsReachTheRadio() {
    QTemporaryDir dir;
    const QString serviceImage = dir.filePath("service.img");
    SimOnLine sim;
    // Each option is seen in a later answer: the busy count in the status replies, the supply
    // values in the measurement, the image path in the file that the write leaves.
    QVERIFY(sim.start({"--busy", "1", "--supply", "1,2,3,4", "--service-image", serviceImage}));
    // The service hand-shake carries the length 06 before the letters. The last byte of the reply,
    // 0D, is the XOR of the bytes before it.
    QCOMPARE(sim.exchange("0206544152564F53", 9), QString("0606746172766F730D"));
    // With --busy 1 the first status request is answered 09 and the second 06, so these two lines
    // can't change places.
    QCOMPARE(sim.exchange("0600", 3), QString("090009"));
    QCOMPARE(sim.exchange("0600", 3), QString("060006"));
    // The four supply values follow 54, then fourteen zero bytes and the check: 54 ^ 01 ^ 02 ^ 03
    // ^ 04 = 50.
    QCOMPARE(sim.exchange("5503079010", 20),
             QString("54010203040000000000000000000000000000") + "50");
    QCOMPARE(sim.exchange("570301BE61", 3), QString("060006"));
    // The write went to 01BE, which is byte 14 of the block at 01B0. That byte now reads 61, and
    // the rest of the block holds its default values.
    QCOMPARE(hexText(readFile(serviceImage).mid(0x01B0, 16)),
             QString("28303840485058645A5064463C326100"));
    // The closing frame has no answer, so the read has to run into its 200 ms limit and come back
    // empty.
    QCOMPARE(sim.exchange("64016F", 1, 200), QString());
    QVERIFY(sim.stop());
  }

  void optionsApplyToAKeptImage() {
    QTemporaryDir dir;
    const QString image = dir.filePath("radio.img");
    // A uniform filling shows which bytes an option changed: whatever still reads 22 comes from
    // the file.
    QVERIFY(writeFile(image, QByteArray(0x10000, char(0x22))));
    SimOnLine sim;
    QVERIFY(sim.start({"--image", image, "--band", "400-430"}));
    // The band is stored with its upper limit first, and twice: 4300 4000 4300 4000 for 400-430.
    QCOMPARE(sim.exchange("52407808", 12), QString("574078084300400043004000"));
    // No --model is given, so the model in the file is kept and no default is put over it.
    QCOMPARE(sim.exchange(ModelRead, 12), QString("574070082222222222222222"));
    QVERIFY(sim.stop());
  }

  // The message column is a part of the error text that names the option or value at fault, so
  // that a refusal for some other reason doesn't pass.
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
    // SHORT_IMAGE is replaced by a real path in the test, because the temporary directory doesn't
    // exist yet when the rows are made.
    QTest::newRow("image of the wrong size")
        << QStringList{"--image", "SHORT_IMAGE"} << "short.img: holds 100 bytes";
    QTest::newRow("no radio") << QStringList{"--count", "0"} << "count";
    QTest::newRow("seventeen radios") << QStringList{"--count", "17"} << "17";
    QTest::newRow("a device for two radios")
        << QStringList{"--count", "2", "--device", "/dev/null"} << "--device";
    QTest::newRow("a fault for a radio not served")
        << QStringList{"--count", "3", "--fail", "#1:silent", "--fail-on", "4"} << "\"4\"";
    QTest::newRow("a radio for no fault") << QStringList{"--fail-on", "1"} << "--fail";
    // With two radios the name short.img becomes short-1.img and short-2.img. The first has the
    // right size, so the refusal has to come from the second radio's file.
    QTest::newRow("radio 2's image of the wrong size")
        << QStringList{"--count", "2", "--image", "SHORT_IMAGE"} << "short-2.img: holds 100 bytes";
  }
  void badOptionsEndWithCode2() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString image = dir.filePath("short.img");
    QVERIFY(writeFile(image, QByteArray(100, 0)));
    QVERIFY(writeFile(dir.filePath("short-1.img"), QByteArray(0x10000, 0)));
    QVERIFY(writeFile(dir.filePath("short-2.img"), QByteArray(100, 0)));
    arguments.replaceInStrings("SHORT_IMAGE", image);
    QProcess process;
    process.start(q5::test::binDir() + "/radiosim", arguments);
    // Had radiosim accepted the options, it would go on serving, and this wait would fail after
    // five seconds.
    QVERIFY(process.waitForFinished(5000));
    QCOMPARE(process.exitCode(), 2);
    const QString error = QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(error.contains(message), qPrintable(error));
    // Nothing may appear on standard output when the start is refused; the complaint belongs on
    // standard error.
    QVERIFY(process.readAllStandardOutput().isEmpty());
    QCOMPARE(readFile(image), QByteArray(100, 0));  // a refused image is left as it was
  }

  void radiosAnswerEachWithItsOwnIdentity_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("sample") << QStringList{"--count", "3", "--sample", "--log"};
    // Without --sample the radios must still have a user name and a factory date of their own.
    QTest::newRow("erased") << QStringList{"--count", "3", "--log"};
  }
  void radiosAnswerEachWithItsOwnIdentity() {
    QFETCH(QStringList, arguments);
    SimOnLine sim;
    QVERIFY(sim.start(arguments));
    // A set drops duplicates, so three entries mean that no two radios share a device.
    QCOMPARE(QSet<QString>(sim.sim.devices.begin(), sim.sim.devices.end()).size(), 3);
    for (int radio = 1; radio <= 3; ++radio) {
      QCOMPARE(sim.exchangeWith(radio, Handshake, 7), HandshakeReply);
      // Several radios are named DEMO1, DEMO2 and so on, while a single one is plain DEMO.
      QCOMPARE(sim.exchangeWith(radio, UserNameRead, 12),
               userNameReply(QString("DEMO%1").arg(radio)));
      QCOMPARE(sim.exchangeWith(radio, FactoryDateRead, 12), factoryDateReply(radio));
    }
    // A write reaches its own radio only.
    QCOMPARE(sim.exchangeWith(2, ChannelWrite, 1), QString("06"));
    for (int radio = 1; radio <= 3; ++radio)
      QCOMPARE(sim.exchangeWith(radio, ChannelRead, 12) == "57410008" + ChannelWrite.mid(8),
               radio == 2);
    QVERIFY(sim.stop());
    const QString log = sim.sim.log();
    // The number in brackets is the radio, and the one after # counts that radio's own frames.
    // Radio 3 starts at #1 although radios 1 and 2 were served before it.
    QVERIFY2(log.contains("[3] #1 programming " + Handshake), qPrintable(log));
    // The write is the fourth frame of radio 2, after the hand-shake and the reads of the user
    // name and the factory date.
    QVERIFY2(log.contains("[2] #4 programming " + ChannelWrite), qPrintable(log));
  }

  void imagesAreKeptPerRadio() {
    QTemporaryDir dir;
    // Both runs use these same arguments. The radio's number goes before the file extension, as in
    // radio-2.img, or to the end of a name without one, as in service-2.
    const QStringList arguments{"--count",         "3",
                                "--image",         dir.filePath("radio.img"),
                                "--service-image", dir.filePath("service")};
    {
      SimOnLine sim;
      QVERIFY(sim.start(arguments));
      QCOMPARE(sim.exchangeWith(2, UserNameWrite, 1), QString("06"));
      // Saved before the acknowledge left, in radio 2's file.
      QCOMPARE(hexText(readFile(dir.filePath("radio-2.img")).mid(0x4048, 8)), UserNameWrite.mid(8));
      QVERIFY(sim.stop());
    }
    // With several radios the path as given is only a pattern, and no file of that name appears.
    QVERIFY(!QFile::exists(dir.filePath("radio.img")));
    for (int radio = 1; radio <= 3; ++radio) {
      QCOMPARE(readFile(dir.filePath(QString("radio-%1.img").arg(radio))).size(), 0x10000);
      QCOMPARE(QFileInfo(dir.filePath(QString("service-%1").arg(radio))).size(), 0x10000);
    }
    // Started again, each radio holds what it was left with, its user name too.
    SimOnLine again;
    // The start must not put DEMO2 back over the name RENT02 that was written in the first run.
    QVERIFY(again.start(arguments));
    for (const auto& [radio, name] :
         QList<std::pair<int, QString>>{{1, "DEMO1"}, {2, "RENT02"}, {3, "DEMO3"}})
      QCOMPARE(again.exchangeWith(radio, UserNameRead, 12), userNameReply(name));
    QVERIFY(again.stop());
  }

  void faultHitsTheRadiosItIsFor_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("silentRadios");
    QTest::newRow("every radio") << QStringList{"--fail", "#1:silent"} << "123";
    // The fault counts frames per radio, so #1 is the first frame that radio 2 itself receives.
    QTest::newRow("radio 2") << QStringList{"--fail", "#1:silent", "--fail-on", "2"} << "2";
  }
  void faultHitsTheRadiosItIsFor() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, silentRadios);
    SimOnLine sim;
    QVERIFY(sim.start(QStringList{"--count", "3"} + arguments));
    for (int radio = 1; radio <= 3; ++radio) {
      // The digits in silentRadios are searched as text, which works while radio numbers have one
      // digit.
      const bool silent = silentRadios.contains(QString::number(radio));
      // A silent radio is given 200 ms to prove its silence, so the test doesn't wait the full two
      // seconds for each.
      QCOMPARE(sim.exchangeWith(radio, Handshake, 7, silent ? 200 : 2000),
               silent ? QString() : HandshakeReply);
    }
    // Spent, the fault leaves every radio answering.
    for (int radio = 1; radio <= 3; ++radio)
      QCOMPARE(sim.exchangeWith(radio, Handshake, 7), HandshakeReply);
    QVERIFY(sim.stop());
  }

  void unpluggedRadiosAreSilentAndPluggedOnesFresh_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("namesBefore");
    // A fresh radio's user name ends in its serial number, the seconds of its factory date.
    QTest::addColumn<QList<int>>("serialsAfter");
    // Serial numbers go on counting when radios are replaced: one radio is followed by serial 2,
    // two radios by 3 and 4.
    QTest::newRow("one radio") << 1 << QStringList{"DEMO"} << QList<int>{2};
    QTest::newRow("two radios") << 2 << QStringList{"DEMO1", "DEMO2"} << QList<int>{3, 4};
  }
  void unpluggedRadiosAreSilentAndPluggedOnesFresh() {
    QFETCH(int, count);
    QFETCH(QStringList, namesBefore);
    QFETCH(QList<int>, serialsAfter);
    QTemporaryDir dir;
    const auto image = [&](int radio) {
      return dir.filePath(count == 1 ? QString("radio.img") : QString("radio-%1.img").arg(radio));
    };
    SimOnLine sim;
    QVERIFY(sim.start(
        {"--count", QString::number(count), "--sample", "--image", dir.filePath("radio.img")}));
    QStringList sampleChannels;
    for (int radio = 1; radio <= count; ++radio) {
      QCOMPARE(sim.exchangeWith(radio, Handshake, 7), HandshakeReply);
      QCOMPARE(sim.exchangeWith(radio, UserNameRead, 12), userNameReply(namesBefore.at(radio - 1)));
      // The channel is read before it is overwritten on the next line. The saved reply is what the
      // fresh radio has to give later, and without the write an old radio would pass for a fresh
      // one.
      sampleChannels.append(sim.exchangeWith(radio, ChannelRead, 12));
      QCOMPARE(sim.exchangeWith(radio, ChannelWrite, 1), QString("06"));
    }

    // SIGUSR1 takes the radios off their lines. The lines stay open, and the same ones are used
    // again after SIGUSR2 plugs in fresh radios.
    QVERIFY(sim.sim.signal(SIGUSR1));
    for (int radio = 1; radio <= count; ++radio)
      QCOMPARE(sim.exchangeWith(radio, Handshake, 7, 200), QString());

    QVERIFY(sim.sim.signal(SIGUSR2));
    for (int radio = 1; radio <= count; ++radio) {
      const int serial = serialsAfter.at(radio - 1);
      const QString name = QString("DEMO%1").arg(serial);
      QCOMPARE(sim.exchangeWith(radio, Handshake, 7), HandshakeReply);
      QCOMPARE(sim.exchangeWith(radio, UserNameRead, 12), userNameReply(name));
      QCOMPARE(sim.exchangeWith(radio, FactoryDateRead, 12), factoryDateReply(serial));
      // The memory as radiosim started, not as the radio before was left.
      QCOMPARE(sim.exchangeWith(radio, ChannelRead, 12), sampleChannels.at(radio - 1));
      // The kept image follows the radio on the line.
      QCOMPARE(hexText(readFile(image(radio)).mid(0x4048, 8)), hexText(nameBlock(name.toLatin1())));
    }
    QVERIFY(sim.stop());
  }

  void logShowsFramesButNotThePassword() {
    SimOnLine sim;
    QVERIFY(sim.start({"--log", "--password", "4321"}));
    // On the line the password is sent in clear: its digits, a filling of F and the number of
    // digits, 4, in the last half byte. Masking concerns the log alone.
    QCOMPARE(sim.exchange("52405008", 12), QString("574050084321FFFFFFFFFFF4"));
    QCOMPARE(sim.exchange(ModelRead, 12), ModelReply);
    QVERIFY(sim.stop());
    const QString log = sim.sim.log();
    QVERIFY2(log.contains(ModelReply), qPrintable(log));
    // The header stays readable and the eight data bytes become sixteen asterisks. The model reply
    // checked above shows that other blocks are logged in full.
    QVERIFY2(log.contains("57405008****************"), qPrintable(log));
    QVERIFY2(!log.contains("4321"), qPrintable(log));
  }
};

// A core application without a GUI is enough here. The .moc file has to be included after the
// class, because a class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(RadiosimTest)
#include "tst_Radiosim.moc"
