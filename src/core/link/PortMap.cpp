/*
 * Maps the port numbers 1 to 16 to device paths and converts between ports and their text forms. A
 * lookup tries the devices of this run, then the saved ones, and computes a default when neither
 * has an entry. The setters drop bad numbers and empty paths, so neither map ever holds one and a
 * lookup need not check for them. Parsing and key conversion apply the same range test, and
 * isSameLine compares devices by what the system says they are where it can.
 */
#include "link/PortMap.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace q5 {

DevicePlatform thisDevicePlatform() {
#if defined(Q_OS_MACOS)
  return DevicePlatform::MacOS;
#elif defined(Q_OS_WIN)
  return DevicePlatform::Windows;
#else
  return DevicePlatform::Linux;
#endif
}

namespace {

// The macOS device of a port: the (port - first)th call-out node of its family.
QString macDevice(int port, const QStringList& nodes) {
  // Gives the first port number of the name's family, to be compared with first below; 0 matches
  // no port. The general "cu." test must come last, or it would claim the USB names as well.
  const auto family = [](const QString& name) {
    if (name.startsWith(QLatin1String("cu.usbserial"))) return 1;
    if (name.startsWith(QLatin1String("cu.usbmodem"))) return 5;
    if (name.startsWith(QLatin1String("cu.")) && !name.contains(QLatin1String("Bluetooth")))
      return 9;
    return 0;
  };
  // Port 6 gives first 5, so it asks for index 1, the second modem node.
  const int first = port <= 4 ? 1 : port <= 8 ? 5 : 9;
  QStringList members;
  for (const QString& name : nodes)
    if (family(name) == first) members.append(name);
  // Sorting makes the choice independent of the order in which the nodes were passed in.
  members.sort();
  // With a single modem node, port 6 fails this test (1 < 1) and falls through to the family's
  // pattern.
  if (port - first < members.size()) return QStringLiteral("/dev/") + members.at(port - first);
  static const char* const familyNames[] = {"/dev/cu.usbserial-*", "/dev/cu.usbmodem*",
                                            "/dev/cu.*"};
  // The first ports 1, 5 and 9 become the indexes 0, 1 and 2.
  return QString::fromLatin1(familyNames[(first - 1) / 4]);
}

}  // namespace

QString PortMap::defaultDevice(int port) {
  QStringList nodes;
  // The folder is read at every call, so a macOS default can change as devices come and go.
  // QDir::System is needed because device nodes are not regular files.
  if (thisDevicePlatform() == DevicePlatform::MacOS)
    nodes = QDir(QStringLiteral("/dev")).entryList({QStringLiteral("cu.*")}, QDir::System);
  return defaultDevice(port, thisDevicePlatform(), nodes);
}

QString PortMap::defaultDevice(int port, DevicePlatform platform, const QStringList& nodes) {
  // The arithmetic below relies on this check: port 0 would give macDevice the index -1.
  if (!isPortNumber(port)) return {};
  switch (platform) {
    case DevicePlatform::Windows:
      return QStringLiteral("COM%1").arg(port);
    case DevicePlatform::MacOS:
      return macDevice(port, nodes);
    case DevicePlatform::Linux:
      break;
  }
  // USB programming cables first, then USB modems (CDC ACM), then the built-in serial ports.
  if (port <= 4) return QStringLiteral("/dev/ttyUSB%1").arg(port - 1);
  // Counting restarts at 0 in every family: port 7 is /dev/ttyACM2 and port 16 is /dev/ttyS7.
  if (port <= 8) return QStringLiteral("/dev/ttyACM%1").arg(port - 5);
  return QStringLiteral("/dev/ttyS%1").arg(port - 9);
}

QString PortMap::device(int port) const {
  if (!isPortNumber(port)) return {};
  if (run_.contains(port)) return run_.value(port);
  if (saved_.contains(port)) return saved_.value(port);
  return defaultDevice(port);
}

void PortMap::setSavedDevice(int port, const QString& path) {
  if (isPortNumber(port) && !path.isEmpty()) saved_.insert(port, path);
}

void PortMap::setSavedDevices(const QMap<int, QString>& devices) {
  saved_.clear();
  // Going through setSavedDevice filters the entries; a port whose entry is dropped falls back to
  // its default, as the old entries are already cleared.
  for (auto it = devices.cbegin(); it != devices.cend(); ++it) setSavedDevice(it.key(), it.value());
}

void PortMap::setRunDevice(int port, const QString& path) {
  // Kept apart from saved_, so that savedDevices() does not carry a device of this run into the
  // settings file.
  if (isPortNumber(port) && !path.isEmpty()) run_.insert(port, path);
}

Result<PortDeviceArgument> parsePortDeviceArgument(const QString& text) {
  const QString where = QStringLiteral("--port-device \"%1\"").arg(text);
  // The first equals sign splits the text, so the path may contain more of them: "1=/dev/a=b"
  // gives the device "/dev/a=b".
  const qsizetype equals = text.indexOf(QLatin1Char('='));
  if (equals < 0)
    return Problem(QStringLiteral("expected N=PATH, for example 1=/dev/ttyUSB0"), where);
  bool isNumber = false;
  // Spaces around the number are accepted, whereas the path is later taken exactly as written.
  const int port = text.left(equals).trimmed().toInt(&isNumber);
  if (!isNumber || !PortMap::isPortNumber(port))
    return Problem(QStringLiteral("the port number must be 1 to 16"), where);
  const QString device = text.mid(equals + 1);
  if (device.isEmpty()) return Problem(QStringLiteral("the device path is missing"), where);
  return PortDeviceArgument{port, device};
}

QString portKey(int port) {
  return QStringLiteral("com%1").arg(port);
}

int portFromKey(const QString& key) {
  // The prefix may be in any case, so "COM3" gives 3 although portKey writes "com3".
  if (!key.startsWith(QLatin1String("com"), Qt::CaseInsensitive)) return 0;
  bool isNumber = false;
  const int port = key.mid(3).toInt(&isNumber);
  // "com03" or "com+3" would be a different key from the one written back: refuse them.
  return isNumber && PortMap::isPortNumber(port) && key.mid(3) == QString::number(port) ? port : 0;
}

bool isSameLine(const QString& first, const QString& second) {
#ifdef Q_OS_UNIX
  // A port name without a folder is one of /dev, as QSerialPort takes it.
  const auto deviceOf = [](const QString& name, struct stat& status) {
    const QString path = name.startsWith(u'/') ? name : QStringLiteral("/dev/") + name;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0;
  };
  struct stat one {};
  struct stat other {};
  if (deviceOf(first, one) && deviceOf(second, other)) {
    // Character devices are compared by the device number they stand for, so two separate nodes
    // for one line match. Anything else is the same only if it is the same file on the same file
    // system.
    if (S_ISCHR(one.st_mode) && S_ISCHR(other.st_mode)) return one.st_rdev == other.st_rdev;
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
  }
  // Reached when either name cannot be looked up, so an unplugged device equals nothing but its
  // own spelling.
  return first == second;
#else
  // Windows names a port once ("COM3"), in any case.
  return first.compare(second, Qt::CaseInsensitive) == 0;
#endif
}

}  // namespace q5
