// q5ctl ports: lists every port number and the devices given, and whether each opens now.

#include "JsonOutput.h"
#include "VerbRun.h"
#include "link/PortSurvey.h"
#include "session/Session.h"

namespace q5::cli {

namespace {

// The kind of failure in the line, before its reason.
QString failureWords(PortFailure failure) {
  // The switch has no default, so None leaves it by its break and reaches the "ok" below; a new
  // kind of failure needs a case here, or it would be listed as "ok" too.
  switch (failure) {
    case PortFailure::None:
      break;
    case PortFailure::Missing:
      return QStringLiteral("not present");
    case PortFailure::AccessDenied:
      return QStringLiteral("no permission");
    case PortFailure::InUse:
      return QStringLiteral("in use");
    case PortFailure::Other:
      return QStringLiteral("cannot be opened");
  }
  return QStringLiteral("ok");
}

// The devices given with --port; nothing when one is a port number or empty, the reason printed.
std::optional<QStringList> givenDevices(VerbRun& run, const QCommandLineOption& deviceOption) {
  // An option that was not given yields an empty list, which is a valid answer and differs from
  // the nullopt of a refused value.
  const QStringList devices = run.parser().values(deviceOption);
  for (const QString& device : devices) {
    // Only the success flag of toInt counts: "3" converts and is refused, while "COM3" or
    // "/dev/ttyUSB0" does not convert and is kept.
    bool isNumber = false;
    device.toInt(&isNumber);
    if (device.isEmpty() || isNumber) {
      run.badUsage(QStringLiteral("--port \"%1\": give a serial device; every port number is "
                                  "listed anyway")
                       .arg(device));
      return std::nullopt;
    }
  }
  return devices;
}

// The options are parsed before they are looked up, and a wrong --port is refused before the
// session starts. A port that cannot be opened is part of the listing and does not change the exit
// code.
int listPorts(VerbRun& run, const QStringList& arguments, const QCommandLineOption& deviceOption) {
  if (!run.parse(arguments)) return run.exitCode();
  const std::optional<QStringList> devices = givenDevices(run, deviceOption);
  if (!devices || !run.startSession()) return run.exitCode();
  Session& session = run.session();
  // The numbered ports come first and the given devices after them; the printed lines and the JSON
  // are made from this one list, so their order agrees.
  QList<PortState> states = probeAllPorts(session.shell.portMap(), session.ports());
  states += probeDevices(*devices, session.ports());
  for (const PortState& state : states) printOutput(portLine(state));
  run.document().insert("ports", portsJson(states));
  return ExitSuccess;
}

}  // namespace

QString portLine(const PortState& state) {
  // Port 0 marks a device without a port number, which gets a dash in the first column.
  QStringList columns{state.port == 0 ? QStringLiteral("-") : QString::number(state.port),
                      state.device};
  // The name is left out when it would only repeat the device, so a line has three or four
  // columns.
  if (!state.stableName.isEmpty() && state.stableName != state.device)
    columns << QLatin1Char('(') + state.stableName + QLatin1Char(')');
  QString status = failureWords(state.failure);
  // Line breaks in the reason become spaces to keep one state on one line: port 3 in use with the
  // reason "busy\nretry" ends in "in use: busy retry".
  if (!state.ok && !state.reason.isEmpty())
    status += QStringLiteral(": ") + QString(state.reason).replace(QLatin1Char('\n'), u' ');
  columns << status;
  return columns.join(QStringLiteral("  "));
}

int runPorts(const QStringList& arguments) {
  VerbRun run(QStringLiteral("ports"),
              QStringLiteral("Lists every port number 1 to 16 with its serial device, the "
                             "device's stable name (its link in /dev/serial/by-id) and whether "
                             "it can be opened now, or why not; then each device given with "
                             "--port. Each one is opened and closed at once; nothing is sent."),
              VerbRun::Radio::PortsOnly);
  const QCommandLineOption deviceOption(
      QStringLiteral("port"), QStringLiteral("A serial device to list as well; may be repeated."),
      QStringLiteral("DEVICE"));
  run.addOption(deviceOption);
  run.addJsonOptions();
  return run.finish(listPorts(run, arguments, deviceOption));
}

}  // namespace q5::cli
