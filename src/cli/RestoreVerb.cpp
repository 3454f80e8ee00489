// q5ctl restore: writes a backup file back to the radio it was taken from.

#include "VerbRun.h"
#include "file/BackupFile.h"
#include "session/Session.h"

namespace q5::cli {

int runRestore(const QStringList& arguments) {
  VerbRun run(QStringLiteral("restore"),
              QStringLiteral("Writes a backup back to a radio of its model and band: every "
                             "backed-up block that differs from the radio, except the password, "
                             "the model and the band. The radio is backed up first, and the "
                             "written blocks are verified, as for write."));
  const QCommandLineOption input({QStringLiteral("i"), QStringLiteral("input")},
                                 QStringLiteral("The backup file to restore."),
                                 QStringLiteral("BACKUP"));
  run.addOption(input);
  run.addWriteSafetyOptions();
  if (!run.parse(arguments)) return run.exitCode();
  if (!run.parser().isSet(input)) {
    run.badUsage(QStringLiteral("restore needs the backup to write: -i BACKUP"));
    return run.exitCode();
  }
  if (!run.startSession()) return run.exitCode();

  const Result<Backup> backup = loadBackup(run.parser().value(input));
  if (!backup) {
    run.badUsage(backup.problem().text());
    return run.exitCode();
  }
  const BackupHeader& header = backup->header;
  const int model = int(run.session().shell.ComboBox11.entries().indexOf(header.model));
  if (model < 0) {
    run.badUsage(QStringLiteral("%1: the backup's model \"%2\" is none this program serves")
                     .arg(run.parser().value(input), header.model));
    return run.exitCode();
  }
  if (!run.openPort() || !run.restore(backup->image, model, header.band)) return run.exitCode();
  return ExitSuccess;
}

}  // namespace q5::cli
