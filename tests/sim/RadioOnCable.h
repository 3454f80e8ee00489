#pragma once

#include <QSignalSpy>

#include "EventWaits.h"
#include "RadioMemory.h"
#include "SimulatedRadio.h"
#include "link/MemoryPort.h"

namespace q5::test {

// The program's end of an in-memory cable whose other end holds a simulated radio. Frames are
// written as hex text; everything the radio sends back collects in `received`.
class RadioOnCable {
 public:
  explicit RadioOnCable(const sim::RadioOptions& options = {}) : radio(options) {
    MemoryPort::connectPair(program, radioEnd);
    radio.attach(radioEnd);
    program.open();
    QObject::connect(&program, &SerialPortDevice::readyRead,
                     [this] { received += program.readAll(); });
  }

  void send(const QString& hex) { program.write(sim::hexBytes(hex)); }

  // Sends the frames and collects `count` bytes of answer, or what came within the limit.
  QString request(const QString& hex, int count, int limitMs = 2000) {
    received.clear();
    send(hex);
    // A timeout shows in what the caller compares.
    static_cast<void>(waitUntil(&program, &SerialPortDevice::readyRead, limitMs,
                                [&] { return received.size() >= count; }));
    return sim::hexText(received);
  }

  // Sends the frames and returns what came back once the radio has taken `frames` more frames.
  // A radio without a turnaround or line timing answers a frame as it takes it, so that all of
  // its answer waits at the program's end by then, only not yet announced.
  QString settle(const QString& hex, int frames = 1) {
    received.clear();
    const qsizetype before = radio.receivedFrames().size();
    send(hex);
    static_cast<void>(waitUntil(&radioEnd, &SerialPortDevice::readyRead, 2000,
                                [&] { return radio.receivedFrames().size() >= before + frames; }));
    takeWaiting();
    return sim::hexText(received);
  }

  // Sends bytes and returns what came back once the radio has taken them all, whether they
  // make a frame or not; for a radio without a turnaround or line timing, as settle().
  QString answerTo(const QString& hex) {
    received.clear();
    QSignalSpy taken(&radioEnd, &SerialPortDevice::readyRead);
    send(hex);
    static_cast<void>(taken.wait(2000));
    takeWaiting();
    return sim::hexText(received);
  }

  // Takes into `received` what has come to the program's end and was not announced yet.
  void takeWaiting() {
    for (QByteArray bytes = program.readAll(); !bytes.isEmpty(); bytes = program.readAll())
      received += bytes;
  }

  MemoryPort program{QStringLiteral("program")};
  MemoryPort radioEnd{QStringLiteral("radio")};
  sim::SimulatedRadio radio;
  QByteArray received;
};

// Frames as the program writes them.
inline QString handshakeFrame(const QString& word = QStringLiteral("TARVOS")) {
  return QStringLiteral("02") + sim::hexText(word.toLatin1());
}
inline QString handshakeReply(const QString& word = QStringLiteral("tarvos")) {
  return QStringLiteral("06") + sim::hexText(word.toLatin1());
}
inline QString serviceHandshakeFrame(const QString& word = QStringLiteral("TARVOS")) {
  return QStringLiteral("0206") + sim::hexText(word.toLatin1());
}

}  // namespace q5::test
