// q5ctl import: reads a CSV channel list into a channel file.

#include "VerbRun.h"
#include "session/ChannelFileCommands.h"
#include "session/CsvCommands.h"
#include "session/Session.h"

namespace q5::cli {

namespace {

const QCommandLineOption InputOption({QStringLiteral("i"), QStringLiteral("input")},
                                     QStringLiteral("The CSV channel list to import (*.csv)."),
                                     QStringLiteral("FILE"));
const QCommandLineOption OutputOption({QStringLiteral("o"), QStringLiteral("output")},
                                      QStringLiteral("The channel file to save (*.tr19)."),
                                      QStringLiteral("FILE"));
// The only option with a fallback: when it is absent, runImport calls newChannelData instead.
const QCommandLineOption TemplateOption(
    QStringLiteral("template"),
    QStringLiteral("The channel file the import starts from: its band, settings and channels. "
                   "Default: New's channel data, with the band the settings file selects."),
    QStringLiteral("FILE"));
const QCommandLineOption PartialOption(
    QStringLiteral("partial"),
    QStringLiteral("Save the rows that can be taken even when others are refused."));

}  // namespace

int runImport(const QStringList& arguments) {
  VerbRun run(QStringLiteral("import"),
              QStringLiteral("Reads a CSV channel list in the common layout into a channel file. "
                             "Prints where each row goes, the frequencies put on the channel "
                             "raster and the rows that are refused, and why. A refused row "
                             "writes nothing and gives exit code 2, unless --partial is given."),
              VerbRun::Radio::FilesOnly);
  for (const QCommandLineOption& option :
       {InputOption, OutputOption, TemplateOption, PartialOption})
    run.addOption(option);
  if (!run.parse(arguments)) return run.exitCode();
  const std::optional<VerbRun::FilesInAndOut> files = run.filesInAndOut(
      InputOption, OutputOption,
      QStringLiteral("import needs a CSV file and a channel file to save: -i FILE.csv -o "
                     "FILE.tr19"));
  // The template is handed over with the CSV file, so both inputs and the output are checked for
  // standard streams in one call.
  if (!files ||
      !run.useStandardStreams({run.fileArgument(InputOption), run.fileArgument(TemplateOption)},
                              {run.fileArgument(OutputOption)}) ||
      !run.startSession())
    return run.exitCode();
  const QString& input = files->input;
  const QString& output = files->output;
  Session& session = run.session();
  // The starting data must be in the session before the plan is made, because planCsvFile works
  // from the session. A template that cannot be opened ends the run; New's data does not take its
  // place.
  if (run.parser().isSet(TemplateOption)) {
    if (!run.openChannelFileInput(run.parser().value(TemplateOption))) return run.exitCode();
  } else {
    newChannelData(session);
  }
  // Checked before the CSV file is read, so an output that cannot take a save is reported before
  // any row is listed. The save itself can still fail and is tested again below.
  if (Done writable = checkChannelFileSave(session, output); !writable) {
    run.badUsage(writable.problem().text());
    return run.exitCode();
  }

  // Planning is kept apart from applying, so that refused rows can end the run before the import
  // is applied. Nothing in between changes the session that the plan was made from.
  const Result<CsvImportPlan> plan = planCsvFile(session, input);
  if (!plan) {
    run.badUsage(plan.problem().text());
    return run.exitCode();
  }
  // Printed before the test for refused rows, so the reasons are seen even when nothing is saved.
  for (const QString& line : csvImportList(*plan)) printOutput(line);
  // With 2 rows refused and no --partial, the message begins "2 rows are refused" and no file is
  // written. With --partial the run goes on and ends with exit code 0, in spite of the refused
  // rows.
  if (!plan->refused.isEmpty() && !run.parser().isSet(PartialOption)) {
    run.badUsage(QStringLiteral("%1 %2 refused; nothing was saved (--partial saves the rows "
                                "that can be taken)")
                     .arg(plan->refused.size())
                     .arg(plan->refused.size() == 1 ? QStringLiteral("row is")
                                                    : QStringLiteral("rows are")));
    return run.exitCode();
  }
  // This changes the session in memory; the output file is written by the next step. With
  // --partial the save follows even if every row was refused, and the file then holds the starting
  // data.
  applyCsvImport(session, *plan, input);
  if (Done saved = saveChannelFile(session, output); !saved) {
    run.badUsage(saved.problem().text());
    return run.exitCode();
  }
  return ExitSuccess;
}

}  // namespace q5::cli
