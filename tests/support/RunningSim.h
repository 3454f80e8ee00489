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

  // Starts radiosim with its options and takes the devices it serves from its first lines,
  // as many as its --count asks for; false when it did not start or named too few devices. A
  // stopped radiosim may be started again.
  [[nodiscard]] bool start(const QStringList& arguments);
  // Sends the signal and waits for the line radiosim prints once it has handled it
  // ("unplugged" for SIGUSR1, "plugged" for SIGUSR2); false when none came.
  bool signal(int signalNumber);
  // Ends radiosim with the signal (SIGTERM and SIGINT let it save its images first); true when
  // it ended by itself with exit code 0. Afterwards log() holds what it wrote on stderr.
  bool stop(int signalNumber = SIGTERM);
  // What radiosim wrote on stderr up to stop(): its frame log with --log, its messages.
  QString log() const { return log_; }
  // Waits, with the event loop running, until radiosim has written `text` on stderr `count`
  // times in all since it started (with --log, "programming 57" once per block write it
  // received); false when it did not within the limit.
  bool waitForLog(const QString& text, int count = 1, int limitMs = 20000);
  // How often radiosim has written `text` on stderr since it started, of what has come so far.
  qsizetype logCount(const QString& text);

  // The device to open ("/dev/pts/3"), the first of `devices`; valid after start().
  QString device;
  // Every device radiosim serves, radio 1 first.
  QStringList devices;

 private:
  bool readLine(QString& line);

  QProcess process_;
  QString log_;
};

}  // namespace q5::test
