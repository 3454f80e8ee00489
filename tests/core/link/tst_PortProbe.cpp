/*
 * Probes single serial ports and checks what the user is told when one cannot be opened. Some
 * tests use a MemoryPortFactory, which holds just the devices a test registers and fails them as
 * told. Others open real system names and pseudo-terminals through QtSerialPortFactory. Nothing is
 * shared between tests: each builds its own factory and, where needed, its own temporary folder or
 * process table. Cases that depend on the system's groups or pseudo-terminals are skipped where
 * those cannot be had.
 */
#include <QtTest>

#include "DeviceFiles.h"
#include "FakeProcesses.h"
#include "PseudoTerminal.h"
#include "link/PortDiagnosis.h"
#include "link/PortProbe.h"
#include "link/QtSerialPortDevice.h"

using q5::MemoryPortFactory;
using q5::PortFailure;
using q5::ProbePort;
using q5::ProcessTable;
using q5::QtSerialPortDevice;
using q5::QtSerialPortFactory;
using q5::test::FakeProcesses;
using q5::test::PseudoTerminal;

class PortProbeTest : public QObject {
  Q_OBJECT
 private slots:
  // All of a row's mentions must occur in the message. "dialout" is not in the system text of the
  // refused row, so the probe has to add that advice itself.
  void reasonSaysWhatToDo_data() {
    QTest::addColumn<PortFailure>("failure");
    QTest::addColumn<QString>("systemText");
    QTest::addColumn<QStringList>("mentions");
    QTest::newRow("refused") << PortFailure::AccessDenied << "/dev/ttyUSB0: Permission denied"
                             << QStringList{"/dev/ttyUSB0: Permission denied", "dialout"};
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

  // The refusal comes from the memory factory; the file on disk serves to supply a group. As that
  // group is whichever one the user is not in, a message with a fixed group name would fail here.
  void refusedDeviceNamesItsOwnGroup() {
    const std::optional<gid_t> group = q5::test::foreignGroup();
    if (!group) QSKIP("no group here that the user is not in");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString device = dir.filePath("ttyUSB0");
    // Giving a file to a group one does not belong to normally takes privileges, so an ordinary
    // user's run may end here.
    if (!q5::test::makeDeviceFile(device, *group, 0660))
      QSKIP("the test file cannot be given that group");
    MemoryPortFactory ports;
    ports.addFailingDevice(device, PortFailure::AccessDenied, device + ": Permission denied");
    const auto result = ProbePort(device, ports);
    QVERIFY(!result.ok());
    const QString name = q5::test::nameOfGroup(*group);
    // The line break in the first mention is part of the check: the system's text must end its
    // line before the advice begins.
    for (const QString& mention :
         {device + ": Permission denied\n", "belongs to the group \"" + name + "\"",
          "sudo usermod -aG " + name + " $USER"})
      QVERIFY2(result.problem().what.contains(mention), qPrintable(result.problem().what));
  }

  void otherProgramsThatTakeTheCableAreNamed_data() {
    QTest::addColumn<QString>("process");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("held");
    QTest::addColumn<QStringList>("mentions");
    const QStringList brltty{"does not exist", "brltty", "sudo systemctl stop brltty",
                             "sudo systemctl mask brltty-udev.service"};
    const QStringList modemManager{"is in use by another program", "ModemManager holds",
                                   "sudo systemctl stop ModemManager",
                                   "ENV{ID_MM_DEVICE_IGNORE}=\"1\""};
    // A running brltty is enough to be named when the device is missing; here it has ttyUSB1 open,
    // not the probed ttyUSB0.
    QTest::newRow("missing, brltty runs") << "brltty" << false << false << brltty;
    QTest::newRow("missing, nothing shows why")
        << "minicom" << false << false << QStringList{"does not exist"};
    QTest::newRow("ModemManager holds it") << "ModemManager" << true << true << modemManager;
    // Running is not enough for ModemManager: with ttyUSB1 open instead, the probed port must
    // pass.
    QTest::newRow("ModemManager holds another device")
        << "ModemManager" << true << false << QStringList{};
    QTest::newRow("present, brltty runs") << "brltty" << true << false << QStringList{};
  }
  void otherProgramsThatTakeTheCableAreNamed() {
    QFETCH(QString, process);
    QFETCH(bool, present);
    QFETCH(bool, held);
    QFETCH(QStringList, mentions);
    QTemporaryDir dev;
    QVERIFY(dev.isValid());
    const QString device = dev.filePath("ttyUSB0");
    const QString other = dev.filePath("ttyUSB1");
    // Both files exist on disk in all rows, so a device counts as missing because the factory was
    // not told of it.
    QVERIFY(q5::test::makeFile(device) && q5::test::makeFile(other));
    FakeProcesses system;
    QVERIFY(system.isValid());
    QVERIFY(system.add(700, process, {held ? device : other}));
    MemoryPortFactory ports;
    if (present) ports.addDevice(device);

    ProcessTable processes(system.root());
    const q5::PortProbe probe = q5::probePort(device, ports, processes);
    // An empty list of mentions stands for a probe that must succeed.
    QCOMPARE(probe.ok(), mentions.isEmpty());
    // The factory was given this device as one that opens, so InUse has to come from the process
    // table.
    if (held) QCOMPARE(probe.failure, PortFailure::InUse);
    for (const QString& mention : mentions)
      QVERIFY2(probe.reason.contains(mention), qPrintable(probe.reason));
    // QStringList::contains compares whole entries, so the check is left out just for the row that
    // lists "brltty" itself.
    if (!mentions.contains("brltty"))
      QVERIFY2(!probe.reason.contains("brltty"), qPrintable(probe.reason));
  }

  void unknownDeviceIsMissing() {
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

  // A probe that kept the device open would make the second open fail, as a held line is refused.
  void freeSystemDeviceIsOpenedAndClosedAgain() {
    PseudoTerminal cable;
    if (!cable.isValid()) QSKIP("no pseudo-terminals on this system");
    QtSerialPortFactory ports;
    const auto result = ProbePort(cable.slave(), ports);
    QVERIFY2(result.ok(), qPrintable(result.problem().what));
    QtSerialPortDevice port(cable.slave());  // the probe let go of it
    QVERIFY2(port.open(), qPrintable(port.errorString()));
  }

  // The holder lives until the test ends, so the line is still open during the probe. It belongs
  // to this same process, yet the text speaks of another program.
  void systemDeviceHeldOpenIsInUse() {
    PseudoTerminal cable;
    if (!cable.isValid()) QSKIP("no pseudo-terminals on this system");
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
