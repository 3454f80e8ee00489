#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "link/PortFactory.h"
#include "link/PortMap.h"

namespace q5 {

// One port of the port dialog after probing it.
struct PortState {
  int port = 0;
  // The device the port number stands for.
  QString device;
  // The device could be opened exclusively just now.
  bool ok = false;
  // Why it could not, in words the user can act on; empty when ok.
  QString reason;
  PortFailure failure = PortFailure::None;
  // The device's link in the folder of stable names (stableDeviceName); empty when none leads
  // to it.
  QString stableName{};
};

// Where the system keeps a link for each serial adapter plugged in, named after the adapter
// (maker, model, serial number): the name stays when the adapter gets another ttyUSB node.
inline const QString kSerialByIdFolder = QStringLiteral("/dev/serial/by-id");

// The device's stable name: the first link by name in byIdFolder that leads to it. Empty when
// none does, or when the device does not exist.
QString stableDeviceName(const QString& device, const QString& byIdFolder = kSerialByIdFolder);

// Probes every port 1..16 in order by opening its device exclusively and closing it at once.
// Nothing else changes: not the selected port, not the map. The processes that may take serial
// devices (brltty, ModemManager) are looked up under processRoot, the stable names in
// byIdFolder.
QList<PortState> probeAllPorts(const PortMap& ports, PortFactory& factory,
                               const QString& processRoot = QStringLiteral("/proc"),
                               const QString& byIdFolder = kSerialByIdFolder);
// Probes each device as probeAllPorts probes a port's; no port number stands for them (0).
QList<PortState> probeDevices(const QStringList& devices, PortFactory& factory,
                              const QString& processRoot = QStringLiteral("/proc"),
                              const QString& byIdFolder = kSerialByIdFolder);

// The caption of a port's radio button: "COM1", followed by its device where port numbers stand
// for device names ("COM1  ttyUSB0", "COM2  pts/3"). A long device name is shortened in its
// middle ("serial/…00-port0") so that four buttons in a row still fit a screen; the tooltip
// gives it in full.
QString portButtonText(int port, const QString& device);
// The tooltip of a port's radio button: the device's full name and, for a port that cannot be
// opened, why not.
QString portToolTip(const PortState& state);

// The port dialog's words on the ports that cannot be opened, to be read without pointing at
// each: one line per kind of failure naming its ports ("COM1–COM4, COM9: not present."), then
// the whole reason for the selected port when it is one of them. Empty when every port opens.
QString disabledPortsText(const QList<PortState>& states, int selectedPort);

// The nodes of serial devices in a device folder ("/dev"): ttyUSB*, ttyACM* and ttyS*, as full
// names, ordered by family and then by number (ttyS2 before ttyS10).
QStringList serialDeviceNodes(const QString& folder);

// The serial devices present on this system: every node of serialDeviceNodes("/dev") that opens
// (the system keeps ttyS nodes for ports it does not have), and every port the system reports
// as present, free or busy. Ordered as above, each once.
QStringList presentSerialDevices(PortFactory& factory);

// The present devices that no port number stands for, in the order given.
QStringList unmappedDevices(const PortMap& ports, const QStringList& present);

struct DeviceChoice {
  // The port now stands for the chosen device.
  bool inEffect = false;
  // Why the choice does not take effect yet; empty when it does or nothing changed.
  QString message;
};

// The user chose a device for a port in the port dialog: it is kept for that port in the
// settings file. A device given for this run only (q5 --port-device) keeps standing for the
// port until the program ends, which the message says.
DeviceChoice choosePortDevice(PortMap& ports, int port, const QString& device);

}  // namespace q5
