/*
 * Checks the explanations given when a serial port is missing or cannot be opened. One half reads
 * the owner, group and mode of a device node through deviceAccess and turns them into advice with
 * accessAdvice. The other half looks in a ProcessTable for programs that hold the line and writes
 * notes on stopping them. Plain files stand in for device nodes and a temporary folder for /proc,
 * so neither a cable nor the named programs are needed.
 */
#include <QtTest>

#include "DeviceFiles.h"
#include "FakeProcesses.h"
#include "link/PortDiagnosis.h"

using q5::DeviceAccess;
using q5::ProcessTable;
using q5::test::FakeProcesses;
using q5::test::foreignGroup;
using q5::test::nameOfGroup;

// Lets a QVariant carry the type, which the test table's addColumn and QFETCH rely on. It has to
// stand at global scope and before the first use.
Q_DECLARE_METATYPE(DeviceAccess)

namespace {

// Builds a looked-up device that differs only in the three flags. The owner and group names are
// fixed because the advice rows search for "root" and "uucp" in the text.
DeviceAccess access(bool groupMayUse, bool listed, bool session) {
  DeviceAccess access;
  access.known = true;
  access.owner = "root";
  access.group = "uucp";
  access.groupMayUse = groupMayUse;
  access.listedInGroup = listed;
  access.sessionHasGroup = session;
  return access;
}

}  // namespace

class PortDiagnosisTest : public QObject {
  Q_OBJECT
 private slots:
  void theDeviceTellsItsGroup_data() {
    QTest::addColumn<bool>("ownGroup");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("groupMayUse");
    // The modes are octal. The middle digit is the group's: 6 lets it read and write, 0 gives it
    // nothing.
    QTest::newRow("own group, group may use it") << true << 0660 << true;
    QTest::newRow("foreign group, group may use it") << false << 0660 << true;
    QTest::newRow("foreign group, owner only") << false << 0600 << false;
  }
  void theDeviceTellsItsGroup() {
    QFETCH(bool, ownGroup);
    QFETCH(int, mode);
    QFETCH(bool, groupMayUse);
    // The user's own group always has a value, so only the search for a foreign group can come
    // back empty and skip the row.
    const std::optional<gid_t> group = ownGroup ? ::getegid() : foreignGroup();
    if (!group) QSKIP("no group here that the user is not in");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString device = dir.filePath("ttyUSB0");
    // Giving a file a foreign group normally takes root, so for other users those rows are skipped
    // here and do not fail.
    if (!q5::test::makeDeviceFile(device, *group, mode_t(mode)))
      QSKIP("the test file cannot be given that group");
    // A stable name under /dev/serial/by-id is a link: the node's group counts.
    const QString link = dir.filePath("usb-Cable-if00-port0");
    QVERIFY(QFile::link(device, link));

    const DeviceAccess access = q5::deviceAccess(link);
    QVERIFY(access.known);
    // nameOfGroup falls back to the number for a group without a name, so deviceAccess has to
    // report such a group in the same way.
    QCOMPARE(access.group, nameOfGroup(*group));
    QCOMPARE(access.groupMayUse, groupMayUse);
    // The two answers have separate sources, the group database and the running process. They
    // agree here, because foreignGroup rules out both kinds of membership.
    QCOMPARE(access.listedInGroup, ownGroup);
    QCOMPARE(access.sessionHasGroup, ownGroup);
  }

  void aMissingDeviceIsNotKnown() { QVERIFY(!q5::deviceAccess("/dev/q5-no-such-port").known); }

  void adviceFollowsTheGroups_data() {
    QTest::addColumn<DeviceAccess>("access");
    QTest::addColumn<QStringList>("mentions");
    QTest::newRow("not in the group") << access(true, false, false)
                                      << QStringList{"/dev/ttyUSB0 belongs to the group \"uucp\"",
                                                     "usermod -aG uucp", "log out and in again"};
    QTest::newRow("joined, not logged in again")
        << access(true, true, false)
        << QStringList{"You are in the group \"uucp\" that /dev/ttyUSB0 belongs to",
                       "log out and in again", "newgrp uucp"};
    // Membership is complete in this row, yet the mode shuts the group out, so the advice must be
    // about the node and not about joining the group.
    QTest::newRow("group may not use it")
        << access(false, true, true)
        << QStringList{"/dev/ttyUSB0 may be opened by its owner (root) only",
                       "not by its group \"uucp\"", "udev rule"};
    QTest::newRow("nothing shown explains it") << access(true, true, true) << QStringList{};
    QTest::newRow("device not looked up") << DeviceAccess{} << QStringList{};
  }
  void adviceFollowsTheGroups() {
    QFETCH(DeviceAccess, access);
    QFETCH(QStringList, mentions);
    const QString advice = q5::accessAdvice("/dev/ttyUSB0", access);
    // Ties the two together in both directions. Without it, a row with no mentions would pass
    // whatever the advice said, since the loop below would check nothing.
    QCOMPARE(advice.isEmpty(), mentions.isEmpty());
    for (const QString& mention : mentions) QVERIFY2(advice.contains(mention), qPrintable(advice));
  }

