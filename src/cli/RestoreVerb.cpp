// q5ctl restore: writes a backup file back to the radio it was taken from.

#include "JsonOutput.h"
#include "VerbRun.h"
#include "file/BackupFile.h"
#include "io/StandardStreams.h"
#include "session/BackupRestore.h"
#include "session/Session.h"

namespace q5::cli {

// Everything that can be refused without the radio is checked before the port is opened: the
// arguments, the backup file and its model. Each way out goes through run.finish with the exit
// code the run holds at that point.
int runRestore(const QStringList& arguments) {
  VerbRun run(QStringLiteral("restore"),
              QStringLiteral("Writes a backup back to the radio it was taken from, of its model "
                             "and band: every backed-up channel, settings and rental block that "
                             "differs from the radio. The radio keeps its password, model, band, "
                             "user name, dates and administrator. A radio whose user name or "
                             "factory date differs from the backup's is refused (exit code 2) "
                             "unless --other-radio is given. The radio is backed up first, and "
                             "the written blocks are verified, as for write. A backup whose blocks "
                             "do not match the digest written when it was taken is refused as "
                             "edited or damaged unless --edited is given."));
  const QCommandLineOption input({QStringLiteral("i"), QStringLiteral("input")},
                                 QStringLiteral("The backup file to restore."),
                                 QStringLiteral("BACKUP"));
  const QCommandLineOption otherRadio(
      QStringLiteral("other-radio"),
      QStringLiteral("Write the backup also to a radio of its model and band whose user name or "
                     "factory date differs from the backup's."));
  const QCommandLineOption withIdentity(
      QStringLiteral("with-identity"),
      QStringLiteral("Also write the backup's user name, factory date, sales date and "
                     "administrator."));
  const QCommandLineOption edited(
      QStringLiteral("edited"),
      QStringLiteral("Restore a backup whose blocks do not match its digest (edited by hand, or "
                     "without a digest), but only when each channel, settings and rental block "
                     "holds what the radio can hold; every block that does not is named."));
  run.addOption(input);
  run.addOption(otherRadio);
  run.addOption(withIdentity);
  run.addOption(edited);
  run.addWriteSafetyOptions();
  run.addJsonOptions();
  if (!run.parse(arguments)) return run.finish(run.exitCode());
  // Tested before the session starts, as a missing option needs no settings to be reported.
  if (!run.parser().isSet(input)) {
    run.badUsage(QStringLiteral("restore needs the backup to write: -i BACKUP"));
    return run.finish(run.exitCode());
  }
  // The backup is an input, so it goes in the first list; the second, for files that are written,
  // is empty.
  if (!run.useStandardStreams({run.fileArgument(input)}, {}) || !run.startSession())
    return run.finish(run.exitCode());

  const QString path = run.parser().value(input);
  // The session must be running by now, because the model check below takes its list of models.
  // Whether --edited was given is decided on loading, so a backup refused for its digest never
  // reaches the radio.
  const Result<BackupToRestore> loaded = loadBackupToRestore(path, run.parser().isSet(edited));
  if (!loaded) {
    run.badUsage(loaded.problem().text());
    return run.finish(run.exitCode());
  }
  // A warning does not stop the restore; it is printed before the port is opened.
  if (!loaded->warning.isEmpty()) printWarning(loaded->warning);
  // Both names refer into `loaded`, which therefore has to live until the restore is over.
  const Backup& backup = loaded->backup;
  const BackupHeader& header = backup.header;
  // The header's model must equal an entry of the model list; a backup of an unlisted model is
  // refused with the port still closed.
  if (!run.session().shell.modelList.entries().contains(header.model)) {
    run.badUsage(QStringLiteral("%1: the backup's model \"%2\" is none this program serves")
                     .arg(shownPath(path), header.model));
    return run.finish(run.exitCode());
  }
  RestoreOptions options;
  // The two options are independent: --other-radio admits a radio with another identity, and
  // --with-identity has the backup's identity written. Neither switches on the other here.
  options.anyRadio = run.parser().isSet(otherRadio);
  options.withIdentity = run.parser().isSet(withIdentity);
  // Names the file that was asked for, not a success: it is also in the document when the port
  // cannot be opened or the restore fails.
  run.document().insert("restored", path);
  if (!run.openPort()) return run.finish(run.exitCode());
  // The result is kept instead of returned at once, because the radio and the outcome of the write
  // belong in the document after a failed restore too.
  const bool restored = run.restore(path, backup, options);
  run.document().insert("radio", deviceInfoJson(run.session()));
  insertFields(run.document(), writeResultJson(run.lastExchange()));
  if (!restored) return run.finish(run.exitCode());
  return run.finish(ExitSuccess);
}

}  // namespace q5::cli
