/*
 * Runs q5ctl's diff verb on pairs of files and compares its output, error stream and exit code
 * with what is expected: 0 for no difference, 1 for differences, 2 when a side cannot be read. The
 * sides are channel files, CSV lists and radio backups, in several combinations. One bench serves
 * the whole class: initTestCase() loads a Chinese channel file into base_ and writes the two files
 * that later tests use as a starting point. The tests then edit copies of base_, or the memory
 * image of a simulated radio, and look for just those edits in the output.
 */
#include <QtTest>

#include "Q5ctlBench.h"
#include "RadioBackup.h"
#include "SimulatedRadio.h"
#include "TestFiles.h"
#include "radio/MemoryMap.h"

using namespace q5;

namespace {

// A backup of two blocks: channel 1's receive and transmit frequencies, and its second half.
QByteArray backupWith(const char* firstBlock) {
  // firstBlock is 16 hex digits, 8 bytes, which is why the next block is at 4108. Its halves are
  // the receive and transmit frequencies, with the digits in reading order: 2046400030464000 gives
  // 204.64000 and 304.64000 MHz. The header's "blocks: 2" has to agree with the two block lines at
  // the end.
  return QByteArray(
             "Q5 radio backup 1\nprogram version: 1.0\ntaken: 2026-12-16T08:15:00+01:00\n"
             "port: /dev/ttyUSB0\nmodel: SKIF\nband: 400-470MHz\nuser: DEMO\n"
             "administrator: user\nsales date: 2016-05-10  12:30:45\n"
             "factory date: 2016-05-10  12:30:45\npassword set: no\nblocks: 2\n\n4100 ") +
         firstBlock + "\n4108 FFFFFFFF00FFFFFF\n";
}

}  // namespace

