#include "link/PortMap.h"

namespace q5 {

QString PortMap::defaultDevice(int port) {
  if (!isPortNumber(port)) return {};
#ifdef Q_OS_WIN
  return QStringLiteral("COM%1").arg(port);
#else
  // USB programming cables first, then USB modems (CDC ACM), then the built-in serial ports.
  if (port <= 4) return QStringLiteral("/dev/ttyUSB%1").arg(port - 1);
  if (port <= 8) return QStringLiteral("/dev/ttyACM%1").arg(port - 5);
  return QStringLiteral("/dev/ttyS%1").arg(port - 9);
#endif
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
  for (auto it = devices.cbegin(); it != devices.cend(); ++it) setSavedDevice(it.key(), it.value());
}

void PortMap::setRunDevice(int port, const QString& path) {
  if (isPortNumber(port) && !path.isEmpty()) run_.insert(port, path);
}

PortDeviceArgument parsePortDeviceArgument(const QString& text) {
  PortDeviceArgument result;
  const qsizetype equals = text.indexOf(QLatin1Char('='));
  if (equals < 0) {
    result.message = QStringLiteral(
                         "--port-device \"%1\": expected N=PATH, for example "
                         "1=/dev/ttyUSB0")
                         .arg(text);
    return result;
  }
  bool isNumber = false;
  const int port = text.left(equals).trimmed().toInt(&isNumber);
  if (!isNumber || !PortMap::isPortNumber(port)) {
    result.message =
        QStringLiteral("--port-device \"%1\": the port number must be 1 to 16").arg(text);
    return result;
  }
  const QString device = text.mid(equals + 1);
  if (device.isEmpty()) {
    result.message = QStringLiteral("--port-device \"%1\": the device path is missing").arg(text);
    return result;
  }
  result.ok = true;
  result.port = port;
  result.device = device;
  return result;
}

QString portKey(int port) {
  return QStringLiteral("com%1").arg(port);
}

int portFromKey(const QString& key) {
  if (!key.startsWith(QLatin1String("com"), Qt::CaseInsensitive)) return 0;
  bool isNumber = false;
  const int port = key.mid(3).toInt(&isNumber);
  // "com03" or "com+3" would be a different key from the one written back: refuse them.
  return isNumber && PortMap::isPortNumber(port) && key.mid(3) == QString::number(port) ? port : 0;
}

}  // namespace q5
