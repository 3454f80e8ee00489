#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QSocketNotifier;

namespace q5::sim {

// The radio's end of a terminal line: the master side of a pseudo-terminal whose slave the
// program opens as its serial port, or a real serial device. Bytes read from it are handed
// on as they come; bytes to send are written without blocking the event loop.
class TerminalLine : public QObject {
  Q_OBJECT
 public:
  explicit TerminalLine(QObject* parent = nullptr);
  ~TerminalLine() override;

  // Creates a pseudo-terminal in raw mode. The program opens devicePath().
  bool openPseudoTerminal(QString& error);
  // Serves an existing device at 9600 baud, 8 data bits, no parity, one stop bit, raw.
  bool openDevice(const QString& path, QString& error);

  // The path the program opens: the pseudo-terminal's slave, or the device served.
  QString devicePath() const { return path_; }

  void send(const QByteArray& bytes);

 signals:
  void received(const QByteArray& bytes);
  // The line failed for good (a read or write error other than a hang-up).
  void failed(const QString& reason);

 private:
  void start(int fd);
  void readAvailable();
  void writePending();
  void hungUp();
  void checkReopened();

  int fd_ = -1;
  // A pseudo-terminal's slave, held open by the radio itself so that the program may close
  // and reopen its side around each exchange without the master seeing a hang-up.
  int heldSlaveFd_ = -1;
  QString path_;
  QSocketNotifier* readNotifier_ = nullptr;
  QSocketNotifier* writeNotifier_ = nullptr;
  QByteArray pending_;
  QTimer reopenCheck_;
};

}  // namespace q5::sim
