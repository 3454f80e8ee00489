#include <unistd.h>
#include <QTemporaryDir>
#include <QtTest>

#include "TestFiles.h"
#include "io/SafeFile.h"

using namespace q5;

// The one way a file is read: its whole content up to the limit of its kind, or what kept it
// from being read, in words that name no place.
class ReadFileTest : public QObject {
  Q_OBJECT
 private slots:
  void readsOrRefuses_data() {
    QTest::addColumn<QString>("name");     // below a fresh folder; "." is the folder itself
    QTest::addColumn<qint64>("maxBytes");  // the limit of the file's kind
    QTest::addColumn<QByteArray>("read");  // the content read, when read
    QTest::addColumn<QString>("refusal");  // a part of the Problem, or empty when read
    QTest::newRow("a file") << "file" << qint64(8) << QByteArray("12345678") << "";
    QTest::newRow("an empty file") << "empty" << qint64(8) << QByteArray() << "";
    QTest::newRow("a byte too large")
        << "file" << qint64(7) << QByteArray() << "the file is larger than 7 bytes";
    QTest::newRow("missing") << "none" << qint64(8) << QByteArray() << "does not exist";
    QTest::newRow("a folder") << "." << qint64(8) << QByteArray() << "it is a folder";
    QTest::newRow("unreadable") << "locked" << qint64(8) << QByteArray() << "ermission denied";
  }
  void readsOrRefuses() {
    QFETCH(QString, name);
    QFETCH(qint64, maxBytes);
    QFETCH(QByteArray, read);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(test::writeFile(dir.filePath("file"), "12345678"));
    QVERIFY(test::writeFile(dir.filePath("empty"), ""));
    QVERIFY(test::writeFile(dir.filePath("locked"), "secret"));
    QFile::setPermissions(dir.filePath("locked"), QFileDevice::Permissions());
    if (name == "locked" && ::geteuid() == 0) QSKIP("This user (root) may read any file.");

    const Result<QByteArray> bytes = readFileSafely(QDir(dir.path()).filePath(name), maxBytes);
    QCOMPARE(bytes.ok(), refusal.isEmpty());
    if (bytes) {
      QCOMPARE(*bytes, read);
      return;
    }
    QVERIFY2(bytes.problem().what.contains(refusal), qPrintable(bytes.problem().what));
    QCOMPARE(bytes.problem().where, QString());
  }

  // A reader words a file too large for its kind its own way, told the file's size.
  void aTooLargeFileIsWordedByItsReader() {
    QTemporaryDir dir;
    QVERIFY(test::writeFile(dir.filePath("list"), QByteArray(100, 'x')));
    const Result<QByteArray> bytes = readFileSafely(dir.filePath("list"), 10, [](qint64 size) {
      return QStringLiteral("%1 bytes are more than a list holds").arg(size);
    });
    QVERIFY(!bytes);
    QCOMPARE(bytes.problem().text(), QString("100 bytes are more than a list holds."));
  }
};

QTEST_GUILESS_MAIN(ReadFileTest)
#include "tst_ReadFile.moc"
