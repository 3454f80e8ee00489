// q5ctl read: reads the radio and saves what it holds as a channel file; or reads many radios
// at once into files named by a template.

#include <QHash>

#include "FleetRun.h"
#include "JsonOutput.h"
#include "VerbRun.h"
#include "fleet/FleetNames.h"
#include "session/ChannelFileCommands.h"
#include "session/ImageBinding.h"
#include "session/Session.h"

namespace q5::cli {

namespace {

// Declared once for the file because the parser is asked for this same option when it is
// registered, when the command line is checked and when each radio's file name is built.
const QCommandLineOption OutputOption(
    {QStringLiteral("o"), QStringLiteral("output")},
    QStringLiteral("The channel file to save (*.tr19). For many radios, a template whose keys "
                   "{port}, {user}, {model} and {date} name each radio's file, such as "
                   "'radio-{port}.tr19'; each value keeps only A-Z, a-z, 0-9, _ and -."),
    QStringLiteral("FILE"));

// One radio of a fleet read, shown in a session of its own, and the file it is saved to.
struct ReadRadio {
  // Points into the records of the FleetRun, so it is valid only while that object lives and its
  // records stay as they are.
  const RadioRecord* record;
  // Holds the radio's contents between showing the image and saving it, since all names are
  // checked in between.
  std::unique_ptr<Session> session;
  QString path;
};

// The file names of the radios; false when two are the same or a name cannot be saved, which
// is printed. `stillUnread` says the radios have not been read yet.
bool checkFileNames(VerbRun& run, const QStringList& paths, const QStringList& ports,
                    bool stillUnread) {
  const QString outcome =
      stillUnread ? QStringLiteral("No radio was read.") : QStringLiteral("No file was saved.");
  // Remembers which port claimed a path, so that a clash can name both radios. The lists of paths
  // and ports must run in parallel, as the same index is used for both.
  QHash<QString, QString> portOfPath;
  for (int index = 0; index < paths.size(); ++index) {
    const QString& path = paths.at(index);
    if (portOfPath.contains(path)) {
      return run.badUsage(QStringLiteral("the radios on %1 and %2 would both be saved to %3; give "
                                         "-o a template that tells them apart. %4")
                              .arg(portOfPath.value(path), ports.at(index), path, outcome));
    }
    portOfPath.insert(path, ports.at(index));
    // The check uses the run's main session, not the session of the radio concerned, which lets it
    // serve before any radio has been read. The first path that fails ends the check.
    if (Done savable = checkChannelFileSave(run.session(), path); !savable)
      return run.badUsage(savable.problem().text() + QLatin1Char(' ') + outcome);
  }
  return true;
}

std::optional<QString> fileNameOf(VerbRun& run, const FleetTarget& target,
                                  const RadioIdentity& identity) {
  // Used twice: before the read with an empty identity, when the template does not need the radio,
  // and after it with the identity that was read. The date is taken anew at each call, so a name
  // containing {date} can differ between the two if midnight passes.
  const Result<QString> name = fileNameFromTemplate(
      run.parser().value(OutputOption),
      RadioNameKeys{target.device, identity.user, identity.model, QDate::currentDate()});
  if (!name) {
    run.badUsage(QStringLiteral("-o: ") + name.problem().text());
    return std::nullopt;
  }
  return name.value();
}

// Works in three stages: check the names that can be known beforehand, read all radios together,
// then show, name and save those that succeeded. Failures of single radios are carried in the exit
// code and do not keep the others from being saved.
int readFleet(VerbRun& run) {
  const std::optional<QList<FleetTarget>> targets = run.fleetTargets();
  if (!targets) return run.exitCode();
  QStringList ports;
  for (const FleetTarget& target : *targets) ports << target.port;
  // A template that depends on what the radio holds cannot be filled in yet; its names are checked
  // only after the read. All others are refused here, before time is spent on the radios.
  const bool namedByRadio = templateNeedsRadio(run.parser().value(OutputOption));
  if (!namedByRadio) {
    QStringList paths;
    for (const FleetTarget& target : *targets) {
      const std::optional<QString> path = fileNameOf(run, target, {});
      if (!path) return run.exitCode();
      paths << *path;
    }
    if (!checkFileNames(run, paths, ports, true)) return run.exitCode();
  }

  const std::unique_ptr<FleetExchange> fleet = run.newFleet();
  // One plan, with one time stamp, serves the whole fleet and has to be set before the run starts.
  fleet->setPlan(exchangePlanOf(run.session(), ExchangeKind::Read, QDateTime::currentDateTime()));
  FleetRun fleetRun(*fleet, QStringLiteral("read"), QString());
  if (run.json()) fleetRun.reportJson(run.jsonLines());
  fleetRun.run(*targets, false);
  // Filled before the names are checked again, so that the document tells how the radios were read
  // even if no file is saved.
  fleetRun.fillDocument(run.document());

  // Each radio read is shown in a session of its own, as a single read would show it, and then
  // saved; every name is checked before the first file is saved.
  std::vector<ReadRadio> radios;
  QStringList paths;
  QStringList readPorts;
  for (int index = 0; index < targets->size(); ++index) {
    // A record is found by its device, not by its position, and a target may have none. The images
    // and block orders further down are asked for by the target's index, so the two ways of lookup
    // must not be mixed.
    const auto finished = std::find_if(
        fleetRun.records().begin(), fleetRun.records().end(),
        [&](const RadioRecord& record) { return record.device == targets->at(index).device; });
    if (finished == fleetRun.records().end() || finished->outcome != RadioOutcome::Succeeded)
      continue;
    // The record is kept by address, and the path stays empty until the name is worked out from
    // the identity just read.
    ReadRadio radio{&*finished, run.newSession(), QString()};
    for (const QString& note :
         showReadImage(*radio.session, fleet->readImage(index), fleet->readOrder(index)))
      printWarning(QStringLiteral("%1: %2").arg(finished->port, note));
    const std::optional<QString> path = fileNameOf(run, targets->at(index), finished->identity);
    // Returning here leaves even the radios already shown unsaved, because saving starts only
    // after this loop.
    if (!path) return run.exitCode();
    radio.path = *path;
    paths << *path;
    readPorts << finished->port;
    radios.push_back(std::move(radio));
  }
  // Runs for every template, also one checked before the read: the names have been built again,
  // and only the radios that were read take part now.
  if (!checkFileNames(run, paths, readPorts, false)) return run.exitCode();
  // Starts from the result of the reads, so a radio that failed still shows in the exit code when
  // all the others are saved.
  int exitCode = fleetRun.exitCode();
  QJsonArray files;
  for (ReadRadio& radio : radios) {
    if (Done saved = saveChannelFile(*radio.session, radio.path); !saved) {
      printError(QStringLiteral("%1: the radio was read but not saved: %2")
                     .arg(radio.record->port, saved.problem().text()));
      // The larger code wins: a failed save raises a lower one to ExitBadUsage but does not hide a
      // higher one from the read. The loop goes on with the next radio.
      exitCode = std::max(exitCode, int(ExitBadUsage));
      continue;
    }
    printOutput(QStringLiteral("%1: saved %2").arg(radio.record->port, radio.path));
    files.append(QJsonObject{{"port", radio.record->port}, {"file", radio.path}});
  }
  // Lists only files that were really saved, and is an empty array when there are none.
  run.document().insert("files", files);
  return exitCode;
}

int readRadio(VerbRun& run, const QStringList& arguments) {
  if (!run.parse(arguments)) return run.exitCode();
  if (!run.parser().isSet(OutputOption)) {
    run.badUsage(QStringLiteral("read needs the channel file to save: -o FILE.tr19"));
    return run.exitCode();
  }
  const QString path = run.parser().value(OutputOption);
  // A brace in the name is enough to take the fleet path, even with a single port:
  // "radio-{port}.tr19" would otherwise be used literally as the file name.
  const bool fleet = run.manyPorts() || path.contains(QLatin1Char('{'));
  if (fleet && path == QLatin1String("-")) {
    run.badUsage(
        QStringLiteral("-o -: the radios of a fleet are each saved to a file of their "
                       "own; give -o a template such as 'radio-{port}.tr19'"));
    return run.exitCode();
  }
  // The first list is for files that are read and the second for files that are written; a channel
  // file is written here, so the first stays empty.
  if (!run.useStandardStreams({}, {run.fileArgument(OutputOption)}) || !run.startSession())
    return run.exitCode();
  if (fleet) return readFleet(run);
  // A file that cannot be saved is refused before the radio is read, not after.
  const Done savable = checkChannelFileSave(run.session(), path);
  if (!savable.ok()) {
    run.badUsage(savable.problem().text() + QStringLiteral(" The radio was not read."));
    return run.exitCode();
  }
  // The exchange leaves what it read in the run's session, from which the device information and
  // the channel file are then taken.
  if (!run.openPort() || !run.exchange(ExchangeKind::Read)) return run.exitCode();

  printDeviceInfo(run.session());
  // Inserted before the save, so that a run whose file could not be written still reports the
  // radio; "file" is added only once the save has succeeded.
  run.document().insert("radio", deviceInfoJson(run.session()));
  const Done saved = saveChannelFile(run.session(), path);
  if (!saved.ok()) {
    run.badUsage(QStringLiteral("the radio was read but not saved: ") + saved.problem().text());
    return run.exitCode();
  }
  run.document().insert("file", path);
  return ExitSuccess;
}

}  // namespace

int runRead(const QStringList& arguments) {
  VerbRun run(QStringLiteral("read"),
              QStringLiteral("Reads the radio and saves its channels and settings to a channel "
                             "file, as Save would. Prints the device information. Give --port "
                             "more than once, or --ports all, to read many radios at once into "
                             "files named by -o's template."));
  // The options must be registered before readRadio parses the arguments. Its exit code, whatever
  // the way out, passes through finish.
  run.addOption(OutputOption);
  run.addFleetOptions();
  run.addJsonOptions(true);
  return run.finish(readRadio(run, arguments));
}

}  // namespace q5::cli
