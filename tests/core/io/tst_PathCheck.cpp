/*
 * Runs checkInputFile and checkOutputFile on the same path and compares both verdicts with a table
 * row. Real files, a link, a pipe and locked entries are built in a temporary folder, since the
 * verdicts depend on what is on disk and its permissions. A last test pins the full wording of a
 * refusal.
 */
#include <sys/stat.h>
#include <unistd.h>
#include <QTemporaryDir>
#include <QtTest>

#include "TestFiles.h"
#include "io/PathCheck.h"

using namespace q5;

// The checks made before a file is opened: what can be read and what can take a save. None of
// them opens the path, so a named pipe without a writer is refused at once.
class PathCheckTest : public QObject {
  Q_OBJECT
 private slots:
  void readAndSaveChecks_data() {
    QTest::addColumn<QString>("path");     // DIR is a fresh folder holding file, pipe and link
    QTest::addColumn<QString>("asInput");  // a part of the refusal, or empty when accepted
    QTest::addColumn<QString>("asOutput");
    QTest::addColumn<bool>("needsPermissions");  // meaningless for a user who may write anywhere
    QTest::newRow("regular file") << "DIR/file"
                                  << ""
                                  << "" << false;
    QTest::newRow("link to a regular file") << "DIR/link"
                                            << ""
                                            << "" << false;
    // Reading needs an existing file, saving only an existing folder, so the two verdicts differ
    // here.
    QTest::newRow("new file") << "DIR/new"
                              << "does not exist"
                              << "" << false;
    QTest::newRow("no name") << ""
                             << "no file name"
                             << "no file name" << false;
    QTest::newRow("folder") << "DIR"
                            << "it is a folder, not a regular file"
                            << "it is a folder, not a regular file" << false;
    QTest::newRow("named pipe") << "DIR/pipe"
                                << "it is a named pipe (FIFO), not a regular file"
                                << "it is a named pipe (FIFO), not a regular file" << false;
    QTest::newRow("device") << "/dev/null"
                            << "it is a device, not a regular file"
                            << "it is a device, not a regular file" << false;
    QTest::newRow("missing folder") << "DIR/none/new"
                                    << "does not exist"
                                    << "the folder DIR/none does not exist" << false;
    QTest::newRow("read-only file") << "DIR/locked"
                                    << ""
                                    << "the file is read-only" << true;
    // The file inside stays writable; its folder alone causes the refusal to save.
    QTest::newRow("read-only folder") << "DIR/shut/file"
                                      << ""
                                      << "the folder DIR/shut is read-only" << true;
  }
  void readAndSaveChecks() {
    QFETCH(QString, path);
    QFETCH(QString, asInput);
    QFETCH(QString, asOutput);
    QFETCH(bool, needsPermissions);
    if (needsPermissions && ::geteuid() == 0)
      QSKIP("This user (root) may write to any file and folder.");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(test::writeFile(dir.filePath("file"), "old\r\n"));
    QVERIFY(QFile::link(dir.filePath("file"), dir.filePath("link")));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
    QVERIFY(test::writeFile(dir.filePath("locked"), "old\r\n"));
    QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner);
    QVERIFY(QDir(dir.path()).mkdir("shut"));
    QVERIFY(test::writeFile(dir.filePath("shut/file"), "old\r\n"));
    // Must follow the writing of shut/file, as a folder without write permission takes no new
    // entries. The execute bit stays so that the path inside can still be reached.
    QFile::setPermissions(dir.filePath("shut"), QFile::ReadOwner | QFile::ExeOwner);
    // DIR/none/new becomes the temporary folder's path plus /none/new. The expected output text is
    // changed too, because some refusals quote the folder; /dev/null holds no DIR and stays as it
    // is.
    path.replace("DIR", dir.path());
    asOutput.replace("DIR", dir.path());

    const Done input = checkInputFile(path);
    const Done output = checkOutputFile(path);
    // Write permission returns before the first comparison: a failing QCOMPARE leaves the function
    // at once, and QTemporaryDir could then not delete shut/file.
    QFile::setPermissions(dir.filePath("shut"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(input.ok(), asInput.isEmpty());
    // Every string contains the empty string, so for an accepted path this line passes with any
    // text, and the ok() comparison above decides.
    QVERIFY2(input.problem().what.contains(asInput), qPrintable(input.problem().what));
    QCOMPARE(output.ok(), asOutput.isEmpty());
    QVERIFY2(output.problem().what.contains(asOutput), qPrintable(output.problem().what));
    // A refusal says what to do about it.
    if (!output.ok()) QVERIFY(!output.problem().advice.isEmpty());
  }

  void aMessageNamesTheFileThenTheReasonThenTheAdvice() {
    const Done refused = checkOutputFile("/dev/null");
    // The punctuation is pinned as well: a colon after the sentence given to within(), then a full
    // stop before the advice.
    QCOMPARE(refused.problem().within("The file \"/dev/null\" was not saved").text(),
             QString("The file \"/dev/null\" was not saved: it is a device, not a regular file. "
                     "Choose a regular file."));
  }
};

QTEST_GUILESS_MAIN(PathCheckTest)
#include "tst_PathCheck.moc"
