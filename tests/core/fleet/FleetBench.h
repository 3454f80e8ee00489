// A session and several simulated radios, each on an in-memory cable of its own, with a fleet
// exchange between them; the session's own ports reach radio n as COMn. A radio can be unplugged
// (it hears nothing) and a new one plugged in.
#pragma once

#include <QtTest>
#include <memory>
#include <vector>

#include "EventWaits.h"
#include "RadioMemory.h"
#include "SimulatedRadio.h"
#include "TestPaths.h"
#include "controls/SystemLocale.h"
#include "fleet/FleetExchange.h"
#include "link/MemoryPort.h"
#include "link/PortFactory.h"
#include "protocol/BlockProtocol.h"
#include "radio/MemoryMap.h"
#include "session/Session.h"
#include "settings/ShellSettings.h"

namespace q5::test {

// The blocks every radio of a fleet write holds afterwards: the channels and settings.
inline QList<quint16> channelsAndSettings() {
  using namespace memorymap;
  QList<quint16> blocks;
  for (int channel = 1; channel <= kChannelCount; ++channel)
    blocks << channelAddress(channel) << quint16(channelAddress(channel) + BlockSize);
  return blocks << SettingsBlockA << SettingsBlockB << RentalDtmfBlock;
}

// The blocks the radio holds that differ from the plan's image, by address.
inline QStringList differingBlocks(const sim::SimulatedRadio& radio, const ExchangePlan& plan) {
  QStringList differing;
  for (const quint16 address : channelsAndSettings()) {
    if (radio.block(address) != plan.image.bytes(address)) differing << blockText(address);
  }
  return differing;
}

// One cable's far end and the radio on it.
class CabledRadio {
 public:
  explicit CabledRadio(const QString& device, const sim::RadioOptions& options)
      : end(device + QStringLiteral(" radio end")) {
    end.setAlwaysOpen(true);
    plugIn(options);
    QObject::connect(&end, &SerialPortDevice::readyRead, [this] {
      const QByteArray bytes = end.readAll();
      if (radio)
        radio->receive(bytes);
      else
        unheard << sim::hexText(bytes);
    });
  }
  // A new radio answers on the cable from now on.
  void plugIn(const sim::RadioOptions& options) {
    radio = std::make_unique<sim::SimulatedRadio>(options);
    QObject::connect(radio.get(), &sim::SimulatedRadio::transmit,
                     [this](const QByteArray& bytes) { end.write(bytes); });
  }
  // Nothing answers on the cable.
  void unplug() { radio.reset(); }

  MemoryPort end;
  std::unique_ptr<sim::SimulatedRadio> radio;
  // What reached the cable while no radio was plugged in, one write of the program's a line.
  QStringList unheard;
};

class FleetBench {
 public:
  explicit FleetBench(int count, const sim::RadioOptions& options = sampleRadio())
      : session(locale, std::make_unique<MemoryPortFactory>()), fleet(ports) {
    session.setLanguageDirs({sourceDir() + QStringLiteral("/lang")});
    ShellSettings settings;
    settings.language = 2;
    settings.bands = {QStringLiteral("400-470MHz"), QStringLiteral("400-430MHz")};
    session.startUp(settings);
    for (int index = 0; index < count; ++index) addRadio(options);
    fleet.setBackupDir(backups.path());
    QObject::connect(&fleet, &FleetExchange::radioFinished,
                     [this](int target, const RadioRecord&) { finishedTargets << target; });
  }

  static sim::RadioOptions sampleRadio() {
    sim::RadioOptions options;
    options.sample = true;
    return options;
  }

  CabledRadio& addRadio(const sim::RadioOptions& options) {
    const QString device = QStringLiteral("/dev/ttyFLEET%1").arg(radios.size() + 1);
    radios.push_back(std::make_unique<CabledRadio>(device, options));
    ports.addDevice(device, &radios.back()->end);
    // The session's ports know the radio too, as port COMn of its port map.
    sessionPorts().addDevice(device, &radios.back()->end);
    session.shell.portMap().setRunDevice(int(radios.size()), device);
    targets << FleetTarget{QStringLiteral("COM%1").arg(radios.size()), device, std::nullopt, false};
    return *radios.back();
  }

  // Channel 1 of the session differs from the sample radio's, so that every radio has blocks to
  // take.
  void changeFirstChannel() {
    const DisplayWords& w = session.words();
    const QStringList cells{"433.02500", w.off, "433.02500", "67.0", w.high, w.narrow,
                            w.on,        w.off, w.on,        w.off,  w.on,   w.compander};
    for (int column = 1; column <= 12; ++column)
      session.channels.setCell(column, 1, cells.at(column - 1));
  }

  // The factory the session was made with.
  MemoryPortFactory& sessionPorts() { return static_cast<MemoryPortFactory&>(session.ports()); }

  // The session's channels and settings as every radio is to hold them.
  ExchangePlan writePlan() {
    const Result<ExchangePlan> plan = fleetWritePlan(session, QDateTime::currentDateTime());
    if (!plan) qWarning("%s", qPrintable(plan.problem().text()));
    return plan ? plan.value() : ExchangePlan();
  }

  // Runs the fleet once on every target and waits for its end.
  bool runOnce(const ExchangePlan& plan) {
    bool ended = false;
    const QMetaObject::Connection heard =
        QObject::connect(&fleet, &FleetExchange::finished, [&ended] { ended = true; });
    fleet.setPlan(plan);
    fleet.start(targets);
    const bool finished =
        waitUntil(&fleet, &FleetExchange::finished, 60000, [&ended] { return ended; });
    QObject::disconnect(heard);
    return finished;
  }

  QTemporaryDir backups;
  FixedLocale locale{u'.', false};
  MemoryPortFactory ports;
  Session session;
  std::vector<std::unique_ptr<CabledRadio>> radios;
  QList<FleetTarget> targets;
  FleetExchange fleet;
  QList<int> finishedTargets;
};

}  // namespace q5::test
