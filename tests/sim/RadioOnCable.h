#pragma once

#include <QCoreApplication>
#include <QTest>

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
    static_cast<void>(QTest::qWaitFor([&] { return received.size() >= count; }, limitMs));
    return sim::hexText(received);
  }

  // Sends the frames and returns what came back once the radio has taken `frames` more frames
  // and the line has had time to deliver an answer.
  QString settle(const QString& hex, int frames = 1) {
    received.clear();
    const qsizetype before = radio.receivedFrames().size();
    send(hex);
    static_cast<void>(
        QTest::qWaitFor([&] { return radio.receivedFrames().size() >= before + frames; }, 2000));
    QTest::qWait(30);
    return sim::hexText(received);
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
