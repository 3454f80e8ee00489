// radiosim: a simulated radio on a pseudo-terminal or a serial device, for trying the program
// and q5ctl without a radio.

#include <fcntl.h>
#include <unistd.h>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>

#include "ImageFile.h"
#include "RadioOptions.h"
#include "SimulatedRadio.h"
#include "TerminalLine.h"

using namespace q5;
using namespace q5::sim;

namespace {

constexpr int ExitBadOption = 2;
constexpr int ExitLineFailed = 1;

int signalPipe[2] = {-1, -1};

void onSignal(int signalNumber) {
  const char byte = char(signalNumber);
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// SIGINT and SIGTERM end the event loop through a pipe, so that the images are saved on the
// way out like on a normal exit.
bool catchTerminationSignals(QCoreApplication& app) {
  if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
  QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
    char byte = 0;
    while (::read(signalPipe[0], &byte, 1) > 0) {
    }
    app.quit();
  });
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  return sigaction(SIGINT, &action, nullptr) == 0 && sigaction(SIGTERM, &action, nullptr) == 0;
}

void printError(const QString& message) {
  std::fprintf(stderr, "radiosim: %s\n", qPrintable(message));
  std::fflush(stderr);
}

int badOption(const QString& message) {
  printError(message);
  return ExitBadOption;
}

// An image file kept in step with one of the radio's memories. A missing file is created on
// the first save.
struct KeptImage {
  QString path;

