// radiosim: simulated radios on pseudo-terminals or a serial device, for trying the program and
// q5ctl without a radio, and for programming a fleet of them at once.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <memory>
#include <vector>

#include "ImageFile.h"
#include "Platform.h"
#include "RadioOptions.h"
#include "SimulatedLine.h"

using namespace q5;
using namespace q5::sim;

namespace {

// Status 2 stands for bad options and for a line that cannot be prepared. Status 1 stands for a
// line that does not open or fails later, for signals that cannot be caught and for images that
// cannot be saved.
constexpr int ExitBadOption = 2;
constexpr int ExitLineFailed = 1;

void printLine(const char* line) {
  std::printf("%s\n", line);
  // Stdout is buffered in blocks when it goes to a pipe, so without the flush a waiting script
  // might not see the line until much later.
  std::fflush(stdout);
}

// SIGINT and SIGTERM end the event loop, so that the images are saved on the way out like on a
// normal exit. SIGUSR1 unplugs every radio and SIGUSR2 plugs in a fresh one on every line; each
// says so on stdout once it is done, for whoever sent it.
bool catchSignals(QCoreApplication& app, const std::vector<std::unique_ptr<SimulatedLine>>& lines) {
  // The handler holds references to app and to the vector of lines, so both must outlive the event
  // loop. In main they are locals that last until after exec has returned.
  return catchLineSignals(app, [&app, &lines](LineSignal signal) {
    switch (signal) {
      case LineSignal::Unplug:
        for (const auto& line : lines) line->unplug();
        printLine("unplugged");
        break;
      case LineSignal::PlugIn:
        for (const auto& line : lines) line->plugIn();
        printLine("plugged");
        break;
      case LineSignal::Stop:
        // This only makes exec return; main saves the images after that.
        app.quit();
    }
  });
}

// Also connected to the lines' problem and logged signals, so trace lines carry the same prefix.
// All of it stays off stdout, which a script reads for the device paths and the answers to
// signals.
void printError(const QString& message) {
  std::fprintf(stderr, "radiosim: %s\n", qPrintable(message));
  std::fflush(stderr);
}

int badOption(const QString& message) {
  printError(message);
  return ExitBadOption;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("radiosim"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Simulated radios, one on each line. Prints the device of each line to open, one per "
      "line, before anything else.\n"
      "SIGUSR1 unplugs every radio: its line stays but hears and answers nothing. SIGUSR2 plugs "
      "a fresh radio into every line: the memories the line started with, a new user name and "
      "factory date, any --fail armed again. radiosim prints \"unplugged\" or \"plugged\" on "
      "stdout once done. SIGINT and SIGTERM save the images and end it.\n"
      "Of N radios, radio K starts with serial number K and each radio plugged in after it "
      "takes K + N, K + 2N and so on. The radio with serial S has the user name DEMO followed "
      "by S (DEMO3, DEMO17; cut to 7 characters) and the factory date S seconds after "
      "2016-03-02 09:15:00, the sample's. A single radio keeps its names and dates until it is "
      "replaced; so does a radio whose kept image holds them, unless --sample is given."));
  parser.addHelpOption();
  const QCommandLineOption ptyOption(QStringLiteral("pty"),
                                     QStringLiteral("Serve a new pseudo-terminal (default)."));
  const QCommandLineOption deviceOption(
      QStringLiteral("device"), QStringLiteral("Serve an existing serial device (one radio)."),
      QStringLiteral("PATH"));
  const QCommandLineOption countOption(
      QStringLiteral("count"),
      QStringLiteral("Serve N radios at once, each on its own pseudo-terminal (1 to 16, "
                     "default 1)."),
      QStringLiteral("N"));
  const QCommandLineOption imageOption(
      QStringLiteral("image"),
      QStringLiteral("Memory image file (64 KiB), loaded and kept. Of several radios, radio K "
                     "keeps FILE with -K before the extension (radio-2.img)."),
      QStringLiteral("FILE"));
  const QCommandLineOption serviceImageOption(
      QStringLiteral("service-image"),
      QStringLiteral("Service memory image file (64 KiB), numbered as --image."),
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
      QStringLiteral("Inject one fault into each radio: #N, @ADDR or W@ADDR, then "
                     "silent|garbage|short|nak|late|lie|long. @ADDR fires on the first frame that "
                     "names ADDR, W@ADDR on the first write of it (not the backup's read "
                     "before). A lie acknowledges a write without storing it; @ADDR:lie waits "
                     "for the first write of ADDR. A long reply has its first four bytes again "
                     "after it."),
      QStringLiteral("WHEN:KIND"));
  const QCommandLineOption failOnOption(
      QStringLiteral("fail-on"), QStringLiteral("Inject the --fail fault into radio K only."),
      QStringLiteral("K"));
  const QCommandLineOption logOption(
      QStringLiteral("log"),
      QStringLiteral("Trace every frame on stderr, each line after [K] when there are several "
                     "radios."));
  const QCommandLineOption sampleOption(QStringLiteral("sample"),
                                        QStringLiteral("Fill the memory with sample channels."));
  const QCommandLineOption busyOption(
      QStringLiteral("busy"),
      QStringLiteral("Answer the first N status requests of each service session busy."),
      QStringLiteral("N"));
  const QCommandLineOption supplyOption(
      QStringLiteral("supply"), QStringLiteral("The four supply readings (default 0x80..0x83)."),
      QStringLiteral("R1,R2,R3,R4"));
  parser.addOptions({ptyOption, deviceOption, countOption, imageOption, serviceImageOption,
                     handshakeOption, passwordOption, bandOption, modelOption, echoOption,
                     paceOption, latencyOption, failOption, failOnOption, logOption, sampleOption,
                     busyOption, supplyOption});

