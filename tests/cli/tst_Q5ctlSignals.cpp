#include <sys/resource.h>
#include <unistd.h>
#include <QDir>
#include <QProcess>
#include <QtTest>
#include <csignal>

#include "Q5ctlBench.h"
#include "RunningSim.h"
#include "TestFiles.h"

using namespace q5;

using Outcome = test::Q5ctlOutcome;
using test::RunningSim;

namespace {

// A radio slow enough that a signal lands in the middle of an exchange: each reply waits.
const QStringList SlowRadio{"--pty", "--sample", "--log", "--latency", "40"};
const QString BlockWrite = QStringLiteral("programming 57");
const QString EndFrame = QStringLiteral("programming 646F ");
const QString ServiceClosing = QStringLiteral("programming 64016F ");
constexpr int FinishLimitMs = 30000;

// The last frame the radio received, as its log gives it.
QString lastFrame(const QString& log) {
  const QStringList lines = log.split('\n', Qt::SkipEmptyParts);
  for (auto line = lines.crbegin(); line != lines.crend(); ++line)
    if (line->contains(" programming ") || line->contains(" service ")) return *line;
  return QString();
}

}  // namespace

// q5ctl ended from outside while it talks to a radio: by a signal, by a reader of its output
// that went away, by a file size limit. The radio always gets its end frame, and the user a word
// of what it holds.
class Q5ctlSignalsTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { QVERIFY(bench_.setUp()); }

  // FILE is a channel file of the radio, BACKUP a backup of it, OUT a file to save.
  void signalStopsAfterTheCurrentBlock_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("frame");  // the signal comes once the radio has received it
    QTest::addColumn<int>("count");      // this many times
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("endFrame");
    const QStringList write{"write", "-i", "FILE", "--full"};
    const QString written =
        "stopped by %1: The write was stopped. Channels 1 %2 were written; the radio now holds "
        "part of the new data.";
    QTest::newRow("write, Ctrl+C") << write << BlockWrite << 4 << SIGINT << 130
                                   << "write " + written.arg("SIGINT") << EndFrame;
    QTest::newRow("write, SIGTERM") << write << BlockWrite << 6 << SIGTERM << 143
                                    << "write " + written.arg("SIGTERM") << EndFrame;
    QTest::newRow("write, SIGHUP") << write << BlockWrite << 4 << SIGHUP << 129
                                   << "write " + written.arg("SIGHUP") << EndFrame;
    QTest::newRow("restore, SIGTERM")
        << QStringList{"restore", "-i", "BACKUP", "--full"} << BlockWrite << 4 << SIGTERM << 143
        << "restore stopped by SIGTERM: The restore was stopped." << EndFrame;
    QTest::newRow("read, Ctrl+C") << QStringList{"read", "-o", "OUT"} << "programming 5241" << 6
                                  << SIGINT << 130
                                  << "read stopped by SIGINT: The read was stopped." << EndFrame;
    QTest::newRow("service read, SIGHUP")
        << QStringList{"service", "read", "-o", "OUT"} << "programming 0254" << 1 << SIGHUP << 129
        << "service read stopped by SIGHUP: The calibration read was stopped before its next step."
        << ServiceClosing;
  }
  void signalStopsAfterTheCurrentBlock() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, frame);
    QFETCH(int, count);
    QFETCH(int, signalNumber);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    QFETCH(QString, endFrame);
    RunningSim sim;
    // The calibration read has few blocks: their replies wait longer.
    QVERIFY(sim.start(arguments.first() == "service" ? SlowRadio + QStringList{"--latency", "120"}
                                                     : SlowRadio));
    const QString out = bench_.filePath("out.file");
    arguments.replaceInStrings(QRegularExpression("^OUT$"), out);
    if (!prepareInputs(arguments)) return;
    const int framesBefore = int(sim.log().count(frame));

    QProcess q5ctl;
    QVERIFY(bench_.start(q5ctl, arguments + QStringList{"--port", sim.device}));
    QVERIFY(sim.waitForLog(frame, framesBefore + count));
    ::kill(pid_t(q5ctl.processId()), signalNumber);
    QVERIFY(q5ctl.waitForFinished(FinishLimitMs));
    const QString err = QString::fromUtf8(q5ctl.readAllStandardError());
    QCOMPARE(q5ctl.exitStatus(), QProcess::NormalExit);
    QCOMPARE(q5ctl.exitCode(), exitCode);
    QVERIFY2(err.contains("q5ctl: warning: stopping"), qPrintable(err));
    QVERIFY2(err.contains(QRegularExpression(QRegularExpression::escape(said).replace(
                 QRegularExpression::escape("%2"), "(to|and) \\d+"))),
             qPrintable(err));
    QVERIFY(sim.stop());
    QVERIFY2(lastFrame(sim.log()).contains(endFrame), qPrintable(lastFrame(sim.log())));
    QVERIFY(!QFile::exists(out));
  }

  // A second signal does not wait for the block: q5ctl ends at once, as the signal ends it.
  void aSecondSignalEndsAtOnce() {
    RunningSim sim;
    QProcess q5ctl;
    if (!startWrite(sim, q5ctl, {})) return;
    QVERIFY(sim.waitForLog(BlockWrite, 2));
    const qsizetype endFrames = sim.log().count(EndFrame);
    // Held still, q5ctl takes both signals together when it goes on: the first asks it to
    // stop, the second ends it.
    const pid_t pid = pid_t(q5ctl.processId());
    ::kill(pid, SIGSTOP);
    ::kill(pid, SIGINT);
    ::kill(pid, SIGTERM);
    ::kill(pid, SIGCONT);
    QVERIFY(q5ctl.waitForFinished(FinishLimitMs));
    QCOMPARE(q5ctl.exitStatus(), QProcess::CrashExit);
    QVERIFY(sim.stop());
    QCOMPARE(sim.log().count(EndFrame), endFrames);
  }

  // A production line ended from a closed ssh session: as with SIGTERM, the radio in progress
  // is written to its end and the summary printed.
  void hangUpEndsAProductionLineAfterTheRadioInProgress() {
    RunningSim sim;
    QProcess q5ctl;
    if (!startWrite(sim, q5ctl, {"--watch"})) return;
    QVERIFY(sim.waitForLog(BlockWrite, 4));
    ::kill(pid_t(q5ctl.processId()), SIGHUP);
    QVERIFY(q5ctl.waitForFinished(FinishLimitMs));
    const QString out = QString::fromUtf8(q5ctl.readAllStandardOutput());
    QCOMPARE(q5ctl.exitStatus(), QProcess::NormalExit);
    QCOMPARE(q5ctl.exitCode(), 0);
    QVERIFY2(out.contains(sim.device + ": SKIF, user \"DEMO\", ok, 35 blocks written"),
             qPrintable(out));
    QVERIFY2(out.endsWith("1 of 1 radios written, 0 failed.\n"), qPrintable(out));
    QVERIFY(sim.stop());
    QVERIFY2(lastFrame(sim.log()).contains(EndFrame), qPrintable(lastFrame(sim.log())));
  }

  // A production line piped into a reader that ended (head): the radio in progress is finished,
  // no other is started, and the run fails.
  void aClosedOutputEndsAProductionLineAfterTheRadioInProgress() {
    RunningSim sim;
    // Its standard output is a pipe whose reader has gone.
    QProcess q5ctl;
    q5ctl.setChildProcessModifier([] {
      int ends[2];
      if (::pipe(ends) != 0) return;
      ::close(ends[0]);
      ::dup2(ends[1], STDOUT_FILENO);
    });
    if (!startWrite(sim, q5ctl, {"--watch"})) return;
    QVERIFY(q5ctl.waitForFinished(FinishLimitMs));
    const QString err = QString::fromUtf8(q5ctl.readAllStandardError());
    QCOMPARE(q5ctl.exitStatus(), QProcess::NormalExit);
    QCOMPARE(q5ctl.exitCode(), 2);
    QVERIFY2(err.contains("q5ctl: standard output cannot be written; stopping after the radios "
                          "in progress"),
             qPrintable(err));
    QVERIFY(sim.stop());
    QCOMPARE(int(sim.log().count(BlockWrite)), 35);
    QVERIFY2(lastFrame(sim.log()).contains(EndFrame), qPrintable(lastFrame(sim.log())));
  }

  // A file size limit refuses a save as a full disk would: the run says so and ends with exit
  // code 2, after the radio's end frame. The limit lets the port's lock file through but not
  // the backup (about 1,100 bytes) or the channel file (about 1,300 bytes).
  void aFileSizeLimitFailsTheSave_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("the backup before a write") << QStringList{"write", "-i", "FILE"};
    QTest::newRow("the channel file of a read") << QStringList{"read", "-o", "OUT"};
  }
  void aFileSizeLimitFailsTheSave() {
    QFETCH(QStringList, arguments);
    RunningSim sim;
    QVERIFY(sim.start({"--pty", "--sample", "--log"}));
    arguments.replaceInStrings(QRegularExpression("^OUT$"), bench_.filePath("out.tr19"));
    if (!prepareInputs(arguments)) return;
    const Outcome outcome = bench_.run(arguments + QStringList{"--port", sim.device}, {}, {}, [] {
      const rlimit limit{1024, 1024};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.contains("file too large", Qt::CaseInsensitive), qPrintable(outcome.err));
    QVERIFY(sim.stop());
    QVERIFY2(lastFrame(sim.log()).contains(EndFrame), qPrintable(lastFrame(sim.log())));
  }

 private:
  // Starts a slow radio and q5ctl writing it every block of a channel file read from it, with
  // the options given; false, the test failed, when either did not start.
  bool startWrite(RunningSim& sim, QProcess& q5ctl, const QStringList& options) {
    QStringList arguments = QStringList{"write", "-i", "FILE", "--full"} + options;
    if (!sim.start(SlowRadio)) {
      QTest::qFail("radiosim did not start", __FILE__, __LINE__);
      return false;
    }
    if (!prepareInputs(arguments)) return false;
    if (!bench_.start(q5ctl, arguments + QStringList{"--port", sim.device})) {
      QTest::qFail("q5ctl did not start", __FILE__, __LINE__);
      return false;
    }
    return true;
  }

  // Puts a channel file of the sample radio in place of FILE, and a backup of it in place of
  // BACKUP; false, the test failed, when the radio cannot be read. They are taken from a radio
  // of the same sample that answers at once, so that only the exchange under test is slow.
  bool prepareInputs(QStringList& arguments) {
    const QString file = bench_.filePath("radio.tr19");
    RunningSim sim;
    if (arguments.contains("FILE") || arguments.contains("BACKUP")) {
      if (!sim.start({"--pty", "--sample"})) {
        QTest::qFail("radiosim did not start", __FILE__, __LINE__);
        return false;
      }
      const Outcome read = bench_.run({"read", "--port", sim.device, "-o", file});
      if (read.exitCode != 0) {
        QTest::qFail(qPrintable("the radio was not read: " + read.err), __FILE__, __LINE__);
        return false;
      }
    }
    arguments.replaceInStrings(QRegularExpression("^FILE$"), file);
    if (arguments.contains("BACKUP")) {
      const Outcome write = bench_.run({"write", "--port", sim.device, "-i", file, "--no-verify"});
      const QStringList backups = QDir(bench_.backupDir()).entryList(QDir::Files, QDir::Time);
      if (write.exitCode != 0 || backups.isEmpty()) {
        QTest::qFail(qPrintable("no backup was taken: " + write.err), __FILE__, __LINE__);
        return false;
      }
      arguments.replaceInStrings(QRegularExpression("^BACKUP$"),
                                 bench_.backupDir() + '/' + backups.first());
    }
    return true;
  }

  test::Q5ctlBench bench_;
};

QTEST_GUILESS_MAIN(Q5ctlSignalsTest)
#include "tst_Q5ctlSignals.moc"
