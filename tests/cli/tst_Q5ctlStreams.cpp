/*
 * Runs q5ctl with files piped in, piped out or both, and checks the exit code, the bytes on stdout
 * and the messages on stderr. The first step makes the bench folder the current directory and puts
 * a.tr19 there, so later tests use bare file names; tests that need a radio start their own
 * simulator. The expected exit codes are 0 for success, 1 for a diff with differences, 2 for a
 * refusal and 3 for a fleet write that partly failed. Order matters: json.tr19 is written by one
 * row of jsonOfEachVerb and read by later rows and by jsonLinesOfAFleet.
 */
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "Q5ctlBench.h"
#include "RunningSim.h"
#include "TestFiles.h"

using namespace q5;

using Outcome = test::Q5ctlOutcome;

// "-" as standard input and output for q5ctl's file options, in pipelines as a script uses them.
class Q5ctlStreamsTest : public QObject {
  Q_OBJECT
 private slots:
  // The bench must be set up before its folder can become the current one. The fixture is kept
  // both as bytes in channelFile_ and as a.tr19, so a test can feed the same channels by pipe or
  // by name.
  void initTestCase() {
    QVERIFY(bench_.setUp());
    // q5ctl runs in the test's folder: a file named "-" would appear here.
    QVERIFY(QDir::setCurrent(bench_.filePath(QString())));
    channelFile_ = test::fixture("core/file/chinese-gbk.tr19");
    QVERIFY(test::writeFile(bench_.filePath("a.tr19"), channelFile_));
  }
  // Qt Test calls this after each data row as well, so a stray file is blamed on the row that made
  // it.
  void cleanup() { QVERIFY2(!QFileInfo::exists("-"), "a file named - was made"); }

  // q5ctl read -o - | q5ctl diff - radio.tr19: the file on stdout, the device information on
  // stderr, and the same radio read into a file compares as the same.
  void readToStandardOutputIntoDiff() {
    test::RunningSim sim;
    QVERIFY(sim.start({"--pty", "--sample"}));
    const Outcome toFile = bench_.run({"read", "--port", sim.device, "-o", "radio.tr19"});
    QVERIFY2(toFile.exitCode == 0, qPrintable(toFile.err));
    const Outcome piped = bench_.run({"read", "--port", sim.device, "-o", "-"});
    QVERIFY2(piped.exitCode == 0, qPrintable(piped.err));
    // The bytes are compared, not the decoded text: a single information line printed on stdout
    // would make the piped file differ from the saved one.
    QCOMPARE(piped.outBytes, test::readFile("radio.tr19"));
    // With MultilineOption, ^ and $ match at line ends, so the model line may stand anywhere in
    // the stderr text.
    QVERIFY2(piped.err.contains(
                 QRegularExpression("^Model: +SKIF$", QRegularExpression::MultilineOption)),
             qPrintable(piped.err));

    // The second argument of run is what q5ctl gets on standard input.
    const Outcome same = bench_.run({"diff", "-", "radio.tr19"}, piped.outBytes);
    QCOMPARE(same.exitCode, 0);
    QCOMPARE(same.out, QString());
    // The fixture holds other channels than the sample radio, so the same input now gives exit
    // code 1 and a list that begins at channel 1.
    const Outcome differs = bench_.run({"diff", "-", "a.tr19"}, piped.outBytes);
    QVERIFY2(differs.exitCode == 1, qPrintable(differs.err));
    QVERIFY(differs.out.startsWith("Channel 1: "));
  }

