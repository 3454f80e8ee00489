// A pseudo-terminal standing in for a serial cable: the program opens the slave device as its
// port, the test holds the master side and plays the radio.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>

#include "SerialLine.h"

namespace q5::test {

class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    if (const char* name = ::ptsname(master_)) slave_ = QString::fromLocal8Bit(name);
  }
  ~PseudoTerminal() {
    if (master_ >= 0) ::close(master_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool isValid() const { return !slave_.isEmpty(); }
  int master() const { return master_; }
  // The device the program opens ("/dev/pts/3").
  QString slave() const { return slave_; }

  bool write(const QByteArray& bytes) {
    return ::write(master_, bytes.constData(), size_t(bytes.size())) == bytes.size();
  }

  // What the program sent, once `count` bytes have come or the time is up.
  QByteArray read(qsizetype count, int limitMs) { return readBytes(master_, count, limitMs); }

 private:
  int master_ = -1;
  QString slave_;
};

}  // namespace q5::test
