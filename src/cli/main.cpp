// q5ctl: reads and writes the radio from the command line, over the same core as the program.

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <memory>

#include "StopSignals.h"
#include "VerbRun.h"
#include "base/ProgramVersion.h"
#include "io/StandardStreams.h"

namespace {

const char Usage[] =
    "Usage: q5ctl VERB [options]\n"
    "\n"
    "Verbs:\n"
    "  read  -o FILE.tr19   read the radio and save a channel file\n"
    "  write -i FILE.tr19   write a channel file to the radio (backed up and verified)\n"
    "  restore -i BACKUP    write a backup back to the radio\n"
    "  info                 print what the radio reports about itself\n"
    "  service ACTION       the factory procedures: read, adjust, aging, supply, squelch,\n"
    "                       modify (q5ctl service --help)\n"
    "  backups              list the backups taken before writes, newest first\n"
    "  export -i FILE.tr19 -o FILE.csv|FILE.pdf\n"
    "                       write a channel file's channels as a CSV channel list, or its\n"
    "                       channel sheet as PDF\n"
    "  import -i FILE.csv -o FILE.tr19\n"
    "                       read a CSV channel list into a channel file\n"
    "  diff A B             print what differs between two channel files, backups or CSV lists\n"
    "  ports                list every port number and serial device, and whether it opens now\n"
    "\n"
    "q5ctl VERB --help lists the options of a verb; q5ctl --version prints the version.\n";

}  // namespace

int main(int argc, char* argv[]) {
  q5::cli::ignoreOutputSignals();
  // "-" is standard input or output for every file option, and never a file of that name.
  q5::letDashNameStandardStreams(true);
  // A channel sheet is laid out with fonts, which need Qt Gui: export runs on Qt's offscreen
  // platform, which needs no display.
  const bool exports = argc > 1 && std::strcmp(argv[1], "export") == 0;
  if (exports) qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::unique_ptr<QCoreApplication> app =
      exports ? std::make_unique<QGuiApplication>(argc, argv)
              : std::make_unique<QCoreApplication>(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("q5ctl"));

  const QStringList arguments = QCoreApplication::arguments();
  const QString verb = arguments.value(1);
  // The verb stands in for the program's name, so that each verb parses its own options.
  const QStringList verbArguments = arguments.mid(1);
  if (verb == QLatin1String("read")) return q5::cli::runRead(verbArguments);
  if (verb == QLatin1String("write")) return q5::cli::runWrite(verbArguments);
  if (verb == QLatin1String("restore")) return q5::cli::runRestore(verbArguments);
  if (verb == QLatin1String("info")) return q5::cli::runInfo(verbArguments);
  if (verb == QLatin1String("service")) return q5::cli::runService(verbArguments);
  if (verb == QLatin1String("backups")) return q5::cli::runBackups(verbArguments);
  if (verb == QLatin1String("export")) return q5::cli::runExport(verbArguments);
  if (verb == QLatin1String("import")) return q5::cli::runImport(verbArguments);
  if (verb == QLatin1String("diff")) return q5::cli::runDiff(verbArguments);
  if (verb == QLatin1String("ports")) return q5::cli::runPorts(verbArguments);
  if (verb == QLatin1String("-h") || verb == QLatin1String("--help")) {
    std::fputs(Usage, stdout);
    return q5::ExitSuccess;
  }
  if (verb == QLatin1String("--version")) {
    std::printf("q5ctl %s\n", qUtf8Printable(q5::programVersion()));
    return q5::ExitSuccess;
  }
  q5::cli::printError(verb.isEmpty() ? QStringLiteral("no verb given")
                                     : QStringLiteral("unknown verb \"%1\"").arg(verb));
  std::fputs(Usage, stderr);
  return q5::ExitBadUsage;
}