  bool save(const QByteArray& image) const {
    if (path.isEmpty()) return true;
    QString error;
    if (sim::saveImage(path, image, error)) return true;
    printError(error);
    return false;
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("radiosim"));

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("A simulated radio. Prints the device to open as the first line."));
  parser.addHelpOption();
  const QCommandLineOption ptyOption(QStringLiteral("pty"),
                                     QStringLiteral("Serve a new pseudo-terminal (default)."));
  const QCommandLineOption deviceOption(QStringLiteral("device"),
                                        QStringLiteral("Serve an existing serial device."),
                                        QStringLiteral("PATH"));
  const QCommandLineOption imageOption(
      QStringLiteral("image"), QStringLiteral("Memory image file (64 KiB), loaded and kept."),
      QStringLiteral("FILE"));
  const QCommandLineOption serviceImageOption(QStringLiteral("service-image"),
                                              QStringLiteral("Service memory image file (64 KiB)."),
                                              QStringLiteral("FILE"));
  const QCommandLineOption handshakeOption(QStringLiteral("handshake"),
                                           QStringLiteral("Hand-shake word (default TARVOS)."),
                                           QStringLiteral("WORD"));
  const QCommandLineOption passwordOption(QStringLiteral("password"),
                                          QStringLiteral("Communication password digits."),
                                          QStringLiteral("DIGITS"));
  const QCommandLineOption bandOption(QStringLiteral("band"),
                                      QStringLiteral("Band LLL-HHH or none (default 400-470)."),
                                      QStringLiteral("BAND"));
  const QCommandLineOption modelOption(QStringLiteral("model"),
                                       QStringLiteral("Model 0, 1 or none (default 0)."),
                                       QStringLiteral("MODEL"));
  const QCommandLineOption echoOption(QStringLiteral("echo"),
                                      QStringLiteral("Echo every byte (single-wire cable)."));
  const QCommandLineOption paceOption(QStringLiteral("pace"),
                                      QStringLiteral("Take the real time of a 9600-baud line."));
  const QCommandLineOption latencyOption(QStringLiteral("latency"),
                                         QStringLiteral("Turnaround before each reply."),
                                         QStringLiteral("MS"));
  const QCommandLineOption failOption(
      QStringLiteral("fail"),
      QStringLiteral("Inject one fault: #N or @ADDR, then silent|garbage|short|nak|late|lie. A "
                     "lie acknowledges a write without storing it; @ADDR:lie waits for the "
                     "first write of ADDR."),
      QStringLiteral("WHEN:KIND"));
  const QCommandLineOption logOption(QStringLiteral("log"),
                                     QStringLiteral("Trace every frame on stderr."));
  const QCommandLineOption sampleOption(QStringLiteral("sample"),
                                        QStringLiteral("Fill the memory with sample channels."));
  const QCommandLineOption busyOption(
      QStringLiteral("busy"),
      QStringLiteral("Answer the first N status requests of each service session busy."),
      QStringLiteral("N"));
  const QCommandLineOption supplyOption(
      QStringLiteral("supply"), QStringLiteral("The four supply readings (default 0x80..0x83)."),
      QStringLiteral("R1,R2,R3,R4"));
  parser.addOptions({ptyOption, deviceOption, imageOption, serviceImageOption, handshakeOption,
                     passwordOption, bandOption, modelOption, echoOption, paceOption, latencyOption,
                     failOption, logOption, sampleOption, busyOption, supplyOption});

  if (!parser.parse(QCoreApplication::arguments())) return badOption(parser.errorText());
  if (parser.isSet(QStringLiteral("help"))) {
    std::fputs(qPrintable(parser.helpText()), stdout);
    return 0;
  }
  if (!parser.positionalArguments().isEmpty())
    return badOption(
        QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));
  if (parser.isSet(ptyOption) && parser.isSet(deviceOption))
    return badOption(QStringLiteral("--pty and --device exclude each other"));

  RadioOptions options;
  QString error;
  const auto check = [&](const QCommandLineOption& option, auto read) {
    return !parser.isSet(option) || read(parser.value(option));
  };
  const bool valid =
      check(
          handshakeOption,
          [&](const QString& v) { return parseHandshakeWord(v, options.handshakeWord, error); }) &&
      check(passwordOption,
            [&](const QString& v) { return parsePassword(v, options.password, error); }) &&
      check(bandOption, [&](const QString& v) { return parseBand(v, options.band, error); }) &&
      check(modelOption, [&](const QString& v) { return parseModel(v, options.model, error); }) &&
      check(latencyOption,
            [&](const QString& v) { return parseMilliseconds(v, options.latencyMs, error); }) &&
      check(busyOption,
            [&](const QString& v) { return parseCount(v, options.busyCount, error); }) &&
      check(supplyOption,
            [&](const QString& v) { return parseSupply(v, options.supply, error); }) &&
      check(failOption, [&](const QString& v) {
        options.fault = InjectedFault::parse(v, error);
        return options.fault.has_value();
      });
  if (!valid) return badOption(error);
  options.echo = parser.isSet(echoOption);
  options.pace = parser.isSet(paceOption);
  options.sample = parser.isSet(sampleOption);
  options.keepFrames = false;

  SimulatedRadio radio(options);

  // A kept image is the radio's memory as it was left; options given now still apply to it.
  const KeptImage image{parser.value(imageOption)};
  if (!image.path.isEmpty() && QFileInfo::exists(image.path)) {
    QByteArray bytes;
    if (!sim::loadImage(image.path, bytes, error)) return badOption(error);
    radio.setMemory(bytes);
    if (parser.isSet(sampleOption)) radio.loadSample();
    if (parser.isSet(modelOption)) radio.setModel(options.model);
    if (parser.isSet(bandOption)) radio.setBand(options.band);
    if (parser.isSet(passwordOption)) radio.setPassword(options.password);
  }
  const KeptImage serviceImage{parser.value(serviceImageOption)};
  if (!serviceImage.path.isEmpty() && QFileInfo::exists(serviceImage.path)) {
    QByteArray bytes;
    if (!sim::loadImage(serviceImage.path, bytes, error)) return badOption(error);
    radio.setServiceMemory(bytes);
  }
  QObject::connect(&radio, &SimulatedRadio::memoryWritten, &radio,
                   [&] { image.save(radio.memory()); });
  QObject::connect(&radio, &SimulatedRadio::serviceMemoryWritten, &radio,
                   [&] { serviceImage.save(radio.serviceMemory()); });
  if (parser.isSet(logOption)) {
    QObject::connect(&radio, &SimulatedRadio::frameLogged, &radio,
                     [](const QString& line) { printError(line); });
  }

  sim::TerminalLine line;
  const bool opened = parser.isSet(deviceOption)
                          ? line.openDevice(parser.value(deviceOption), error)
                          : line.openPseudoTerminal(error);
  if (!opened) {
    printError(error);
    return ExitLineFailed;
  }
  QObject::connect(&line, &sim::TerminalLine::received, &radio, &SimulatedRadio::receive);
  QObject::connect(&radio, &SimulatedRadio::transmit, &line, &sim::TerminalLine::send);
  int exitCode = 0;
  QObject::connect(&line, &sim::TerminalLine::failed, &app, [&](const QString& reason) {
    printError(reason);
    exitCode = ExitLineFailed;
    app.quit();
  });
  if (!catchTerminationSignals(app)) {
    printError(QStringLiteral("cannot catch termination signals"));
    return ExitLineFailed;
  }

  std::printf("%s\n", qPrintable(line.devicePath()));
  std::fflush(stdout);

  app.exec();

  const bool memorySaved = image.save(radio.memory());
  const bool serviceSaved = serviceImage.save(radio.serviceMemory());
  return memorySaved && serviceSaved ? exitCode : ExitLineFailed;
}
