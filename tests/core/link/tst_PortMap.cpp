/*
 * Checks how the port numbers 1 to 16 become device names. PortMap starts from a default for the
 * platform, lets a saved device replace it and lets a device given for this run replace both. The
 * tests also cover the two written forms that name a port, "number=path" arguments and "com" keys,
 * and end with isSameLine, which tells whether two names lead to one line. That last part opens
 * pseudo-terminals and is skipped where there are none; the rest needs no device.
 */
#include <QtTest>

#include "PseudoTerminal.h"
#include "link/PortMap.h"

using q5::PortDeviceArgument;
using q5::PortMap;

class PortMapTest : public QObject {
  Q_OBJECT
 private slots:
  void defaultDevices_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("device");
#ifdef Q_OS_WIN
    QTest::newRow("COM1") << 1 << "COM1";
    QTest::newRow("COM16") << 16 << "COM16";
#else
    // The rows check the ends of three blocks: 1 to 4 are ttyUSB, 5 to 8 ttyACM and 9 to 16 ttyS,
    // each counted from 0. Port 8 is therefore 8 - 5 = 3, ttyACM3.
    QTest::newRow("COM1") << 1 << "/dev/ttyUSB0";
    QTest::newRow("COM4") << 4 << "/dev/ttyUSB3";
    QTest::newRow("COM5") << 5 << "/dev/ttyACM0";
    QTest::newRow("COM8") << 8 << "/dev/ttyACM3";
    QTest::newRow("COM9") << 9 << "/dev/ttyS0";
    QTest::newRow("COM16") << 16 << "/dev/ttyS7";
#endif
    // Numbers outside 1 to 16 give an empty name and are not moved to the nearest port.
    QTest::newRow("below the ports") << 0 << "";
    QTest::newRow("above the ports") << 17 << "";
  }
  void defaultDevices() {
    QFETCH(int, port);
    QFETCH(QString, device);
    QCOMPARE(PortMap().device(port), device);
  }

  void defaultDevicesOfEachPlatform_data() {
    QTest::addColumn<q5::DevicePlatform>("platform");
    QTest::addColumn<QStringList>("nodes");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("device");
    using q5::DevicePlatform;
    // The nodes are out of order on purpose of the checks below, and one cable appears under both
    // cu and tty; the expected results use only the cu names.
    const QStringList mac{"cu.usbserial-A10K5RZD", "cu.Bluetooth-Incoming-Port",
                          "cu.usbmodem14201",      "cu.usbserial-1410",
                          "tty.usbserial-1410",    "cu.SLAB_USBtoUART",
                          "cu.debug-console"};
    QTest::newRow("Linux COM1") << DevicePlatform::Linux << mac << 1 << "/dev/ttyUSB0";
    // Linux and Windows names follow from the number alone: Linux gets an empty list here, and
    // Windows is given the macOS nodes without effect.
    QTest::newRow("Linux COM16") << DevicePlatform::Linux << QStringList() << 16 << "/dev/ttyS7";
    QTest::newRow("Windows COM3") << DevicePlatform::Windows << mac << 3 << "COM3";
    // Nodes are sorted by name before they are counted. "1410" comes before "A10K5RZD", so it is
    // port 1 although it stands later in the list.
    QTest::newRow("macOS cable in name order")
        << DevicePlatform::MacOS << mac << 1 << "/dev/cu.usbserial-1410";
    QTest::newRow("macOS second cable")
        << DevicePlatform::MacOS << mac << 2 << "/dev/cu.usbserial-A10K5RZD";
    // Only two usbserial nodes exist, so the third port gets the pattern for its kind instead of a
    // real node.
    QTest::newRow("macOS no third cable")
        << DevicePlatform::MacOS << mac << 3 << "/dev/cu.usbserial-*";
    QTest::newRow("macOS modem") << DevicePlatform::MacOS << mac << 5 << "/dev/cu.usbmodem14201";
    QTest::newRow("macOS no second modem")
        << DevicePlatform::MacOS << mac << 6 << "/dev/cu.usbmodem*";
    // Ports from 9 on take the call-out nodes that are neither usbserial nor usbmodem. Capitals
    // sort before small letters, so SLAB_USBtoUART is port 9 and debug-console port 10.
    QTest::newRow("macOS other call-out, without Bluetooth")
        << DevicePlatform::MacOS << mac << 9 << "/dev/cu.SLAB_USBtoUART";
    QTest::newRow("macOS last other call-out")
        << DevicePlatform::MacOS << mac << 10 << "/dev/cu.debug-console";
    QTest::newRow("macOS none present")
        << DevicePlatform::MacOS << QStringList() << 16 << "/dev/cu.*";
    QTest::newRow("macOS above the ports") << DevicePlatform::MacOS << mac << 17 << "";
  }

  void defaultDevicesOfEachPlatform() {
    QFETCH(q5::DevicePlatform, platform);
    QFETCH(QStringList, nodes);
    QFETCH(int, port);
    QFETCH(QString, device);
    // Platform and nodes are passed in, so the rules of all three platforms can be checked on
    // whichever system runs the test.
    QCOMPARE(PortMap::defaultDevice(port, platform, nodes), device);
  }

  void aRunDeviceWinsOverASavedOneWhichWinsOverTheDefault() {
    PortMap map;
    map.setSavedDevice(3, "/dev/ttyUSB7");
    map.setSavedDevice(4, "/dev/saved");
    // Port 4 now has both kinds of device and the one for this run must win. Port 3 has only a
    // saved one, and port 5 has neither.
    map.setRunDevice(4, "/dev/pts/5");
    QCOMPARE(map.device(3), QString("/dev/ttyUSB7"));
    QCOMPARE(map.device(4), QString("/dev/pts/5"));
    QCOMPARE(map.device(5), PortMap::defaultDevice(5));
    // Only what the user chose to keep goes to the settings file.
    const QMap<int, QString> saved{{3, "/dev/ttyUSB7"}, {4, "/dev/saved"}};
    QCOMPARE(map.savedDevices(), saved);
  }

  void readingTheSettingsAgainKeepsTheRunDevices() {
    PortMap map;
    map.setRunDevice(1, "/dev/pts/2");
    map.setSavedDevice(2, "/dev/old");
    // The new map replaces the saved devices as a whole. Port 2 loses "/dev/old" and falls back to
    // its default, while port 1 stores ttyUSB9 underneath its run device, which still decides the
    // result.
    map.setSavedDevices({{1, "/dev/ttyUSB9"}});
    QCOMPARE(map.device(1), QString("/dev/pts/2"));
    QCOMPARE(map.device(2), PortMap::defaultDevice(2));
    QCOMPARE(map.savedDevices().value(1), QString("/dev/ttyUSB9"));
  }

  void portDeviceArguments_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("device");
    QTest::newRow("first port") << "1=/dev/pts/3" << true << 1 << "/dev/pts/3";
    QTest::newRow("last port") << "16=/dev/ttyS3" << true << 16 << "/dev/ttyS3";
    // The split is at the first equals sign, so later ones stay part of the path: port 2, path
    // "/tmp/a=b".
    QTest::newRow("equals sign in the path") << "2=/tmp/a=b" << true << 2 << "/tmp/a=b";
    QTest::newRow("no equals sign") << "3" << false << 0 << "";
    QTest::newRow("port 0") << "0=/dev/pts/1" << false << 0 << "";
    QTest::newRow("port 17") << "17=/dev/pts/1" << false << 0 << "";
    QTest::newRow("port name instead of number") << "COM1=/dev/pts/1" << false << 0 << "";
    QTest::newRow("no path") << "4=" << false << 0 << "";
  }
  void portDeviceArguments() {
    QFETCH(QString, argument);
    QFETCH(bool, ok);
    QFETCH(int, port);
    QFETCH(QString, device);
    const q5::Result<PortDeviceArgument> parsed = q5::parsePortDeviceArgument(argument);
    QCOMPARE(parsed.ok(), ok);
    // A refused argument has no value, so valueOr supplies an empty one. That is why the failing
    // rows expect port 0 and no device.
    QCOMPARE(parsed.valueOr({}).port, port);
    QCOMPARE(parsed.valueOr({}).device, device);
    // The message must repeat the argument as it was typed, so that the user can tell which one
    // was refused.
    if (!ok)
      QVERIFY2(parsed.problem().text().contains(argument), qPrintable(parsed.problem().text()));
  }

  void portKeys_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("port");
    QTest::newRow("com3") << "com3" << 3;
    QTest::newRow("upper case") << "COM16" << 16;
    // Since 0 is also the answer for a word that is no port key, com0 needs no answer of its own.
    QTest::newRow("com0") << "com0" << 0;
    QTest::newRow("com17") << "com17" << 0;
    // A leading zero is refused, so com3 and com03 cannot both stand for one port.
    QTest::newRow("leading zero") << "com03" << 0;
    QTest::newRow("other word") << "port3" << 0;
  }
  void portKeys() {
    QFETCH(QString, key);
    QFETCH(int, port);
    QCOMPARE(q5::portFromKey(key), port);
  }

  // PTY and OTHER are two pseudo-terminals, LINK a symbolic link to PTY.
  void oneLineUnderTwoNames_data() {
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");
    QTest::newRow("the same name") << "PTY" << true;
    QTest::newRow("a link") << "LINK" << true;
    // NUMBER is replaced below by the terminal's own number. With /dev/pts/7 this row compares
    // against /dev/pts/../pts/7.
    QTest::newRow("a path through ..") << "/dev/pts/../pts/NUMBER" << true;
    // A name without a leading slash is taken as relative to /dev.
    QTest::newRow("the name in /dev") << "pts/NUMBER" << true;
    QTest::newRow("another line") << "OTHER" << false;
    QTest::newRow("no device") << "/dev/q5-no-such-port" << false;
  }
  void oneLineUnderTwoNames() {
    QFETCH(QString, second);
    QFETCH(bool, same);
    // Both terminals stay open until the test ends, so their slave names exist while they are
    // compared.
    const q5::test::PseudoTerminal pty;
    const q5::test::PseudoTerminal other;
    if (!pty.isValid() || !other.isValid()) QSKIP("no pseudo-terminals on this system");
    QTemporaryDir dir;
    const QString link = dir.filePath("by-id-cable");
    QVERIFY(QFile::link(pty.slave(), link));
    const QString number = QFileInfo(pty.slave()).fileName();
    const QString name = second == "PTY"     ? pty.slave()
                         : second == "LINK"  ? link
                         : second == "OTHER" ? other.slave()
                                             : QString(second).replace("NUMBER", number);
    QCOMPARE(q5::isSameLine(pty.slave(), name), same);
    // The answer must not depend on which of the two names comes first.
    QCOMPARE(q5::isSameLine(name, pty.slave()), same);
  }

  // With no node to look up, only the text is left to compare, so a name still equals itself.
  void namesOfNoDeviceCompareAsWritten() {
    QVERIFY(q5::isSameLine("/dev/q5-none", "/dev/q5-none"));
    QVERIFY(!q5::isSameLine("/dev/q5-none", "/dev/q5-other"));
  }
};

QTEST_GUILESS_MAIN(PortMapTest)
#include "tst_PortMap.moc"
