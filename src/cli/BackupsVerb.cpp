// q5ctl backups: lists the backups taken before writes, newest first.

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include "VerbRun.h"
#include "file/BackupFile.h"

namespace q5::cli {

namespace {

// Used for the text list only. The JSON writes the same time with Qt::ISODate, so a change here
// does not reach scripts that read --json.
const QString kTakenFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// A value as the list shows it. A name read from a radio may hold any character: one that would
// move a terminal's cursor or split the tab-separated columns is shown as "?".
QString shown(const QString& value) {
  QString text = value;
  for (QChar& c : text)
    if (c.category() == QChar::Other_Control || c.isSurrogate()) c = u'?';
  return text;
}

}  // namespace

int runBackups(const QStringList& arguments) {
  VerbRun run(QStringLiteral("backups"),
              QStringLiteral("Lists the backups taken before writes, newest first, one per line: "
                             "the radio's model, user name, factory date, the time the backup "
                             "was taken, and its file, separated by tabs."),
              VerbRun::Radio::NotUsed);
  const QCommandLineOption dirOption(
      QStringLiteral("backup-dir"),
      QStringLiteral("The folder of the backups. Default: the one q5 and q5ctl share, "
                     "~/.local/share/Q5/backups on Linux."),
      QStringLiteral("DIR"));
  run.addOption(dirOption);
  run.addJsonOptions();
  // From here on, each way out passes its exit code through finish, errors included, as in the
  // other verbs that take the JSON options.
  if (!run.parse(arguments)) return run.finish(run.exitCode());

  const QString dir =
      run.parser().isSet(dirOption) ? run.parser().value(dirOption) : defaultBackupDir();
  // Two cases end here, told apart by isSet: --backup-dir given with an empty value, and no option
  // on a system for which defaultBackupDir finds nothing.
  if (dir.isEmpty()) {
    run.badUsage(run.parser().isSet(dirOption)
                     ? QStringLiteral("--backup-dir: no folder is given")
                     : QStringLiteral("the system names no data folder for the backups: give "
                                      "--backup-dir"));
    return run.finish(run.exitCode());
  }
  // Only a failure of the whole listing ends the run. Single files that cannot be read come back
  // in list->unreadable, and leave the exit code at success.
  const Result<BackupList> list = listBackups(dir);
  if (!list) {
    run.badUsage(QStringLiteral("the backups cannot be listed: ") + list.problem().text());
    return run.finish(run.exitCode());
  }
  const QString folder = QDir::toNativeSeparators(dir);
  // The document is filled before the text output starts, so the return for a missing folder below
  // cannot leave a field out.
  run.document().insert("folder", folder);
  run.document().insert("folderMissing", list->folderMissing);
  QJsonArray unreadable;
  for (const Problem& problem : list->unreadable) unreadable.append(problem.text());
  run.document().insert("unreadable", unreadable);
  QJsonArray backups;
  for (const BackupEntry& entry : list->backups) {
    const BackupHeader& header = entry.header;
    // The values go in as they are, without shown(): a JSON string can carry a tab or a line feed
    // escaped, so a script gets the exact name.
    backups.append(QJsonObject{{"model", header.model},
                               {"user", header.user},
                               {"factoryDate", header.factoryDate},
                               {"taken", header.taken.toString(Qt::ISODate)},
                               {"path", QDir::toNativeSeparators(entry.path)}});
  }
  run.document().insert("backups", backups);
  // A missing folder is no error: the exit code is 0. With --json the run goes on instead, and the
  // empty-list message below is held back by its own folderMissing test.
  if (list->folderMissing && !run.json()) {
    printError(QStringLiteral("no backups: the folder %1 does not exist").arg(folder));
    return run.finish(ExitSuccess);
  }
  for (const Problem& unreadable : list->unreadable)
    printWarning(QStringLiteral("not listed: ") + unreadable.text());
  if (list->backups.isEmpty() && !list->folderMissing)
    printError(QStringLiteral("no backups in %1").arg(folder));
  // The rows keep the order that listBackups gave them; nothing is sorted here.
  for (const BackupEntry& entry : list->backups) {
    const BackupHeader& header = entry.header;
    // The time skips shown() because its fixed format yields no control character. The path needs
    // it, since a file name may hold a tab or a line feed.
    const QStringList columns{shown(header.model), shown(header.user), shown(header.factoryDate),
                              header.taken.toString(kTakenFormat),
                              shown(QDir::toNativeSeparators(entry.path))};
    printOutput(columns.join(QLatin1Char('\t')));
  }
  return run.finish(ExitSuccess);
}

}  // namespace q5::cli
