// q5ctl export: writes a channel file's channels as a CSV channel list, or as a channel sheet.

#include <QDateTime>
#include <QFileInfo>

#include "ChannelSheetPrint.h"
#include "VerbRun.h"
#include "base/Wording.h"
#include "lang/LanguageFile.h"
#include "session/CsvCommands.h"
#include "session/Session.h"

namespace q5::cli {

namespace {

// The same option objects are used to register and to look up the values. The unnamed namespace
// keeps them apart from the import verb's options of the same names.
const QCommandLineOption InputOption({QStringLiteral("i"), QStringLiteral("input")},
                                     QStringLiteral("The channel file to export (*.tr19)."),
                                     QStringLiteral("FILE"));
const QCommandLineOption OutputOption(
    {QStringLiteral("o"), QStringLiteral("output")},
    QStringLiteral("The file to write: a CSV channel list (*.csv), or a channel sheet (*.pdf)."),
    QStringLiteral("FILE"));
const QCommandLineOption FormatOption(
    QStringLiteral("format"),
    QStringLiteral("csv or pdf. Default: pdf for an output ending in .pdf, csv otherwise."),
    QStringLiteral("csv|pdf"));

enum class Format { Csv, Pdf };

// --format wins over the extension, and case does not matter in either. Without --format,
// "list.PDF" gives a PDF, and "-" has no extension and gives CSV. With --format pdf, "list.csv"
// receives a PDF.
std::optional<Format> formatOf(VerbRun& run, const QString& output) {
  QString format = run.parser().value(FormatOption).toLower();
  if (!run.parser().isSet(FormatOption)) {
    format = QFileInfo(output).suffix().toLower() == QLatin1String("pdf") ? QStringLiteral("pdf")
                                                                          : QStringLiteral("csv");
  }
  if (format == QLatin1String("csv")) return Format::Csv;
  if (format == QLatin1String("pdf")) return Format::Pdf;
  // An empty --format also ends here, because isSet is true for it and no default applies. The
  // message quotes the value as typed, not in lower case.
  run.badUsage(QStringLiteral("--format %1: the format is csv or pdf")
                   .arg(run.parser().value(FormatOption)));
  return std::nullopt;
}

// The output as the lines name it.
QString shownOutput(const QString& output) {
  return output == QLatin1String("-") ? QStringLiteral("standard output") : output;
}

// Writes the CSV and reports the number that exportCsvFile returns. On failure the result of
// badUsage becomes the return value, so it must convert to false for runExport to use the run's
// exit code.
bool exportCsv(VerbRun& run, const QString& output) {
  const Result<int> written = exportCsvFile(run.session(), output);
  if (!written) return run.badUsage(written.problem().text());
  printOutput(wording(Wording::CsvExported).arg(*written).arg(shownOutput(output)));
  return true;
}

// The channel sheet, in the language of --lang; q5ctl's own messages stay in English.
bool exportPdf(VerbRun& run, const QString& output) {
  // The order matters. The session's wordings must be in place while channelSheetOf builds the
  // sheet, and be reset before either message below is made. A return added between the two
  // installWordings calls would leave later messages translated.
  installWordings(wordingsFrom(run.session().texts()));
  const ChannelSheetData sheet = channelSheetOf(run.session(), QDateTime::currentDateTime());
  installWordings({});
  // This runs after the reset, so text that needs the --lang wording must already be in the
  // sheet's data.
  const Done written = writeChannelSheetPdf(sheet, output);
  if (!written) return run.badUsage(written.problem().text());
  printOutput(wording(Wording::SheetSaved).arg(shownOutput(output)));
  return true;
}

}  // namespace

int runExport(const QStringList& arguments) {
  VerbRun run(QStringLiteral("export"),
              QStringLiteral("Opens a channel file as Open would and writes its channels to a "
                             "CSV channel list in the common layout (UTF-8, CR LF, English "
                             "words), or to a channel sheet."),
              VerbRun::Radio::FilesOnly);
  for (const QCommandLineOption& option : {InputOption, OutputOption, FormatOption})
    run.addOption(option);
  if (!run.parse(arguments)) return run.exitCode();
  // The files and the standard streams are settled before the format, and the format before the
  // session starts, so a wrong argument ends the run before any channel file is opened.
  const std::optional<VerbRun::FilesInAndOut> files = run.filesInAndOut(
      InputOption, OutputOption,
      QStringLiteral("export needs a channel file and a file to write: -i FILE.tr19 -o FILE.csv"));
  if (!files ||
      !run.useStandardStreams({run.fileArgument(InputOption)}, {run.fileArgument(OutputOption)}))
    return run.exitCode();
  const std::optional<Format> format = formatOf(run, files->output);
  // The steps run left to right and stop at the first that fails: the input can only be opened in
  // a session that has started.
  if (!format || !run.startSession() || !run.openChannelFileInput(files->input))
    return run.exitCode();
  const bool done =
      *format == Format::Pdf ? exportPdf(run, files->output) : exportCsv(run, files->output);
  return done ? ExitSuccess : run.exitCode();
}

}  // namespace q5::cli
