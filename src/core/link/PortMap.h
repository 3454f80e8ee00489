#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include "base/Result.h"

namespace q5 {

// The systems whose serial devices are named differently.
enum class DevicePlatform { Linux, MacOS, Windows };

// The system this program was built for (macOS, Windows, or Linux and other Unix systems).
DevicePlatform thisDevicePlatform();

// The serial device behind each port number of the port dialog (COM1..COM16).
//
// Three layers, the first that has an entry wins: devices given on the command line for this
// run only, devices kept in the settings file's "ports" section, and the fixed defaults.
class PortMap {
 public:
  static constexpr int kFirstPort = 1;
  static constexpr int kLastPort = 16;

  static bool isPortNumber(int port) { return port >= kFirstPort && port <= kLastPort; }
  // The fixed default of this system: defaultDevice(port, thisDevicePlatform(), the device nodes
  // of /dev on macOS).
  static QString defaultDevice(int port);
  // On Linux COM1-4 -> /dev/ttyUSB0-3, COM5-8 -> /dev/ttyACM0-3, COM9-16 -> /dev/ttyS0-7; on
  // Windows the port's own name "COMn". macOS names a USB device by its serial number or place
  // rather than a count, so COM1-4 are the first four of the `nodes` of /dev (names such as
  // "cu.usbserial-A10K5RZD") named cu.usbserial*, COM5-8 those named cu.usbmodem*, COM9-16 the
  // other cu.* nodes but Bluetooth's, each in name order; a port beyond them names its family
  // ("/dev/cu.usbserial-*"), which opens nothing. Empty for a number outside 1..16.
  static QString defaultDevice(int port, DevicePlatform platform, const QStringList& nodes = {});

  // The device to open for port; empty for a number outside 1..16.
  QString device(int port) const;

  // A device the user chose for port, kept in the settings file. An empty path or a number
  // outside 1..16 changes nothing.
  void setSavedDevice(int port, const QString& path);
  // Replaces every device kept in the settings file, as when the file is read at start-up.
  void setSavedDevices(const QMap<int, QString>& devices);
  // A device for port for this run only (q5 --port-device); never written to the settings file.
  void setRunDevice(int port, const QString& path);

  // The devices to write to the settings file's "ports" section.
  const QMap<int, QString>& savedDevices() const { return saved_; }
  const QMap<int, QString>& runDevices() const { return run_; }

 private:
  QMap<int, QString> saved_;
  QMap<int, QString> run_;
};

// Whether two devices are one line under two names: the same device once links and ".." are
// followed (/dev/ttyUSB0 and its /dev/serial/by-id/ link, /dev/pts/../pts/3 and /dev/pts/3).
// Names of no device compare as they are written.
bool isSameLine(const QString& first, const QString& second);

// One value of q5's --port-device option, "N=PATH".
struct PortDeviceArgument {
  int port = 0;
  QString device;
};

// Refused when the value is not N=PATH with N from 1 to 16; the Problem is placed at the value
// (--port-device "3").
Result<PortDeviceArgument> parsePortDeviceArgument(const QString& text);

// The "ports" key of a port number ("com3") and back; 0 for a key that names no port 1..16.
QString portKey(int port);
int portFromKey(const QString& key);

}  // namespace q5
