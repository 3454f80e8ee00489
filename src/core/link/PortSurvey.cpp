/*
 * Probes the mapped ports, lists the serial devices of the system and finds those that no port
 * number reaches. Openings go through the given factory, but the device list itself comes from the
 * real device folder and QSerialPortInfo, whichever factory is passed. Only choosePortDevice
 * changes the map; the other functions just read it.
 */
#include "link/PortSurvey.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <algorithm>

#include "base/Wording.h"
#include "link/PortProbe.h"

namespace q5 {

namespace {

const QString kDevicePrefix = QStringLiteral("/dev/");
// The most characters of a device name that a port button shows.
constexpr qsizetype kShownDeviceLength = 16;

// The families of serial devices under /dev that the dialog offers.
const QStringList& scannedDeviceNames() {
  static const QStringList names{QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*"),
                                 QStringLiteral("ttyS*")};
  return names;
}

// Orders device names with their trailing numbers as numbers, so that ttyS2 comes before ttyS10.
bool deviceNameLess(const QString& a, const QString& b) {
  // "ttyS10" becomes ("ttyS", 10), so pairs compare by family first and then by number. A name
  // without trailing digits gets the number 0.
  auto split = [](const QString& name) {
    qsizetype digits = name.size();
    while (digits > 0 && name.at(digits - 1).isDigit()) --digits;
    return std::make_pair(name.left(digits), name.mid(digits).toULongLong());
  };
  const auto left = split(a);
  const auto right = split(b);
  if (left != right) return left < right;
  // Names such as "ttyS1" and "ttyS01" split into equal pairs; comparing the text keeps their
  // order fixed.
  return a < b;
}

// Whether two device names stand for the same device, also through a link
// (/dev/serial/by-id/... and the node it points to).
bool sameDevice(const QString& a, const QString& b) {
  if (a == b) return true;
  const QString canonicalA = QFileInfo(a).canonicalFilePath();
  // The canonical path of a file that does not exist is empty. Without the check, two missing
  // devices would count as the same one.
  return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

}  // namespace

QList<PortState> probeAllPorts(const PortMap& ports, PortFactory& factory) {
  QList<PortState> states;
  for (int port = PortMap::kFirstPort; port <= PortMap::kLastPort; ++port) {
    const QString device = ports.device(port);
    const Done probe = ProbePort(device, factory);
    states.append({port, device, probe.ok(), probe.problem().what});
  }
  return states;
}

QString portButtonText(int port, const QString& device) {
  const QString name = QStringLiteral("COM%1").arg(port);
  // Where the device is the port's own name, as with the Windows defaults, showing it again would
  // add nothing.
  if (device.isEmpty() || device.compare(name, Qt::CaseInsensitive) == 0) return name;
  QString shown = device.startsWith(kDevicePrefix) ? device.mid(kDevicePrefix.size()) : device;
  if (shown.size() > kShownDeviceLength) {
    // The ellipsis takes one of the 16 characters, which leaves 15: 7 from the start and 8 from
    // the end, where the distinguishing number usually stands.
    const qsizetype head = (kShownDeviceLength - 1) / 2;
    const qsizetype tail = kShownDeviceLength - 1 - head;
    shown = shown.left(head) + QChar(0x2026) + shown.right(tail);
  }
  return name + QStringLiteral("  ") + shown;
}

QString portToolTip(const PortState& state) {
  if (state.ok || state.reason.isEmpty()) return state.device;
  return state.device + QLatin1Char('\n') + state.reason;
}

QStringList serialDeviceNodes(const QString& folder) {
  const QDir dir(folder);
  QStringList nodes;
  // Device nodes are not regular files, so QDir lists them only with the System filter.
  for (const QString& name : dir.entryList(scannedDeviceNames(), QDir::System | QDir::Files))
    nodes.append(dir.filePath(name));
  std::sort(nodes.begin(), nodes.end(), deviceNameLess);
  return nodes;
}

QStringList presentSerialDevices(PortFactory& factory) {
  QStringList devices;
#ifndef Q_OS_WIN
  for (const QString& device : serialDeviceNodes(kDevicePrefix)) {
    // A node that is busy fails this probe too; it still gets into the list if the system reports
    // it below.
    if (ProbePort(device, factory).ok()) devices.append(device);
  }
#endif
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
#ifdef Q_OS_WIN
    devices.append(info.portName());
#else
    devices.append(info.systemLocation());
#endif
  }
  // A free port is usually found both ways. This compares text only, so two different names of one
  // device both stay.
  devices.removeDuplicates();
  std::sort(devices.begin(), devices.end(), deviceNameLess);
  return devices;
}

QStringList unmappedDevices(const PortMap& ports, const QStringList& present) {
  QStringList mapped;
  // Asking device() takes in run devices, saved devices and defaults alike, so a device hidden by
  // a run device counts as unmapped.
  for (int port = PortMap::kFirstPort; port <= PortMap::kLastPort; ++port)
    mapped.append(ports.device(port));
  QStringList unmapped;
  for (const QString& device : present) {
    // A port mapped to a /dev/serial/by-id link also covers the node behind it, which plain text
    // comparison would miss.
    const bool isMapped = std::any_of(mapped.cbegin(), mapped.cend(), [&](const QString& other) {
      return sameDevice(device, other);
    });
    if (!isMapped && !unmapped.contains(device)) unmapped.append(device);
  }
  return unmapped;
}

DeviceChoice choosePortDevice(PortMap& ports, int port, const QString& device) {
  if (!PortMap::isPortNumber(port) || device.isEmpty()) return {};
  // The choice is saved even when it cannot take effect yet. With a run device /dev/ttyUSB3 on
  // port 1, choosing /dev/ttyUSB0 stores it, but device(1) still gives /dev/ttyUSB3, so the
  // message is returned.
  ports.setSavedDevice(port, device);
  if (ports.device(port) == device) return {true, QString()};
  return {false,
          wording(Wording::PortStandsFor).arg(QString::number(port), ports.device(port), device)};
}

}  // namespace q5
