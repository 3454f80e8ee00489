/*
 * Runs q5ctl as a separate process, as a user would, and checks its exit codes, its messages and
 * the files it leaves. Most tests start a simulated radio on a pseudo-terminal, pass its device to
 * q5ctl with --port, and then compare the simulator's memory image or log with what the command
 * should have done. Exit code 1 stands for a failed exchange with the radio, 2 for refused
 * arguments, files or passwords, 3 for a missing port and 4 for a failed verify. The tests share
 * one bench and its folder, so they use file names of their own or delete leftovers first. A
 * simulator is usually stopped before its image or log is read.
 */
#include <sys/resource.h>
#include <sys/stat.h>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "ImageFile.h"
#include "PseudoTerminal.h"
#include "Q5ctlBench.h"
#include "RadioMemory.h"
#include "RunningSim.h"
#include "SimulatedRadio.h"
#include "TestFiles.h"

using namespace q5;

using Outcome = test::Q5ctlOutcome;
using test::RunningSim;

// q5ctl as a user runs it: verbs, options, files, exit codes and messages.
class Q5ctlTest : public QObject {
  Q_OBJECT
 private slots:
  // QtTest runs this once before the other slots. If the bench cannot be set up, the failed check
  // here keeps them from running at all.
  void initTestCase() { QVERIFY(bench_.setUp()); }

  // One simulator serves both commands, so the write meets the same radio that the read described.
  // The image is loaded while the simulator still runs, so this test also relies on the write
  // being in the image file by the time q5ctl exits.
  void readToAFileThenWriteItBack() {
    RunningSim sim;
    const QString image = bench_.filePath("radio.img");
    QVERIFY(sim.start({"--pty", "--sample", "--image", image}));
    const QString file = bench_.filePath("radio.tr19");

    const Outcome read = bench_.run({"read", "--port", sim.device, "-o", file});
    QVERIFY2(read.exitCode == 0, qPrintable(read.err));
    // The multiline option lets ^ and $ match at each line of the output, so the model must stand
    // alone on its line.
    QVERIFY2(read.out.contains(
                 QRegularExpression("^Model: +SKIF$", QRegularExpression::MultilineOption)),
             qPrintable(read.out));
    for (const char* line :
         {"Band: +400-470MHz", "Administrator: +user", "Sales date: +2016-05-10  12:30:45",
          "Factory date: +2016-03-02  09:15:00", "User: +DEMO"})
      QVERIFY2(read.out.contains(QRegularExpression(line)), line);

    // The last line also ends in CR LF, so the split gives an empty 47th element. It has to stay
    // in the list: joining with CR LF then puts the final line end back.
    QStringList lines = QString::fromLatin1(test::readFile(file)).split("\r\n");
    QCOMPARE(lines.size(), 47);  // 46 lines, each ending in CR LF
    QCOMPARE(lines.at(0), QString("TARVOS MEMORY CHANNEL"));
    QCOMPARE(lines.at(3), QString("TYPE0 SKIF"));
    QCOMPARE(lines.at(4), QString("BAND 400-470MHz"));
    QCOMPARE(lines.at(28), QString("412A#"));
    // Channel n stands at index 29 + n: channel 1 at 30, channel 3 at 32 and channel 9 at 38. The
    // edits in this and the later tests count on that.
    QCOMPARE(lines.at(30), QString("CH001 | 409.75000 | 67.0 | 409.75000 | 67.0 | High | Wide | "
                                   "ON | OFF | ON | OFF | OFF |  | "));

    // A channel changed in the file reaches the radio.
    lines[38] =
        "CH009 | 430.02500 | 67.0 | 430.02500 | 67.0 | High | Wide | ON | OFF | ON | "
        "OFF | OFF |  | ";
    // The file is written back with the CR LF line ends it came with, so the changed channel is
    // the only difference from what was read.
    QVERIFY(test::writeFile(file, lines.join("\r\n").toLatin1()));
    const Outcome write = bench_.run({"write", "--port", sim.device, "-i", file});
    // A channel's record is 16 bytes and a block is 8, so one changed channel makes 2 blocks. The
    // pattern is anchored at both ends, so any further line on standard error fails the test.
    QVERIFY2(write.exitCode == 0, qPrintable(write.err));
    // The changed channel alone was written and read back, after a backup of the radio as it
    // was; what the file does not carry stays the radio's.
    QVERIFY2(write.err.contains(QRegularExpression("^Wrote 2 of 35 blocks \\(channel 9\\), "
                                                   "verified; kept the radio's fan switch, "
                                                   "long-press time and rental time; backup " +
                                                   QRegularExpression::escape(bench_.backupDir()) +
                                                   "/SKIF-DEMO-\\d{8}-\\d{6}\\.q5backup\n$")),
             qPrintable(write.err));

    QByteArray memory;
    QString error;
    QVERIFY2(sim::loadImage(image, memory, error), qPrintable(error));
    // The expected record is built from its meaning and not copied from the file. Fields not set
    // here keep their defaults, which must match the other columns of the new CH009 line.
    sim::ChannelRecord nine;
    // Frequencies are held in tens of hertz: 430.02500 MHz is 430,025,000 Hz, so 43002500.
    nine.rxTensOfHz = 43002500;
    nine.txTensOfHz = 43002500;
    // The tone is given in tenths of a hertz, so 67.0 becomes 670.
    nine.rxTone = nine.txTone = sim::ctcssWord(670);
    // Both sides are compared as hex text, so that a failure shows readable bytes.
    QCOMPARE(sim::hexText(memory.mid(sim::channelAddress(9), 16)),
             sim::hexText(sim::channelRecord(nine)));
  }

