// q5ctl service: the factory procedures of the adjustment window and Modify of the read/write
// window, for production lines that calibrate one radio after another.

#include <QEventLoop>
#include <cstdio>
#include <functional>

#include "StopSignals.h"
#include "VerbRun.h"
#include "service/CalibrationFields.h"
#include "service/ServiceFile.h"
#include "service/ServiceFrames.h"
#include "session/ServiceProcedures.h"
#include "session/Session.h"

namespace q5::cli {

namespace {

// Starts a procedure and waits here, with the event loop running, for its result. SIGINT,
// SIGTERM and SIGHUP stop it before its next block: nothing is then returned, the run having
// stopped with the signal's exit code and said how the procedure ended.
template <typename Start>
std::optional<ServiceResult> finishedProcedure(VerbRun& run, const QString& action,
                                               ServiceProcedures& procedures, Start start) {
  // These two are written by the lambda below through references. They are declared before the
  // loop so that they outlive it, and with it the connection.
  ServiceResult result;
  bool done = false;
  QEventLoop loop;
  // The loop is the connection's context object: when it is destroyed on return, the connection
  // goes too, and a later `finished` cannot write to locals that are gone.
  QObject::connect(&procedures, &ServiceProcedures::finished, &loop,
                   [&](const ServiceResult& ended) {
                     result = ended;
                     done = true;
                     loop.quit();
                   });
  // Installed before the procedure starts, so that a signal during the start is caught as well,
  // and removed on return. The action runs from the event loop and not in the signal handler,
  // which is why it may print and call stop. A second signal ends the program by default action.
  const StopSignals stopSignals([&procedures] {
    printWarning(QStringLiteral("stopping before the next block; the closing frame follows"));
    procedures.stop();
  });
  // std::invoke takes both forms the callers pass: a pointer to a member function without
  // arguments, and a lambda that hands its own argument to the procedure.
  std::invoke(start, procedures);
  // The procedure may finish while it is being started. Its quit() then comes before exec() and
  // has no effect, so entering the loop would wait for a signal that has already been emitted.
  if (!done) loop.exec();
  // The received signal decides, not the result: a procedure that still ended well after SIGINT
  // counts as stopped. The exit code is 128 plus the signal number, so SIGINT, number 2, gives
  // 130.
  if (stopSignals.received() == 0) return result;
  const QString ended = result.ok() ? QStringLiteral("the procedure had ended") : result.detail();
  run.stop(stopSignals.exitCode(), QStringLiteral("service %1 stopped by %2: %3")
                                       .arg(action, stopSignals.receivedName(), ended));
  return std::nullopt;
}

const char ServiceUsage[] =
    "Usage: q5ctl service ACTION [options]\n"
    "\n"
    "Actions:\n"
    "  read [-o FILE.r17]    read the calibration values; print them or save a service file\n"
    "  adjust -i FILE.r17    write the model, the band and the service file's calibration\n"
    "  aging                 start the radio's aging\n"
    "  supply                measure the supply and store its calibration (standard 3.7 V)\n"
    "  squelch               adjust the squelch\n"
    "  modify --class 0..3   set the transmit-duty class\n"
    "\n"
    "q5ctl service ACTION --help lists the options of an action.\n";

// Tells how a procedure ended and gives the exit code for it. A remark of a procedure that ended
// well (a block left alone) is a warning.
int report(VerbRun& run, const QString& action, const std::optional<ServiceResult>& finished) {
  // An empty result means that finishedProcedure has already stopped the run with its own message
  // and code; nothing more is printed.
  if (!finished) return run.exitCode();
  const ServiceResult& result = *finished;
  // Each failure stops the run with its own code and then leaves the switch, so that the code
  // returned is the one the run recorded. A busy procedure is reported like a failed link.
  switch (result.outcome) {
    case ServiceResult::Outcome::Done:
      if (!result.detail().isEmpty()) printWarning(result.detail());
      return ExitSuccess;
    case ServiceResult::Outcome::PortFailed:
      run.stop(ExitPortFailed, QStringLiteral("cannot open the port: ") + result.detail());
      break;
    case ServiceResult::Outcome::LinkFailed:
    case ServiceResult::Outcome::Busy:
      run.stop(ExitExchangeFailed,
               QStringLiteral("service %1 failed: %2").arg(action, result.detail()));
      break;
    case ServiceResult::Outcome::Refused:
      run.stop(ExitBadUsage, QStringLiteral("service %1 refused: %2").arg(action, result.detail()));
      break;
  }
  return run.exitCode();
}

// The start every action shares: its options, the settings file and the session, the port.
bool start(VerbRun& run, const QStringList& arguments) {
  // The order matters, and the first step that fails skips the rest. The port is only selected
  // here; one that cannot be opened comes back from the procedure as PortFailed.
  return run.parse(arguments) && run.startSession() && run.selectPort();
}

int runServiceRead(const QString& action, const QStringList& arguments) {
  VerbRun run(QStringLiteral("service ") + action,
              QStringLiteral("q5ctl service read: reads the radio's calibration values "
                             "and prints them, one EditNNN=value a line, or saves them "
                             "to a service file as the factory window's Save would."));
  const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                  QStringLiteral("The service file to save (*.r17), in the "
                                                 "settings file's code page."),
                                  QStringLiteral("FILE"));
  run.addOption(output);
  // The same steps as in start(), with the standard streams settled between parsing and the
  // session, because the output file may be one of them.
  if (!run.parse(arguments) || !run.useStandardStreams({}, {run.fileArgument(output)}) ||
      !run.startSession() || !run.selectPort())
    return run.exitCode();

