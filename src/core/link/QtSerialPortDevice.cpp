#include "link/QtSerialPortDevice.h"

#include <QFile>
#include <cerrno>
#include <utility>

#include "base/Wording.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace q5 {

QtSerialPortDevice::QtSerialPortDevice(QString device, QObject* parent)
    : SerialPortDevice(parent), device_(std::move(device)), port_(this) {
  // The port is a child so that it moves to an exchange's worker thread with this device.
  port_.setPortName(device_);
  port_.setBaudRate(QSerialPort::Baud9600);
  port_.setDataBits(QSerialPort::Data8);
  port_.setParity(QSerialPort::NoParity);
  port_.setStopBits(QSerialPort::OneStop);
  port_.setFlowControl(QSerialPort::NoFlowControl);
  connect(&port_, &QSerialPort::readyRead, this, &SerialPortDevice::readyRead);
  connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialPortDevice::handleError);
}

QtSerialPortDevice::~QtSerialPortDevice() {
  close();
}

bool QtSerialPortDevice::waitForReadyRead(int msecs) {
  return port_.isOpen() && port_.waitForReadyRead(msecs);
}

bool QtSerialPortDevice::open() {
  if (port_.isOpen()) return true;
  if (!lockLine()) return false;
  if (port_.open(QIODevice::ReadWrite)) {
    error_.clear();
    failure_ = PortFailure::None;
    return true;
  }
  error_ = QStringLiteral("%1: %2").arg(device_, port_.errorString());
  failure_ = classifyOpenError(port_.error());
  port_.clearError();
  unlockLine();
  return false;
}

// QSerialPort's own guards against a second user are its lock file, named after the port's name
// (another name of the same device has another), and TIOCEXCL, which does not hold against
// root. An exclusive lock on the device holds whatever the name, in this process as in another:
// two users of one line would eat each other's replies. It is taken on a descriptor of its own
// before QSerialPort sets the line up, so that a refused open leaves the holder's line alone.
bool QtSerialPortDevice::lockLine() {
#ifdef Q_OS_UNIX
  lockDescriptor_ = ::open(QFile::encodeName(systemLocation()).constData(),
                           O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  // A device that does not open is for QSerialPort to report.
  if (lockDescriptor_ < 0) return true;
  if (::flock(lockDescriptor_, LOCK_EX | LOCK_NB) != 0) {
    error_ = QStringLiteral("%1: %2").arg(device_, qt_error_string(errno));
    unlockLine();
    failure_ = PortFailure::InUse;
    return false;
  }
#endif
  return true;
}

void QtSerialPortDevice::unlockLine() {
#ifdef Q_OS_UNIX
  if (lockDescriptor_ >= 0) ::close(lockDescriptor_);
  lockDescriptor_ = -1;
#endif
}

void QtSerialPortDevice::close() {
  if (!port_.isOpen()) return;
  port_.flush();
#ifdef Q_OS_UNIX
  // Closing restores the line settings found at open; the last frame (the end frame of an
  // exchange, typically) must have left at 9600 baud before that happens.
  ::tcdrain(int(port_.handle()));
#endif
  port_.close();
  unlockLine();
}

bool QtSerialPortDevice::write(const QByteArray& bytes) {
  if (!port_.isOpen()) {
    error_ = wording(Wording::PortNotOpenError).arg(device_);
    return false;
  }
  if (port_.write(bytes) != bytes.size()) {
    error_ = QStringLiteral("%1: %2").arg(device_, port_.errorString());
    port_.clearError();
    return false;
  }
  port_.flush();
  return true;
}

void QtSerialPortDevice::handleError(QSerialPort::SerialPortError error) {
  // A device that vanishes while open (a USB cable pulled out) leaves a port that can do
  // nothing but fail: close it so that the next frame reports it instead of vanishing.
  if (error != QSerialPort::ResourceError || !port_.isOpen()) return;
  error_ = QStringLiteral("%1: %2").arg(device_, port_.errorString());
  port_.clearError();
  port_.close();
}

PortFailure QtSerialPortDevice::classifyOpenError(QSerialPort::SerialPortError error) const {
  switch (error) {
    case QSerialPort::DeviceNotFoundError:
      return PortFailure::Missing;
    case QSerialPort::OpenError:
      return PortFailure::InUse;
    case QSerialPort::PermissionError: {
#ifdef Q_OS_UNIX
      // A refused open, a busy line and a lock file held by another program all come as a
      // permission error; the device file itself tells them apart.
      const QByteArray path = QFile::encodeName(systemLocation());
      if (::access(path.constData(), F_OK) != 0) return PortFailure::Missing;
      if (::access(path.constData(), R_OK | W_OK) != 0) return PortFailure::AccessDenied;
#endif
      // Windows refuses a port held by another program with "access denied".
      return PortFailure::InUse;
    }
    default:
      return PortFailure::Other;
  }
}

QString QtSerialPortDevice::systemLocation() const {
#ifdef Q_OS_UNIX
  if (!device_.startsWith(u'/')) return QStringLiteral("/dev/") + device_;
#endif
  return device_;
}

std::unique_ptr<SerialPortDevice> QtSerialPortFactory::create(const QString& device) {
  return std::make_unique<QtSerialPortDevice>(device);
}

}  // namespace q5
