// q5ctl write: opens a channel file and writes it to the radio, or to many radios at once.

#include "FleetRun.h"
#include "JsonOutput.h"
#include "VerbRun.h"
#include "base/SecretMemory.h"
#include "fleet/FleetNames.h"
#include "info/DeviceInfo.h"
#include "session/Session.h"

namespace q5::cli {

namespace {

// The options are shared constants because runWrite adds them to the parser and the functions
// below look them up there by the same objects. A new option must also go into runWrite's list,
// since QCommandLineParser answers isSet and value just for options it has been given.
const QCommandLineOption InputOption({QStringLiteral("i"), QStringLiteral("input")},
                                     QStringLiteral("The channel file to write (*.tr19)."),
                                     QStringLiteral("FILE"));
const QCommandLineOption UserOption(QStringLiteral("user"),
                                    QStringLiteral("Also store this user name in the radio (up "
                                                   "to 7 characters)."),
                                    QStringLiteral("NAME"));
const QCommandLineOption UserNamesOption(
    QStringLiteral("user-names"),
    QStringLiteral("A user name for each radio, in the order of --port, separated by commas."),
    QStringLiteral("A,B,C"));
const QCommandLineOption UserNameFileOption(
    QStringLiteral("user-name-file"),
    QStringLiteral("A user name for each radio, one per line, in the order of --port."),
    QStringLiteral("FILE"));
const QCommandLineOption NewPasswordOption(
    QStringLiteral("new-password"),
    QStringLiteral("Also set this new communication password (up to 12 digits). As for "
                   "--password, - reads it from standard input (the second line when "
                   "--password is - too), and Q5_NEW_PASSWORD gives it without the option. "
                   "An empty one is refused: give --remove-password to remove the password."),
    QStringLiteral("PW"));
const QCommandLineOption RemovePasswordOption(
    QStringLiteral("remove-password"),
    QStringLiteral("Also remove the radio's communication password, so that it takes an empty "
                   "one."));
const QCommandLineOption ReportOption(
    QStringLiteral("report"),
    QStringLiteral("Add a row for each radio to this CSV file: time, port, device, model, band, "
                   "user, factory and sales date, result, exit code, blocks written, backup."),
    QStringLiteral("FILE.csv"));
const QCommandLineOption WatchOption(
    QStringLiteral("watch"),
    QStringLiteral("Keep going, for a production line: write each radio that answers on a port, "
                   "once while it stays connected, until Ctrl+C; the radios in progress are "
                   "finished first."));

// The user names of a fleet's radios, one per port, from --user-names or --user-name-file;
// nothing given gives an empty list. False when they are refused, the reason printed.
bool fleetUserNames(VerbRun& run, int portCount, QStringList& names) {
  const QCommandLineParser& parser = run.parser();
  const bool listed = parser.isSet(UserNamesOption);
  const bool filed = parser.isSet(UserNameFileOption);
  // With neither option the list stays empty, so the loop in writeFleet that hands out names does
  // nothing.
  if (!listed && !filed) return true;
  if (listed && filed)
    return run.badUsage(QStringLiteral("--user-names and --user-name-file exclude each other"));
  if (parser.isSet(UserOption)) {
    return run.badUsage(
        QStringLiteral("--user gives every radio one name; it cannot be combined with %1")
            .arg(listed ? QStringLiteral("--user-names") : QStringLiteral("--user-name-file")));
  }
  const QString source =
      listed ? QStringLiteral("--user-names")
             : QStringLiteral("--user-name-file %1").arg(parser.value(UserNameFileOption));
  const Result<QStringList> read = listed ? userNamesFromList(parser.value(UserNamesOption))
                                          : userNamesFromFile(parser.value(UserNameFileOption));
  if (!read) return run.badUsage(read.problem().within(source).text());
  // writeFleet pairs names with ports by position, so a list of another length would leave ports
  // without a name or names without a port. Two names for three ports stop the run with
  // "--user-names gives 2 user names for 3 ports; give one per port".
  if (read->size() != portCount) {
    const auto counted = [](qsizetype count, const char* one, const char* many) {
      return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
    };
    // One arg call with all three texts fills the markers in a single pass, so a "%2" inside a
    // file name in `source` is not taken for a marker.
    return run.badUsage(QStringLiteral("%1 gives %2 for %3; give one per port")
                            .arg(source, counted(read->size(), "user name", "user names"),
                                 counted(portCount, "port", "ports")));
  }
  names = read.value();
  return true;
}

// The new password a write stores, if any. An empty one removes the radio's password, as the
// unset variable of a script would give it: only --remove-password does that, and then neither
// --new-password nor the environment gives another.
bool newPassword(VerbRun& run, std::optional<VerbRun::Secret>& password) {
  const QCommandLineParser& parser = run.parser();
  // This case returns before readSecret, so neither standard input nor Q5_NEW_PASSWORD is looked
  // at. The parser gives an empty value both for a missing --new-password and for an empty one, so
  // just a non-empty one conflicts with the removal.
  if (parser.isSet(RemovePasswordOption)) {
    if (!parser.value(NewPasswordOption).isEmpty())
      return run.badUsage(
          QStringLiteral("--new-password and --remove-password exclude each other"));
    // A Secret with an empty value means removal, while an unset optional means that no new
    // password was asked for. applyIdentityOptions relies on this difference.
    password = VerbRun::Secret{QString(), QStringLiteral("--remove-password")};
    return true;
  }
  // A true return can still leave `password` unset, when neither the option nor the environment
  // gave one.
  if (!run.readSecret(NewPasswordOption, "Q5_NEW_PASSWORD", password)) return false;
  if (password && password->value.isEmpty()) {
    return run.badUsage(QStringLiteral("%1: the new password is empty; give --remove-password "
                                       "to remove the radio's password")
                            .arg(password->source));
  }
  return true;
}

// The --user, --new-password and --remove-password options: what the write also stores.
bool applyIdentityOptions(VerbRun& run) {
  Session& session = run.session();
  // The name is checked before it goes into the session, so a refused one is never stored there.
  if (run.parser().isSet(UserOption)) {
    const QString name = run.parser().value(UserOption);
    if (Done fits = checkUserName(name); !fits)
      return run.badUsage(QStringLiteral("--user: ") + fits.problem().what);
    session.deviceInfo.setUserNameToWrite(name);
  }
  std::optional<VerbRun::Secret> password;
  if (!newPassword(run, password)) return false;
  if (password) {
    keepOutOfCoreDumps();
    // The limit comes from the field that will hold the password, so the check and the message
    // follow it. The empty value of --remove-password passes, as its size is 0.
    if (password->value.size() > session.functions.newPassword.maxLength()) {
      return run.badUsage(QStringLiteral("%1: a password is at most %2 characters")
                              .arg(password->source)
                              .arg(session.functions.newPassword.maxLength()));
    }
    // A password left in the environment must not change the radio's unnoticed.
    if (password->source == QLatin1String("Q5_NEW_PASSWORD"))
      printWarning(QStringLiteral("the new password is taken from %1").arg(password->source));
    // Characters the radio cannot hold are refused by the write before its first frame.
    session.functions.setNewPasswordToWrite(password->value);
  }
  return true;
}

bool isFleet(const VerbRun& run) {
  const QCommandLineParser& parser = run.parser();
  return run.manyPorts() || parser.isSet(UserNamesOption) || parser.isSet(UserNameFileOption) ||
         parser.isSet(ReportOption) || parser.isSet(WatchOption);
}

// The radio that a single write went to, as a fleet's line shows it.
RadioRecord singleRecord(VerbRun& run) {
  Session& session = run.session();
  const ExchangeResult& result = run.lastExchange();
  RadioRecord record;
  const int number = session.shell.PortNumber();
  const QString named = run.parser().value(QStringLiteral("port"));
  bool isNumber = false;
  named.toInt(&isNumber);
  // A port given by number, or left to the settings file, is shown as COM and the session's port
  // number; any other value is shown as typed. So --port 3 does not keep its bare "3", but --port
  // /dev/ttyUSB0 stays as it is, because toInt fails on it.
  record.port = named.isEmpty() || isNumber ? QStringLiteral("COM%1").arg(number) : named;
  record.device = session.shell.portDevice();
  record.identity.model = session.shell.modelList.text();
  record.identity.user = session.deviceInfo.storedUserName.text();
  record.outcome = result.ok ? RadioOutcome::Succeeded : RadioOutcome::Failed;
  record.step = result.step;
  record.channel = result.channel;
  record.exitCode = exitCodeOf(result);
  record.blocksWritten = int(result.written.size());
  record.backup = result.backupPath;
  return record;
}

// A port that does not open ends the run before there is a radio to show. Once the exchange has
// run, its radio line and JSON fields are made for a failure just as for a success, and the exit
// code is chosen last.
int writeOne(VerbRun& run) {
  if (!run.openPort()) return run.exitCode();
  const bool written = run.exchange(ExchangeKind::Write);
  printOutput(radioLine(singleRecord(run), true));
  run.document().insert("radio", deviceInfoJson(run.session()));
  insertFields(run.document(), writeResultJson(run.lastExchange()));
  return written ? ExitSuccess : run.exitCode();
}

int writeFleet(VerbRun& run) {
  // The targets come first because the user names are counted against them and then assigned to
  // them.
  const std::optional<QList<FleetTarget>> found = run.fleetTargets();
  if (!found) return run.exitCode();
  QList<FleetTarget> targets = *found;
  QStringList names;
  if (!fleetUserNames(run, int(targets.size()), names)) return run.exitCode();
  for (int index = 0; index < names.size(); ++index) targets[index].userName = names.at(index);
  const QString report = run.parser().value(ReportOption);
  // The report is checked before the fleet is made, so a file that is refused stops the run while
  // no radio has been written. Without --report the value is empty, and there is nothing to check.
  if (!report.isEmpty()) {
    if (Done fits = checkReportFile(report); !fits) {
      run.badUsage(fits.problem().text());
      return run.exitCode();
    }
  }

  // The clock is read once, when the plan is built from the session. The fleet gets this one plan
  // for the whole run, including radios that turn up later under --watch.
  const Result<ExchangePlan> plan = fleetWritePlan(run.session(), QDateTime::currentDateTime());
  if (!plan) {
    run.badUsage(plan.problem().text());
    return run.exitCode();
  }
  // The plan is copied so that its safety can be set from the command line's options.
  ExchangePlan safePlan = plan.value();
  safePlan.safety = run.writeSafety();
  // The fleet is declared before fleetRun, which works on it, and so is destroyed after it.
  const std::unique_ptr<FleetExchange> fleet = run.newFleet();
  fleet->setPlan(safePlan);
  fleet->setBackupDir(run.backupDir());
  FleetRun fleetRun(*fleet, QStringLiteral("written"), report);
  // json() is also true for --json-lines, so the argument tells the two forms apart. This has to
  // be set before run(), as the lines are printed while radios finish.
  if (run.json()) fleetRun.reportJson(run.jsonLines());
  fleetRun.run(targets, run.parser().isSet(WatchOption));
  // The document is filled after the run, when the results are there; runWrite's finish prints it.
  fleetRun.fillDocument(run.document());
  return fleetRun.exitCode();
}

// Takes the run from its arguments to the write, and returns the exit code at the first step that
// stops it. Checks that need nothing but the options come before the session is started.
int writeRadios(VerbRun& run, const QStringList& arguments) {
  if (!run.parse(arguments)) return run.exitCode();
  if (!run.parser().isSet(InputOption)) {
    run.badUsage(QStringLiteral("write needs the channel file to write: -i FILE.tr19"));
    return run.exitCode();
  }
  // The report is not among the files handed to useStandardStreams below, so "-" is refused for it
  // here.
  if (run.parser().value(ReportOption) == QLatin1String("-")) {
    run.badUsage(
        QStringLiteral("--report -: standard output carries the radio lines; give the "
                       "report a file"));
    return run.exitCode();
  }
  // The order of this chain matters. Standard input is settled first, so -i - together with
  // --new-password - is refused before anything is read. Then startSession takes the --password
  // line and applyIdentityOptions the --new-password line, which makes them the first and second
  // lines when both are "-". Each || stops at the first step that fails.
  if (!run.useStandardStreams({run.fileArgument(InputOption), run.fileArgument(UserNameFileOption)},
                              {}, {NewPasswordOption}) ||
      !run.startSession() || !applyIdentityOptions(run) ||
      !run.openChannelFileInput(run.parser().value(InputOption)))
    return run.exitCode();
  // Any per-radio name, --report or --watch leads to writeFleet even with a single port, because
  // writeOne does not look at those options.
  if (isFleet(run)) return writeFleet(run);
  return writeOne(run);
}

}  // namespace

// The options must all be added before writeRadios, which parses the arguments.
int runWrite(const QStringList& arguments) {
  VerbRun run(QStringLiteral("write"),
              QStringLiteral("Opens a channel file as Open would and writes its channels and "
                             "settings to the radio. By default the radio's blocks are first "
                             "kept as a backup file, only the blocks that differ are written, "
                             "and they are read back to verify them (exit code 4 when they "
                             "differ). Give --port more than once, or --ports all, to write "
                             "many radios at once: a line for each radio as it finishes, then "
                             "a summary; the exit code is the highest of the radios'."));
  for (const QCommandLineOption& option :
       {InputOption, UserOption, UserNamesOption, UserNameFileOption, NewPasswordOption,
        RemovePasswordOption, ReportOption, WatchOption})
    run.addOption(option);
  run.addWriteSafetyOptions();
  run.addFleetOptions();
  run.addJsonOptions(true);
  // Each way out of writeRadios passes through finish, so under --json a run that stopped early
  // still prints its document.
  return run.finish(writeRadios(run, arguments));
}

}  // namespace q5::cli
