/*
 * Runs the service actions of q5ctl against a simulated radio and compares the resulting memory,
 * output and exit codes with expected values. The longest test carries calibration values from one
 * radio through an edited service file into a second, blank one; the others start a radio with
 * special options, or none at all, and run a single action. Memory images are examined after the
 * simulator has stopped. Refused values are also checked in the frame log, where no write may
 * appear.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "ImageFile.h"
#include "Q5ctlBench.h"
#include "RadioMemory.h"
#include "RunningSim.h"
#include "SampleImage.h"
#include "TestFiles.h"

using namespace q5;
using Outcome = test::Q5ctlOutcome;
using test::RunningSim;

namespace {

constexpr int CalibrationBytes = 3 * sim::BlockSize;  // 40A0 to 40B7

// A load that fails is only warned about, with its reason; the comparison made with the returned
// bytes then decides the test.
QByteArray imageOf(const QString& path) {
  QByteArray image;
  QString error;
  if (!sim::loadImage(path, image, error)) qWarning("%s", qPrintable(error));
  return image;
}

// Whether the radio's frame log shows a write in either mode (a frame starting 57).
bool logShowsAWrite(const QString& log) {
  // Only writes are looked for, because an action may have to read from the radio before it can
  // tell that a value does not fit.
  static const QRegularExpression write(QStringLiteral("#\\d+ (programming|service) 57"));
  return log.contains(write);
}

}  // namespace

// q5ctl service against the simulated radio: what it prints, what the radio ends up holding, and
// the exit codes a production line's script relies on.
class Q5ctlServiceTest : public QObject {
  Q_OBJECT
 private slots:
  // Set up once for all tests, so they share one folder and give their files different names.
  void initTestCase() { QVERIFY(bench_.setUp()); }

  // The values read from one radio, kept in a service file and edited there, are what Adjust
  // writes into the next, together with the model and band of the settings file.
  void readToAFileThenAdjustAnotherRadio() {
    RunningSim adjusted;
    const QString adjustedImage = bench_.filePath("adjusted.img");
    const QString serviceFile = bench_.filePath("radio.r17");
    // The sample radio's calibration bytes as stored in its memory, kept beyond the block below,
    // in which that simulator lives and is stopped.
    QByteArray expected;
    {
      RunningSim sample;
      const QString sampleImage = bench_.filePath("sample.img");
      QVERIFY(sample.start({"--pty", "--sample", "--image", sampleImage}));

      const Outcome printed = bench_.run({"service", "read", "--port", sample.device});
      QVERIFY2(printed.exitCode == 0, qPrintable(printed.err));
      // With the multiline option ^ and $ match at each line, so every entry must be a whole line
      // of its own: Edit401=58 would not accept Edit401=580.
      for (const char* line : {"Edit201=00", "Edit401=58", "Edit407=45", "Edit413=2048"})
        QVERIFY2(printed.out.contains(QRegularExpression(QString("^%1$").arg(line),
                                                         QRegularExpression::MultilineOption)),
                 line);

      const Outcome saved =
          bench_.run({"service", "read", "--port", sample.device, "-o", serviceFile});
      QVERIFY2(saved.exitCode == 0, qPrintable(saved.err));
      // With -o the values go into the file, and nothing may be left on stdout.
      QVERIFY(saved.out.isEmpty());
      QVERIFY(sample.stop());
      expected = imageOf(sampleImage).mid(sim::CalibrationAddress, CalibrationBytes);
    }

    QStringList lines = QString::fromLatin1(test::readFile(serviceFile)).split("\r\n");
    // The split gives one empty piece after the last CR LF, hence 23 for 22 lines.
    QCOMPARE(lines.size(), 23);  // 22 lines, each ending in CR LF
    QCOMPARE(lines.at(0), QString("VR-300"));
    QCOMPARE(lines.at(6), QString("58"));  // Edit401
    // High power, low band, changed in the file: 61 is 3D at 40A2.
    lines[6] = "61";
    QVERIFY(test::writeFile(serviceFile, lines.join("\r\n").toLatin1()));
    // expected begins at 40A0, so index 2 is 40A2, the byte that holds Edit401. The other 23 bytes
    // must arrive in the second radio just as the first one had them.
    expected[2] = char(0x3D);

    // This radio starts without a model and a band, so the model and band blocks compared at the
    // end can only have been written by Adjust.
    QVERIFY(
        adjusted.start({"--pty", "--model", "none", "--band", "none", "--image", adjustedImage}));
    const Outcome adjust =
        bench_.run({"service", "adjust", "--port", adjusted.device, "-i", serviceFile});
    QVERIFY2(adjust.exitCode == 0, qPrintable(adjust.err));
    QVERIFY(adjusted.stop());

    const QByteArray memory = imageOf(adjustedImage);
    QCOMPARE(sim::hexText(memory.mid(sim::CalibrationAddress, CalibrationBytes)),
             sim::hexText(expected));
    QCOMPARE(sim::hexText(memory.mid(sim::ModelIdAddress, sim::BlockSize)),
             sim::hexText(sim::modelIdBlock(0)));
    QCOMPARE(sim::hexText(memory.mid(sim::BandAddress, sim::BlockSize)),
             sim::hexText(sim::bandBlock(400, 470)));
  }

  void procedures_data() {
    QTest::addColumn<QStringList>("radio");  // radiosim's options besides the line
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("supply at the standard voltage")
        << QStringList() << QStringList{"supply"} << 0 << "OK ! (calibration value 96)\n"
        << "";
    // The supply readings are set to 40 hex, 64 each. The calibration value of 31 lies below the
    // range of 64 to 112, while the 96 of the row above lies inside it. The verdict goes to stdout
    // and the reason to stderr.
    QTest::newRow("supply too low")
        << QStringList{"--supply", "0x40,0x40,0x40,0x40"} << QStringList{"supply"} << 1
        << "Fail ! (calibration value 31)\n"
        << "outside 64 to 112";
    QTest::newRow("aging") << QStringList() << QStringList{"aging"} << 0 << ""
                           << "";
    QTest::newRow("squelch") << QStringList() << QStringList{"squelch"} << 0 << ""
                             << "";
    // The simulator answers to another word than the one q5ctl sends, so the procedure ends at the
    // hand-shake and prints nothing on stdout.
    QTest::newRow("squelch, radio with another hand-shake word")
        << QStringList{"--handshake", "ABCDEF"} << QStringList{"squelch"} << 1 << ""
        << "service squelch failed: The radio did not answer the service hand-shake after 3 "
           "attempts";
    QTest::newRow("read, band not in the band list")
        << QStringList{"--band", "430-470"} << QStringList{"read"} << 1 << ""
        << "service read failed: The radio's band 430-470MHz is not in the band list";
  }
  void procedures() {
    QFETCH(QStringList, radio);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    RunningSim sim;
    QVERIFY(sim.start(QStringList{"--pty"} + radio));
    const Outcome outcome =
        bench_.run(QStringList{"service"} + arguments + QStringList{"--port", sim.device});
    // The exit code is checked first and with stderr as the message, so an unexpected failure
    // shows its reason.
    QVERIFY2(outcome.exitCode == exitCode, qPrintable(outcome.err));
    QCOMPARE(outcome.out, out);
    QVERIFY2(outcome.err.contains(err), qPrintable(outcome.err));
    // A failure is told once, by q5ctl, not again by a log line.
    if (!err.isEmpty()) QCOMPARE(outcome.err.count('\n'), 1);
  }

  // Class 0 to class 2: d7 and d10 of the duty block 20 lower, d15 the new class.
  void modifySetsTheDutyClass() {
    const QString serviceImage = bench_.filePath("service.img");
    RunningSim sim;
    QVERIFY(sim.start({"--pty", "--service-image", serviceImage}));
    const Outcome outcome = bench_.run({"service", "modify", "--class", "2", "--port", sim.device});
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));
    QVERIFY(sim.stop());

    QByteArray expected = sim::defaultDutyBlock();
    // The cast comes first because char may be signed: a byte of 80 hex or more would otherwise be
    // negative before the 20 is taken off.
    expected[7] = char(quint8(expected.at(7)) - 20);
    expected[10] = char(quint8(expected.at(10)) - 20);
    expected[15] = 2;
    // Compared as hex text so that a mismatch prints readable bytes.
    QCOMPARE(sim::hexText(imageOf(serviceImage).mid(sim::DutyBlockAddress, sim::DutyBlockSize)),
             sim::hexText(expected));
  }

  // A value that does not fit its byte stops the command before the radio gets a write.
  void refusedValues_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("field");
    QTest::newRow("adjust: a deviation of 300")
        << QStringList{"adjust", "-i", "DEVIATION_300"} << "Edit407";
    // The duty block below holds d7 = 15 in class 0: class 3 would take it 30 lower.
    QTest::newRow("modify: d7 below 0") << QStringList{"modify", "--class", "3"} << "d7 -15";
  }
  void refusedValues() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, field);
    const QString serviceFile = bench_.filePath("deviation300.r17");
    // The 22 lines of a service file. Index 6 is Edit401, so index 12, with the 300, is Edit407; a
    // byte ends at 255.
    const QStringList lines{"VR-300", "",    "00", "0D", "87", "60", "0",  "0", "0", "0", "45",
                            "62",     "300", "0",  "0",  "0",  "0",  "51", "0", "0", "0", ""};
    QVERIFY(test::writeFile(serviceFile, lines.join("\r\n").toLatin1() + "\r\n"));
    arguments.replaceInStrings("DEVIATION_300", serviceFile);

    const QString serviceImage = bench_.filePath("lowduty.img");
    QByteArray image = sim::defaultServiceImage();
    // Set in the stored image and not by an option, so modify has to read the duty block from the
    // radio to find the value it would go below.
    image[sim::DutyBlockAddress + 7] = 15;
    QString error;
    QVERIFY2(sim::saveImage(serviceImage, image, error), qPrintable(error));

    RunningSim sim;
    // The log option is needed for the check at the end; without it there would be no frames to
    // search.
    QVERIFY(sim.start({"--pty", "--log", "--service-image", serviceImage}));
    const Outcome outcome =
        bench_.run(QStringList{"service"} + arguments + QStringList{"--port", sim.device});
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.contains(field), qPrintable(outcome.err));
    QVERIFY(sim.stop());
    const QString log = sim.log();
    QVERIFY2(!logShowsAWrite(log), qPrintable(log));
  }

  // No simulator runs for these rows. A command line or file that is refused gives exit code 2,
  // while a device that does not exist gives 3.
  void usage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    QTest::newRow("no action") << QStringList{"service"} << 2 << "needs an action";
    QTest::newRow("unknown action") << QStringList{"service", "tune"} << 2 << "\"tune\"";
    QTest::newRow("adjust without a file") << QStringList{"service", "adjust"} << 2 << "-i FILE";
    QTest::newRow("adjust with a line too long for its field")
        << QStringList{"service", "adjust", "-i", "LONG_LINE_7"} << 2 << "Line 7";
    QTest::newRow("modify without a class") << QStringList{"service", "modify"} << 2 << "--class";
    QTest::newRow("modify to class 4")
        << QStringList{"service", "modify", "--class", "4"} << 2 << "--class 4";
    QTest::newRow("supply on a missing device")
        << QStringList{"service", "supply", "--port", "/dev/q5-no-such-port"} << 3
        << "/dev/q5-no-such-port does not exist";
  }
  void usage() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    const QString serviceFile = bench_.filePath("long.r17");
    QVERIFY(test::writeFile(serviceFile, "VR-300\r\n\r\n00\r\n0D\r\n87\r\n60\r\n1234\r\n"));
    arguments.replaceInStrings("LONG_LINE_7", serviceFile);

    const Outcome outcome = bench_.run(arguments);
    QCOMPARE(outcome.exitCode, exitCode);
    QVERIFY2(outcome.err.contains(said), qPrintable(outcome.err));
  }

 private:
  test::Q5ctlBench bench_;
};

QTEST_GUILESS_MAIN(Q5ctlServiceTest)
#include "tst_Q5ctlService.moc"
