#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>

#include "EventWaits.h"
#include "RadioMemory.h"
#include "SimulatedRadio.h"
#include "info/DeviceInfo.h"
#include "link/MemoryPort.h"
#include "link/PortFactory.h"
#include "link/SerialLink.h"
#include "service/CalibrationValues.h"
#include "service/ServiceFrames.h"
#include "session/ServiceProcedures.h"
#include "settings/ShellState.h"

namespace q5::test {

// Stands on the cable between the program and the radio. It passes everything on, notes every
// frame the program sends, and answers the frames it has been told to answer itself (a busy
// radio, a wrong acknowledge) instead of passing them on. Each write of the program arrives as
// one piece on an in-memory cable, so each piece is one frame.
class Relay : public QObject {
 public:
  explicit Relay(MemoryPort& radioEnd) {
    programSide.setAlwaysOpen(true);
    radioSide.setAlwaysOpen(true);
    MemoryPort::connectPair(radioSide, radioEnd);
    connect(&programSide, &SerialPortDevice::readyRead, this, [this] {
      const QString frame = sim::hexText(programSide.readAll());
      sent.append(frame);
      QStringList& replies = scripted[frame];
      if (replies.isEmpty())
        radioSide.write(sim::hexBytes(frame));
      else
        programSide.write(sim::hexBytes(replies.takeFirst()));
    });
    connect(&radioSide, &SerialPortDevice::readyRead, this,
            [this] { programSide.write(radioSide.readAll()); });
  }

  // The next times `frame` is sent, these replies come back instead of the radio's, in order.
  void answer(const QString& frame, const QStringList& replies) { scripted[frame] += replies; }

  MemoryPort programSide{QStringLiteral("relay, program side")};
  MemoryPort radioSide{QStringLiteral("relay, radio side")};
  QStringList sent;
  QHash<QString, QStringList> scripted;
};

// A simulated radio on the selected port, and the program's side: shell, device information,
// calibration values, the link and the factory procedures.
struct ServiceBench {
  explicit ServiceBench(const sim::RadioOptions& options = {}) : radio(options) {
    radio.attach(radioEnd);
    ports.addDevice(shell.portDevice(), &relay.programSide);
    shell.modelSelected();
  }

  // The program's own port on the cable, for Modify, which runs on the port the read/write
  // window holds.
  void attachWindowPort() {
    MemoryPort::connectPair(windowPort, relay.programSide);
    link.attachPort(&windowPort);
    windowPort.open();
  }

  // Each procedure runs to its end, with events processed meanwhile, and gives its result.
  ServiceResult readCalibration() {
    return finished([this] { procedures.readCalibration(); });
  }
  ServiceResult adjust() {
    return finished([this] { procedures.adjust(); });
  }
  ServiceResult aging() {
    return finished([this] { procedures.aging(); });
  }
  ServiceResult adjustSupply() {
    return finished([this] { procedures.adjustSupply(); });
  }
  ServiceResult adjustSquelch() {
    return finished([this] { procedures.adjustSquelch(); });
  }
  ServiceResult modify(int classIndex) {
    return finished([this, classIndex] { procedures.modify(classIndex); });
  }

  template <typename Start>
  ServiceResult finished(Start start) {
    ServiceResult result = ServiceResult::busy(Problem(QStringLiteral("the procedure never ended")));
    bool done = false;
    const QMetaObject::Connection heard = QObject::connect(
        &procedures, &ServiceProcedures::finished, [&](const ServiceResult& ended) {
          result = ended;
          done = true;
        });
    start();
    static_cast<void>(
        waitUntil(&procedures, &ServiceProcedures::finished, 60000, [&] { return done; }));
    QObject::disconnect(heard);
    return result;
  }

  MemoryPort radioEnd{QStringLiteral("radio")};
  sim::SimulatedRadio radio;
  Relay relay{radioEnd};
  MemoryPortFactory ports;
  MemoryPort windowPort{QStringLiteral("read/write window port")};
  ShellState shell;
  DeviceInfo info;
  CalibrationValues values;
  SerialLink link;
  ServiceProcedures procedures{link, ports, shell, info, values};
};

// Frames as the program sends them with the default hand-shake word.
inline const QString Handshake = QStringLiteral("02544152564F53");
inline const QString ServiceHandshake = QStringLiteral("0206544152564F53");
inline const QString Status = QStringLiteral("0600");
inline const QString Closing = QStringLiteral("64016F");
inline const QString Busy = QStringLiteral("090009");

}  // namespace q5::test
