#include <unistd.h>
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "TestFiles.h"
#include "TestPaths.h"
#include "base/ProgramVersion.h"

namespace {

constexpr int kLimitMs = 20000;

QString q5Path() {
  return q5::test::binDir() + QStringLiteral("/q5");
}

// The environment of a terminal with no graphical session: no display, no Qt platform chosen.
QProcessEnvironment withoutDisplay() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    environment.remove(QString::fromLatin1(name));
  return environment;
}

QProcessEnvironment offscreen() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  return environment;
}

// Puts the program and its language files into dir, with a sysini.ini beside them, as a
// portable copy has them. The program is linked rather than copied where the folder allows.
bool makePortableCopy(const QString& dir, const QByteArray& settings) {
  const QString program = QDir(dir).filePath("q5");
  if (::link(qPrintable(q5Path()), qPrintable(program)) != 0 && !QFile::copy(q5Path(), program))
    return false;
  for (const char* language : {"cha_dll.lng", "eng_dll.lng", "ty.lng"}) {
    const QString name = QString::fromLatin1(language);
    if (!QFile::copy(QDir(q5::test::binDir()).filePath(name), QDir(dir).filePath(name)))
      return false;
  }
  return q5::test::writeFile(QDir(dir).filePath("sysini.ini"), settings);
}

}  // namespace

// q5 as its users start it: from a terminal for its help or version, and with a channel file, as
// a file manager does.
class ProgramStartTest : public QObject {
  Q_OBJECT
 private slots:
  void helpAndVersionNeedNoDisplay_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("printed");
    const QString version = "Q5 " + q5::programVersion() + "\n";
    QTest::newRow("--help") << "--help"
                            << "--port-device <N=PATH>";
    QTest::newRow("-h") << "-h"
                        << "[options] [FILE]";
    QTest::newRow("--version") << "--version" << version;
    QTest::newRow("-v") << "-v" << version;
  }
  void helpAndVersionNeedNoDisplay() {
    QFETCH(QString, option);
    QFETCH(QString, printed);
    QProcess q5;
    q5.setProcessEnvironment(withoutDisplay());
    q5.start(q5Path(), {option});
    QVERIFY(q5.waitForFinished(kLimitMs));
    const QString error = QString::fromUtf8(q5.readAllStandardError());
    QCOMPARE(q5.exitStatus(), QProcess::NormalExit);
    QVERIFY2(q5.exitCode() == 0, qPrintable(error));
    const QString output = QString::fromUtf8(q5.readAllStandardOutput());
    QVERIFY2(output.contains(printed), qPrintable(output));
  }

  // The file opens as Open would open it: it heads the recent files that the exit writes.
  void aFileNamedAtTheStartIsOpened_data() {
    QTest::addColumn<bool>("relative");
    QTest::newRow("absolute path") << false;
    QTest::newRow("relative path") << true;
  }
  void aFileNamedAtTheStartIsOpened() {
    QFETCH(bool, relative);
    QTemporaryDir dir(q5::test::binDir() + "/../q5-start-XXXXXX");
    QVERIFY(dir.isValid());
    QVERIFY(makePortableCopy(dir.path(),
                             "[Open]\nlang=2\n"
                             "[list]\nlistcount=1\ncombo0=400-470MHz\nlistnow=0\n"));
    const QString file = dir.filePath("radio.tr19");
    QVERIFY(QFile::copy(q5::test::sourceDir() + "/tests/core/file/chinese-utf8.tr19", file));

    QProcess q5;
    QProcessEnvironment environment = offscreen();
    // The program says when its window is first painted; by then it has taken the file.
    environment.insert("Q5_SHOWN_CLOCK", "1");
    q5.setProcessEnvironment(environment);
    q5.setWorkingDirectory(dir.path());
    q5.start(dir.filePath("q5"), {relative ? QString("radio.tr19") : file});
    while (!q5.canReadLine()) QVERIFY(q5.waitForReadyRead(kLimitMs));
    q5.terminate();
    QVERIFY(q5.waitForFinished(kLimitMs));
    QCOMPARE(q5.exitCode(), 0);

    QSettings settings(dir.filePath("sysini.ini"), QSettings::IniFormat);
    QCOMPARE(settings.value("recent/file1").toString(), file);
  }

  void moreThanOneFileIsRefused() {
    QProcess q5;
    q5.setProcessEnvironment(offscreen());
    q5.start(q5Path(), {"a.tr19", "b.tr19"});
    QVERIFY(q5.waitForFinished(kLimitMs));
    QCOMPARE(q5.exitCode(), 2);
    const QString error = QString::fromUtf8(q5.readAllStandardError());
    QVERIFY2(error.contains("q5: give at most one channel file (2 given)"), qPrintable(error));
  }
};

QTEST_GUILESS_MAIN(ProgramStartTest)
#include "tst_ProgramStart.moc"