  Session& session = run.session();
  // A file that cannot be saved is refused before the radio is read, not after.
  const QString path = run.parser().value(output);
  // Without -o the path is empty and must not be checked; the values are then printed.
  if (run.parser().isSet(output)) {
    // The code page comes from the session, so this check cannot move ahead of startSession.
    const Done savable = checkServiceFileSave(path, session.shell.codePage());
    if (!savable.ok()) {
      run.badUsage(savable.problem().text() + QStringLiteral(" The radio was not read."));
      return run.exitCode();
    }
  }
  const std::optional<ServiceResult> result =
      finishedProcedure(run, action, session.service(), &ServiceProcedures::readCalibration);
  // Covers both a stopped and a failed procedure. The calibration texts are looked at only after
  // this line, so values from an incomplete read are neither printed nor saved.
  if (!result || !result->ok()) return report(run, action, result);

  const CalibrationTexts texts = session.calibration.texts();
  if (run.parser().isSet(output)) {
    // The earlier check does not guarantee the save, so its result is tested again; the message
    // then says that the read itself went well.
    const Done saved = saveServiceFile(path, texts, session.shell.codePage());
    if (!saved.ok()) {
      run.badUsage(QStringLiteral("the calibration values were read but not saved: ") +
                   saved.problem().text());
      return run.exitCode();
    }
    return report(run, action, result);
  }
  // Lines follow the field order of the service file, not the numeric order. Field 7 with the text
  // 12 gives "Edit7=12"; the text is put in last, so a percent sign in it is not taken for a
  // placeholder.
  for (const int number : serviceFileFieldOrder())
    printOutput(QStringLiteral("Edit%1=%2").arg(number).arg(texts.value(number)));
  return report(run, action, result);
}

int runServiceAdjust(const QString& action, const QStringList& arguments) {
  VerbRun run(QStringLiteral("service ") + action,
              QStringLiteral("q5ctl service adjust: opens a service file as the factory "
                             "window's Open would and writes the model, the selected "
                             "band of the settings file and the calibration values to "
                             "the radio."));
  const QCommandLineOption input({QStringLiteral("i"), QStringLiteral("input")},
                                 QStringLiteral("The service file to write (*.r17)."),
                                 QStringLiteral("FILE"));
  run.addOption(input);
  if (!run.parse(arguments)) return run.exitCode();
  // Refused before the session starts and the port is selected.
  if (!run.parser().isSet(input)) {
    run.badUsage(QStringLiteral("service adjust needs the service file to write: -i FILE.r17"));
    return run.exitCode();
  }
  if (!run.useStandardStreams({run.fileArgument(input)}, {}) || !run.startSession() ||
      !run.selectPort())
    return run.exitCode();

  Session& session = run.session();
  // Loading needs the session's code page, yet comes before the procedure: a file that cannot be
  // read is refused while nothing has been sent.
  const Result<CalibrationTexts> texts =
      loadServiceFile(run.parser().value(input), session.shell.codePage());
  if (!texts.ok()) {
    run.badUsage(texts.problem().text());
    return run.exitCode();
  }
  // The procedure is started without arguments, so the values have to be in the session's
  // calibration before it begins.
  session.calibration.setTexts(*texts);
  return report(run, action,
                finishedProcedure(run, action, session.service(), &ServiceProcedures::adjust));
}

int runServiceAging(const QString& action, const QStringList& arguments) {
  VerbRun run(QStringLiteral("service ") + action,
              QStringLiteral("q5ctl service aging: sends the aging frequency to the "
                             "radio in service mode."));
  // Aging has no options of its own, so the shared start is enough; a refusal has already been
  // recorded in the run.
  if (!start(run, arguments)) return run.exitCode();
  return report(run, action,
                finishedProcedure(run, action, run.session().service(), &ServiceProcedures::aging));
}

// There are three ways to end: the procedure fails or is stopped, it ends well with a supply in
// range, or it ends well with a supply out of range. The last is an error for the caller although
// the outcome is Done.
int runServiceSupply(const QString& action, const QStringList& arguments) {
  VerbRun run(QStringLiteral("service ") + action,
              QStringLiteral("q5ctl service supply: measures the supply (the standard "
                             "is 3.7 V) and stores its calibration value. Prints \"OK "
                             "!\" or, for a supply out of range, \"Fail !\" with the "
                             "value, and then ends with exit code 1."));
  if (!start(run, arguments)) return run.exitCode();

  ServiceProcedures& procedures = run.session().service();
  // The procedures object is held by reference because it is asked for the measured value once the
  // procedure has ended.
  const std::optional<ServiceResult> result =
      finishedProcedure(run, action, procedures, &ServiceProcedures::adjustSupply);
  // Must come before supplyValue() is dereferenced below, as a value is only counted on after a
  // procedure that ended well.
  if (!result || !result->ok()) return report(run, action, result);
  const QString shown = run.session().calibration.supplyResult.text();
  // Printed before the result is judged, so the value appears on standard output for a good supply
  // and for a failed one.
  printOutput(
      QStringLiteral("%1 (calibration value %2)").arg(shown).arg(*procedures.supplyValue()));
  // Nothing went wrong on the line, but the radio is not calibrated: a production line must not
  // pass it on.
  if (shown == SupplyFail) {
    // report() would give ExitSuccess for this outcome, so the run is stopped here directly, with
    // the procedure's detail as the reason.
    run.stop(ExitExchangeFailed, QStringLiteral("service %1: %2").arg(action, result->detail()));
    return run.exitCode();
  }
  return ExitSuccess;
}

int runServiceSquelch(const QString& action, const QStringList& arguments) {
  VerbRun run(QStringLiteral("service ") + action,
              QStringLiteral("q5ctl service squelch: adjusts the squelch by entering "
                             "and leaving the radio's service mode."));
  // As for aging, the shared start does all the preparation, and report turns the result into
  // messages and the exit code.
  if (!start(run, arguments)) return run.exitCode();
  return report(
      run, action,
      finishedProcedure(run, action, run.session().service(), &ServiceProcedures::adjustSquelch));
}

int runServiceModify(const QString& action, const QStringList& arguments) {
  // The list of classes is built ahead of the run because the help text of --class and the message
  // for a wrong value both show it. A class's position in the list is the number the user gives.
  const QStringList classes = serviceframes::dutyClasses();
  QStringList classList;
  for (int i = 0; i < classes.size(); ++i)
    classList << QStringLiteral("%1 %2").arg(i).arg(classes.at(i));
  VerbRun run(QStringLiteral("service ") + action,
              QStringLiteral("q5ctl service modify: sets the radio's transmit-duty "
                             "class, as Modify of the read/write window does."));
  const QCommandLineOption dutyClass(
      QStringLiteral("class"),
      QStringLiteral("The transmit-duty class: %1.").arg(classList.join(QStringLiteral(", "))),
      QStringLiteral("0..3"));
  run.addOption(dutyClass);
  if (!run.parse(arguments)) return run.exitCode();
  if (!run.parser().isSet(dutyClass)) {
    run.badUsage(QStringLiteral("service modify needs the duty class: --class 0..3"));
    return run.exitCode();
  }
  // The flag is needed because a failed conversion returns 0, which is a valid class: "abc" would
  // otherwise set class 0.
  bool isNumber = false;
  const QString value = run.parser().value(dutyClass);
  const int classIndex = value.toInt(&isNumber);
  // The upper bound follows the list, while "0..3" in the texts is fixed; if the number of classes
  // changes, those texts have to change with it.
  if (!isNumber || classIndex < 0 || classIndex >= classes.size()) {
    run.badUsage(QStringLiteral("--class %1: the duty class is one of %2")
                     .arg(value, classList.join(QStringLiteral(", "))));
    return run.exitCode();
  }
  // Modify runs on the port that the read/write window holds open, and leaves it open.
  if (!run.startSession() || !run.openPort()) return run.exitCode();
  Session& session = run.session();
  // modify takes the class as an argument, so a lambda wraps the call; it holds its own copy of
  // the index.
  const std::optional<ServiceResult> result = finishedProcedure(
      run, action, session.service(), [classIndex](ServiceProcedures& p) { p.modify(classIndex); });
  // Closed before the result is looked at, so the port is released after a success, a failure and
  // a stop by signal alike.
  session.link.closePort();
  return report(run, action, result);
}

}  // namespace

