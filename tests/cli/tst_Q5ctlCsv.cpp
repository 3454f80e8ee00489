/*
 * Checks q5ctl's import and export verbs from the outside: each test sets up its own bench, writes
 * input files into it, runs the program and judges it by exit code, printed text and the files
 * left behind. Input is built from one CSV header plus rows; where a test needs a channel file to
 * export or to use as a template, it first imports the sixteen-channel list to make one. Import is
 * checked for a lossless round trip, for saving nothing when it refuses, and for starting from a
 * template. Export is checked for its choice of format and for the content of the PDF sheet.
 */
#include <QtTest>

#include "Q5ctlBench.h"
#include "TestFiles.h"

using namespace q5;

namespace {

// Mode is the 13th column, which the NUL test counts on, and DVCODE is the last, where
// sixteenChannels() attaches its extra columns. Adding or moving columns here shifts the rows of
// every test that uses this header.
const QByteArray kHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";

// 16 channels, each row of another kind, as export writes them.
QByteArray sixteenChannels() {
  // A row starts at the Name field, which is empty, and stops at Power unless it sets the options
  // itself. Five empty fields, Comment to DVCODE, then lie between Power and BusyLock, hence the
  // six commas before the first ON or OFF.
  const char* rows[] = {
      ",400.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W",
      ",470.000000,off,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,5.00,S,0.5W",
      ",435.006250,+,5.000000,Tone,67.0,88.5,023,NN,023,Tone->Tone,FM,6.25,,2.0W",
      ",445.125000,-,10.000000,TSQL,254.1,254.1,023,NN,023,Tone->Tone,FM,5.00,,5.0W",
      ",430.000000,,0.000000,DTCS,88.5,88.5,023,RN,023,Tone->Tone,NFM,5.00,,5.0W",
      ",430.000000,+,30.000000,Cross,67.0,88.5,023,NR,754,Tone->DTCS,FM,5.00,,5.0W",
      ",430.000000,,0.000000,Cross,88.5,100.0,125,NN,023,DTCS->Tone,FM,5.00,,5.0W",
      ",430.000000,,0.000000,Cross,88.5,88.5,023,NN,031,->DTCS,FM,5.00,,5.0W",
      ",430.000000,,0.000000,Cross,88.5,71.9,023,NN,023,->Tone,FM,5.00,,5.0W",
      ",430.000000,,0.000000,Cross,67.0,71.9,023,NN,023,Tone->Tone,FM,5.00,,5.0W",
      ",430.000000,,0.000000,Cross,88.5,88.5,125,RR,031,DTCS->DTCS,FM,5.00,,5.0W",
      ",430.000000,,0.000000,Cross,88.5,88.5,125,RN,023,DTCS->,FM,5.00,,5.0W",
      ",460.012500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,2.0W,,,,,,ON,OFF,ON,ON,Comp",
      ",460.012500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,2.0W,,,,,,OFF,ON,OFF,OFF,"
      "Scr",
      ",462.562500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,5.0W",
      ",420.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W",
  };
  QByteArray text = kHeader;
  // Only the copy gets the five option columns; kHeader keeps its 21, so the other tests import
  // lists without them.
  text.replace("DVCODE", "DVCODE,BusyLock,TailElim,VOX,PTTID,CompScr");
  int location = 1;
  for (const char* row : rows) {
    // Locations count from 1, so the first row becomes "1,,400.000000,..." and the last one
    // channel 16.
    QByteArray line = QByteArray::number(location++) + ',' + row;
    // The options of a new channel, where the row does not switch them.
    if (!line.endsWith("Comp") && !line.endsWith("Scr")) line += ",,,,,,OFF,ON,OFF,OFF,OFF";
    // The line end must be CR LF, as in the header, because the round trip compares this text with
    // an exported file byte for byte.
    text += line + "\r\n";
  }
  return text;
}

const QByteArray kWithAmRow = kHeader +
                              "1,,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,"
                              "5.0W,,,,,\r\n"
                              "2,,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,"
                              "5.0W,,,,,\r\n";

// The channel lines of a channel file, "CH001 | ..." to "CH016 | ...".
QByteArrayList channelLines(const QByteArray& file) {
  QByteArrayList lines;
  // Splitting at the line feed leaves the carriage return on each line, and trimmed() takes it
  // off. "CH0" matches CH001 to CH016 and passes over the lines of settings.
  for (const QByteArray& line : file.split('\n'))
    if (line.startsWith("CH0")) lines << line.trimmed();
  return lines;
}

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it fills the table for the slot of the same name, which then runs once for each row.
class Q5ctlCsvTest : public QObject {
  Q_OBJECT
 private slots:
  // The file, then its CSV list, then a file again: the same 16 channels, and the same list.
  void exportThenImportGivesTheSameFile() {
    // The files form a chain: list.csv to a.tr19 to b.csv to c.tr19 to d.csv. Each link is made by
    // one run of q5ctl from the file before it.
    test::Q5ctlBench bench;
    QVERIFY(bench.setUp());
    QVERIFY(test::writeFile(bench.filePath("list.csv"), sixteenChannels()));
    test::Q5ctlOutcome outcome =
        bench.run({"import", "-i", bench.filePath("list.csv"), "-o", bench.filePath("a.tr19")});
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.out + outcome.err));
    // Makes sure that the first import wrote a line for each channel, before the later steps
    // compare whole files.
    QCOMPARE(channelLines(test::readFile(bench.filePath("a.tr19"))).size(), 16);