class Q5ctlDiffTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this once before all other slots. The tests write their own files under other
  // names, so a.tr19 and x.q5backup stay as they are made here.
  void initTestCase() {
    QVERIFY(bench_.setUp());
    // Channel 1 of the fixture: TX tone 67.0, busy lock off (禁用), compander 压扩; squelch 5.
    base_ = test::fixture("core/file/chinese-utf8.tr19");
    // replace() does nothing when its text is absent. These two checks make sure that the edits of
    // the tone and the squelch level in later tests really find something to change.
    QVERIFY(base_.contains("| 67.0 |"));
    QVERIFY(base_.contains("\r\n5 5\r\n"));
    QVERIFY(test::writeFile(bench_.filePath("a.tr19"), base_));
    QVERIFY(test::writeFile(bench_.filePath("x.q5backup"), backupWith("2046400020464000")));
  }

  // What differs, in English words whatever the files' language, and diff's exit codes.
  void printsWhatDiffers_data() {
    // "from" is the name of a file already in the bench, while "to" is the content of the second
    // file, which the test writes itself.
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("exitCode");

    QByteArray toneAndSquelch = base_;
    toneAndSquelch.replace("| 67.0 |", "| 88.5 |").replace("\r\n5 5\r\n", "\r\n3 3\r\n");
    QByteArray busyLockAndCompander = base_;
    // The cells run from scan add, busy lock, tail elimination, VOX and PTT ID to the compander.
    // The second goes from off to on and the last from compander to scrambler; the other four stay
    // the same, so they must not be reported.
    busyLockAndCompander.replace("| 启用 | 禁用 | 启用 | 禁用 | 禁用 | 压扩 |",
                                 "| 启用 | 启用 | 启用 | 禁用 | 禁用 | 扰频 |");
    // Guards against a pattern that no longer matches the fixture, which would leave two equal
    // files to compare.
    QVERIFY(busyLockAndCompander != base_);

    QTest::newRow("a tone and a setting")
        << QByteArray("a.tr19") << toneAndSquelch << QStringList()
        << "Channel 1: TX tone 67.0 -> 88.5\nSquelch level: 5 -> 3\n"
        << 1;
    QTest::newRow("read in Simplified Chinese, told in English")
        << QByteArray("a.tr19") << busyLockAndCompander << QStringList{"--lang", "1"}
        << "Channel 1: busy lock OFF -> ON; compander/scrambler Comp -> scrambler\n"
        << 1;
    QByteArray emptyCompander = base_;
    // Leaves the cell empty but keeps its separators, so the column count of the line does not
    // change.
    emptyCompander.replace("| 压扩 |", "|  |");
    QTest::newRow("an empty column 12 reads OFF")
        << QByteArray("a.tr19") << emptyCompander << QStringList()
        << "Channel 1: compander/scrambler Comp -> OFF\n"
        << 1;
    // Equal files print nothing at all, and the exit code is 0.
    QTest::newRow("the same") << QByteArray("a.tr19") << base_ << QStringList() << QString() << 0;
    // The backups carry no settings and no column 12: only the frequencies count.
    QTest::newRow("a backup and a channel file")
        << QByteArray("x.q5backup") << base_ << QStringList()
        << "Channel 1: RX frequency 204.64000 -> 435.12500; TX frequency 204.64000 -> "
           "435.12500; TX tone OFF -> 67.0; scan add OFF -> ON; PTT ID ON -> OFF\n"
           "Channel 3: RX frequency (empty) -> 440.00000; RX tone (empty) -> D023N; TX "
           "frequency (empty) -> 445.00000; TX tone (empty) -> D754I; power (empty) -> Low; "
           "bandwidth (empty) -> Narrow; scan add (empty) -> OFF; busy lock (empty) -> ON; tail "
           "elimination (empty) -> OFF; VOX (empty) -> ON; PTT ID (empty) -> ON\n"
        << 1;
    // The first blocks differ in one digit of the second half, 20464000 against 30464000, so only
    // the transmit frequency is named.
    QTest::newRow("two backups") << QByteArray("x.q5backup") << backupWith("2046400030464000")
                                 << QStringList()
                                 << "Channel 1: TX frequency 204.64000 -> 304.64000\n"
                                 << 1;
  }
  void printsWhatDiffers() {
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QStringList, arguments);
    QFETCH(QString, out);
    QFETCH(int, exitCode);
    // The name is chosen from the content: text that begins like a backup gets the backup
    // extension, anything else that of a channel file.
    const QString second =
        bench_.filePath(to.startsWith("Q5 radio backup") ? "y.q5backup" : "b.tr19");
    QVERIFY(test::writeFile(second, to));

    const test::Q5ctlOutcome outcome =
        bench_.run(QStringList{"diff", bench_.filePath(from), second} + arguments);
    QCOMPARE(outcome.err, QString());
    // The whole output is compared, not a part of it, so an extra difference fails the test too.
    QCOMPARE(outcome.out, out);
    QCOMPARE(outcome.exitCode, exitCode);
  }

  // A CSV list carries channels only: against the file it was exported from it is the same,
  // and a changed setting of the other file does not count.
  void comparesACsvListByItsChannels() {
    const QString csv = bench_.filePath("a.csv");
    const test::Q5ctlOutcome exported =
        bench_.run({"export", "-i", bench_.filePath("a.tr19"), "-o", csv});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    const test::Q5ctlOutcome same = bench_.run({"diff", bench_.filePath("a.tr19"), csv});
    QCOMPARE(same.err, QString());
    QCOMPARE(same.out, QString());
    QCOMPARE(same.exitCode, 0);

    QByteArray toneAndSquelch = base_;
    // Changes the tone and the squelch level, but only the tone may show up below, as the CSV list
    // has no squelch level to compare with.
    toneAndSquelch.replace("| 67.0 |", "| 88.5 |").replace("\r\n5 5\r\n", "\r\n3 3\r\n");
    QVERIFY(test::writeFile(bench_.filePath("c.tr19"), toneAndSquelch));
    // The list is now the first side, so its 67.0 stands to the left of the arrow.
    const test::Q5ctlOutcome differs = bench_.run({"diff", csv, bench_.filePath("c.tr19")});
    QCOMPARE(differs.err, QString());
    QCOMPARE(differs.out, QString("Channel 1: TX tone 67.0 -> 88.5\n"));
    QCOMPARE(differs.exitCode, 1);
  }

  // A channel file and its own export say the same, whatever its column 12 holds: a read leaves
  // it empty, which the list says OFF.
  void isTheSameAsItsOwnExport_data() {
    QTest::addColumn<QByteArray>("file");
    QByteArray emptyColumn12 = base_;
    // Empties column 12 wherever it holds compander or scrambler, while the second variant below
    // only turns compander into OFF.
    emptyColumn12.replace("| 压扩 |", "|  |").replace("| 扰频 |", "|  |");
    QByteArray offColumn12 = base_;
    offColumn12.replace("| 压扩 |", "| 禁用 |");
    QVERIFY(emptyColumn12 != base_ && offColumn12 != base_);
    QTest::newRow("empty, as a read leaves it") << emptyColumn12;
    QTest::newRow("OFF") << offColumn12;
  }
  void isTheSameAsItsOwnExport() {
    QFETCH(QByteArray, file);
    const QString channels = bench_.filePath("own.tr19");
    const QString list = bench_.filePath("own.csv");
    QVERIFY(test::writeFile(channels, file));
    const test::Q5ctlOutcome exported = bench_.run({"export", "-i", channels, "-o", list});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    // Both orders are tried, since an empty cell has to equal the list's OFF on either side.
    for (const QStringList& sides : {QStringList{channels, list}, QStringList{list, channels}}) {
      const test::Q5ctlOutcome outcome = bench_.run(QStringList{"diff"} + sides);
      QCOMPARE(outcome.err, QString());
      QCOMPARE(outcome.out, QString());
      QCOMPARE(outcome.exitCode, 0);
    }
  }

  // Two backups of a radio carry its settings and the values no channel file carries: a setting
  // and the rental time that differ are named, a setting by its list's text.
  void comparesTheSettingsOfTwoBackups() {
    using namespace memorymap;
    sim::RadioOptions sample;
    sample.sample = true;
    const Backup before = test::backupOfMemory(sim::SimulatedRadio(sample).memory());
    Backup after = before;
    // Byte 9 of the settings record, the auto power-off entry: the next one.
    QByteArray settings = after.image.bytes(SettingsBlockB);
    // The block starts at byte 8 of the settings record, so index 1 is byte 9. One step up takes
    // the entry from OFF to 10M.
    settings[1] = char(settings.at(1) + 1);
    after.image.setBytes(SettingsBlockB, settings);
    QByteArray rental = after.image.bytes(RentalDtmfBlock);
    // The count has its high byte first: 00 06 is 6 units, 60 minutes. The sample's 2 d 3 h 50 min
    // is 3110 minutes, or 311 units.
    rental[0] = 0x00;
    rental[1] = 0x06;  // 6 ten-minute units: 1 hour
    after.image.setBytes(RentalDtmfBlock, rental);
    const QString a = bench_.filePath("before.q5backup");
    const QString b = bench_.filePath("after.q5backup");
    // Clears files of an earlier run, so that both backups are saved under names not yet taken.
    QFile::remove(a);
    QFile::remove(b);
    QVERIFY(saveBackup(a, before));
    QVERIFY(saveBackup(b, after));

    const test::Q5ctlOutcome outcome = bench_.run({"diff", a, b});
    QCOMPARE(outcome.err, QString());
    QCOMPARE(outcome.out,
             QString("Auto power-off: OFF -> 10M\nRental time: 2 d 3 h 50 min -> 0 d 1 h 0 min\n"));
    QCOMPARE(outcome.exitCode, 1);
  }

  // A side that cannot be read stops the comparison with exit code 2 and the reason.
  void refusesWhatItCannotRead_data() {
    // Names are relative to the bench. No test here writes missing.tr19 or notes.txt; a.tr19 is
    // the good side from initTestCase().
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("error");
    QTest::newRow("missing") << QStringList{"a.tr19", "missing.tr19"}
                             << "missing.tr19 cannot be compared";
    QTest::newRow("csv with a refused row")
        << QStringList{"am.csv", "a.tr19"} << "am.csv cannot be compared: Line 2 is not taken";
    QTest::newRow("other") << QStringList{"a.tr19", "notes.txt"} << "neither a channel file";
    QTest::newRow("one file") << QStringList{"a.tr19"} << "2 file(s) expected, 1 given";
    QTest::newRow("no channel file")
        << QStringList{"a.tr19", "junk.tr19"} << "junk.tr19 cannot be compared";
  }
  void refusesWhatItCannotRead() {
    QFETCH(QStringList, files);
    QFETCH(QString, error);
    QVERIFY(test::writeFile(bench_.filePath("junk.tr19"), "\x01\x02 not a channel file"));
    QVERIFY(test::writeFile(bench_.filePath("am.csv"),
                            "Location,Frequency,Mode\r\n1,435.000000,AM\r\n"));
    QStringList arguments{"diff"};
    for (const QString& file : files) arguments << bench_.filePath(file);
    const test::Q5ctlOutcome outcome = bench_.run(arguments);
    QVERIFY2(outcome.err.contains(error), qPrintable(outcome.err));
    // A failed comparison prints no differences, and its code 2 keeps it apart from 1, which means
    // that the files differ.
    QCOMPARE(outcome.out, QString());
    QCOMPARE(outcome.exitCode, 2);
  }

 private:
  // Shared by all tests, so a file one of them writes is still there for the next.
  test::Q5ctlBench bench_;
  // The fixture's bytes, set once in initTestCase(). Tests edit copies of it, as the expected
  // texts rest on its original values.
  QByteArray base_;
};

QTEST_GUILESS_MAIN(Q5ctlDiffTest)
#include "tst_Q5ctlDiff.moc"
