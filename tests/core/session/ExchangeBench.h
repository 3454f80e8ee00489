// The program's session and a simulated radio on an in-memory cable, with the exchange between
// them. The test sits on the cable: it sees every frame the program sends, and it can keep the
// radio from hearing some of them.
#pragma once

#include <QSignalSpy>
#include <QStringList>
#include <functional>
#include <memory>

#include "EventWaits.h"
#include "RadioBackup.h"
#include "RadioMemory.h"
#include "SimulatedRadio.h"
#include "TestPaths.h"
#include "controls/SystemLocale.h"
#include "link/MemoryPort.h"
#include "session/RadioExchange.h"
#include "session/Session.h"
#include "settings/ShellSettings.h"

namespace q5::test {

inline const QString Handshake = QStringLiteral("02544152564F53");
inline const QString EndFrame = QStringLiteral("646F");

// The requests of the shared part after the hand-shake: sales date, administrator, factory date,
// user, password, model.
inline QStringList identificationRequests() {
  return {"52406008", "52406808", "52404008", "52404808", "52405008", "52407008"};
}

// Every frame of a whole read, in order.
inline QStringList readFrames() {
  QStringList frames{Handshake};
  frames << identificationRequests() << "52407808";
  for (int channel = 1; channel <= 16; ++channel) {
    const quint16 address = sim::channelAddress(channel);
    for (const int block : {int(address), address + 8})
      frames << "52" + QString::number(block, 16).toUpper() + "08";
  }
  frames << "52409008"
         << "52408008"
         << "52408808" << EndFrame;
  return frames;
}

// Runs the exchange that `start` starts to its end, processing events meanwhile, and gives its
// result.
inline ExchangeResult finishedExchange(RadioExchange& exchange,
                                       const std::function<void()>& start) {
  ExchangeResult result;
  bool done = false;
  const QMetaObject::Connection heard =
      QObject::connect(&exchange, &RadioExchange::finished, [&](const ExchangeResult& ended) {
        result = ended;
        done = true;
      });
  start();
  if (!waitUntil(&exchange, &RadioExchange::finished, 60000, [&] { return done; }))
    result.message = "the exchange never ended";
  QObject::disconnect(heard);
  return result;
}

inline ExchangeResult finishedExchange(RadioExchange& exchange, ExchangeKind kind) {
  return finishedExchange(exchange, [&] { exchange.start(kind); });
}

class ExchangeBench {
 public:
  explicit ExchangeBench(const sim::RadioOptions& options = sampleRadio())
      : session(locale, std::make_unique<MemoryPortFactory>()), radio(options), exchange(session) {
    session.setLanguageDirs({sourceDir() + QStringLiteral("/lang")});
    ShellSettings settings;
    settings.language = 2;
    settings.bands = {QStringLiteral("400-470MHz"), QStringLiteral("400-430MHz")};
    session.startUp(settings);

    MemoryPort::connectPair(program, radioEnd);
    radioEnd.setAlwaysOpen(true);
    QObject::connect(&radioEnd, &SerialPortDevice::readyRead, [this] { overhear(); });
    QObject::connect(&radio, &sim::SimulatedRadio::transmit,
                     [this](const QByteArray& bytes) { radioEnd.write(bytes); });
    session.link.attachPort(&program);
    program.open();  // as the read/write dialog does when it is shown
    // The classic write, frame for frame; safe writes set their own.
    exchange.setWriteSafety({false, false, false});
  }

  static sim::RadioOptions sampleRadio() {
    sim::RadioOptions options;
    options.sample = true;
    return options;
  }

  ExchangeResult run(ExchangeKind kind) { return finishedExchange(exchange, kind); }
  ExchangeResult restore(const QString& path, const Backup& backup,
                         const RestoreOptions& options = {}) {
    return finishedExchange(exchange, [&] { exchange.startRestore(path, backup, options); });
  }

  // A backup of what the radio holds now, as a write's backup takes it.
  Backup radioBackup() const { return backupOfMemory(radio.memory()); }

  // The frames the program sent that start with this text.
  QStringList sentStartingWith(const QString& head) const {
    QStringList frames;
    for (const QString& frame : sent)
      if (frame.startsWith(head)) frames << frame;
    return frames;
  }

  FixedLocale locale{u'.', false};
  Session session;
  MemoryPort program{QStringLiteral("program")};
  MemoryPort radioEnd{QStringLiteral("radio")};
  sim::SimulatedRadio radio;
  RadioExchange exchange;

  // Every frame the program put on the cable, one per write, as hex text.
  QStringList sent;
  // Hand-shakes the radio does not hear, from the first on.
  int handshakesLost = 0;
  // The radio hears nothing at all.
  bool radioDeaf = false;

 private:
  void overhear() {
    const QByteArray bytes = radioEnd.readAll();
    const QString hex = sim::hexText(bytes);
    sent << hex;
    if (radioDeaf) return;
    if (hex == Handshake && handshakesLost > 0) {
      --handshakesLost;
      return;
    }
    radio.receive(bytes);
  }
};

}  // namespace q5::test
