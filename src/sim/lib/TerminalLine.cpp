/*
 * Carries bytes between the Qt event loop and a terminal descriptor on Unix; elsewhere both open
 * calls fail with a message and sending does nothing. Either open call puts the terminal in raw
 * mode and ends in start, which keeps the descriptor and makes the two notifiers. Incoming bytes
 * leave as a signal, while outgoing ones wait in a queue until the terminal takes them. A hang-up
 * moves the watch from the read notifier to a timer that polls for the far side's return.
 */
#include "TerminalLine.h"

#include <QSocketNotifier>

// The line is a POSIX terminal: a pseudo-terminal or a serial device in raw mode.
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#endif

namespace q5::sim {

#ifdef Q_OS_UNIX

namespace {

// While the far side of the line is hung up, how often to look whether it came back.
constexpr int ReopenCheckMs = 20;

QString systemError(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

// Raw bytes at 9600 baud, 8 data bits, no parity, one stop bit, no flow control.
bool makeRaw(int fd) {
  termios settings{};
  if (tcgetattr(fd, &settings) != 0) return false;
  cfmakeraw(&settings);
  cfsetispeed(&settings, B9600);
  cfsetospeed(&settings, B9600);
  // CLOCAL ignores the modem control lines, so a cable without carrier detect still works, and
  // CREAD turns the receiver on. cfmakeraw does not touch the stop bits or hardware flow control,
  // so the next line clears them.
  settings.c_cflag |= CLOCAL | CREAD;
  settings.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  return tcsetattr(fd, TCSANOW, &settings) == 0;
}

// The slave's path of a pseudo-terminal's master.
bool slaveName(int master, char* name, std::size_t size) {
#ifdef Q_OS_LINUX
  return ptsname_r(master, name, size) == 0;
#else
  // radiosim runs on one thread, so the shared buffer of ptsname is safe to copy.
  const char* shared = ptsname(master);
  if (shared == nullptr || std::strlen(shared) >= size) return false;
  std::strcpy(name, shared);
  return true;
#endif
}

}  // namespace

TerminalLine::TerminalLine(QObject* parent) : QObject(parent) {
  reopenCheck_.setInterval(ReopenCheckMs);
  connect(&reopenCheck_, &QTimer::timeout, this, &TerminalLine::checkReopened);
}

TerminalLine::~TerminalLine() {
  if (fd_ >= 0) ::close(fd_);
  if (heldSlaveFd_ >= 0) ::close(heldSlaveFd_);
}

bool TerminalLine::openPseudoTerminal(QString& error) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0) {
    error = QStringLiteral("cannot create a pseudo-terminal: %1").arg(systemError(errno));
    return false;
  }
  char name[256] = {};
  if (grantpt(master) != 0 || unlockpt(master) != 0 || !slaveName(master, name, sizeof name)) {
    // The message is built before close, which may overwrite errno.
    error = QStringLiteral("cannot prepare the pseudo-terminal: %1").arg(systemError(errno));
    ::close(master);
    return false;
  }
  const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0 || !makeRaw(slave)) {
    error = QStringLiteral("cannot set up %1: %2")
                .arg(QString::fromLocal8Bit(name), systemError(errno));
    if (slave >= 0) ::close(slave);
    ::close(master);
    return false;
  }
  fcntl(master, F_SETFD, FD_CLOEXEC);
  // Both transfer loops run until the descriptor reports EAGAIN; a blocking one would stall the
  // event loop there.
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  heldSlaveFd_ = slave;
  path_ = QString::fromLocal8Bit(name);
  start(master);
  return true;
}

bool TerminalLine::openDevice(const QString& path, QString& error) {
  const QByteArray name = path.toLocal8Bit();
  // O_NONBLOCK also keeps open itself from waiting for a carrier, and O_NOCTTY keeps the device
  // from becoming the controlling terminal.
  const int fd = ::open(name.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = QStringLiteral("cannot open %1: %2").arg(path, systemError(errno));
    return false;
  }
  if (!isatty(fd)) {
    error = QStringLiteral("%1 is not a serial device").arg(path);
    ::close(fd);
    return false;
  }
  if (!makeRaw(fd)) {
    error = QStringLiteral("cannot set %1 to 9600 baud 8N1: %2").arg(path, systemError(errno));
    ::close(fd);
    return false;
  }
  path_ = path;
  start(fd);
  return true;
}

