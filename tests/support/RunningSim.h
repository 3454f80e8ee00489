// radiosim as a separate process, serving a pseudo-terminal that the test or the program opens.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <csignal>

namespace q5::test {

class RunningSim {
 public:
  RunningSim() = default;
  RunningSim(const RunningSim&) = delete;
  RunningSim& operator=(const RunningSim&) = delete;
  // Stops radiosim as stop() does, and kills it if it does not end.
  ~RunningSim();

  // Starts radiosim with its options and takes the device it serves from its first line;
  // false when it did not start or named no device. A stopped radiosim may be started again.
  [[nodiscard]] bool start(const QStringList& arguments);
  // Ends radiosim with the signal (SIGTERM and SIGINT let it save its images first); true when
  // it ended by itself with exit code 0. Afterwards log() holds what it wrote on stderr.
  bool stop(int signalNumber = SIGTERM);
  // What radiosim wrote on stderr up to stop(): its frame log with --log, its messages.
  QString log() const { return log_; }

  // The device to open ("/dev/pts/3"); valid after start().
  QString device;

 private:
  QProcess process_;
  QString log_;
};

}  // namespace q5::test
