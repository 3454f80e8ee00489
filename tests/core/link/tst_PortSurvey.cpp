/*
 * Surveys the serial ports: each port's device is taken from a PortMap and opened through a
 * factory, and the outcome becomes a PortState, from which the summary, button and tool tip texts
 * are made. Further tests cover finding device nodes, spotting those no port stands for, giving
 * them stable names and storing the user's choice in the map. Each test makes its own map, factory
 * and temporary folder, so none depends on another or on the order they run in.
 */
#include <QtTest>

#include "link/PortMap.h"
#include "link/PortSurvey.h"

using q5::MemoryPortFactory;
using q5::PortFailure;
using q5::PortMap;
using q5::PortState;

namespace {

// A device folder as udev lays it out: nodes, a link of the user's own to one of them, and
// by-id links leading to them through "..", one of them dangling.
bool makeByIdFolder(const QString& path) {
  const QDir dev(path);
  // The folder has to be there before the links are put in it. From here on a failed step makes
  // the rest be skipped, as && stops at the first false, and the caller gets false.
  bool made = dev.mkdir("by-id");
  // Opening for writing creates the empty file; the temporary QFile closes it again at once.
  for (const char* node : {"ttyUSB0", "ttyUSB1", "ttyUSB2"})
    made = made && QFile(dev.filePath(node)).open(QIODevice::WriteOnly);
  // A relative target counts from the link's own folder, so "../ttyUSB0" in by-id leads to ttyUSB0
  // beside it. Prolific_2 is made before Prolific_1 so that taking the first link made, rather
  // than the first by name, would show up as a wrong answer.
  const QList<std::pair<const char*, const char*>> links{
      {"cable", "ttyUSB0"},
      {"by-id/usb-FTDI_FT232R_A50285BI-if00-port0", "../ttyUSB0"},
      {"by-id/usb-Prolific_2-if00-port0", "../ttyUSB1"},
      {"by-id/usb-Prolific_1-if00-port0", "../ttyUSB1"},
      {"by-id/usb-gone-if00-port0", "../ttyUSB9"}};
  for (const auto& [link, target] : links) made = made && QFile::link(target, dev.filePath(link));
  return made;
}

}  // namespace

class PortSurveyTest : public QObject {
  Q_OBJECT
 private slots:
  // Port 2 gets a run device that opens and port 5 a saved one that is busy. The other fourteen
  // keep what the map gives them by default, which this factory does not know, so they come out as
  // missing.
  void everyPortIsProbedThroughTheMap() {
    PortMap map;
    map.setRunDevice(2, "/dev/cable");
    map.setSavedDevice(5, "/dev/busy");
    MemoryPortFactory ports;
    ports.addDevice("/dev/cable");
    ports.addFailingDevice("/dev/busy", PortFailure::InUse, "/dev/busy: locked");

    const QList<PortState> states = q5::probeAllPorts(map, ports);
    QCOMPARE(states.size(), 16);
    for (int port = 1; port <= 16; ++port) {
      // The list is in port order from index 0: port 5 is at index 4.
      const PortState& state = states.at(port - 1);
      QCOMPARE(state.port, port);
      QCOMPARE(state.device, map.device(port));
      QCOMPARE(state.ok, port == 2);
      // A reason is given exactly when the port did not open.
      QCOMPARE(state.reason.isEmpty(), state.ok);
    }
    QVERIFY2(states.at(4).reason.contains("in use by another program"),
             qPrintable(states.at(4).reason));
    QVERIFY2(states.at(0).reason.contains("does not exist"), qPrintable(states.at(0).reason));
    QCOMPARE(states.at(1).failure, PortFailure::None);
    QCOMPARE(states.at(4).failure, PortFailure::InUse);
    QCOMPARE(states.at(0).failure, PortFailure::Missing);
  }

  void disabledPortsAreSummedUpByKind_data() {
    QTest::addColumn<QList<PortFailure>>("failures");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("text");
    using F = PortFailure;
    // Entry n - 1 stands for COMn. After the changes below, COM2 opens, COM5 is in use, COM9 to
    // COM16 are refused except COM12, and the rest are missing.
    QList<PortFailure> mixed(16, F::Missing);
    mixed[1] = F::None;
    mixed[4] = F::InUse;
    for (int port = 9; port <= 16; ++port) mixed[port - 1] = F::AccessDenied;
    // This has to come after the loop, which would otherwise overwrite COM12 with AccessDenied.
    mixed[11] = F::Other;
    // Three or more neighbours are joined with a dash, as in COM6 to COM8, while the pair COM3 and
    // COM4 stays a list. COM12 breaks the refused run in two. The selected COM2 opens, so no
    // reason of its own follows.
    QTest::newRow("mixed, selected port opens")
        << mixed << 2
        << "COM9\u2013COM11, COM13\u2013COM16: no permission to open.\n"
           "COM5: in use by another program.\n"
           "COM1, COM3, COM4, COM6\u2013COM8: not present.\n"
           "COM12: cannot be opened.";
    QList<PortFailure> oneMissing(16, F::None);
    oneMissing[0] = F::Missing;
    // When the selected port is itself disabled, its full reason is added as a last line, after
    // the summary by kind.
    QTest::newRow("selected port missing") << oneMissing << 1 << "COM1: not present.\nCOM1: why 1";
    QTest::newRow("every port opens") << QList<PortFailure>(16, F::None) << 1 << QString();
  }
  void disabledPortsAreSummedUpByKind() {
    QFETCH(QList<PortFailure>, failures);
    QFETCH(int, selected);
    QFETCH(QString, text);
    QList<PortState> states;
    for (int port = 1; port <= 16; ++port) {
      const PortFailure failure = failures.at(port - 1);
      const bool ok = failure == PortFailure::None;
      // The values are matched to PortState's members by position, so a change in their order has
      // to be followed here. The numbered reason shows which port's text was picked.
      states.append({port, "/dev/x", ok, ok ? QString() : QString("why %1").arg(port), failure});
    }
    QCOMPARE(q5::disabledPortsText(states, selected), text);
  }