void TerminalLine::start(int fd) {
  fd_ = fd;
  readNotifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(readNotifier_, &QSocketNotifier::activated, this, &TerminalLine::readAvailable);
  writeNotifier_ = new QSocketNotifier(fd_, QSocketNotifier::Write, this);
  // A terminal is writable nearly all the time, so with an empty queue this notifier would fire
  // without pause. writePending turns it on only when the terminal is full.
  writeNotifier_->setEnabled(false);
  connect(writeNotifier_, &QSocketNotifier::activated, this, &TerminalLine::writePending);
}

// Drains the descriptor and hands on what it read as one signal, even when a hang-up or an error
// ends the loop after some bytes. End of file and EIO both count as a hang-up, from which the line
// can recover.
void TerminalLine::readAvailable() {
  QByteArray bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n == 0 || errno == EIO) {
      hungUp();
      break;
    }
    // The notifier goes off before the failure is reported, as a descriptor in error could go on
    // waking it.
    readNotifier_->setEnabled(false);
    emit failed(QStringLiteral("reading %1 failed: %2").arg(path_, systemError(errno)));
    break;
  }
  if (!bytes.isEmpty()) emit received(bytes);
}

void TerminalLine::send(const QByteArray& bytes) {
  if (fd_ < 0 || bytes.isEmpty()) return;
  pending_ += bytes;
  // An enabled notifier means older bytes are still waiting; writePending will send the new ones
  // after them, which keeps the order.
  if (!writeNotifier_->isEnabled()) writePending();
}

void TerminalLine::writePending() {
  while (!pending_.isEmpty()) {
    const ssize_t n = ::write(fd_, pending_.constData(), size_t(pending_.size()));
    if (n > 0) {
      // A write may take only part of the queue: of 20 bytes with 12 taken, the last 8 stay for
      // the next turn.
      pending_.remove(0, qsizetype(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      writeNotifier_->setEnabled(true);
      return;
    }
    if (n < 0 && errno == EIO) {
      // Nobody at the other end: the bytes are lost, as on a cable to a closed port.
      pending_.clear();
      break;
    }
    pending_.clear();
    writeNotifier_->setEnabled(false);
    emit failed(QStringLiteral("writing %1 failed: %2").arg(path_, systemError(errno)));
    return;
  }
  writeNotifier_->setEnabled(false);
}

void TerminalLine::hungUp() {
  // A hung-up descriptor stays readable; watching it would spin. Look now and then instead.
  readNotifier_->setEnabled(false);
  if (!reopenCheck_.isActive()) reopenCheck_.start();
}

void TerminalLine::checkReopened() {
  pollfd watch{fd_, POLLIN, 0};
  // poll reports POLLHUP without being asked, and its zero timeout returns at once. If poll fails
  // or the line is still hung up, the timer keeps running for another look.
  if (::poll(&watch, 1, 0) < 0 || (watch.revents & POLLHUP)) return;
  reopenCheck_.stop();
  readNotifier_->setEnabled(true);
  // Bytes that came with the reopening are read at once. Should the line have hung up again,
  // readAvailable restarts the timer through hungUp.
  if (watch.revents & POLLIN) readAvailable();
}

#else

TerminalLine::TerminalLine(QObject* parent) : QObject(parent) {}

TerminalLine::~TerminalLine() = default;

bool TerminalLine::openPseudoTerminal(QString& error) {
  error = QStringLiteral("pseudo-terminals are not available on this platform");
  return false;
}

bool TerminalLine::openDevice(const QString& path, QString& error) {
  error =
      QStringLiteral("serving a serial device (%1) is not available on this platform").arg(path);
  return false;
}

void TerminalLine::send(const QByteArray&) {}

#endif

}  // namespace q5::sim
