// The program's end of a serial line, at the level of file descriptors.
#pragma once

#include <QByteArray>
#include <QString>

namespace q5::test {

// What comes in on the descriptor until `count` bytes have come or `limitMs` has passed.
QByteArray readBytes(int fd, qsizetype count, int limitMs);

// A serial device opened raw at 9600 baud, as the program's serial port opens it.
class SerialLine {
 public:
  SerialLine() = default;
  SerialLine(const SerialLine&) = delete;
  SerialLine& operator=(const SerialLine&) = delete;
  ~SerialLine() { close(); }

  [[nodiscard]] bool open(const QString& device);
  void close();

  // Writes the bytes one at a time, half a millisecond apart, as a program's serial port lets
  // them out; false when a byte could not be written.
  bool write(const QByteArray& bytes);
  // What came, once `count` bytes have come or the time is up.
  QByteArray read(qsizetype count, int limitMs) { return readBytes(fd_, count, limitMs); }

 private:
  int fd_ = -1;
};

}  // namespace q5::test