// Chooses the action by the second argument and hands over the rest; the exit code of the action
// is returned unchanged.
int runService(const QStringList& arguments) {
  using Runner = int (*)(const QString&, const QStringList&);
  const QList<std::pair<QString, Runner>> actions = {
      {QStringLiteral("read"), runServiceRead},       {QStringLiteral("adjust"), runServiceAdjust},
      {QStringLiteral("aging"), runServiceAging},     {QStringLiteral("supply"), runServiceSupply},
      {QStringLiteral("squelch"), runServiceSquelch}, {QStringLiteral("modify"), runServiceModify},
  };

  // value() gives an empty string when there is no second argument, which leads to the message
  // about a missing action at the end.
  const QString action = arguments.value(1);
  // Applies only where the action should stand: in "service read --help" the action is "read", and
  // its own parser gets the --help.
  if (action == QLatin1String("-h") || action == QLatin1String("--help")) {
    std::fputs(ServiceUsage, stdout);
    return ExitSuccess;
  }
  // Dropping the first argument turns "service read -o FILE" into "read -o FILE", so the options
  // start right after the name. An action matches only when it is spelled exactly as in the list.
  for (const auto& [name, runner] : actions) {
    // The action stands in for the program's name, so that each action parses its own options.
    if (name == action) return runner(name, arguments.mid(1));
  }
  // An option in the action's place, such as "--port", is told apart from a misspelt action,
  // because the user has to correct something different.
  if (action.isEmpty() || action.startsWith(QLatin1Char('-')))
    printError(QStringLiteral("service needs an action before its options"));
  else
    printError(QStringLiteral("unknown service action \"%1\"").arg(action));
  // After an error the usage goes to standard error, so that a caller reading standard output gets
  // nothing; when asked for with --help it goes to standard output.
  std::fputs(ServiceUsage, stderr);
  return ExitBadUsage;
}

}  // namespace q5::cli
