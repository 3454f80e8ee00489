/*
 * Surveys the serial devices and prepares the texts of the port dialog. Every state comes from
 * probeState, which opens the device for a moment and also looks for a stable link name; the text
 * functions work from the finished states and touch no device. A survey shares one ProcessTable
 * among its probes, so the process folder is scanned once at most. The last functions find devices
 * that no port number reaches and assign a device to a port.
 */
#include "link/PortSurvey.h"

#include <QDir>
#include <QFileInfo>
#include <QPair>
#include <QSerialPortInfo>
#include <algorithm>

#include "base/Wording.h"
#include "link/PortDiagnosis.h"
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
  auto split = [](const QString& name) {
    // Walks back over the trailing digits: "ttyS10" splits into "ttyS" and 10. A name without them
    // gets the number 0.
    qsizetype digits = name.size();
    while (digits > 0 && name.at(digits - 1).isDigit()) --digits;
    return std::make_pair(name.left(digits), name.mid(digits).toULongLong());
  };
  const auto left = split(a);
  const auto right = split(b);
  if (left != right) return left < right;
  // "ttyS1" and "ttyS01" split alike, so the plain text decides; different names then never count
  // as equal in a sort.
  return a < b;
}

// Whether two device names stand for the same device, also through a link
// (/dev/serial/by-id/... and the node it points to).
bool sameDevice(const QString& a, const QString& b) {
  if (a == b) return true;
  const QString canonicalA = QFileInfo(a).canonicalFilePath();
  // A missing device has an empty canonical path; without the first test, two different missing
  // devices would pass as one.
  return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

// Port numbers in order as "COM1–COM4, COM9": a run of three or more as its ends.
QString portRanges(const QList<int>& ports) {
  QStringList parts;
  // Expects the ports in ascending order. One turn handles one run: 1, 2, 3, 7, 8 first yields
  // COM1–COM3, then COM7 and COM8 singly, because a run of two is not shortened.
  for (qsizetype first = 0; first < ports.size();) {
    qsizetype last = first;
    while (last + 1 < ports.size() && ports.at(last + 1) == ports.at(last) + 1) ++last;
    const QString start = QStringLiteral("COM%1").arg(ports.at(first));
    if (last - first >= 2) {
      parts.append(start + QChar(0x2013) + QStringLiteral("COM%1").arg(ports.at(last)));
    } else {
      for (qsizetype each = first; each <= last; ++each)
        parts.append(QStringLiteral("COM%1").arg(ports.at(each)));
    }
    first = last + 1;
  }
  return parts.join(QStringLiteral(", "));
}

// The dialog's line for ports failing in this way, the kinds in the order a user can act on.
const QList<QPair<PortFailure, Wording>>& failureLines() {
  static const QList<QPair<PortFailure, Wording>> lines{
      {PortFailure::AccessDenied, Wording::PortsRefused},
      {PortFailure::InUse, Wording::PortsInUse},
      {PortFailure::Missing, Wording::PortsMissing},
      {PortFailure::Other, Wording::PortsCannotOpen}};
  return lines;
}

PortState probeState(int port, const QString& device, PortFactory& factory, ProcessTable& processes,
                     const QString& byIdFolder) {
  const PortProbe probe = probePort(device, factory, processes);
  // The values are matched to the fields by position, so reordering the fields of PortState would
  // break this line.
  PortState state{port, device, probe.ok(), probe.reason, probe.failure};
  state.stableName = stableDeviceName(device, byIdFolder);
  return state;
}

}  // namespace

QString stableDeviceName(const QString& device, const QString& byIdFolder) {
  // Empty when the device does not exist, in which case there is nothing to compare the links
  // with.
  const QString target = QFileInfo(device).canonicalFilePath();
  if (target.isEmpty() || byIdFolder.isEmpty()) return QString();
  const QDir links(byIdFolder);
  // Sorting by name settles which link is returned when several lead to the same device.
  // QDir::System makes sure links to device nodes are listed.
  const QStringList names =
      links.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& name : names) {
    const QFileInfo link(links.filePath(name));
    // Returns the path of the link itself and not its target, since the target's number may change
    // when the cable is plugged in again.
    if (link.isSymLink() && link.canonicalFilePath() == target) return link.filePath();
  }
  return QString();
}

QList<PortState> probeAllPorts(const PortMap& ports, PortFactory& factory,
                               const QString& processRoot, const QString& byIdFolder) {
  QList<PortState> states;
  ProcessTable processes(processRoot);
  for (int port = PortMap::kFirstPort; port <= PortMap::kLastPort; ++port)
    states.append(probeState(port, ports.device(port), factory, processes, byIdFolder));
  return states;
}