  // A file of another language writes its meaning; a file with values the radio cannot take
  // as meant sends no frame at all and names each value.
  void writeSendsTheFilesMeaningOrNothing() {
    // The test has two halves on one image: first a file whose words are in another language than
    // the one q5ctl runs in, which must leave the channels as they were, then the same file with
    // bad values, which must be refused as a whole.
    RunningSim sim;
    const QString image = bench_.filePath("words.img");
    QVERIFY(sim.start({"--pty", "--sample", "--image", image}));
    const QString file = bench_.filePath("words.tr19");
    const Outcome read = bench_.run({"read", "--port", sim.device, "-o", file});
    QVERIFY2(read.exitCode == 0, qPrintable(read.err));
    // The simulator is stopped before its image is loaded, and started again below without
    // --sample, so that it continues from this image.
    QVERIFY(sim.stop());
    QByteArray before;
    QString error;
    QVERIFY2(sim::loadImage(image, before, error), qPrintable(error));

    // English words, written by the program in Traditional Chinese.
    QVERIFY(sim.start({"--pty", "--image", image}));
    const Outcome translated =
        bench_.run({"write", "--lang", "3", "--port", sim.device, "-i", file});
    QVERIFY2(translated.exitCode == 0, qPrintable(translated.err));
    QVERIFY2(translated.err.contains("words of another language"), qPrintable(translated.err));
    QVERIFY(sim.stop());
    QByteArray after;
    QVERIFY2(sim::loadImage(image, after, error), qPrintable(error));
    // Only the 16 channel records are compared, 16 bytes each. They must be equal because the file
    // came from this same radio, so a word taken for the wrong setting would show up as a changed
    // byte.
    for (int channel = 1; channel <= 16; ++channel) {
      const int at = sim::channelAddress(channel);
      QCOMPARE(sim::hexText(after.mid(at, 16)), sim::hexText(before.mid(at, 16)));
    }

    QStringList lines = QString::fromLatin1(test::readFile(file)).split("\r\n");
    QCOMPARE(lines.size(), 47);  // 46 lines, each ending in CR LF
    // Seven values are spoiled at once: the squelch line, the end tone line, the power of channel
    // 1 and the first four columns of channel 3. One run must report them all, so stopping at the
    // first bad value would fail the test.
    lines[6] = "99 squelch";
    lines[12] = "7 End tone";
    // Columns are counted from the first field after the channel's name, so the power, after two
    // frequencies and two tones, is column 5.
    lines[30].replace(" | High | ", " | Max | ");
    lines[32] =
        "CH003 | 999.00000 | 300.0 | 435.1 | 67 | High | Wide | ON | OFF | ON | OFF | OFF "
        "|  | ";
    QVERIFY(test::writeFile(file, lines.join("\r\n").toLatin1()));

    QVERIFY(sim.start({"--pty", "--log", "--image", image}));
    const Outcome refused = bench_.run({"write", "--lang", "1", "--port", sim.device, "-i", file});
    QVERIFY(sim.stop());
    const QString log = sim.log();
    QCOMPARE(refused.exitCode, 2);
    for (const char* named :
         {"Channel 01, column 5", "Channel 03, column 1", "Channel 03, column 2",
          "Channel 03, column 3", "Channel 03, column 4", "squelch level", "end tone"})
      QVERIFY2(refused.err.contains(named), qPrintable(named + (": " + refused.err)));
    // The simulator's log gives each frame a number after a # sign. Finding none shows that the
    // file was refused before the radio was addressed, which the exit code alone would not prove.
    QVERIFY2(!log.contains(QRegularExpression("#\\d+ ")), qPrintable(log));
  }