  // The leading "/dev/" is dropped to save room; a path elsewhere is kept whole, or it would read
  // like a device name.
  void buttonTextsNameTheDevice_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("text");
    QTest::newRow("USB cable") << 1 << "/dev/ttyUSB0"
                               << "COM1  ttyUSB0";
    QTest::newRow("pseudo-terminal") << 2 << "/dev/pts/3"
                                     << "COM2  pts/3";
    QTest::newRow("outside /dev") << 4 << "/home/ann/cable"
                                  << "COM4  /home/ann/cable";
    // The shortened name is 16 characters: the first seven, "serial/", the ellipsis, and the last
    // eight, "00-port0". The 15 characters of the path in the row above still fit uncut.
    QTest::newRow("long name shortened in the middle")
        << 6 << "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"
        << "COM6  serial/…00-port0";
    // A port without a device of another name shows its own name once, not twice.
    QTest::newRow("the port's own name") << 3 << "COM3"
                                         << "COM3";
    QTest::newRow("no device") << 7 << ""
                               << "COM7";
  }
  void buttonTextsNameTheDevice() {
    QFETCH(int, port);
    QFETCH(QString, device);
    QFETCH(QString, text);
    QCOMPARE(q5::portButtonText(port, device), text);
  }

  void toolTipGivesThePathAndWhyNot_data() {
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("tip");
    QTest::newRow("opens") << true << ""
                           << "/dev/ttyUSB0";
    QTest::newRow("busy") << false << "/dev/ttyUSB0 is in use"
                          << "/dev/ttyUSB0\n/dev/ttyUSB0 is in use";
  }
  void toolTipGivesThePathAndWhyNot() {
    QFETCH(bool, ok);
    QFETCH(QString, reason);
    QFETCH(QString, tip);
    QCOMPARE(q5::portToolTip({1, "/dev/ttyUSB0", ok, reason}), tip);
  }

  // Families come in alphabetical order and numbers by value: plain text order would put ttyS10
  // before ttyS2. tty1 and console belong to none of the families and are left out.
  void deviceNodesAreFoundByFamilyInNumberOrder() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // These are ordinary files, so the search has to go by name and not by the kind of node.
    for (const char* name : {"ttyS10", "ttyS2", "ttyUSB0", "ttyACM1", "tty1", "console", "ttyS0"}) {
      QFile node(folder.filePath(name));
      QVERIFY(node.open(QIODevice::WriteOnly));
    }
    const QStringList expected{folder.filePath("ttyACM1"), folder.filePath("ttyS0"),
                               folder.filePath("ttyS2"), folder.filePath("ttyS10"),
                               folder.filePath("ttyUSB0")};
    QCOMPARE(q5::serialDeviceNodes(folder.path()), expected);
  }

  // Default, saved and run devices all count as mapped. What remains keeps the order it was given
  // in, with the repeated ttyUSB12 listed once.
  void onlyDevicesNoPortStandsForAreUnmapped() {
    PortMap map;
    map.setSavedDevice(3, "/dev/ttyUSB9");
    map.setRunDevice(4, "/dev/pts/4");
    const QStringList present{PortMap::defaultDevice(1), "/dev/ttyUSB9", "/dev/pts/4",
                              "/dev/ttyUSB12",           "/dev/ttyS31",  "/dev/ttyUSB12"};
    QCOMPARE(q5::unmappedDevices(map, present), (QStringList{"/dev/ttyUSB12", "/dev/ttyS31"}));
  }

  // The map holds the device's path and the survey is given the link's, so the two match just when
  // the link is followed to its end.
  void aLinkToAMappedDeviceIsMapped() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString device = folder.filePath("ttyUSB5");
    const QString link = folder.filePath("by-id-cable");
    QFile node(device);
    QVERIFY(node.open(QIODevice::WriteOnly));
    QVERIFY(QFile::link(device, link));
    PortMap map;
    map.setSavedDevice(6, device);
    QVERIFY(q5::unmappedDevices(map, {link}).isEmpty());
  }

  // A device's stable name is the link of the by-id folder that leads to it (the first by
  // name), also when the device is given through a link of its own.
  void stableNamesAreTheLinksLeadingToTheDevice_data() {
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("stableName");
    QTest::newRow("linked") << "ttyUSB0"
                            << "usb-FTDI_FT232R_A50285BI-if00-port0";
    QTest::newRow("two links") << "ttyUSB1"
                               << "usb-Prolific_1-if00-port0";
    QTest::newRow("through a link of its own") << "cable"
                                               << "usb-FTDI_FT232R_A50285BI-if00-port0";
    QTest::newRow("no link leads to it") << "ttyUSB2"
                                         << "";
    // A link does point at this name, but with no node behind it, it must not supply a stable
    // name.
    QTest::newRow("does not exist, its link dangles") << "ttyUSB9"
                                                      << "";
  }
  void stableNamesAreTheLinksLeadingToTheDevice() {
    QFETCH(QString, device);
    QFETCH(QString, stableName);
    QTemporaryDir dev;
    QVERIFY(dev.isValid() && makeByIdFolder(dev.path()));
    // Without this test an empty name would turn into the path of the by-id folder itself.
    const QString expected = stableName.isEmpty() ? QString() : dev.filePath("by-id/" + stableName);
    QCOMPARE(q5::stableDeviceName(dev.filePath(device), dev.filePath("by-id")), expected);
  }

  void surveysGiveStableNamesOfPortsAndDevices() {
    QTemporaryDir dev;
    QVERIFY(dev.isValid() && makeByIdFolder(dev.path()));
    PortMap map;
    map.setRunDevice(3, dev.filePath("ttyUSB0"));
    MemoryPortFactory ports;
    ports.addDevice(dev.filePath("ttyUSB0"));
    const QString byId = dev.filePath("by-id");

    // The test's own by-id folder is passed in, so links on the machine running it have no say in
    // the names.
    const QList<PortState> states = q5::probeAllPorts(map, ports, "/proc", byId);
    QCOMPARE(states.at(2).stableName, dev.filePath("by-id/usb-FTDI_FT232R_A50285BI-if00-port0"));
    QVERIFY(states.at(2).ok);
    QVERIFY(states.at(0).stableName.isEmpty());

    // Devices probed by path come back in the order given, with port 0 as they stand for no port.
    // The stable name is found even for a device that fails to open.
    const QList<PortState> devices =
        q5::probeDevices({dev.filePath("ttyUSB1"), "/nonexistent/tty"}, ports, "/proc", byId);
    QCOMPARE(devices.size(), 2);
    QCOMPARE(devices.at(0).port, 0);
    QCOMPARE(devices.at(0).stableName, dev.filePath("by-id/usb-Prolific_1-if00-port0"));
    // The memory factory has no such device, whatever the folder holds.
    QCOMPARE(devices.at(0).failure, PortFailure::Missing);
    QCOMPARE(devices.at(1).device, QString("/nonexistent/tty"));
    QVERIFY(devices.at(1).stableName.isEmpty());
  }

  // With no run device in the way, the saved choice takes effect at once and there is nothing to
  // tell the user.
  void aChosenDeviceIsKeptForThePort() {
    PortMap map;
    const auto choice = q5::choosePortDevice(map, 3, "/dev/ttyUSB7");
    QVERIFY(choice.inEffect);
    QVERIFY(choice.message.isEmpty());
    QCOMPARE(map.device(3), QString("/dev/ttyUSB7"));
    QCOMPARE(map.savedDevices().value(3), QString("/dev/ttyUSB7"));
  }

  // A run device outranks a saved one. The choice is stored all the same, and the message names
  // both paths so that the user can see which one is in use.
  void aRunDeviceStillStandsForThePortAndTheUserIsTold() {
    PortMap map;
    map.setRunDevice(3, "/dev/pts/8");
    const auto choice = q5::choosePortDevice(map, 3, "/dev/ttyUSB7");
    QVERIFY(!choice.inEffect);
    QVERIFY2(choice.message.contains("/dev/pts/8") && choice.message.contains("/dev/ttyUSB7"),
             qPrintable(choice.message));
    QCOMPARE(map.device(3), QString("/dev/pts/8"));
    QCOMPARE(map.savedDevices().value(3), QString("/dev/ttyUSB7"));
  }

  // Ports run from 1 to 16, so 0 and 17 lie just outside at either end.
  void aChoiceWithoutPortOrDeviceChangesNothing_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("device");
    QTest::newRow("no port") << 0 << "/dev/ttyUSB7";
    QTest::newRow("port 17") << 17 << "/dev/ttyUSB7";
    QTest::newRow("no device") << 3 << "";
  }
  void aChoiceWithoutPortOrDeviceChangesNothing() {
    QFETCH(int, port);
    QFETCH(QString, device);
    PortMap map;
    const auto choice = q5::choosePortDevice(map, port, device);
    QVERIFY(!choice.inEffect);
    // A fresh map has no saved devices, so one found here would be the rejected choice.
    QVERIFY(map.savedDevices().isEmpty());
  }
};

QTEST_GUILESS_MAIN(PortSurveyTest)
#include "tst_PortSurvey.moc"