  // Each file option takes "-"; the verb's own lines move to stderr when stdout carries a file.
  void filesFromAndToStandardStreams_data() {
    // A QString() in outStart or errHas leaves that check open, because startsWith and contains
    // accept an empty text.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("fromInput");
    QTest::addColumn<QString>("outStart");
    QTest::addColumn<QString>("errHas");

    // Here stdout carries no file, so the count of exported channels stays on stdout. In the next
    // row the CSV takes stdout and the same count is expected on stderr.
    QTest::newRow("export -i - -o a.csv") << QStringList{"export", "-i", "-", "-o", "out.csv"}
                                          << true << "2 channels exported to out.csv" << QString();
    QTest::newRow("export -o -") << QStringList{"export", "-i", "a.tr19", "-o", "-"} << false
                                 << "Location,Name,Frequency"
                                 << "2 channels exported to standard output";
    QTest::newRow("export --format pdf -o -")
        << QStringList{"export", "-i", "a.tr19", "--format", "pdf", "-o", "-"} << false << "%PDF-"
        << "standard output";
    // Both sides are the fixture. No --stdin-kind is needed beside a .tr19 name; the b.txt row of
    // refusedUses_data has the case where it is.
    QTest::newRow("diff A -") << QStringList{"diff", "a.tr19", "-"} << true << QString()
                              << QString();
    // The other side is a CSV list with a header and no channels, so the channels from standard
    // input show up as differences.
    QTest::newRow("diff - with --stdin-kind")
        << QStringList{"diff", "--stdin-kind", "tr19", "-", "out.csv"} << true << "Channel "
        << QString();
  }
  void filesFromAndToStandardStreams() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, fromInput);
    QFETCH(QString, outStart);
    QFETCH(QString, errHas);
    // Written anew for each row: the first export row replaces out.csv with two channels, while
    // the last diff row needs it with the header alone.
    QVERIFY(test::writeFile(bench_.filePath("out.csv"), "Location,Name,Frequency\r\n"));

    const Outcome outcome = bench_.run(arguments, fromInput ? channelFile_ : QByteArray());
    // A diff may end with 1 when the sides differ; the next check still fails it on 2, a refusal.
    // The other verbs must end with 0.
    QVERIFY2(outcome.exitCode == 0 || arguments.first() == "diff", qPrintable(outcome.err));
    QVERIFY2(outcome.exitCode <= 1, qPrintable(outcome.err));
    // The failure text is cut to 200 characters, since stdout may hold a whole PDF.
    QVERIFY2(outcome.out.startsWith(outStart), qPrintable(outcome.out.left(200)));
    QVERIFY2(outcome.err.contains(errHas), qPrintable(outcome.err));
  }

  // A CSV list through import and export, both ends on the standard streams.
  void importFromAndToStandardStreams() {
    const Outcome exported = bench_.run({"export", "-i", "a.tr19", "-o", "-"});
    QCOMPARE(exported.exitCode, 0);
    // The raw bytes go on to import, as a pipe would pass them, with their line ends untouched.
    const Outcome imported = bench_.run({"import", "-i", "-", "-o", "-"}, exported.outBytes);
    QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
    // The header must be the very first bytes, so a report line printed ahead of the file fails
    // here.
    QVERIFY(imported.outBytes.startsWith("TARVOS MEMORY CHANNEL\r\n"));
    // Where each row went is said on stderr, not in the file.
    QVERIFY2(imported.err.contains("Line 2 goes to channel 1"), qPrintable(imported.err));
  }

  // Standard input is read by one option at most, and options that are no file's keep
  // refusing "-".
  void refusedUses_data() {
    // No simulator is started for these rows; each must fail on its options, with the message that
    // names them.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    // The two operands of diff have no option name, so the message calls them A and B.
    QTest::newRow("diff - -") << QStringList{"diff", "-", "-"}
                              << "A, B give -, but standard input can be read by only one";
    QTest::newRow("import and its template")
        << QStringList{"import", "-i", "-", "--template", "-", "-o", "x.tr19"}
        << "-i, --template give -";
    QTest::newRow("a file and the password")
        << QStringList{"write", "-i", "-", "--port", "1", "--password", "-"}
        << "-i, --password give -";
    QTest::newRow("the report") << QStringList{"write",  "-i", "a.tr19",   "--port", "1",
                                               "--port", "2",  "--report", "-"}
                                << "--report -: standard output carries the radio lines";
    // Two --port values make a fleet, and one stream cannot hold a file for each radio. With a
    // single port the same -o - is accepted, as readToStandardOutputIntoDiff shows.
    QTest::newRow("a fleet read") << QStringList{"read", "--port", "1", "--port", "2", "-o", "-"}
                                  << "-o -: the radios of a fleet are each saved";
    QTest::newRow("diff - without a kind")
        << QStringList{"diff", "-", "b.txt"} << "- (standard input): give --stdin-kind";
  }
  void refusedUses() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // The input is a good channel file in each row, so the refusal cannot come from empty or
    // damaged input.
    const Outcome outcome = bench_.run(arguments, channelFile_);
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
    // A refused command must leave stdout empty, or the next program in a pipeline would take the
    // text for a file.
    QCOMPARE(outcome.out, QString());
  }

  // A file on standard input that is refused is named so, never "-".
  void aBadFileOnStandardInputIsNamedSo_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("message");
    const QByteArray noFile = "garbage\n";
    QTest::newRow("write, no channel file")
        << QStringList{"write", "-i", "-", "--port", "1"} << noFile
        << "q5ctl: standard input line 1: not a channel file";
    // The header line alone is enough to be taken for a channel file, so this row gets past the
    // "not a channel file" message and fails when the file is opened.
    QTest::newRow("write, a channel file cut short")
        << QStringList{"write", "-i", "-", "--port", "1"} << QByteArray("TARVOS MEMORY CHANNEL\r\n")
        << "q5ctl: The channel file standard input was not opened";
    QTest::newRow("restore") << QStringList{"restore", "-i", "-", "--port", "1"} << noFile
                             << "q5ctl: standard input, line 1: this is no backup file";
    QTest::newRow("import") << QStringList{"import", "-i", "-", "-o", "x.tr19"}
                            << QByteArray("a,b\n\"x\n")
                            << "q5ctl: The CSV file standard input was not read, line 2";
    QTest::newRow("diff") << QStringList{"diff", "--stdin-kind", "q5backup", "-", "a.tr19"}
                          << noFile << "q5ctl: standard input cannot be compared: standard input,";
  }
  void aBadFileOnStandardInputIsNamedSo() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, message);
    const Outcome outcome = bench_.run(arguments, input);
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.startsWith(message), qPrintable(outcome.err));
    // Neither a quoted dash nor one standing alone between spaces may appear in the message.
    QVERIFY2(!outcome.err.contains("\"-\"") && !outcome.err.contains(" - "),
             qPrintable(outcome.err));
  }

  // --json gives one document, with its format, its fields and numbers as numbers.
  void jsonOfEachVerb_data() {
    // Keep the order of the rows: read makes json.tr19 for the write, fleet and diff rows, and
    // backups needs at least one backup left by an earlier write.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("numberField");
    QTest::addColumn<QString>("textField");

    QTest::newRow("info") << QStringList{"info"} << 0 << "exitCode"
                          << "radio/user";
    QTest::newRow("read") << QStringList{"read", "-o", "json.tr19"} << 0 << "exitCode"
                          << "radio/band";
    QTest::newRow("write") << QStringList{"write", "-i", "json.tr19", "--user", "JSON"} << 0
                           << "blocksWritten"
                           << "backup";
    QTest::newRow("write --no-backup")
        << QStringList{"write", "-i", "json.tr19", "--no-backup"} << 0 << "blocksToWrite"
        << "radio/model";
    // {sim} becomes the simulator's device. /dev/null is no radio, so one of the two ports fails
    // and the exit code is 3.
    QTest::newRow("fleet write") << QStringList{"write", "-i",     "json.tr19", "--port",
                                                "{sim}", "--port", "/dev/null"}
                                 << 3 << "succeeded"
                                 << "radios/0/result";
    QTest::newRow("backups") << QStringList{"backups"} << 0 << "exitCode"
                             << "backups/0/path";
    QTest::newRow("diff") << QStringList{"diff", "a.tr19", "json.tr19"} << 1
                          << "differences/0/channel"
                          << "differences/0/before";
    // missing.tr19 is never made: a failed command must still print a JSON document, with its exit
    // code and message.
    QTest::newRow("a bad option") << QStringList{"diff", "a.tr19", "missing.tr19"} << 2
                                  << "exitCode"
                                  << "message";
  }
  void jsonOfEachVerb() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, numberField);
    QFETCH(QString, textField);
    test::RunningSim sim;
    QVERIFY(sim.start({"--pty", "--sample"}));
    // The rows are built before the simulator runs, so its device name can only be filled in here.
    arguments.replaceInStrings("{sim}", sim.device);
    const bool radio = arguments.first() != "backups" && arguments.first() != "diff";
    // The fleet row names its own ports; a further one would change the fleet.
    if (radio && !arguments.contains("--port")) arguments << "--port" << sim.device;
    arguments << "--json";
    const bool backups = arguments.first() == "backups";
    if (backups) arguments << "--backup-dir" << bench_.backupDir();

    // backups reads no settings file.
    const Outcome outcome = backups ? test::runQ5ctl(arguments, QString()) : bench_.run(arguments);
    QVERIFY2(outcome.exitCode == exitCode, qPrintable(outcome.err));
    QJsonParseError error;
    // fromJson refuses text after the document, so a second document or a stray line on stdout
    // gives no object here.
    const QJsonDocument document = QJsonDocument::fromJson(outcome.outBytes, &error);
    QVERIFY2(document.isObject(), qPrintable(error.errorString() + ": " + outcome.out));
    const QJsonObject object = document.object();
    QCOMPARE(object.value("format").toString(), QString("q5ctl/1"));
    // The default of -1 keeps a missing field from passing as exit code 0.
    QCOMPARE(object.value("exitCode").toInt(-1), exitCode);
    QVERIFY2(valueAt(object, numberField).isDouble(), qPrintable(numberField));
    // toString gives an empty text for a missing field and for one that is no string, so both
    // fail.
    QVERIFY2(!valueAt(object, textField).toString().isEmpty(), qPrintable(textField));
  }

  // --json-lines: a line for each radio as it ends, then the summary.
  void jsonLinesOfAFleet() {
    test::RunningSim sim;
    QVERIFY(sim.start({"--pty", "--sample", "--count", "2"}));
    // json.tr19 comes from the read row of jsonOfEachVerb, so this test cannot run alone in a new
    // folder.
    const Outcome outcome =
        bench_.run({"write", "-i", "json.tr19", "--no-backup", "--port", sim.devices.at(0),
                    "--port", sim.devices.at(1), "--json-lines"});
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));
    // Without trimmed the last line end would add an empty fourth part; two radios and the summary
    // make three.
    const QList<QByteArray> lines = outcome.outBytes.trimmed().split('\n');
    QCOMPARE(lines.size(), 3);
    for (int index = 0; index < lines.size(); ++index) {
      const QJsonObject object = QJsonDocument::fromJson(lines.at(index)).object();
      QCOMPARE(object.value("format").toString(), QString("q5ctl/1"));
      QCOMPARE(object.value("type").toString(), index < 2 ? QString("radio") : QString("summary"));
    }
    const QJsonObject summary = QJsonDocument::fromJson(lines.last()).object();
    QCOMPARE(summary.value("succeeded").toInt(), 2);
    QVERIFY(QJsonDocument::fromJson(lines.first()).object().value("blocksWritten").isDouble());
  }

  void jsonAndStandardOutputExcludeEachOther() {
    // The file and the JSON document would be mixed on one stream, so the pair is refused with
    // exit code 2.
    const Outcome outcome = bench_.run({"read", "--port", "1", "-o", "-", "--json"});
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.contains("-o - and --json both use standard output"),
             qPrintable(outcome.err));
  }

  void settingsFromStandardInputAreRefused() {
    // Comparing a.tr19 with itself finds no difference, so the exit code 2 is due to --settings.
    const Outcome outcome =
        test::runQ5ctl({"diff", "a.tr19", "a.tr19", "--settings", "-"}, QString(), channelFile_);
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.contains("--settings -: the settings are read from a file only"),
             qPrintable(outcome.err));
  }

  // Standard input has the limit of the file it stands for.
  void tooLargeInputIsRefused() {
    // 1024 * 1024 + 1 is 1048577 bytes, one more than the limit. The bytes are no channel file
    // either, so the size has to be reported before the content.
    const Outcome outcome =
        bench_.run({"export", "-i", "-", "-o", "big.csv"}, QByteArray(1024 * 1024 + 1, 'x'));
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.contains("larger than 1024 KiB"), qPrintable(outcome.err));
    QVERIFY(!QFileInfo::exists("big.csv"));
  }

 private:
  // The value at a path of keys and indexes ("radios/0/result").
  static QJsonValue valueAt(const QJsonObject& object, const QString& path) {
    // For "radios/0/result" the value becomes the radios array, then its element 0, then that
    // object's result.
    QJsonValue value = object;
    for (const QString& key : path.split('/')) {
      bool isIndex = false;
      const int index = key.toInt(&isIndex);
      // A wrong type turns into an empty array or object, and a missing key or index into an
      // undefined value, so a bad path fails the caller's check without stopping the walk.
      value = isIndex ? value.toArray().at(index) : value.toObject().value(key);
    }
    return value;
  }

  test::Q5ctlBench bench_;
  QByteArray channelFile_;
};

QTEST_GUILESS_MAIN(Q5ctlStreamsTest)
#include "tst_Q5ctlStreams.moc"