  // No simulator runs for these rows, so each command has to fail on its arguments, its file or
  // its port. An argument that is exactly FILE stands for the path of a file with the row's
  // content.
  void exitCodes_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("file");  // written to FILE, when given
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    QTest::newRow("unknown verb") << QStringList{"erase"} << QByteArray() << 2 << "erase";
    QTest::newRow("unknown option")
        << QStringList{"read", "--bogus", "-o", "x.tr19"} << QByteArray() << 2 << "bogus";
    QTest::newRow("read without a file") << QStringList{"read"} << QByteArray() << 2 << "-o FILE";
    QTest::newRow("language 7") << QStringList{"info", "--lang", "7"} << QByteArray() << 2
                                << "--lang 7";
    QTest::newRow("password with a letter")
        << QStringList{"info", "--password", "12a"} << QByteArray() << 2 << "--password";
    QTest::newRow("port 17") << QStringList{"info", "--port", "17"} << QByteArray() << 2
                             << "--port 17";
    QTest::newRow("file that is not a channel file")
        << QStringList{"write", "-i", "FILE"} << QByteArray("hello\r\n") << 2 << "line 1";
    QTest::newRow("file for another model")
        << QStringList{"write", "-i", "FILE"}
        << QByteArray("TARVOS MEMORY CHANNEL\r\n\r\n\r\nTYPE0 ABC\r\n") << 2 << "line 4";
    QTest::newRow("file with a bad setting line")
        << QStringList{"write", "-i", "FILE"}
        << QByteArray(
               "TARVOS MEMORY CHANNEL\r\n\r\n\r\nTYPE0 SKIF\r\nBAND 400-470MHz\r\n"
               "0 OFF\r\nx5 5\r\n")
        << 2 << "line 7";
    QTest::newRow("file cut short")
        << QStringList{"write", "-i", "FILE"}
        << QByteArray("TARVOS MEMORY CHANNEL\r\n\r\n\r\nTYPE0 SKIF\r\nBAND 400-470MHz\r\n") << 2
        << "line 6";
    QTest::newRow("missing file") << QStringList{"write", "-i", "/nonexistent/a.tr19"}
                                  << QByteArray() << 2 << "/nonexistent/a.tr19";
    // This is the one row with exit code 3: the arguments are in order, but the port is not there.
    QTest::newRow("missing device") << QStringList{"info", "--port", "/dev/q5-no-such-port"}
                                    << QByteArray() << 3 << "/dev/q5-no-such-port does not exist";
  }
  void exitCodes() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, file);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    const QString path = bench_.filePath("given.tr19");
    // A row without content writes nothing, so a file from an earlier row may still lie at this
    // path. That does no harm, because the rows that name FILE all bring content.
    if (!file.isEmpty()) QVERIFY(test::writeFile(path, file));
    // The anchors limit the replacement to an argument that is FILE and nothing else.
    arguments.replaceInStrings(QRegularExpression("^FILE$"), path);

    const Outcome outcome = bench_.run(arguments);
    QCOMPARE(outcome.exitCode, exitCode);
    // The case is ignored because a row gives only a fragment, which may stand at the start of a
    // sentence in the message.
    QVERIFY2(outcome.err.contains(said, Qt::CaseInsensitive), qPrintable(outcome.err));
  }

  // A cable that echoes every byte works only when q5ctl is told so.
  void singlePortCable_data() {
    QTest::addColumn<bool>("singlePort");
    QTest::addColumn<QStringList>("radio");
    QTest::addColumn<int>("exitCode");
    // With --echo the simulated cable returns what q5ctl sends, as a cable with a single shared
    // line does.
    const QStringList echoing{"--pty", "--sample", "--echo"};
    QTest::newRow("told") << true << echoing << 0;
    // Each echo comes back at once, each reply only after a turnaround longer than the four
    // hand-shake tries take, so every try finds its own echo. With no turnaround the outcome
    // would depend on how the bytes fall into q5ctl's reads: an echo that comes alone ends its
    // try, the next try then takes the reply before as its own, and the reads pass over each
    // echo as bytes left from before, so that info succeeds.
    QTest::newRow("not told") << false << (echoing + QStringList{"--latency", "2000"}) << 1;
  }
  // Both rows use an echoing cable and differ in whether --single-port is given. The first must
  // show the radio's data, the second must fail with advice that names the missing setting.
  void singlePortCable() {
    QFETCH(bool, singlePort);
    QFETCH(QStringList, radio);
    QFETCH(int, exitCode);
    RunningSim sim;
    QVERIFY(sim.start(radio));
    QStringList arguments{"info", "--port", sim.device};
    if (singlePort) arguments << "--single-port";
    const Outcome outcome = bench_.run(arguments);
    QCOMPARE(outcome.exitCode, exitCode);
    if (singlePort) {
      QVERIFY2(outcome.out.contains(QRegularExpression("User: +DEMO")), qPrintable(outcome.out));
    } else {
      // Every hand-shake try takes its echo for the reply; the message says to switch
      // single-port mode on.
      QVERIFY2(outcome.err.contains("info failed: The radio did not answer"),
               qPrintable(outcome.err));
      QVERIFY2(outcome.err.contains("switch single-port mode on and try again."),
               qPrintable(outcome.err));
    }
  }

  // The radio is locked with 4321 and q5ctl is given 1234, so the hand-shake works and the
  // password step fails. The message must name that step and not a general lack of an answer.
  void exchangeFailureNamesTheStep() {
    RunningSim sim;
    QVERIFY(sim.start({"--pty", "--sample", "--password", "4321"}));
    const Outcome outcome = bench_.run({"info", "--port", sim.device, "--password", "1234"});
    QCOMPARE(outcome.exitCode, 1);
    QVERIFY2(outcome.err.contains("info failed: The communication password entered does not "
                                  "match the one set in the radio. Enter the radio's password "
                                  "and try again."),
             qPrintable(outcome.err));
    // Neither the password typed nor the one the radio holds may appear in the message, since
    // error output often ends up in logs and terminals.
    QVERIFY(!outcome.err.contains("1234"));
    QVERIFY(!outcome.err.contains("4321"));
  }

  // A radio of a model that the model list lacks gets no file and no backup that the program
  // would refuse to open or restore: the read and the write stop at its identifier.
  void radioOfAnUnservedModelIsRefused() {
    RunningSim sim;
    QVERIFY(sim.start({"--pty", "--sample"}));
    // This file comes from a radio of a served model, so the write below has a valid input and can
    // stop only at the other radio's identifier.
    const QString file = bench_.filePath("served.tr19");
    QVERIFY(bench_.run({"read", "--port", sim.device, "-o", file}).exitCode == 0);
    QVERIFY(sim.stop());

    QVERIFY(sim.start({"--pty", "--sample", "--model", "1"}));
    const QString unserved = bench_.filePath("unserved.tr19");
    // Earlier tests share the backup folder, and their backups would hide what this one is after.
    // With the file and the folder gone, anything found at the end was made by the refused
    // commands.
    QFile::remove(unserved);
    QDir(bench_.backupDir()).removeRecursively();
    // The write runs without --no-backup on purpose: it would normally save a backup first, and
    // the identifier has to stop it before that.
    for (const QStringList& arguments :
         {QStringList{"read", "-o", unserved}, QStringList{"write", "-i", file}}) {
      const Outcome outcome = bench_.run(arguments + QStringList{"--port", sim.device});
      QCOMPARE(outcome.exitCode, 1);
      QVERIFY2(outcome.err.contains("The radio's model identifier 54522D785A08FF06 names no "
                                    "model this program serves."),
               qPrintable(outcome.err));
    }
    QVERIFY(!QFile::exists(unserved));
    QVERIFY(!QDir(bench_.backupDir()).exists());
  }

  // A user name that the radio holds with control characters is printed with them escaped, in
  // the device information, a write's line for the radio and its report; the radio keeps it.
  void controlCharactersOfARadiosNameAreEscaped() {
    // The simulator object is used here only to obtain the sample radio's memory. The name is
    // patched into it and the result saved as the image that the running simulator loads.
    sim::RadioOptions sample;
    sample.sample = true;
    QByteArray memory = sim::SimulatedRadio(sample).memory();
    // The zero byte is appended as a character because a C string would end at it. The name is 7
    // bytes long: A, the escape character, [, 2, J, zero and B.
    const QByteArray name = QByteArray("A\x1B[2J") + '\0' + 'B';
    const QByteArray block = sim::nameBlock(name);
    memory.replace(sim::UserNameAddress, block.size(), block);
    const QString image = bench_.filePath("controls.img");
    QString error;
    QVERIFY2(sim::saveImage(image, memory, error), qPrintable(error));
    RunningSim sim;
    QVERIFY(sim.start({"--pty", "--image", image}));
    // The doubled backslashes make this the visible text: the escape character is shown as the
    // four characters \x1B and the zero byte as \x00.
    const QString shown = "A\\x1B[2J\\x00B";

    const QString file = bench_.filePath("controls.tr19");
    const Outcome read = bench_.run({"read", "--port", sim.device, "-o", file});
    QVERIFY2(read.exitCode == 0, qPrintable(read.err));
    QVERIFY2(
        read.out.contains(QRegularExpression("User: +" + QRegularExpression::escape(shown) + "\n")),
        qPrintable(read.out));
    const QString report = bench_.filePath("controls.csv");
    // A report left from before could satisfy the checks below, so it is deleted first.
    QFile::remove(report);
    const Outcome write =
        bench_.run({"write", "--port", sim.device, "-i", file, "--report", report});
    QVERIFY2(write.exitCode == 0, qPrintable(write.err));
    QVERIFY2(write.out.contains("user \"" + shown + "\", ok"), qPrintable(write.out));
    const QString reported = QString::fromUtf8(test::readFile(report));
    QVERIFY2(reported.contains("," + shown + ","), qPrintable(reported));
    // Finding the escaped form does not rule out a raw copy elsewhere, so all the texts are also
    // searched for the two control characters themselves.
    for (const QString& text : {read.out, read.err, write.out, write.err, reported}) {
      QVERIFY(!text.contains(QChar(0x1B)));
      QVERIFY(!text.contains(QChar(0)));
    }
    QVERIFY(sim.stop());
    QVERIFY2(sim::loadImage(image, memory, error), qPrintable(error));
    // Escaping is for display only. After a full read and write, the name block in the radio must
    // still hold the original bytes.
    QCOMPARE(memory.mid(sim::UserNameAddress, block.size()), block);
  }

  // The password kept off the command line, which every user sees in the process list.
  void passwordSources_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    QTest::newRow("environment") << QStringList() << QStringList{"Q5_PASSWORD=4321"} << QByteArray()
                                 << 0 << "";
    QTest::newRow("standard input")
        << QStringList{"--password", "-"} << QStringList() << QByteArray("4321\n") << 0 << "";
    QTest::newRow("standard input, CR LF")
        << QStringList{"--password", "-"} << QStringList() << QByteArray("4321\r\n") << 0 << "";
    QTest::newRow("option wins over the environment")
        << QStringList{"--password", "4321"} << QStringList{"Q5_PASSWORD=1111"} << QByteArray() << 0
        << "";
    // The environment holds the right password, so the failure proves that the option was used and
    // that q5ctl did not fall back to the variable.
    QTest::newRow("wrong option wins over the environment")
        << QStringList{"--password", "1111"} << QStringList{"Q5_PASSWORD=4321"} << QByteArray() << 1
        << "does not match";
    QTest::newRow("standard input wins over the environment")
        << QStringList{"--password", "-"} << QStringList{"Q5_PASSWORD=1111"} << QByteArray("4321\n")
        << 0 << "";
    // An empty variable counts as no password and not as a malformed one: the exchange starts and
    // the radio turns it down, hence exit code 1 and not 2.
    QTest::newRow("empty environment, no password")
        << QStringList() << QStringList{"Q5_PASSWORD="} << QByteArray() << 1 << "does not match";
    // Input that ends before a line is an error of its own with exit code 2. If it were taken for
    // an empty password, the radio would be tried without one.
    QTest::newRow("standard input without a line")
        << QStringList{"--password", "-"} << QStringList() << QByteArray() << 2
        << "--password - (standard input): standard input ended before the line with the "
           "password";
    QTest::newRow("letter in the environment")
        << QStringList() << QStringList{"Q5_PASSWORD=1111a"} << QByteArray() << 2
        << "Q5_PASSWORD: a password is up to 12 of the characters";
  }
  // The radio's password is 4321 in each row, so a row succeeds exactly when 4321 is the password
  // that q5ctl picks from its sources.
  void passwordSources() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    RunningSim sim;
    QVERIFY(sim.start({"--pty", "--sample", "--password", "4321"}));
    const Outcome outcome =
        bench_.run(QStringList{"info", "--port", sim.device} + arguments, input, environment);
    QVERIFY2(outcome.exitCode == exitCode, qPrintable(outcome.err));
    // An empty text is found in any string, so for the successful rows this check always holds and
    // the exit code and the output decide.
    QVERIFY2(outcome.err.contains(said), qPrintable(outcome.err));
    if (exitCode == 0) {
      QVERIFY2(outcome.out.contains(QRegularExpression("User: +DEMO")), qPrintable(outcome.out));
      // info does not read the band, which the radio has.
      QVERIFY2(
          outcome.out.contains(QRegularExpression("Band: +not read \\(q5ctl read reads it\\)\n")),
          qPrintable(outcome.out));
    }
    // Both passwords are looked for in each row, so the one that lost to another source may not
    // leak either.
    for (const char* password : {"4321", "1111"}) QVERIFY(!outcome.err.contains(password));
  }

  // The new password of a write, from standard input after the current one, or from the
  // environment. An empty one (a script's unset variable) is refused with nothing sent: only
  // --remove-password removes the radio's password.
  void newPasswordSources_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("block");  // the radio's password block after the write
    // The 8-byte block is written as 16 hex digits: the password's digits, F as filler up to the
    // fifteenth place, and the number of digits last. So 4321 gives 4321, eleven Fs and 4; no
    // password gives fifteen Fs and 0.
    const QString kept = "4321FFFFFFFFFFF4";
    const QString changed = "5678FFFFFFFFFFF4";
    const QString removed = "FFFFFFFFFFFFFFF0";
    const QString empty =
        ": the new password is empty; give --remove-password to remove the "
        "radio's password";
    // When both passwords come from standard input, the current one is on the first line and the
    // new one on the second. Swapped, the radio would be sent 5678 and refuse.
    QTest::newRow("both from standard input")
        << QStringList{"--password", "-", "--new-password", "-"} << QStringList()
        << QByteArray("4321\n5678\n") << 0 << "" << changed;
    QTest::newRow("new one from standard input")
        << QStringList{"--password", "4321", "--new-password", "-"} << QStringList()
        << QByteArray("5678\n") << 0 << "" << changed;
    // A new password from the environment takes effect without any option on the command line, so
    // the write succeeds but must say where it came from.
    QTest::newRow("both from the environment")
        << QStringList() << QStringList{"Q5_PASSWORD=4321", "Q5_NEW_PASSWORD=5678"} << QByteArray()
        << 0 << "warning: the new password is taken from Q5_NEW_PASSWORD" << changed;
    QTest::newRow("empty option") << QStringList{"--password", "4321", "--new-password", ""}
                                  << QStringList() << QByteArray() << 2
                                  << "q5ctl: --new-password" + empty << kept;
    QTest::newRow("empty line of standard input")
        << QStringList{"--password", "4321", "--new-password", "-"} << QStringList()
        << QByteArray("\n") << 2 << "q5ctl: --new-password - (standard input)" + empty << kept;
    QTest::newRow("--remove-password") << QStringList{"--password", "4321", "--remove-password"}
                                       << QStringList() << QByteArray() << 0 << "" << removed;
    // An empty --new-password is no contradiction to --remove-password, so a script may pass an
    // unset variable along with it.
    QTest::newRow("--remove-password with an empty option")
        << QStringList{"--password", "4321", "--remove-password", "--new-password", ""}
        << QStringList() << QByteArray() << 0 << "" << removed;
    // The option beats the variable without an error, unlike the next row, where two options on
    // the command line contradict each other and nothing is written.
    QTest::newRow("--remove-password over the environment")
        << QStringList{"--password", "4321", "--remove-password"}
        << QStringList{"Q5_NEW_PASSWORD=5678"} << QByteArray() << 0 << "" << removed;
    QTest::newRow("--remove-password with a new password")
        << QStringList{"--password", "4321", "--remove-password", "--new-password", "5678"}
        << QStringList() << QByteArray() << 2
        << "q5ctl: --new-password and --remove-password exclude each other" << kept;
  }
  void newPasswordSources() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    QFETCH(QString, block);
    RunningSim sim;
    const QString image = bench_.filePath("new-password.img");
    // The rows share one image path. Deleting the file makes sure that the block checked at the
    // end comes from this row's simulator.
    QFile::remove(image);
    QVERIFY(sim.start({"--pty", "--sample", "--password", "4321", "--image", image}));
    const QString file = bench_.filePath("new-password.tr19");
    // The setup read gets its password through its own environment, so the row's arguments, input
    // and variables act on the write alone.
    const Outcome read =
        bench_.run({"read", "--port", sim.device, "-o", file}, QByteArray(), {"Q5_PASSWORD=4321"});
    QVERIFY2(read.exitCode == 0, qPrintable(read.err));

    const Outcome write = bench_.run(
        QStringList{"write", "--port", sim.device, "-i", file} + arguments, input, environment);
    QVERIFY2(write.exitCode == exitCode, qPrintable(write.err));
    QVERIFY2(write.err.contains(said), qPrintable(write.err));
    // This covers the refused rows too: the message about an unusable new password may not quote
    // the old or the new one.
    for (const char* password : {"4321", "5678"}) QVERIFY(!write.err.contains(password));
    QVERIFY(sim.stop());
    QByteArray memory;
    QString error;
    QVERIFY2(sim::loadImage(image, memory, error), qPrintable(error));
    // The password block is the 8 bytes at address 4050. Reading it from the image shows what the
    // radio really holds, also in the rows where the write must have changed nothing.
    QCOMPARE(sim::hexText(memory.mid(0x4050, 8)), block);
  }

  // The safe write's outcomes: a radio that drops a write fails verify with exit code 4, its
  // backup brings the radio back byte for byte, and a backup that cannot be kept writes nothing.
  void safeWriteVerifiesAndItsBackupRestores() {
    // The steps build on each other: save the radio's first state, let a write fail verify, write
    // again without the fault, restore from the first backup, and last try a write whose backup
    // cannot be stored.
    const QString file = bench_.filePath("safe.tr19");
    const QString image = bench_.filePath("safe.img");
    const QString backupDir = bench_.filePath("safe-backups");
    QByteArray before;
    QString error;
    {
      RunningSim sim;
      QVERIFY(sim.start({"--pty", "--sample", "--image", image}));
      QCOMPARE(bench_.run({"read", "--port", sim.device, "-o", file}).exitCode, 0);
      QVERIFY(sim.stop());
      QVERIFY2(sim::loadImage(image, before, error), qPrintable(error));
    }
    QStringList lines = QString::fromLatin1(test::readFile(file)).split("\r\n");
    QCOMPARE(lines.size(), 47);  // 46 lines, each ending in CR LF
    // The replacement changes both occurrences in the line, so channel 1 gets the new receive and
    // transmit frequency.
    lines[30].replace("409.75000", "430.02500");
    QVERIFY(test::writeFile(file, lines.join("\r\n").toLatin1()));

    RunningSim sim;
    // Block 4100 is the first half of channel 1's record, where its frequencies are. The simulated
    // radio acknowledges the write but keeps its old data, so only reading back can reveal it.
    QVERIFY(sim.start({"--pty", "--image", image, "--fail", "@4100:lie"}));
    const Outcome lied =
        bench_.run({"write", "--port", sim.device, "-i", file, "--backup-dir", backupDir});
    QCOMPARE(lied.exitCode, 4);
    QVERIFY2(lied.err.contains("channel 1 read back different"), qPrintable(lied.err));
    QVERIFY(sim.stop());
    const QStringList backups = QDir(backupDir).entryList({"*.q5backup"}, QDir::Files);
    // The single backup is picked out now, because the second write adds one to the same folder.
    // This one was taken before anything was changed, so it holds the state in "before".
    QCOMPARE(backups.size(), 1);

    // Written again, then restored from the backup the first write took.
    QVERIFY(sim.start({"--pty", "--image", image}));
    // This write has no fault and succeeds, so the radio now differs from "before". Otherwise the
    // restore would have nothing to prove.
    QCOMPARE(
        bench_.run({"write", "--port", sim.device, "-i", file, "--backup-dir", backupDir}).exitCode,
        0);
    const Outcome restored =
        bench_.run({"restore", "--port", sim.device, "-i", backupDir + "/" + backups.first()});
    QVERIFY2(restored.exitCode == 0, qPrintable(restored.err));
    QVERIFY(sim.stop());
    QByteArray after;
    QVERIFY2(sim::loadImage(image, after, error), qPrintable(error));
    // The whole image is compared and not just channel 1, so a restore that misses or disturbs
    // anything else also fails.
    QVERIFY(after == before);

    QVERIFY(sim.start({"--pty", "--image", image, "--log"}));
    // The backup folder is placed below a regular file, so it cannot be created. The write must
    // then stop and point to --no-backup instead of going on without a backup.
    const Outcome unkept =
        bench_.run({"write", "--port", sim.device, "-i", file, "--backup-dir", file + "/backups"});
    QVERIFY(sim.stop());
    QCOMPARE(unkept.exitCode, 2);
    QVERIFY2(unkept.err.contains("--no-backup"), qPrintable(unkept.err));
    // 57 is the command of a write frame. The radio may have been read for the backup, so the
    // check is for write frames and not for an empty log.
    QVERIFY2(!sim.log().contains(QRegularExpression("programming 57")), qPrintable(sim.log()));
  }

  // A write the radio stops answering part way says what the radio now holds.
  void writeStoppedPartWay() {
    const QString file = bench_.filePath("part-way.tr19");
    {
      RunningSim sim;
      QVERIFY(sim.start({"--pty", "--sample"}));
      const Outcome read = bench_.run({"read", "--port", sim.device, "-o", file});
      QVERIFY2(read.exitCode == 0, qPrintable(read.err));
    }
    RunningSim sim;
    // Channel records start at 4100 and take 16 bytes each, so channel 16 is at 4100 + 15 * 10
    // (hex) = 41F0. Silence at 41F8 falls in the middle of it: the first block, with the
    // frequencies, is in and the second is not, which is what the message must say.
    QVERIFY(sim.start({"--pty", "--sample", "--fail", "@41F8:silent"}));
    // The file equals what the radio holds, yet with these two options the channels are still sent
    // in order. Without that, the write would have no reason to reach block 41F8.
    const Outcome write =
        bench_.run({"write", "--no-backup", "--no-verify", "--port", sim.device, "-i", file});
    QCOMPARE(write.exitCode, 1);
    QVERIFY2(write.err.contains("q5ctl: write failed: The radio did not acknowledge the write of "
                                "channel 16, block 41F8, within 200 ms (no reply). "),
             qPrintable(write.err));
    QVERIFY2(write.err.contains(". Channels 1 to 15 and the frequencies of channel 16 were "
                                "written; the radio now holds part of the new data. Check the "
                                "cable and that the radio is switched on, then write again.\n"),
             qPrintable(write.err));
  }

  // A line that answers every hand-shake with a flood of noise: the message quotes the last
  // reply by its first bytes and its length, on one short line.
  void floodedReplyIsQuotedShort() {
    // The test itself plays the radio on the other end of the pseudo-terminal, since it has to
    // answer with bytes that no radio would send.
    test::PseudoTerminal line;
    QVERIFY(line.isValid());
    QProcess q5ctl;
    // The process is started without waiting for its end, because q5ctl needs the answers from the
    // loop below while it runs.
    QVERIFY(bench_.start(q5ctl, {"info", "--port", line.slave()}));
    // q5ctl gives up after four attempts. Each pass waits up to 5 seconds for the 7-byte
    // hand-shake and only then sends the noise, so the flood counts as the reply to that attempt.
    for (int attempt = 1; attempt <= 4; ++attempt) {
      QCOMPARE(line.read(7, 5000).toHex().toUpper(), QByteArray("02544152564F53"));
      QVERIFY(line.write(QByteArray(300, '\x55')));
    }
    QVERIFY(q5ctl.waitForFinished(15000));
    const QString err = QString::fromUtf8(q5ctl.readAllStandardError());
    QCOMPARE(q5ctl.exitCode(), 1);
    QVERIFY2(err.contains(QRegularExpression(
                 "^q5ctl: info failed: The radio did not answer the hand-shake after 4 attempts "
                 "\\(last reply 5{64}\u2026 \\([0-9]+ bytes\\)\\)\\. Check the cable")),
             qPrintable(err));
    // The pattern accepts 64 hex digits, the first 32 bytes of the reply. Quoted in full, a
    // 300-byte reply would take 600 digits, so the limit also catches a second copy later in the
    // message.
    QVERIFY2(err.size() < 300, qPrintable(err));
  }

  void traceMasksThePassword() {
    RunningSim sim;
    QVERIFY(sim.start({"--pty", "--sample", "--password", "4321"}));
    const Outcome outcome =
        bench_.run({"info", "--port", sim.device, "--password", "4321", "--trace"});
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));
    // The request for the password block stays readable, with command 52, address 4050 and length
    // 08, since it holds no secret. In the reply the password's bytes must end in asterisks.
    QVERIFY(outcome.err.contains(QRegularExpression(" ms > 52405008")));
    QVERIFY(outcome.err.contains(QRegularExpression(" ms < [0-9A-F]*\\*+\n")));
    QVERIFY(!outcome.err.contains("4321"));
  }

  // The trace of a write that sets a new password shows the password block's write frame and
  // its replies (the identification's read and, with verify, the read back), each with its
  // command and address and never the password.
  void traceOfANewPasswordMasksIt_data() {
    QTest::addColumn<QStringList>("safety");
    QTest::addColumn<int>("replies");
    QTest::newRow("backup and verify") << QStringList() << 2;
    QTest::newRow("every block, verified") << QStringList{"--full"} << 2;
    QTest::newRow("classic write") << QStringList{"--no-backup", "--no-verify"} << 1;
  }
  void traceOfANewPasswordMasksIt() {
    QFETCH(QStringList, safety);
    QFETCH(int, replies);
    const QString newPassword = "97531";
    RunningSim sim;
    QVERIFY(sim.start({"--pty", "--sample", "--password", "4321"}));
    const QString file = bench_.filePath("trace-password.tr19");
    // The read uses the current password and no trace, so the trace examined below comes from the
    // write alone.
    QCOMPARE(bench_.run({"read", "--port", sim.device, "--password", "4321", "-o", file}).exitCode,
             0);
    const QString backups = bench_.filePath("trace-password-backups");
    const Outcome write =
        bench_.run(QStringList{"write", "--port", sim.device, "-i", file, "--password", "4321",
                               "--new-password", newPassword, "--backup-dir", backups, "--trace"} +
                   safety);
    QVERIFY2(write.exitCode == 0, qPrintable(write.err));
    QVERIFY2(write.err.contains(QRegularExpression(" ms > 57405008\\*+\n")), qPrintable(write.err));
    // A reply to a read begins with 57 as well, so the direction sign tells it from the write
    // frame. The exact count shows that no masked reply is missing: one from the identification
    // and, with verify, one from the read back.
    QCOMPARE(write.err.count(QRegularExpression(" ms < 57405008\\*+\n")), replies);
    // The new password is looked for both as typed and as it stands in the block, with its filler
    // and length, because a trace in hex would show the second form.
    for (const QString& secret : {newPassword, QString("97531FFFFFFFFFF5"), QString("4321")})
      QVERIFY2(!write.err.contains(secret), qPrintable(write.err));
  }

  // A file that cannot serve as the output or the input is refused before the radio hears a
  // frame, and a device or named pipe of that name stays what it was; a named pipe without a
  // writer is never opened, so nothing waits on it.
  void helpNamesTheVerb_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("usage");
    for (const char* verb : {"read", "write", "restore", "info", "backups"})
      QTest::newRow(verb) << QStringList{verb, "--help"}
                          << QString("Usage: q5ctl %1 [options]\n").arg(verb);
    QTest::newRow("service read") << QStringList{"service", "read", "--help"}
                                  << "Usage: q5ctl service read [options]\n";
  }
  // Asking for help needs no port and no radio: it must succeed with exit code 0 and print to
  // standard output, starting with the usage line of the very verb that was given.
  void helpNamesTheVerb() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, usage);
    const Outcome help = test::runQ5ctl(arguments, QString());
    QCOMPARE(help.exitCode, 0);
    QVERIFY2(help.out.startsWith(usage), qPrintable(help.out));
  }

  void refusedBeforeAnyFrame_data() {
    QTest::addColumn<QStringList>("arguments");  // PIPE, DIR and SHUT are made by the test
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("said");
    const QString pipe = "it is a named pipe (FIFO), not a regular file";
    const QString device = "it is a device, not a regular file";
    const QString utf16 = "code page 1200";
    QTest::newRow("read to a device") << QStringList{"read", "-o", "/dev/full"} << 936 << device;
    QTest::newRow("read to a named pipe") << QStringList{"read", "-o", "PIPE"} << 936 << pipe;
    QTest::newRow("read to a folder")
        << QStringList{"read", "-o", "DIR"} << 936 << "it is a folder, not a regular file";
    QTest::newRow("read into a read-only folder")
        << QStringList{"read", "-o", "SHUT/radio.tr19"} << 936 << "read-only";
    // The folder is writable and the name is free, so the code page from the settings is all that
    // can cause the refusal.
    QTest::newRow("read in UTF-16") << QStringList{"read", "-o", "DIR/radio.tr19"} << 1200 << utf16;
    QTest::newRow("write from a named pipe") << QStringList{"write", "-i", "PIPE"} << 936 << pipe;
    QTest::newRow("service read to a device")
        << QStringList{"service", "read", "-o", "/dev/full"} << 936 << device;
    QTest::newRow("service read to a named pipe")
        << QStringList{"service", "read", "-o", "PIPE"} << 936 << pipe;
    QTest::newRow("service read into a read-only folder")
        << QStringList{"service", "read", "-o", "SHUT/radio.r17"} << 936 << "read-only";
    QTest::newRow("service read in UTF-16")
        << QStringList{"service", "read", "-o", "DIR/radio.r17"} << 1200 << utf16;
    QTest::newRow("service adjust from a named pipe")
        << QStringList{"service", "adjust", "-i", "PIPE"} << 936 << pipe;
  }
  // Each row runs against a live simulator with its log switched on, so that "no frame" is seen at
  // the radio and not merely concluded from the exit code.
  void refusedBeforeAnyFrame() {
    QFETCH(QStringList, arguments);
    QFETCH(int, codePage);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString pipe = dir.filePath("radio.fifo");
    // The pipe has no writer, and opening such a pipe for reading would normally block, so a q5ctl
    // that opened it would hang here.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QVERIFY(QDir(dir.path()).mkdir("shut"));
    QFile::setPermissions(dir.filePath("shut"), QFile::ReadOwner | QFile::ExeOwner);
    // Root may write despite the permissions, so the rows with the read-only folder would test
    // nothing. The other rows still run.
    if (arguments.last().startsWith("SHUT") && QFileInfo(dir.filePath("shut")).isWritable())
      QSKIP("This user (root) may write to any folder.");
    // Here the words are replaced inside an argument too, so SHUT/radio.tr19 becomes that file
    // name in the folder made above.
    arguments.replaceInStrings("PIPE", pipe);
    arguments.replaceInStrings("DIR", dir.path());
    arguments.replaceInStrings("SHUT", dir.filePath("shut"));
    const QString settings = dir.filePath("sysini.ini");
    // The bench's settings are copied with only the code page changed, so each row can run under
    // its own without touching the shared file.
    QVERIFY(test::writeFile(
        settings, QByteArray(test::Q5ctlSettings)
                      .replace("codepage=936", "codepage=" + QByteArray::number(codePage))));

    RunningSim sim;
    QVERIFY(sim.start({"--pty", "--sample", "--log"}));
    const Outcome outcome = test::runQ5ctl(arguments + QStringList{"--port", sim.device}, settings);
    QVERIFY(sim.stop());
    const QString log = sim.log();
    // The folder gets its write permission back before the checks, because a failing check leaves
    // the function at once.
    QFile::setPermissions(dir.filePath("shut"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.contains(said), qPrintable(outcome.err));
    // The expression must match a whole argument, so it finds -o or -i. The argument after it is
    // the file, with its words already replaced, and the message has to name it.
    QVERIFY2(outcome.err.contains(arguments.at(arguments.indexOf(QRegularExpression("-[oi]")) + 1)),
             qPrintable(outcome.err));
    QVERIFY2(!log.contains(QRegularExpression("#\\d+ ")), qPrintable(log));
    // The pipe and the device must still be what they were. A program that saves by renaming a new
    // file over the old one would turn them into regular files.
    QVERIFY(!QFileInfo(pipe).isFile());
    QVERIFY(!QFileInfo("/dev/full").isFile());
    QCOMPARE(QDir(dir.filePath("shut")).entryList(QDir::Files), QStringList());
  }

  // A disk that refuses the file part way (here a file size limit, as a full disk would) leaves
  // the old file as it was, and the run fails with the system's reason. The limit lets the port's
  // lock file through but not the channel file of the sample radio (about 1,300 bytes).
  void aRefusedWriteKeepsTheOldFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("radio.tr19");
    const QByteArray old = "the file as it was\r\n";
    QVERIFY(test::writeFile(path, old));

    RunningSim sim;
    QVERIFY(sim.start({"--pty", "--sample"}));
    // The function passed last sets the file size limit for the q5ctl run.
    const Outcome outcome = bench_.run({"read", "--port", sim.device, "-o", path}, {}, {}, [] {
      // Going over the limit raises SIGXFSZ, which ends a process by default. With the signal
      // ignored, the write fails with the error "File too large" instead, so q5ctl can report it.
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{1024, 1024};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.contains("file too large", Qt::CaseInsensitive), qPrintable(outcome.err));
    QVERIFY2(outcome.err.contains(path), qPrintable(outcome.err));
    // Hidden files are listed as well, so a temporary file left behind by the failed save would be
    // noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"radio.tr19"});
    QCOMPARE(test::readFile(path), old);
  }

 private:
  // One bench lasts for the whole run, so its folder, settings and backups carry over from test to
  // test and from row to row.
  test::Q5ctlBench bench_;
};

// The guiless main creates only a QCoreApplication, so the tests run without a display. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(Q5ctlTest)
#include "tst_Q5ctl.moc"
