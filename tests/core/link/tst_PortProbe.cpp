/*
 * Checks what ProbePort reports about a device: success, or a problem text that tells the user
 * what stands in the way. In-memory devices supply chosen failures without hardware, and the tests
 * with QtSerialPortFactory run the same probe against system paths. Pseudo-terminals stand in for
 * a cable where a device must exist, and those tests are skipped where none can be made.
 */
#include <QtTest>

#include "PseudoTerminal.h"
#include "link/PortProbe.h"
#include "link/QtSerialPortDevice.h"

using q5::MemoryPortFactory;
using q5::PortFailure;
using q5::ProbePort;
using q5::QtSerialPortDevice;
using q5::QtSerialPortFactory;
using q5::test::PseudoTerminal;

class PortProbeTest : public QObject {
  Q_OBJECT
 private slots:
  void reasonSaysWhatToDo_data() {
    QTest::addColumn<PortFailure>("failure");
    QTest::addColumn<QString>("systemText");
    QTest::addColumn<QStringList>("mentions");
    // A refusal keeps the system text and adds the dialout group as a hint.
    QTest::newRow("refused") << PortFailure::AccessDenied << "/dev/ttyUSB0: Permission denied"
                             << QStringList{"/dev/ttyUSB0: Permission denied", "dialout"};
    // The text speaks of a permission error, but the failure kind decides: the user must read that
    // the port is in use.
    QTest::newRow("held by another program")
        << PortFailure::InUse << "/dev/ttyUSB0: Permission error while locking the device"
        << QStringList{"/dev/ttyUSB0", "in use by another program"};
    QTest::newRow("anything else")
        << PortFailure::Other << "/dev/ttyUSB0: Inappropriate ioctl for device"
        << QStringList{"/dev/ttyUSB0: Inappropriate ioctl for device"};
  }
  void reasonSaysWhatToDo() {
    QFETCH(PortFailure, failure);
    QFETCH(QString, systemText);
    QFETCH(QStringList, mentions);
    MemoryPortFactory ports;
    ports.addFailingDevice("/dev/ttyUSB0", failure, systemText);
    const auto result = ProbePort("/dev/ttyUSB0", ports);
    QVERIFY(!result.ok());
    for (const QString& mention : mentions) {
      QVERIFY2(result.problem().what.contains(mention), qPrintable(result.problem().what));
    }
  }

  void unknownDeviceIsMissing() {
    // An empty factory knows no device, so the probe must report the path as missing.
    MemoryPortFactory ports;
    const auto result = ProbePort("/dev/ttyUSB3", ports);
    QVERIFY(!result.ok());
    QVERIFY2(result.problem().what.contains("/dev/ttyUSB3 does not exist"),
             qPrintable(result.problem().what));
  }

  void deviceThatOpensPasses() {
    MemoryPortFactory ports;
    ports.addDevice("/dev/ttyUSB0");
    const auto result = ProbePort("/dev/ttyUSB0", ports);
    QVERIFY(result.ok());
    QVERIFY(result.problem().what.isEmpty());
  }

  void missingSystemDeviceNamesItsPath() {
    QtSerialPortFactory ports;
    const auto result = ProbePort("/dev/q5-no-such-port", ports);
    QVERIFY(!result.ok());
    QVERIFY2(result.problem().what.contains("/dev/q5-no-such-port does not exist"),
             qPrintable(result.problem().what));
  }

  void freeSystemDeviceIsOpenedAndClosedAgain() {
    PseudoTerminal cable;
    if (!cable.isValid()) QSKIP("no pseudo-terminals on this system");
    QtSerialPortFactory ports;
    const auto result = ProbePort(cable.slave(), ports);
    QVERIFY2(result.ok(), qPrintable(result.problem().what));
    // Opening the device again works only if the probe has closed it; a port left open would make
    // this fail as in use.
    QtSerialPortDevice port(cable.slave());  // the probe let go of it
    QVERIFY2(port.open(), qPrintable(port.errorString()));
  }

  void systemDeviceHeldOpenIsInUse() {
    PseudoTerminal cable;
    if (!cable.isValid()) QSKIP("no pseudo-terminals on this system");
    // The holder must stay alive across the probe, as its open port is what causes the refusal.
    QtSerialPortDevice holder(cable.slave());
    QVERIFY2(holder.open(), qPrintable(holder.errorString()));
    QtSerialPortFactory ports;
    const auto result = ProbePort(cable.slave(), ports);
    QVERIFY(!result.ok());
    QVERIFY2(result.problem().what.contains(cable.slave() + " is in use by another program"),
             qPrintable(result.problem().what));
  }
};

QTEST_GUILESS_MAIN(PortProbeTest)
#include "tst_PortProbe.moc"
