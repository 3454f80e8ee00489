/*
 * Checks the text side of a fleet run: CSV records, the report file, the history that counts
 * radios and saves writes, output file names made from templates, and lists of user names. Most
 * tests are tables of input and expected text, so a new case is usually one more row. Records come
 * from a fixed sample, which lets reports be compared byte by byte. The history tests describe a
 * series of runs in a short notation that helpers turn into records and add in order, since a
 * later attempt can replace an earlier one in the counts.
 */
#include <QtTest>

#include "TestFiles.h"
#include "file/CsvText.h"
#include "fleet/FleetNames.h"
#include "fleet/FleetReport.h"

using namespace q5;

namespace {

// All values are fixed except the user, so the row a record gives in a report is known to the
// byte. Tests for failures change the outcome and step afterwards.
RadioRecord sampleRecord(const QString& user) {
  RadioRecord record;
  record.time = QDateTime(QDate(2026, 12, 16), QTime(9, 5, 7));
  record.port = QStringLiteral("COM3");
  record.device = QStringLiteral("/dev/ttyUSB0");
  // The order is model, band, user, factory date, sales date. The two blanks inside the dates are
  // kept as they are in the report.
  record.identity = {"SKIF", "400-470MHz", user, "2016-03-02  09:15:00", "2016-05-10  12:30:45"};
  record.outcome = RadioOutcome::Succeeded;
  record.blocksWritten = 3;
  record.backup = QStringLiteral("/home/a/backups/SKIF-DEMO-20261216-090507.q5backup");
  return record;
}

// One search or write of a fleet window, written "w1:A>X=ok": a write (w) or search (s) on COM1
// of the radio it identified as user A, which holds user X afterwards ("w1:A" when the names
// stay, "w1" when it identified nothing), and how it went: ok, fail or none (no radio).
struct Attempt {
  FleetRunKind kind;
  RadioRecord record;
};

// For "w1:A>X=ok" the sides are "w1:A>X" and "ok", then "w1" and "A>X", then the users A and X. A
// goes to the identity read before the write and X to the identity afterwards.
Attempt attemptOf(const QString& text) {
  const QStringList sides = text.split('=');
  const QStringList where = sides.at(0).split(':');
  // value() gives an empty text where "w1" has no second part, and splitting that still gives one
  // empty item. So first() and last() can be called in all cases; for a single name they are the
  // same item.
  const QStringList users = where.value(1).split('>');
  RadioRecord record = sampleRecord(users.last());
  record.port = "COM" + where.at(0).mid(1);
  record.device = "/dev/ttyUSB" + where.at(0).mid(1);
  record.identityRead = record.identity;
  record.identityRead.user = users.first();
  // Without a colon nothing was identified, so both identities are emptied, model and band
  // included. Clearing the user alone would still leave a radio that seems to have answered.
  if (where.size() < 2) record.identity = record.identityRead = RadioIdentity();
  const QString outcome = sides.at(1);
  // Any word other than "ok" and "none" makes a failure, a misspelt one too.
  record.outcome = outcome == "ok"     ? RadioOutcome::Succeeded
                   : outcome == "none" ? RadioOutcome::NoRadio
                                       : RadioOutcome::Failed;
  // The step is what makes the result read "failed: channel"; no channel number is set, so none
  // follows.
  if (record.outcome == RadioOutcome::Failed) record.step = ExchangeStep::Channel;
  return {where.at(0).startsWith('w') ? FleetRunKind::Write : FleetRunKind::Search, record};
}

// Adds the attempts from left to right, which is the order the counts depend on. Empty parts are
// skipped, so an extra blank between attempts does no harm.
FleetHistory historyOf(const QString& attempts) {
  FleetHistory history;
  for (const QString& text : attempts.split(' ', Qt::SkipEmptyParts)) {
    const Attempt attempt = attemptOf(text);
    history.add(attempt.kind, attempt.record);
  }
  return history;
}

}  // namespace