  void processesAreFoundByName() {
    FakeProcesses system;
    QVERIFY(system.isValid());
    QVERIFY(system.add(1, "systemd"));
    QVERIFY(system.add(812, "brltty"));
    // Only numbered folders are processes.
    QVERIFY(QDir().mkpath(system.root() + "/self"));
    ProcessTable processes(system.root());
    QVERIFY(processes.running("brltty"));
    QVERIFY(!processes.running("ModemManager"));
    // The whole name must match: "brlt" is only the beginning of a process that does run.
    QVERIFY(!processes.running("brlt"));
    // A process folder that does not exist counts as one without processes.
    QVERIFY(!ProcessTable(system.root() + "/absent").running("systemd"));
  }

  void aHolderIsFoundThroughItsDescriptors_data() {
    QTest::addColumn<QString>("holder");
    QTest::addColumn<bool>("holdsCable");
    QTest::newRow("ModemManager holds the cable") << "ModemManager" << true;
    QTest::newRow("another program holds it") << "minicom" << false;
  }
  void aHolderIsFoundThroughItsDescriptors() {
    QFETCH(QString, holder);
    QFETCH(bool, holdsCable);
    QTemporaryDir dev;
    QVERIFY(dev.isValid());
    const QString cable = dev.filePath("ttyUSB0");
    const QString other = dev.filePath("ttyACM0");
    QVERIFY(q5::test::makeFile(cable) && q5::test::makeFile(other));
    const QString byId = dev.filePath("usb-Cable-if00-port0");
    QVERIFY(QFile::link(cable, byId));
    FakeProcesses system;
    QVERIFY(system.isValid());
    // The cable comes second, so its link is fd/4 and the search has to look past the first
    // descriptor.
    QVERIFY(system.add(640, holder, {"/dev/null", cable}));
    // A second process of the same name holds another device. The search must go through all
    // processes with that name, and in the minicom row this one must not be taken for a holder of
    // the cable.
    QVERIFY(system.add(641, "ModemManager", {other}));
    // A process whose descriptors may not be read shows none.
    QVERIFY(system.add(642, "ModemManager"));
    QVERIFY(QDir(system.root() + "/642/fd").removeRecursively());

    ProcessTable processes(system.root());
    QCOMPARE(processes.holds("ModemManager", cable), holdsCable);
    // The by-id link must lead to the same answer as the node it points to, since the descriptor
    // names the node.
    QCOMPARE(processes.holds("ModemManager", byId), holdsCable);
    QVERIFY(processes.holds("ModemManager", other));
    QVERIFY(!processes.holds("ModemManager", dev.filePath("ttyUSB1")));
  }

  void notesSayHowToStopTheProgram() {
    FakeProcesses system;
    QVERIFY(system.isValid());
    // With no process laid out, both notes must be empty, so a user is not told to stop a program
    // that is not running.
    ProcessTable none(system.root());
    QVERIFY(q5::missingDeviceNote(none).isEmpty());
    QVERIFY(q5::modemManagerNote(none, "/dev/ttyUSB0").isEmpty());

    QVERIFY(system.add(812, "brltty"));
    // /dev/null serves as the held device because it exists on the system, and the note is asked
    // for under that same path.
    QVERIFY(system.add(640, "ModemManager", {"/dev/null"}));
    ProcessTable both(system.root());
    const QString brltty = q5::missingDeviceNote(both);
    for (const char* mention :
         {"brltty", "sudo systemctl stop brltty", "sudo systemctl mask brltty-udev.service"})
      QVERIFY2(brltty.contains(mention), qPrintable(brltty));
    const QString modem = q5::modemManagerNote(both, "/dev/null");
    for (const char* mention :
         {"ModemManager holds /dev/null open", "sudo systemctl stop ModemManager",
          "ENV{ID_MM_DEVICE_IGNORE}=\"1\""})
      QVERIFY2(modem.contains(mention), qPrintable(modem));
  }
};

QTEST_GUILESS_MAIN(PortDiagnosisTest)
#include "tst_PortDiagnosis.moc"
