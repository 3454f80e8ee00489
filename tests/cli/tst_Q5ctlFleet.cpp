#include <QtTest>
#include <array>
#include <csignal>

#include "EventWaits.h"
#include "ImageFile.h"
#include "PseudoTerminal.h"
#include "Q5ctlBench.h"
#include "RadioMemory.h"
#include "RunningSim.h"
#include "TestFiles.h"

using namespace q5;

using Outcome = test::Q5ctlOutcome;
using test::RunningSim;

namespace {

constexpr int RadioCount = 4;
// Lines of radiosim's frame log.
const QString EndFrame = QStringLiteral("programming 646F ");
const QString BlockWrite = QStringLiteral("programming 57");

// The channels, the function settings and the rental block: what every radio of a fleet holds
// alike after the write.
QByteArray programmedPart(const QByteArray& memory) {
  // 16 channels of 16 bytes each, then the 24 bytes from 4080 to 4097. The user name at 4048 lies
  // outside both ranges, which is why radios given different names can still be compared for
  // equality.
  return memory.mid(sim::channelAddress(1), 16 * 16) + memory.mid(0x4080, 24);
}

}  // namespace

// q5ctl talking to many radios at once: write, read, the report and what is refused.
class Q5ctlFleetTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this before every test function and every data row. The image names are shared
  // between tests, so old files are removed to keep one test's radio memory out of the next; a
  // file that does not exist is no failure here.
  void init() {
    QVERIFY(bench_.setUp());
    for (int index = 0; index < RadioCount; ++index) QFile::remove(image(index));
  }

  void writesEveryRadioAtOnceWithItsNameAndReport() {
    std::array<RunningSim, RadioCount> sims;
    QStringList ports;
    for (int index = 0; index < RadioCount; ++index) {
      QVERIFY(sims[index].start({"--pty", "--sample", "--image", image(index)}));
      ports << "--port" << sims[index].device;
    }
    // One radio's contents serve for all, since the simulators start from the same sample.
    const QString file = changedChannelFile(sims[0].device);
    QVERIFY(!file.isEmpty());
    const QString report = bench_.filePath("fleet.csv");

    // The names are given out in the order of the --port options: ANN to sims[0], DEE to sims[3].
    const Outcome write = bench_.run(
        QStringList{"write", "-i", file, "--user-names", "ANN,BOB,CY,DEE", "--report", report} +
        ports);
    QVERIFY2(write.exitCode == 0, qPrintable(write.err));
    const QStringList lines = write.out.split('\n', Qt::SkipEmptyParts);
    // One line per radio and the closing sum; the empty piece after the last line end has been
    // dropped by the split.
    QCOMPARE(lines.size(), RadioCount + 1);
    QCOMPARE(lines.last(), QString("4 of 4 radios written, 0 failed."));

    const QStringList users{"ANN", "BOB", "CY", "DEE"};
    QByteArray first;
    for (int index = 0; index < RadioCount; ++index) {
      QVERIFY(sims[index].stop());
      const QByteArray memory = memoryOf(index);
      // The name block is seven characters filled up with FF, then the length. ANN is stored as 41
      // 4E 4E FF FF FF FF 03, CY as 43 59, five times FF, and 02.
      QCOMPARE(memory.mid(0x4048, 8), QByteArray(users.at(index).toLatin1())
                                          .leftJustified(7, char(0xFF))
                                          .append(char(users.at(index).size())));
      QCOMPARE(sim::hexText(memory.mid(sim::channelAddress(9), 16)), channelNine());
      // The first radio is the reference that the others must equal byte for byte.
      if (index == 0) first = programmedPart(memory);
      QCOMPARE(programmedPart(memory), first);
    }

    // The report: its header and one row per radio, each with its port, name and backup.
    const QStringList rows = QString::fromUtf8(test::readFile(report)).split("\r\n");
    QCOMPARE(rows.size(), RadioCount + 2);  // the last line end leaves an empty one
    QCOMPARE(rows.first(), QString("time,port,device,model,band,user,factory_date,sales_date,"
                                   "result,exit_code,blocks_written,backup"));
    for (int index = 0; index < RadioCount; ++index) {
      const QString device = sims[index].device;
      // Rows are found by their port, so the test does not depend on the order in which the radios
      // finish.
      const QString row = *std::find_if(rows.begin(), rows.end(), [&](const QString& r) {
        return r.contains("," + device + ",");
      });
      // The device path appears twice because the port was given as a path and not as a COM
      // number. The user column holds the new name, while the backup's file name still has DEMO,
      // the name the radio held before the write. The folder is escaped because its path may
      // contain characters that mean something in a pattern.
      QVERIFY2(row.contains(QRegularExpression(
                   "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d," + device + "," + device +
                   ",SKIF,400-470MHz," + users.at(index) +
                   ",2016-03-02  09:15:00,2016-05-10  12:30:45,ok,0,\\d+," +
                   QRegularExpression::escape(bench_.backupDir()) + "/SKIF-DEMO-.*\\.q5backup$")),
               qPrintable(row));
    }
  }

  void oneRadioFailingLeavesTheOthersWritten() {
    std::array<RunningSim, RadioCount> sims;
    QStringList ports;
    for (int index = 0; index < RadioCount; ++index) {
      QStringList options{"--pty", "--sample", "--image", image(index)};
      // The third radio refuses channel 9's first block.
      if (index == 2)
        options << "--fail"
                << "@4180:nak";
      QVERIFY(sims[index].start(options));
      ports << "--port" << sims[index].device;
    }
    const QString file = changedChannelFile(sims[0].device);
    QVERIFY(!file.isEmpty());

    // No names are passed, so the radios keep DEMO, which the expected line shows. One failure
    // among four is enough for exit code 1.
    const Outcome write = bench_.run(QStringList{"write", "-i", file} + ports);
    QCOMPARE(write.exitCode, 1);
    QVERIFY2(write.out.contains(sims[2].device + ": SKIF, user \"DEMO\", failed: channel 9"),
             qPrintable(write.out));
    QVERIFY2(write.out.endsWith("3 of 4 radios written, 1 failed.\n"), qPrintable(write.out));
    QVERIFY2(write.err.contains(sims[2].device + ": "), qPrintable(write.err));
    for (int index = 0; index < RadioCount; ++index) {
      QVERIFY(sims[index].stop());
      const bool written =
          sim::hexText(memoryOf(index).mid(sim::channelAddress(9), 16)) == channelNine();
      // This must hold both ways: the refused radio must not have the new channel 9, and the other
      // three must. It works because the sample's own channel 9 differs from the changed one.
      QCOMPARE(written, index != 2);
    }
  }

  // Every port the port dialog enables: the radios on them are written, a port where nothing
  // answers is "no radio" and skipped, and a port that does not open is not tried.
  void everyPortSkipsThoseWithoutARadio() {
    std::array<RunningSim, 2> sims;
    for (int index = 0; index < 2; ++index)
      QVERIFY(sims[index].start({"--pty", "--sample", "--image", image(index)}));
    // A terminal with no simulator behind it: it opens, but nothing ever answers.
    test::PseudoTerminal empty;
    QByteArray settings = test::Q5ctlSettings;
    settings += "[ports]\r\n";
    // COM1 and COM2 lead to radios, COM3 to the silent terminal and COM4 to COM16 to paths that do
    // not exist. The expected sum therefore has 2 radios and 1 port without a radio, and leaves
    // the other 13 uncounted.
    for (int port = 1; port <= 16; ++port) {
      const QString device = port == 1   ? sims[0].device
                             : port == 2 ? sims[1].device
                             : port == 3 ? empty.slave()
                                         : QStringLiteral("/nonexistent/tty%1").arg(port);
      settings += QStringLiteral("com%1=%2\r\n").arg(port).arg(device).toUtf8();
    }
    QVERIFY(test::writeFile(bench_.settingsPath(), settings));
    const QString file = changedChannelFile(sims[0].device);
    QVERIFY(!file.isEmpty());

    const Outcome write = bench_.run({"write", "-i", file, "--ports", "all"});
    // A port without a radio does not count as a failure, so the exit code stays 0.
    QVERIFY2(write.exitCode == 0, qPrintable(write.out + write.err));
    QVERIFY2(write.out.contains("COM3: model unknown, user \"\", no radio"), qPrintable(write.out));
    QVERIFY2(write.out.endsWith("2 of 2 radios written, 0 failed, 1 ports without a radio.\n"),
             qPrintable(write.out));
  }

  // A production line: the radio on the port is written once while it stays; after it is
  // unplugged, the next one plugged in is written; Ctrl+C ends the run.
  void watchWritesEachRadioThatIsPluggedInOnce() {
    RunningSim sim;
    QVERIFY(sim.start({"--pty", "--sample", "--log", "--image", image(0)}));
    const QString file = changedChannelFile(sim.device);
    QVERIFY(!file.isEmpty());
    const QString report = bench_.filePath("line.csv");
    QProcess q5ctl;
    QVERIFY(bench_.start(q5ctl, {"write", "-i", file, "--port", sim.device, "--watch", "--report",
                                 report, "--trace"}));
    QString out;
    QString trace;
    const auto radioLines = [&] {
      out += QString::fromUtf8(q5ctl.readAllStandardOutput());
      return out.count(sim.device + ": SKIF");
    };
    const auto missedReplies = [&] {
      trace += QString::fromUtf8(q5ctl.readAllStandardError());
      return trace.count("no reply within");
    };
    const auto printedRadios = [&](int count) {
      return test::waitUntil(&q5ctl, &QProcess::readyReadStandardOutput, 20000,
                             [&] { return radioLines() == count; });
    };
    QVERIFY(printedRadios(1));
    // Two polls or more that the same radio answers, each ending with the end frame, and no
    // block written meanwhile.
    const qsizetype polled = sim.logCount(EndFrame);
    const qsizetype written = sim.logCount(BlockWrite);
    QVERIFY(sim.waitForLog(EndFrame, int(polled) + 2));
    QCOMPARE(sim.logCount(BlockWrite), written);
    QCOMPARE(radioLines(), 1);

    QVERIFY(sim.signal(SIGUSR1));
    // q5ctl takes the port for empty once a whole poll, four hand-shake tries, has gone
    // unanswered; a radio plugged in after that is a new one.
    const qsizetype missed = missedReplies();
    QVERIFY(test::waitUntil(&q5ctl, &QProcess::readyReadStandardError, 20000,
                            [&] { return missedReplies() >= missed + 4; }));
    QVERIFY(sim.signal(SIGUSR2));
    QVERIFY(printedRadios(2));
    ::kill(pid_t(q5ctl.processId()), SIGINT);
    QVERIFY(q5ctl.waitForFinished(10000));
    out += QString::fromUtf8(q5ctl.readAllStandardOutput());
    QCOMPARE(q5ctl.exitCode(), 0);
    QVERIFY2(out.contains(sim.device + ": SKIF, user \"DEMO\", ok"), qPrintable(out));
    QVERIFY2(out.contains(sim.device + ": SKIF, user \"DEMO2\", ok"), qPrintable(out));
    QVERIFY2(out.endsWith("2 of 2 radios written, 0 failed.\n"), qPrintable(out));
    QCOMPARE(QString::fromUtf8(test::readFile(report)).count("\r\n"), 3);

    // The second radio holds the file.
    QVERIFY(sim.stop());
    QCOMPARE(sim::hexText(memoryOf(0).mid(sim::channelAddress(9), 16)), channelNine());
  }

  void readsManyRadiosIntoFilesNamedByATemplate() {
    std::array<RunningSim, 2> sims;
    QStringList ports;
    for (RunningSim& sim : sims) {
      QVERIFY(sim.start({"--pty", "--sample"}));
      ports << "--port" << sim.device;
    }
    // {port} becomes the last part of the device path, so a radio on /dev/pts/5 is saved as
    // radio-5-DEMO-SKIF.tr19. The port is what keeps the two names apart, as user and model are
    // the same for both.
    const Outcome read = bench_.run(
        QStringList{"read", "-o", bench_.filePath("radio-{port}-{user}-{model}.tr19")} + ports);
    QVERIFY2(read.exitCode == 0, qPrintable(read.err));
    for (const RunningSim& sim : sims) {
      const QString name = QFileInfo(sim.device).fileName();
      const QString path = bench_.filePath("radio-" + name + "-DEMO-SKIF.tr19");
      QVERIFY2(read.out.contains(": saved " + path), qPrintable(read.out));
      QVERIFY(test::readFile(path).startsWith("TARVOS MEMORY CHANNEL\r\n"));
    }
  }

  void refusedBeforeAnyFrame_data() {
    QTest::addColumn<QStringList>("arguments");  // FILE is the channel file, NAMES a list of two
    QTest::addColumn<QString>("said");
    QTest::newRow("too few names") << QStringList{"write", "-i", "FILE", "--user-names", "A"}
                                   << "--user-names gives 1 user name for 2 ports";
    QTest::newRow("too many names in a file")
        << QStringList{"write", "-i", "FILE", "--user-name-file", "NAMES3"}
        << "gives 3 user names for 2 ports";
    QTest::newRow("one name for all and names")
        << QStringList{"write", "-i", "FILE", "--user", "X", "--user-names", "A,B"}
        << "--user gives every radio one name";
    QTest::newRow("a name the radio cannot hold")
        << QStringList{"write", "-i", "FILE", "--user-names", "A,TOOLONGNAME"}
        << "--user-names, name 2: \"TOOLONGNAME\" is longer";
    QTest::newRow("a control character in --user")
        << QStringList{"write", "-i", "FILE", "--user", "AB\tC"}
        << "q5ctl: --user: the user name \"AB\\tC\" has a control character at position 3\n";
    QTest::newRow("a control character in --user-names")
        << QStringList{"write", "-i", "FILE", "--user-names", "A,B\x1B[2J"}
        << "--user-names, name 2: the user name \"B\\x1B[2J\" has a control character at "
           "position 2";
    QTest::newRow("a control character in --user-name-file")
        << QStringList{"write", "-i", "FILE", "--user-name-file", "CONTROLS"}
        << "--user-name-file CONTROLS, line 2: the user name \"B\\rC\" has a control character "
           "at position 2";
    QTest::newRow("a report that is no report")
        << QStringList{"write", "-i", "FILE", "--report", "NAMES3"} << "it is not a fleet report";
    QTest::newRow("two radios, one file")
        << QStringList{"read", "-o", "DIR/same.tr19"} << "would both be saved to";
    QTest::newRow("an unknown key")
        << QStringList{"read", "-o", "DIR/{serial}.tr19"} << "{serial} is no key";
    QTest::newRow("ports other than all")
        << QStringList{"read", "-o", "DIR/{port}", "--ports", "some"}
        << "--ports some: the only choice is all";
  }
  void refusedBeforeAnyFrame() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    std::array<RunningSim, 2> sims;
    QStringList ports;
    for (RunningSim& sim : sims) {
      QVERIFY(sim.start({"--pty", "--sample", "--log"}));
      ports << "--port" << sim.device;
    }
    const QString names = bench_.filePath("names.txt");
    QVERIFY(test::writeFile(names, "A\nB\nC\n"));
    const QString file = bench_.filePath("plain.tr19");
    if (arguments.contains("FILE")) {
      const Outcome read = bench_.run({"read", "-o", file, "--port", sims[0].device});
      QVERIFY2(read.exitCode == 0, qPrintable(read.err));
      QVERIFY(sims[0].stop());
      QVERIFY(sims[0].start({"--pty", "--sample", "--log"}));
      ports[1] = sims[0].device;
    }
    arguments.replaceInStrings("FILE", file);
    arguments.replaceInStrings("NAMES3", names);
    const QString controls = bench_.filePath("controls.txt");
    QVERIFY(test::writeFile(controls, "A\nB\rC\n"));
    arguments.replaceInStrings("CONTROLS", controls);
    said.replace("CONTROLS", controls);
    arguments.replaceInStrings("DIR", bench_.filePath(""));

    const Outcome outcome = bench_.run(arguments + ports);
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.contains(said), qPrintable(outcome.err));
    for (RunningSim& sim : sims) {
      QVERIFY(sim.stop());
      QVERIFY2(!sim.log().contains(QRegularExpression("#\\d+ ")), qPrintable(sim.log()));
    }
  }

  // One radio under two names (a by-id link, a path through ..) is one port named twice: it is
  // refused before any frame, as two users of one line would eat each other's replies.
  void oneLineUnderTwoNamesIsRefusedBeforeAnyFrame_data() {
    QTest::addColumn<QString>("alias");  // LINK is a symbolic link to the device
    QTest::newRow("a link") << "LINK";
    QTest::newRow("a path through ..") << "..";
  }
  void oneLineUnderTwoNamesIsRefusedBeforeAnyFrame() {
    QFETCH(QString, alias);
    RunningSim sim;
    QVERIFY(sim.start({"--pty", "--sample"}));
    const QString file = changedChannelFile(sim.device);
    QVERIFY(!file.isEmpty());
    QVERIFY(sim.stop());
    QVERIFY(sim.start({"--pty", "--sample", "--log"}));
    const QString link = bench_.filePath("by-id-cable");
    QFile::remove(link);
    QVERIFY(QFile::link(sim.device, link));
    const QString name = alias == "LINK" ? link
                                         : QFileInfo(sim.device).path() + "/../" +
                                               QFileInfo(sim.device).dir().dirName() + "/" +
                                               QFileInfo(sim.device).fileName();

    const Outcome write = bench_.run({"write", "-i", file, "--port", sim.device, "--port", name});
    QCOMPARE(write.exitCode, 2);
    QVERIFY2(
        write.err.contains(QString("--port %1: the port %2 is named twice").arg(name, sim.device)),
        qPrintable(write.err));
    QVERIFY(sim.stop());
    QVERIFY2(!sim.log().contains(QRegularExpression("#\\d+ ")), qPrintable(sim.log()));
  }

  // A line that another q5ctl is writing is refused to a second one, whatever name it is given,
  // before any frame; the first write goes on undisturbed.
  void aLineAnotherRunHoldsIsRefused() {
    RunningSim sim;
    QVERIFY(sim.start({"--pty", "--sample", "--log", "--latency", "40"}));
    const QString file = changedChannelFile(sim.device);
    QVERIFY(!file.isEmpty());
    const QString link = bench_.filePath("by-id-cable");
    QFile::remove(link);
    QVERIFY(QFile::link(sim.device, link));
    QProcess writing;
    QVERIFY(bench_.start(writing, {"write", "-i", file, "--full", "--port", sim.device}));
    QVERIFY(sim.waitForLog("programming 57", 2));
    const qsizetype framesBefore = sim.log().count(QRegularExpression("#\\d+ "));

    const Outcome info = bench_.run({"info", "--port", link});
    QCOMPARE(info.exitCode, 3);
    QVERIFY2(info.err.contains(link + " is in use by another program"), qPrintable(info.err));
    QVERIFY(writing.waitForFinished(30000));
    QCOMPARE(writing.exitCode(), 0);
    QVERIFY(sim.stop());
    // Every frame after the refusal is the first write's: a block write, a verify or the end.
    const QStringList frames = sim.log().split('\n', Qt::SkipEmptyParts).mid(framesBefore);
    for (const QString& frame : frames)
      QVERIFY2(frame.contains(QRegularExpression("programming (57|52|646F)")), qPrintable(frame));
  }

 private:
  QString image(int index) const {
    return bench_.filePath(QStringLiteral("radio%1.img").arg(index));
  }

  // QVERIFY cannot be used in a function that returns a value, so a failed load is reported as a
  // warning and the caller's comparison decides the test.
  QByteArray memoryOf(int index) const {
    QByteArray memory;
    QString error;
    if (!sim::loadImage(image(index), memory, error)) qWarning("%s", qPrintable(error));
    return memory;
  }

  // The sample radio read into a file, with channel 9 changed; empty when the read fails.
  QString changedChannelFile(const QString& device) const {
    const QString file = bench_.filePath("fleet.tr19");
    const Outcome read = bench_.run({"read", "--port", device, "-o", file});
    if (read.exitCode != 0) return QString();
    QStringList lines = QString::fromLatin1(test::readFile(file)).split("\r\n");
    if (lines.size() != 47) return QString();  // 46 lines, each ending in CR LF
    lines[38] =
        "CH009 | 430.02500 | 67.0 | 430.02500 | 67.0 | High | Wide | ON | OFF | ON | "
        "OFF | OFF |  | ";
    return test::writeFile(file, lines.join("\r\n").toLatin1()) ? file : QString();
  }

  // Channel 9 as the changed file has it, as the radio stores it.
  static QString channelNine() {
    // Frequencies are in units of 10 Hz, so 430.02500 MHz is 43002500, and tones in tenths of a
    // hertz, so 67.0 is 670. Fields not set here keep their defaults, which have to agree with the
    // High, Wide and other entries of the changed row.
    sim::ChannelRecord nine;
    nine.rxTensOfHz = 43002500;
    nine.txTensOfHz = 43002500;
    nine.rxTone = nine.txTone = sim::ctcssWord(670);
    return sim::hexText(sim::channelRecord(nine));
  }

  test::Q5ctlBench bench_;
};

QTEST_GUILESS_MAIN(Q5ctlFleetTest)
#include "tst_Q5ctlFleet.moc"