    outcome = bench.run({"export", "-i", bench.filePath("a.tr19"), "-o", bench.filePath("b.csv")});
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));
    QVERIFY(outcome.out.contains("16 channels exported"));
    outcome = bench.run({"import", "-i", bench.filePath("b.csv"), "-o", bench.filePath("c.tr19")});
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.out + outcome.err));
    QCOMPARE(test::readFile(bench.filePath("c.tr19")), test::readFile(bench.filePath("a.tr19")));
    outcome = bench.run({"export", "-i", bench.filePath("c.tr19"), "-o", bench.filePath("d.csv")});
    QCOMPARE(outcome.exitCode, 0);
    QCOMPARE(test::readFile(bench.filePath("d.csv")), test::readFile(bench.filePath("b.csv")));
    // The strictest check: export has to give back the handwritten list itself, not just a stable
    // one. The rows of sixteenChannels() must therefore be spelled just as export spells them,
    // with six decimals in 400.000000, for example.
    QCOMPARE(test::readFile(bench.filePath("b.csv")), sixteenChannels());
  }

  // "saved" tells whether the output file must exist after the run, and "printed" is a part of
  // what q5ctl must say on either stream.
  void importExitCodes_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("printed");
    // The row stops after Mode, its 13th field, so a list may leave out the trailing columns. The
    // frequency 440.0 is reported with five decimals.
    QTest::newRow("every row taken")
        << kHeader + "1,,440.0,,0,,88.5,88.5,023,NN,023,,FM\r\n"
        << QStringList() << 0 << true << "Line 2 goes to channel 1 (440.00000 MHz).";
    QTest::newRow("a refused row saves nothing")
        << kWithAmRow << QStringList() << 2 << false
        << "Line 3 is not taken: the radio has no mode AM; it has FM and NFM.";
    // The same list as above; the option alone turns exit code 2 into 0 and lets the FM row be
    // saved.
    QTest::newRow("--partial saves the rows taken")
        << kWithAmRow << QStringList{"--partial"} << 0 << true << "1 of 2 rows can be taken.";
    QTest::newRow("no channel list")
        << QByteArray("a,b\r\n1,2\r\n") << QStringList() << 2 << false << "no Frequency column";
    // The AM row alone would also give exit code 2 and no file, so it is the printed name that
    // ties this refusal to the template.
    QTest::newRow("template missing")
        << kWithAmRow << QStringList{"--template", "missing.tr19"} << 2 << false << "missing.tr19";
  }

  void importExitCodes() {
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(bool, saved);
    QFETCH(QString, printed);
    test::Q5ctlBench bench;
    QVERIFY(bench.setUp());
    QVERIFY(test::writeFile(bench.filePath("list.csv"), csv));
    const QString output = bench.filePath("out.tr19");
    const test::Q5ctlOutcome outcome =
        bench.run(QStringList{"import", "-i", bench.filePath("list.csv"), "-o", output} + options);
    QCOMPARE(outcome.exitCode, exitCode);
    QCOMPARE(QFile::exists(output), saved);
    QVERIFY2((outcome.out + outcome.err).contains(printed), qPrintable(outcome.out + outcome.err));
  }

  // A list that would go in unchecked, or not as it was written, saves nothing.
  void importRefusesWhatItCannotCheck_data() {
    // There is no exit code column, because each row must end with code 2 and no output file.
    QTest::addColumn<QByteArray>("band");
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("printed");
    // All three frequencies lie outside 400 to 470 MHz. With a usable band the rows are refused
    // one by one; with an unusable band the file is turned down as a whole.
    const QByteArray far = kHeader +
                           "1,,4102.205,,0,,,,,,,,FM\r\n"
                           "2,,12.5,,0,,,,,,,,FM\r\n"
                           "3,,0.0001,,0,,,,,,,,FM\r\n";
    // %1 stands for the path of the CSV file, which is known only once the bench is set up; the
    // test fills it in.
    QTest::newRow("a band that is no band")
        << QByteArray("all") << far
        << "The CSV file %1 was not read: the selected band \"all\" is not a band of the form "
           "400-470MHz, so the rows cannot be checked against it. Select a band";
    QTest::newRow("a band") << QByteArray("400-470MHz") << far
                            << "Line 2 is not taken: the frequency 4102.205 MHz is outside the "
                               "selected band, 400 to 470 MHz.";
    QByteArray utf16;
    // Puts a zero byte after each ASCII character, which is its UTF-16 form with the low byte
    // first: "L" becomes 4C 00. The FF FE put in front below is the byte order mark of UTF-16LE.
    for (const char c : kHeader + "1,,440.0,,0,,,,,,,,FM\r\n") utf16 += QByteArray(1, c) + '\0';
    QTest::newRow("UTF-16") << QByteArray("400-470MHz") << "\xFF\xFE" + utf16
                            << "the file is written in UTF-16LE, not in UTF-8. Save the list as "
                               "UTF-8";
    // The name starts with the byte BE, which UTF-8 allows only inside a character and not as its
    // first byte, so the file cannot be read as UTF-8.
    QTest::newRow("GBK") << QByteArray("400-470MHz")
                         << kHeader + "1,\xBE\xE3\xC0\xD6\xB2\xBF,440.0,,0,,,,,,,,FM\r\n"
                         << "the file is written in GBK, not in UTF-8.";
    // The length has to be given, as a QByteArray made from a plain literal ends at the first NUL.
    // The row is 24 bytes long: 20 up to and including the F, then the NUL, the M, CR and LF.
    // Twelve commas come before the F, which makes it field 13.
    QTest::newRow("NUL") << QByteArray("400-470MHz")
                         << kHeader + QByteArray("1,,440.0,,0,,,,,,,,F\0M\r\n", 24)
                         << "Line 2 is not taken: field 13 holds a NUL character (byte 0)";
  }

  void importRefusesWhatItCannotCheck() {
    QFETCH(QByteArray, band);
    QFETCH(QByteArray, csv);
    QFETCH(QString, printed);
    test::Q5ctlBench bench;
    QVERIFY(bench.setUp());
    // Edits a copy of the bench's standard settings. For rows whose band is 400-470MHz the
    // replacement changes nothing.
    QVERIFY(test::writeFile(bench.settingsPath(),
                            QByteArray(test::Q5ctlSettings).replace("400-470MHz", band)));
    const QString input = bench.filePath("list.csv");
    QVERIFY(test::writeFile(input, csv));
    const QString output = bench.filePath("out.tr19");
    const test::Q5ctlOutcome outcome = bench.run({"import", "-i", input, "-o", output});
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY(!QFile::exists(output));
    QVERIFY2((outcome.out + outcome.err).contains(QString(printed).replace("%1", input)),
             qPrintable(outcome.out + outcome.err));
  }

  // Export and import read one file and write another: without either, the usage error says
  // what the verb needs.
  void bothFilesAreNeeded_data() {
    // The tests create none of the files named here: the missing option has to be noticed from the
    // arguments alone.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("printed");
    QTest::newRow("export without -i") << QStringList{"export", "-o", "out.csv"}
                                       << "export needs a channel file and a file to write";
    QTest::newRow("export without -o") << QStringList{"export", "-i", "in.tr19"}
                                       << "export needs a channel file and a file to write";
    QTest::newRow("import without -i") << QStringList{"import", "-o", "out.tr19"}
                                       << "import needs a CSV file and a channel file to save";
    QTest::newRow("import without -o") << QStringList{"import", "-i", "in.csv"}
                                       << "import needs a CSV file and a channel file to save";
  }
  void bothFilesAreNeeded() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, printed);
    test::Q5ctlBench bench;
    QVERIFY(bench.setUp());
    const test::Q5ctlOutcome outcome = bench.run(arguments);
    QCOMPARE(outcome.exitCode, 2);
    // Only the error stream is searched, so a usage error printed to standard output would fail
    // here.
    QVERIFY2(outcome.err.contains(printed), qPrintable(outcome.err));
  }

  // The template gives the band, the settings and the channels the file does not set.
  void importStartsFromTheTemplate() {
    test::Q5ctlBench bench;
    QVERIFY(bench.setUp());
    QVERIFY(test::writeFile(bench.filePath("list.csv"), sixteenChannels()));
    QVERIFY(bench.run({"import", "-i", bench.filePath("list.csv"), "-o", bench.filePath("a.tr19")})
                .exitCode == 0);
    // The template is an ordinary channel file with only its band narrowed. Its channels stay as
    // they were, so some, such as channel 3 at 435.00625 MHz, now lie outside 400 to 430 MHz.
    QByteArray narrowBand = test::readFile(bench.filePath("a.tr19"));
    narrowBand.replace("BAND 400-470MHz", "BAND 400-430MHz");
    QVERIFY(test::writeFile(bench.filePath("template.tr19"), narrowBand));

    // The rows go to channels 2 and 3. The first fits the narrow band and the second does not, so
    // the run needs --partial to save anything.
    QVERIFY(test::writeFile(bench.filePath("two.csv"), kHeader + "2,,425.000000,,0,,,,,,,,NFM\r\n"
                                                                 "3,,440.000000,,0,,,,,,,,FM\r\n"));
    const QString output = bench.filePath("out.tr19");
    const test::Q5ctlOutcome outcome =
        bench.run({"import", "-i", bench.filePath("two.csv"), "-o", output, "--template",
                   bench.filePath("template.tr19"), "--partial"});
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.out + outcome.err));
    // 440 MHz is outside the template's band.
    QVERIFY2(outcome.out.contains("Line 3 is not taken: the frequency 440.000000 MHz is outside "
                                  "the selected band, 400 to 430 MHz."),
             qPrintable(outcome.out));
    const QByteArray result = test::readFile(output);
    QVERIFY(result.contains("BAND 400-430MHz"));
    const QByteArrayList before = channelLines(narrowBand);
    const QByteArrayList after = channelLines(result);
    QCOMPARE(after.size(), 16);
    // Channels count from 1 and the list from 0, so channel 2 is at index 1. All the others,
    // including channel 3 whose row was refused, must equal the template's line, even where their
    // frequency is outside its band.
    for (int channel = 1; channel <= 16; ++channel) {
      if (channel == 2) {
        // With no duplex given, transmit equals receive at 425 MHz. The empty tone fields give OFF
        // on both sides, the empty power gives High, and NFM gives Narrow.
        QVERIFY2(
            after.at(1).startsWith("CH002 | 425.00000 | OFF | 425.00000 | OFF | High | Narrow"),
            after.at(1).constData());
      } else {
        QCOMPARE(after.at(channel - 1), before.at(channel - 1));
      }
    }
  }

  void exportFormats_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("printed");
    QTest::newRow("csv by extension") << "out.csv" << QStringList() << 0 << "channels exported";
    QTest::newRow("pdf by extension")
        << "out.pdf" << QStringList() << 0 << "Channel sheet saved as";
    // This row and the next set the option against the extension: --format decides, and the file
    // keeps the name it was given.
    QTest::newRow("--format pdf") << "out.csv" << QStringList{"--format", "pdf"} << 0
                                  << "Channel sheet saved as";
    QTest::newRow("--format csv") << "out.pdf" << QStringList{"--format", "csv"} << 0
                                  << "channels exported";
    QTest::newRow("unknown format")
        << "out.csv" << QStringList{"--format", "xls"} << 2 << "the format is csv or pdf";
  }

  void exportFormats() {
    QFETCH(QString, output);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, printed);
    test::Q5ctlBench bench;
    QVERIFY(bench.setUp());
    QVERIFY(test::writeFile(bench.filePath("list.csv"), sixteenChannels()));
    QVERIFY(bench.run({"import", "-i", bench.filePath("list.csv"), "-o", bench.filePath("a.tr19")})
                .exitCode == 0);
    const test::Q5ctlOutcome outcome = bench.run(
        QStringList{"export", "-i", bench.filePath("a.tr19"), "-o", bench.filePath(output)} +
        options);
    QCOMPARE(outcome.exitCode, exitCode);
    QVERIFY2((outcome.out + outcome.err).contains(printed), qPrintable(outcome.out + outcome.err));
    // A refused format must not leave an empty or half-written file behind.
    QCOMPARE(QFile::exists(bench.filePath(output)), exitCode == 0);
  }

  // The sheet q5ctl writes is one page that holds the channels' frequencies as text, in the
  // language of --lang, on the paper of the locale q5ctl runs in.
  void exportsTheChannelSheet_data() {
    // The Chinese sheet is run in a British locale and comes out on A4, which shows that the paper
    // follows the locale and not --lang.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("paper");
    QTest::newRow("english") << "2"
                             << "Squelch level"
                             << "en_US.UTF-8"
                             << "(letter)";
    QTest::newRow("simplified chinese") << "1"
                                        << "静噪等级"
                                        << "en_GB.UTF-8"
                                        << "(A4)";
  }
  void exportsTheChannelSheet() {
    QFETCH(QString, language);
    QFETCH(QString, heading);
    QFETCH(QString, locale);
    QFETCH(QString, paper);
    // The PDF can only be looked into with these two tools, so without them the test is skipped,
    // not failed.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() ||
        QStandardPaths::findExecutable("pdfinfo").isEmpty())
      QSKIP("poppler-utils (pdftotext, pdfinfo) is not installed: scripts/setup.sh");
    test::Q5ctlBench bench;
    QVERIFY(bench.setUp());
    QVERIFY(test::writeFile(bench.filePath("list.csv"), sixteenChannels()));
    QVERIFY(bench.run({"import", "-i", bench.filePath("list.csv"), "-o", bench.filePath("a.tr19")})
                .exitCode == 0);
    const QString pdf = bench.filePath("sheet.pdf");
    // LC_ALL takes precedence over LANG and the other locale variables, so the locale of the
    // machine running the test does not decide the paper.
    const test::Q5ctlOutcome outcome =
        bench.run({"export", "-i", bench.filePath("a.tr19"), "-o", pdf, "--lang", language},
                  QByteArray(), {"LC_ALL=" + locale});
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));

    QProcess info;
    info.start("pdfinfo", {pdf});
    QVERIFY(info.waitForFinished());
    const QString pages = QString::fromUtf8(info.readAllStandardOutput());
    // The line end in the pattern matters: without it, 10 or 12 pages would match as well.
    QVERIFY2(pages.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(pages));
    // The paper name has parentheses, which would form a group in the pattern if they were not
    // escaped. As "." does not match a line end, the name must stand on the page size line itself.
    QVERIFY2(pages.contains(QRegularExpression("Page size:.*" + QRegularExpression::escape(paper))),
             qPrintable(pages));
    QProcess text;
    // "-" sends the text to standard output, and the encoding is set so that the Chinese heading
    // arrives in the form fromUtf8() reads.
    text.start("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    QVERIFY(text.waitForFinished());
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    // The sheet shows five decimals where the list has six: 435.006250 appears as 435.00625.
    for (const char* frequency :
         {"400.00000", "470.00000", "435.00625", "445.12500", "430.00000", "460.01250"})
      QVERIFY2(page.contains(frequency), qPrintable(frequency + ("\n" + page)));
    QVERIFY2(page.contains(heading), qPrintable(page));
  }
};

// Starts the tests with a QCoreApplication, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(Q5ctlCsvTest)
#include "tst_Q5ctlCsv.moc"