class FleetReportTest : public QObject {
  Q_OBJECT
 private slots:
  void csvFieldsAreQuotedOnlyWhenTheyMustBe_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("record");
    // An empty field and a blank inside a field need no quotes.
    QTest::newRow("plain") << QStringList{"a", "", "b c"} << "a,,b c\r\n";
    QTest::newRow("comma") << QStringList{"a,b"} << "\"a,b\"\r\n";
    // Quotes inside a field are doubled and the field is enclosed in another pair.
    QTest::newRow("quote") << QStringList{"say \"hi\""} << "\"say \"\"hi\"\"\"\r\n";
    QTest::newRow("line end") << QStringList{"a\r\nb"} << "\"a\r\nb\"\r\n";
    QTest::newRow("blank at an end") << QStringList{" a"} << "\" a\"\r\n";
  }
  void csvFieldsAreQuotedOnlyWhenTheyMustBe() {
    QFETCH(QStringList, fields);
    QFETCH(QString, record);
    QCOMPARE(csvRecord(fields), record);
    const Result<QList<QStringList>> parsed = parseCsv(record);
    QVERIFY(parsed);
    // The record has to come back as exactly one row, so the line end that closes it must not
    // start a second, empty one.
    QCOMPARE(parsed.value(), QList<QStringList>{fields});
  }

  void badCsvIsRefusedWithItsLine_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");
    QTest::newRow("never closed") << "a,b\r\nc,\"d\r\n"
                                  << "line 2: a quoted field is never closed";
    QTest::newRow("quote inside") << "a\nb\"c\n"
                                  << "line 2: a double quote stands inside a field";
    QTest::newRow("text after quote") << "\"a\"b\n"
                                      << "line 1: text follows a quoted field's closing quote";
  }
  void badCsvIsRefusedWithItsLine() {
    QFETCH(QString, text);
    QFETCH(QString, problem);
    const Result<QList<QStringList>> parsed = parseCsv(text);
    QVERIFY(!parsed);
    // The table leaves out the full stop that ends the messages.
    QCOMPARE(parsed.problem().text(), problem + '.');
  }

  void aReportKeepsItsOldRowsAndGetsOneHeader() {
    QTemporaryDir dir;
    const QString path = dir.filePath("fleet.csv");
    // A path with no file yet passes the check; the first append creates the file with its header.
    QVERIFY(checkReportFile(path));
    QVERIFY(appendToReport(path, {sampleRecord("A,1")}));
    RadioRecord failed = sampleRecord("B\"2");
    failed.outcome = RadioOutcome::Failed;
    failed.step = ExchangeStep::Channel;
    // The channel number becomes part of the result text, "failed: channel 5".
    failed.channel = 5;
    failed.exitCode = 1;
    // With no backup the last cell is empty, so the expected row ends in a comma.
    failed.backup.clear();
    QVERIFY(appendToReport(path, {failed}));

    const QByteArray expected =
        "time,port,device,model,band,user,factory_date,sales_date,result,exit_code,"
        "blocks_written,backup\r\n"
        "2026-12-16T09:05:07,COM3,/dev/ttyUSB0,SKIF,400-470MHz,\"A,1\",2016-03-02  09:15:00,"
        "2016-05-10  12:30:45,ok,0,3,/home/a/backups/SKIF-DEMO-20261216-090507.q5backup\r\n"
        "2026-12-16T09:05:07,COM3,/dev/ttyUSB0,SKIF,400-470MHz,\"B\"\"2\",2016-03-02  09:15:00,"
        "2016-05-10  12:30:45,failed: channel 5,1,3,\r\n";
    QCOMPARE(test::readFile(path), expected);
  }

  // A row is added after the bytes a report holds, which stay as they were, on a line of its
  // own; a header read by a spreadsheet program may carry a byte order mark.
  void aRowIsAddedAfterTheOldBytes_data() {
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QByteArray>("added");
    // Kept without a line end so that the cases can add the one they test.
    const QByteArray header =
        "time,port,device,model,band,user,factory_date,sales_date,result,exit_code,"
        "blocks_written,backup";
    const QByteArray row =
        "2026-12-16T09:05:07,COM3,/dev/ttyUSB0,SKIF,400-470MHz,C,2016-03-02  09:15:00,"
        "2016-05-10  12:30:45,ok,0,3,/home/a/backups/SKIF-DEMO-20261216-090507.q5backup\r\n";
    const QByteArray oldRow = "2026-12-15T08:00:00,COM1,/dev/ttyUSB1,SKIF,,\"A,1\",,,ok,0,3,";
    QTest::newRow("header only") << header + "\r\n" << row;
    // The old line feeds stay as they are, though the new row ends with a carriage return and line
    // feed.
    QTest::newRow("rows with line feeds") << header + "\n" + oldRow + "\n" << row;
    // The missing line end is added first; otherwise the new row would continue the last cell of
    // the old one.
    QTest::newRow("last row without a line end") << header + "\r\n" + oldRow << "\r\n" + row;
    QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + header + "\r\n" << row;
    // A file that is there but empty is treated like a new one and gets the header.
    QTest::newRow("empty file") << QByteArray() << header + "\r\n" + row;
  }
  void aRowIsAddedAfterTheOldBytes() {
    QFETCH(QByteArray, old);
    QFETCH(QByteArray, added);
    QTemporaryDir dir;
    const QString path = dir.filePath("fleet.csv");
    QVERIFY(test::writeFile(path, old));
    QVERIFY(checkReportFile(path));
    const Done appended = appendToReport(path, {sampleRecord("C")});
    // problem() is asked for only after a failure, since a success has none and the message may be
    // evaluated even when the check passes.
    QVERIFY2(appended, qPrintable(appended ? QString() : appended.problem().text()));
    QCOMPARE(test::readFile(path), old + added);
  }

  // A user name that a spreadsheet would take for a formula is written as text, and comes back
  // as it was when the report is read and saved again.
  void aReportsCellsNeverReadAsFormulas_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QByteArray>("cell");
    QTest::newRow("sum") << "=1+1" << QByteArray("'=1+1");
    QTest::newRow("at") << "@SUM(1)" << QByteArray("'@SUM(1)");
    QTest::newRow("plus") << "+12" << QByteArray("'+12");
    QTest::newRow("minus") << "-12" << QByteArray("'-12");
    // A radio's control characters are written escaped, so they start no formula either.
    QTest::newRow("tab") << "\tA" << QByteArray("\\tA");
    QTest::newRow("carriage return") << "\rA" << QByteArray("\\rA");
    // The apostrophe already there gets another in front. If it were left alone, reading the
    // report would take it for a guard and return "=A" in place of "'=A".
    QTest::newRow("guarded already") << "'=A" << QByteArray("''=A");
    // No sign follows this apostrophe, so it cannot be mistaken for a guard and needs none.
    QTest::newRow("quote before text") << "'A" << QByteArray("'A");
    QTest::newRow("sign inside") << "A=1" << QByteArray("A=1");
  }
  void aReportsCellsNeverReadAsFormulas() {
    QFETCH(QString, user);
    QFETCH(QByteArray, cell);
    QTemporaryDir dir;
    const QString path = dir.filePath("fleet.csv");
    QVERIFY(appendToReport(path, {sampleRecord(user)}));
    const QByteArray once = test::readFile(path);
    // The band before the cell and the factory date after it pin down the whole cell, so an extra
    // character on either side is noticed.
    QVERIFY2(once.contains(",400-470MHz," + cell + ",2016-03-02"), once.constData());

    QVERIFY(appendToReport(path, {sampleRecord(user)}));
    const QByteArray twice = test::readFile(path);
    // What follows the first line end is the file without its header; adding 2 steps over the
    // carriage return and line feed. A second append of the same record must repeat exactly these
    // bytes.
    const QByteArray row = once.mid(once.indexOf("\r\n") + 2);
    QCOMPARE(twice, once + row);
    QCOMPARE(unguardedCell(guardedCell(user)), user);
  }

  void aFileThatIsNoReportIsLeftAlone() {
    QTemporaryDir dir;
    const QString path = dir.filePath("other.csv");
    const QByteArray other = "name,number\r\nAnn,1\r\n";
    QVERIFY(test::writeFile(path, other));
    const Done checked = checkReportFile(path);
    QVERIFY(!checked);
    QVERIFY2(checked.problem().text().contains("it is not a fleet report"),
             qPrintable(checked.problem().text()));
    // The append makes the check itself and refuses, so a caller that did not check first cannot
    // spoil another file.
    QVERIFY(!appendToReport(path, {sampleRecord("A")}));
    QCOMPARE(test::readFile(path), other);
  }

  // Each radio counts once, by its latest write, or while it has none, its latest search.
  void aFleetsHistoryCountsEachRadioOnce_data() {
    QTest::addColumn<QString>("attempts");
    QTest::addColumn<QList<int>>("counts");  // written, found, failed, absent
    // COM1 is written, COM2 fails and then succeeds, and COM3 is empty: two written and one
    // absent, with the failure replaced.
    QTest::newRow("retried radio")
        << "w1:A>X=ok w2:B=fail w3=none w2:B>Y=ok" << QList<int>{2, 0, 0, 1};
    // The second write reads X, the name the first one left, so both belong to one radio and its
    // latest write, the failure, counts.
    QTest::newRow("failed after a success") << "w1:A>X=ok w1:X=fail" << QList<int>{0, 0, 1, 0};
    QTest::newRow("found again after a write")
        << "s1:A=ok w1:A>X=ok s1:X=ok" << QList<int>{1, 0, 0, 0};
    // A search that finds the radio does not clear its failed write. The radio is recognised by
    // the name the write was to give it.
    QTest::newRow("found again after a failure") << "w1:A>X=fail s1:X=ok" << QList<int>{0, 0, 1, 0};
    // COM1 sees three radios: X written, C found, and D written as Z. With Y on COM2 that makes
    // three written and one found.
    QTest::newRow("another radio plugged in")
        << "w1:A>X=ok s1:C=ok w2:B>Y=ok w1:D>Z=ok" << QList<int>{3, 1, 0, 0};
    QTest::newRow("a search that failed") << "s1:A=fail s2:B=ok" << QList<int>{0, 1, 1, 0};
    // A port stops counting as absent once a radio answers on it.
    QTest::newRow("a radio plugged into an empty port")
        << "s1=none s1:A=ok" << QList<int>{0, 1, 0, 0};
    // The radio stays written while its port counts as empty, so one radio gives two counts here.
    QTest::newRow("a radio taken off its port") << "w1:A>X=ok s1=none" << QList<int>{1, 0, 0, 1};
    QTest::newRow("a radio put back") << "w1:A>X=ok s1=none s1:X=ok" << QList<int>{1, 0, 0, 0};
    // The failure names no radio, and the successful write that follows on the port replaces it
    // together with the earlier search.
    QTest::newRow("a failure that identified nothing")
        << "s1:A=ok w1=fail w1:A>X=ok" << QList<int>{1, 0, 0, 0};
  }
  void aFleetsHistoryCountsEachRadioOnce() {
    QFETCH(QString, attempts);
    QFETCH(QList<int>, counts);
    const FleetCounts counted = historyOf(attempts).counts();
    // The extra parentheses keep the commas inside the braces from being taken as separate
    // arguments of the macro.
    QCOMPARE((QList<int>{counted.written, counted.found, counted.failed, counted.absent}), counts);
  }

  // The report gets a row per write, in order; a report saved again gets only the later ones.
  void aFleetsReportHoldsEveryWriteOnce() {
    QTemporaryDir dir;
    const QString first = dir.filePath("first.csv");
    const QString second = dir.filePath("second.csv");
    FleetHistory history;
    // With no write to save, the call fails and creates no file.
    QVERIFY(!history.saveReport(first));
    QVERIFY(!QFile::exists(first));
    // Four attempts but three writes: the search on COM1 gets no row in the report.
    history = historyOf("s1:A=ok w1:A>X=fail w2:B>Y=ok w3=none");
    QCOMPARE(history.reportPath(), QString());
    QVERIFY(history.saveReport(first));
    QCOMPARE(history.reportPath(), first);
    QCOMPARE(history.unsavedWrites(), 0);
    // The retry starts from X and keeps X, a write to the radio that failed before.
    const Attempt retry = attemptOf("w1:X>X=ok");
    history.add(retry.kind, retry.record);
    QCOMPARE(history.unsavedWrites(), 1);
    // The first file gets the retry alone, then nothing. The second file is new to the history and
    // gets all four writes, so both must end up with the same rows.
    QVERIFY(history.saveReport(first));
    QVERIFY(history.saveReport(first));
    QVERIFY(history.saveReport(second));
    QCOMPARE(history.reportPath(), second);

    const int port = int(reportColumns().indexOf("port"));
    const int result = int(reportColumns().indexOf("result"));
    for (const QString& path : {first, second}) {
      const Result<QList<QStringList>> rows = parseCsv(QString::fromUtf8(test::readFile(path)));
      QVERIFY(rows);
      QStringList attempts;
      for (const QStringList& row : rows->mid(1)) attempts << row.at(port) + ' ' + row.at(result);
      QCOMPARE(attempts,
               (QStringList{"COM1 failed: channel", "COM2 ok", "COM3 no radio", "COM1 ok"}));
    }
  }

  void templateValuesNeverLeaveTheFolder_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("name");
    QTest::newRow("port") << "radio-{port}.tr19"
                          << "/dev/ttyUSB0"
                          << ""
                          << "radio-ttyUSB0.tr19";
    // The slash of the pattern is kept and leads into "out", but the slashes and leading dots of
    // the user name are dropped, so a name read from a radio cannot climb out of that folder.
    QTest::newRow("slashes and dots") << "out/{user}.tr19"
                                      << "/dev/ttyS0"
                                      << "../../etc"
                                      << "out/etc.tr19";
    // A blank and a slash within a value both become underscores, and the date is written year
    // first.
    QTest::newRow("spaces and marks") << "{user}-{model}-{date}.tr19"
                                      << "/dev/ttyS0"
                                      << "A B/C"
                                      << "A_B_C-SKIF-2026-12-16.tr19";
    QTest::newRow("no keys") << "radio.tr19"
                             << "/dev/ttyS0"
                             << "X"
                             << "radio.tr19";
  }
  void templateValuesNeverLeaveTheFolder() {
    QFETCH(QString, pattern);
    QFETCH(QString, device);
    QFETCH(QString, user);
    QFETCH(QString, name);
    const Result<QString> made =
        fileNameFromTemplate(pattern, RadioNameKeys{device, user, "SKIF", QDate(2026, 12, 16)});
    QVERIFY(made);
    QCOMPARE(made.value(), name);
  }

  void anUnknownTemplateKeyIsRefused() {
    const Result<QString> made = fileNameFromTemplate("{serial}.tr19", RadioNameKeys{});
    QVERIFY(!made);
    QVERIFY(made.problem().text().startsWith("{serial} is no key"));
    // The user name is known only once a radio has answered, whereas port and date can be filled
    // in without one.
    QVERIFY(templateNeedsRadio("a-{user}.tr19"));
    QVERIFY(!templateNeedsRadio("a-{port}-{date}.tr19"));
  }

  void userNamesAreCheckedWhereTheyStand_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("problem");
    QTest::newRow("lines") << QByteArray("A\r\nB\nC\n") << QStringList{"A", "B", "C"} << "";
    // An empty line is refused, unlike an empty item in a comma-separated list, which the last
    // check of the test accepts.
    QTest::newRow("empty line") << QByteArray("A\n\nC\n") << QStringList()
                                << "line 2: the line is empty.";
    QTest::newRow("too long") << QByteArray("A\nLONGNAME\n") << QStringList()
                              << "line 2: \"LONGNAME\" is longer than a user name can be (7 "
                                 "characters).";
    // This problem concerns the file as a whole, so no line is named.
    QTest::newRow("empty file") << QByteArray("") << QStringList() << "it holds no names.";
  }
  void userNamesAreCheckedWhereTheyStand() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString path = dir.filePath("names.txt");
    QVERIFY(test::writeFile(path, file));
    const Result<QStringList> read = userNamesFromFile(path);
    // An empty problem in the table means that the file has to be read without one.
    QCOMPARE(read ? QString() : read.problem().text(), problem);
    if (read) QCOMPARE(read.value(), names);
    // An empty item keeps its place, so the names after it still go to the right radios. If the
    // list were refused, valueOr() would give an empty list and the comparison would fail.
    QCOMPARE(userNamesFromList("A,,B").valueOr({}), (QStringList{"A", "", "B"}));
  }
};

QTEST_GUILESS_MAIN(FleetReportTest)
#include "tst_FleetReport.moc"
