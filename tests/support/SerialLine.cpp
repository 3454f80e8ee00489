/*
 * Raw byte access to a serial device or pseudo-terminal at 9600 baud. Descriptors are opened
 * non-blocking, so readBytes() does its waiting in poll() against one deadline for the whole read.
 */
#include "SerialLine.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QDeadlineTimer>

namespace q5::test {

QByteArray readBytes(int fd, qsizetype count, int limitMs) {
  QByteArray bytes;
  QDeadlineTimer deadline(limitMs);
  while (bytes.size() < count && !deadline.hasExpired()) {
    pollfd ready{fd, POLLIN, 0};
    // A timeout or failed poll returns to the deadline test, so missing bytes show as a short
    // result.
    if (::poll(&ready, 1, int(deadline.remainingTime())) <= 0) continue;
    char buffer[256];
    // Takes whatever is waiting, so the result can be longer than `count`.
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) bytes.append(buffer, got);
  }
  return bytes;
}

bool SerialLine::open(const QString& device) {
  close();
  fd_ = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd_ < 0) return false;
  termios settings{};
  ::tcgetattr(fd_, &settings);
  ::cfmakeraw(&settings);
  ::cfsetspeed(&settings, B9600);
  return ::tcsetattr(fd_, TCSANOW, &settings) == 0;
}

void SerialLine::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool SerialLine::write(const QByteArray& bytes) {
  // Bytes go out singly with a pause of at least 500 microseconds after each, so 8 bytes take 4 ms
  // or more.
  for (const char byte : bytes) {
    if (::write(fd_, &byte, 1) != 1) return false;
    ::usleep(500);
  }
  return true;
}

}  // namespace q5::test
