/*
 * Runs q5ctl as a separate command against a settings file that names a device for each of 16
 * ports, and checks its exit code, standard output and standard error. Where a port should open, a
 * simulated radio is started first and its device path written into the settings or passed with
 * --port; the other ports get paths that do not exist. The text and JSON forms of the port listing
 * are both checked, as are rejected arguments and a read over all ports when none opens.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "Q5ctlBench.h"
#include "RunningSim.h"
#include "TestFiles.h"

using namespace q5;

using Outcome = test::Q5ctlOutcome;
using test::RunningSim;

namespace {

QString missingDevice(int port) {
  return QStringLiteral("/nonexistent/tty%1").arg(port);
}

}  // namespace

// q5ctl ports, and what --ports all says when no port opens.
class Q5ctlPortsTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this before each test function and again before each data row, so every row
  // starts from a fresh setUp; a failure here skips that row.
  void init() { QVERIFY(bench_.setUp()); }

  // Every port gets a line, in order, then each device given with --port: "ok" for the one that
  // opens, the reason for the others.
  void listsEveryPortThenTheDevicesGiven_data() {
    QTest::addColumn<int>("radioPort");  // 0: none, -1: the radio given with --port
    QTest::newRow("no port opens") << 0;
    QTest::newRow("a radio on port 2") << 2;
    QTest::newRow("a radio given with --port") << -1;
  }
  void listsEveryPortThenTheDevicesGiven() {
    QFETCH(int, radioPort);
    RunningSim sim;
    QVERIFY(sim.start({"--pty", "--sample"}));
    // The -1 row becomes 0, which matches no port from 1 to 16, so all the configured ports are
    // missing and the radio is reachable only through --port.
    QVERIFY(writePortsSettings(radioPort > 0 ? radioPort : 0, sim.device));
    const QStringList given = radioPort < 0 ? QStringList{"--port", sim.device} : QStringList{};

    const Outcome outcome = bench_.run(QStringList{"ports"} + given);
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));
    QVERIFY2(outcome.err.isEmpty(), qPrintable(outcome.err));
    const QStringList lines = outcome.out.split('\n', Qt::SkipEmptyParts);
    // The 16 ports, plus one line for the device given with --port. A wrong count ends the test
    // here, which keeps the indexing below in range.
    QCOMPARE(lines.size(), radioPort < 0 ? 17 : 16);
    for (int port = 1; port <= 16; ++port) {
      const QString expected = port == radioPort
                                   ? QString("%1  %2  ok").arg(port).arg(sim.device)
                                   : QString("%1  %2  not present: %2 does not exist: ")
                                         .arg(port)
                                         .arg(missingDevice(port));
      // Only the start is compared, as what follows the last colon is not fixed here. For port 3
      // the line must begin "3  /nonexistent/tty3  not present: /nonexistent/tty3 does not exist:
      // ".
      QVERIFY2(lines.at(port - 1).startsWith(expected), qPrintable(lines.at(port - 1)));
    }
    // A device given with --port has no port number, so a dash stands in its place.
    if (radioPort < 0) QCOMPARE(lines.last(), QString("-  %1  ok").arg(sim.device));
  }

  void jsonGivesEachPortWithItsReason() {
    RunningSim sim;
    QVERIFY(sim.start({"--pty", "--sample"}));
    QVERIFY(writePortsSettings(2, sim.device));

    const Outcome outcome = bench_.run({"ports", "--json", "--port", "/nonexistent/cable"});
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));
    QJsonParseError error;
    const QJsonObject document = QJsonDocument::fromJson(outcome.outBytes, &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(outcome.out));
    QCOMPARE(document.value("format").toString(), QString("q5ctl/1"));
    QCOMPARE(document.value("verb").toString(), QString("ports"));
    // The default of -1 makes an absent key fail instead of passing as exit code 0.
    QCOMPARE(document.value("exitCode").toInt(-1), 0);
    const QJsonArray ports = document.value("ports").toArray();
    QCOMPARE(ports.size(), 17);

    const QJsonObject radio = ports.at(1).toObject();
    QCOMPARE(radio.value("port").toInt(), 2);
    QCOMPARE(radio.value("device").toString(), sim.device);
    // isNull() is false for an absent key, which reads as undefined, so the key must be there with
    // an explicit null.
    QVERIFY(radio.value("stableName").isNull());
    // The defaults given to toBool, here and for the missing port below, are the opposite of what
    // is expected, so that an absent key fails.
    QCOMPARE(radio.value("opens").toBool(false), true);
    QVERIFY(radio.value("failure").isNull());
    QVERIFY(radio.value("reason").isNull());

    const QJsonObject missing = ports.at(0).toObject();
    QCOMPARE(missing.value("port").toInt(), 1);
    QCOMPARE(missing.value("opens").toBool(true), false);
    QCOMPARE(missing.value("failure").toString(), QString("missing"));
    QVERIFY2(missing.value("reason").toString().startsWith(missingDevice(1) + " does not exist"),
             qPrintable(missing.value("reason").toString()));

    const QJsonObject cable = ports.last().toObject();
    QVERIFY(cable.value("port").isNull());
    QCOMPARE(cable.value("device").toString(), QString("/nonexistent/cable"));
    QCOMPARE(cable.value("failure").toString(), QString("missing"));
  }

  void refusesWhatIsNoDevice_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");
    QTest::newRow("a port number")
        << QStringList{"ports", "--port", "3"} << "--port \"3\": give a serial device";
    QTest::newRow("an empty device")
        << QStringList{"ports", "--port", ""} << "--port \"\": give a serial device";
    QTest::newRow("an argument") << QStringList{"ports", "COM1"} << "unexpected argument \"COM1\"";
  }
  void refusesWhatIsNoDevice() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    const Outcome outcome = bench_.run(arguments);
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.contains(said), qPrintable(outcome.err));
    // A refused command line leaves standard output empty; the message goes to standard error
    // alone.
    QVERIFY(outcome.out.isEmpty());
  }

  // --ports all where no port opens: the port failure's exit code, and each port's reason as
  // q5ctl ports gives it, before any radio is talked to.
  void everyPortWithoutOneThatOpensGivesEachReason_data() {
    QTest::addColumn<bool>("json");
    QTest::newRow("text") << false;
    QTest::newRow("--json") << true;
  }
  void everyPortWithoutOneThatOpensGivesEachReason() {
    QFETCH(bool, json);
    // With 0 no port matches, so the empty radio path is never written to the settings.
    QVERIFY(writePortsSettings(0, QString()));
    const QStringList jsonOption = json ? QStringList{"--json"} : QStringList{};

    const Outcome outcome = bench_.run(
        QStringList{"read", "-o", bench_.filePath("{port}.tr19"), "--ports", "all"} + jsonOption);
    QCOMPARE(outcome.exitCode, 3);
    QStringList lines = outcome.err.split('\n', Qt::SkipEmptyParts);
    // One heading and 16 port lines. Taking the heading off next puts port 1 at index 0.
    QCOMPARE(lines.size(), 17);
    QCOMPARE(lines.takeFirst(), QString("q5ctl: --ports all: no port can be opened"));
    // Both rows pass through this check: --json adds a document on standard output and leaves the
    // text on standard error as it was.
    for (int port = 1; port <= 16; ++port) {
      const QString expected = QString("q5ctl: %1  %2  not present: %2 does not exist: ")
                                   .arg(port)
                                   .arg(missingDevice(port));
      QVERIFY2(lines.at(port - 1).startsWith(expected), qPrintable(lines.at(port - 1)));
    }
    if (!json) {
      QVERIFY(outcome.out.isEmpty());
      return;
    }
    const QJsonObject document = QJsonDocument::fromJson(outcome.outBytes).object();
    QCOMPARE(document.value("exitCode").toInt(), 3);
    const QJsonArray ports = document.value("ports").toArray();
    // No device was given by path, so there is no 17th entry as in the ports listing, and index 15
    // is port 16.
    QCOMPARE(ports.size(), 16);
    QCOMPARE(ports.at(15).toObject().value("failure").toString(), QString("missing"));
  }

 private:
  // The test's settings file, with every port standing for a device that does not exist but
  // radioPort, which stands for radio.
  bool writePortsSettings(int radioPort, const QString& radio) {
    // The section is appended to a copy of the shared settings, so those stay unchanged for the
    // next test.
    QByteArray settings = test::Q5ctlSettings;
    settings += "[ports]\r\n";
    for (int port = 1; port <= 16; ++port) {
      const QString device = port == radioPort ? radio : missingDevice(port);
      // With radioPort 2, the second line is com2= followed by the radio's path, while the first
      // is com1=/nonexistent/tty1.
      settings += QStringLiteral("com%1=%2\r\n").arg(port).arg(device).toUtf8();
    }
    return test::writeFile(bench_.settingsPath(), settings);
  }

  test::Q5ctlBench bench_;
};

QTEST_GUILESS_MAIN(Q5ctlPortsTest)
#include "tst_Q5ctlPorts.moc"