QList<PortState> probeDevices(const QStringList& devices, PortFactory& factory,
                              const QString& processRoot, const QString& byIdFolder) {
  QList<PortState> states;
  ProcessTable processes(processRoot);
  // Port 0 lies outside 1 to 16 and marks a state that belongs to no port number.
  for (const QString& device : devices)
    states.append(probeState(0, device, factory, processes, byIdFolder));
  return states;
}

QString portButtonText(int port, const QString& device) {
  const QString name = QStringLiteral("COM%1").arg(port);
  // A device named like its port, as on Windows, would show the same text twice.
  if (device.isEmpty() || device.compare(name, Qt::CaseInsensitive) == 0) return name;
  QString shown = device.startsWith(kDevicePrefix) ? device.mid(kDevicePrefix.size()) : device;
  if (shown.size() > kShownDeviceLength) {
    // Of the 16 characters one is the ellipsis, leaving 7 in front and 8 behind:
    // "serial/by-id/usb-cable0" becomes "serial/…b-cable0". The end is kept because it often tells
    // similar devices apart.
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

QString disabledPortsText(const QList<PortState>& states, int selectedPort) {
  QStringList lines;
  // Going by failure kind first puts the lines in the order of failureLines, whatever the order of
  // the states; a kind with no ports gets no line.
  for (const auto& [failure, line] : failureLines()) {
    QList<int> ports;
    for (const PortState& state : states) {
      if (!state.ok && state.failure == failure) ports.append(state.port);
    }
    if (!ports.isEmpty()) lines.append(wording(line).arg(portRanges(ports)));
  }
  // The lines above merely group the ports, so the selected port's full reason is added at the
  // end.
  for (const PortState& state : states) {
    if (state.port == selectedPort && !state.ok && !state.reason.isEmpty())
      lines.append(
          wording(Wording::PortSelectedReason).arg(QString::number(state.port), state.reason));
  }
  return lines.join(QLatin1Char('\n'));
}

QStringList serialDeviceNodes(const QString& folder) {
  const QDir dir(folder);
  QStringList nodes;
  // Device nodes are listed through QDir::System, as QDir::Files alone covers regular files.
  for (const QString& name : dir.entryList(scannedDeviceNames(), QDir::System | QDir::Files))
    nodes.append(dir.filePath(name));
  // The folder listing is in plain name order, which puts ttyS10 before ttyS2.
  std::sort(nodes.begin(), nodes.end(), deviceNameLess);
  return nodes;
}

QStringList presentSerialDevices(PortFactory& factory) {
  QStringList devices;
#ifndef Q_OS_WIN
  ProcessTable processes;
  for (const QString& device : serialDeviceNodes(kDevicePrefix)) {
    // Linux can have ttyS nodes with no hardware behind them, so a scanned node counts if it
    // opens. Devices that Qt reports below are added without a probe, even when busy.
    if (probePort(device, factory, processes).ok()) devices.append(device);
  }
#endif
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
#ifdef Q_OS_WIN
    devices.append(info.portName());
#else
    devices.append(info.systemLocation());
#endif
  }
  // Both sources can report the same device; on Unix both give full paths, so equal text is enough
  // to find the repeats.
  devices.removeDuplicates();
  std::sort(devices.begin(), devices.end(), deviceNameLess);
  return devices;
}

QStringList unmappedDevices(const PortMap& ports, const QStringList& present) {
  QStringList mapped;
  // Ports without an entry contribute their default device, so a device reached by default counts
  // as mapped.
  for (int port = PortMap::kFirstPort; port <= PortMap::kLastPort; ++port)
    mapped.append(ports.device(port));
  QStringList unmapped;
  for (const QString& device : present) {
    // Comparing through sameDevice keeps a node off the list when a port reaches it by a
    // /dev/serial/by-id link.
    const bool isMapped = std::any_of(mapped.cbegin(), mapped.cend(), [&](const QString& other) {
      return sameDevice(device, other);
    });
    // The second test drops repeats within present, which need not be free of them.
    if (!isMapped && !unmapped.contains(device)) unmapped.append(device);
  }
  return unmapped;
}

DeviceChoice choosePortDevice(PortMap& ports, int port, const QString& device) {
  if (!PortMap::isPortNumber(port) || device.isEmpty()) return {};
  // Saved even if a device given for this run hides it; the choice then applies once that device
  // is no longer set.
  ports.setSavedDevice(port, device);
  // With /dev/ttyUSB1 set for this run and /dev/ttyUSB0 chosen, the lookup still gives
  // /dev/ttyUSB1, so the caller gets false and a text naming both.
  if (ports.device(port) == device) return {true, QString()};
  return {false,
          wording(Wording::PortStandsFor).arg(QString::number(port), ports.device(port), device)};
}

}  // namespace q5