  // Unlike process, parse neither prints nor exits by itself, so a wrong option ends with this
  // program's own message and status. It also leaves --help to the lines below.
  if (!parser.parse(QCoreApplication::arguments())) return badOption(parser.errorText());
  if (parser.isSet(QStringLiteral("help"))) {
    std::fputs(qPrintable(parser.helpText()), stdout);
    return 0;
  }
  if (!parser.positionalArguments().isEmpty())
    return badOption(
        QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));
  // A pseudo-terminal is what radiosim serves by default, so --pty is looked at only here, to
  // refuse it together with --device.
  if (parser.isSet(ptyOption) && parser.isSet(deviceOption))
    return badOption(QStringLiteral("--pty and --device exclude each other"));

  // Starts from the defaults of RadioOptions; the checks below change a field only when its option
  // was given.
  RadioOptions options;
  int count = 1;
  int failingRadio = 0;  // 0: every radio
  QString error;
  // Passes an option that was not given, so its default stands. Otherwise the option's text goes
  // to read, and a false from it ends the chain below.
  const auto check = [&](const QCommandLineOption& option, auto read) {
    return !parser.isSet(option) || read(parser.value(option));
  };
  // The chain stops at the first failure, so error still holds the message of that option. Options
  // are read in the order of this list, not that of the command line. --count has to come before
  // --fail-on because parseRadioNumber is given count: with "--fail-on 3 --count 4" it gets 4,
  // where the reverse order here would hand it the default 1.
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
      check(failOption,
            [&](const QString& v) {
              // parse returns an optional, so the result is stored first and its presence then
              // tells whether the text was understood.
              options.fault = InjectedFault::parse(v, error);
              return options.fault.has_value();
            }) &&
      check(countOption, [&](const QString& v) { return parseRadioCount(v, count, error); }) &&
      check(failOnOption,
            [&](const QString& v) { return parseRadioNumber(v, count, failingRadio, error); });
  if (!valid) return badOption(error);
  // Rules that join two options wait until each has been read, so they hold whatever the order on
  // the command line.
  if (parser.isSet(failOnOption) && !parser.isSet(failOption))
    return badOption(QStringLiteral("--fail-on names the radio of a --fail fault; give --fail"));
  if (count > 1 && parser.isSet(deviceOption))
    return badOption(
        QStringLiteral("--device serves one radio; --count %1 needs pseudo-terminals").arg(count));
  options.echo = parser.isSet(echoOption);
  options.pace = parser.isSet(paceOption);
  options.sample = parser.isSet(sampleOption);
  // The radio's frame and write lists would otherwise grow for as long as radiosim runs. The --log
  // trace does not need them, as it comes through a signal.
  options.keepFrames = false;

  // A QObject can be neither copied nor moved, so the vector owns pointers and may grow while each
  // line keeps its address. Being declared after app, the lines are also destroyed before it.
  std::vector<std::unique_ptr<SimulatedLine>> lines;
  // With --count 3 and --image radio.img the radios keep radio-1.img, radio-2.img and radio-3.img;
  // a single radio keeps the path as given. The path of an option that was not given is empty and
  // stays so, rather than being turned into a numbered name.
  const auto keptPath = [count](const QString& path, int number) {
    return count > 1 && !path.isEmpty() ? numberedImagePath(path, number) : path;
  };
  // Every line is prepared before the first one is opened, so an error in the last radio's setup
  // still ends the run before any device path is printed.
  for (int number = 1; number <= count; ++number) {
    LineSetup setup;
    setup.options = options;
    // With --count 3 and --fail-on 2, radios 1 and 3 lose the fault here. Only this setup's copy
    // is changed, so options still has the fault when radio 2 is set up.
    if (failingRadio != 0 && failingRadio != number) setup.options.fault.reset();
    // The option values alone cannot tell a default from the same value typed out, such as model
    // 0; these three flags can.
    setup.modelGiven = parser.isSet(modelOption);
    setup.bandGiven = parser.isSet(bandOption);
    setup.passwordGiven = parser.isSet(passwordOption);
    setup.imagePath = keptPath(parser.value(imageOption), number);
    setup.serviceImagePath = keptPath(parser.value(serviceImageOption), number);
    setup.number = number;
    setup.count = count;
    auto line = std::make_unique<SimulatedLine>(setup);
    if (!line->prepare(error)) return badOption(error);
    lines.push_back(std::move(line));
  }

  int exitCode = 0;
  for (const auto& line : lines) {
    if (!line->open(parser.value(deviceOption), error)) {
      printError(error);
      return ExitLineFailed;
    }
    QObject::connect(line.get(), &SimulatedLine::problem, &app, printError);
    if (parser.isSet(logOption))
      QObject::connect(line.get(), &SimulatedLine::logged, &app, printError);
    // One failed line ends the run for all radios, but the images of every line are still saved
    // below. exitCode is captured by reference, so main sees the new value once exec returns.
    QObject::connect(line.get(), &SimulatedLine::failed, &app, [&](const QString& reason) {
      printError(reason);
      exitCode = ExitLineFailed;
      app.quit();
    });
  }
  if (!catchSignals(app, lines)) {
    printError(QStringLiteral("cannot catch signals"));
    return ExitLineFailed;
  }

  // The paths go out only when every line is open and the signals are caught. A script that has
  // read them can open the devices or send SIGUSR1 at once, which by default would kill the
  // process. They come in the order of the radio numbers.
  for (const auto& line : lines) std::printf("%s\n", qPrintable(line->devicePath()));
  std::fflush(stdout);

  app.exec();

  bool saved = true;
  // saveImages stands before the && so that it runs for every line; the other way round, the first
  // failure would skip the images of all radios after it.
  for (const auto& line : lines) saved = line->saveImages() && saved;
  // A failed save gives status 1 even after a normal stop. Otherwise the status is 0, or 1 if a
  // line's failure ended the loop.
  return saved ? exitCode : ExitLineFailed;
}
