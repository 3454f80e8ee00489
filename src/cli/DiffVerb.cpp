// q5ctl diff: prints what differs between two channel sets, in words, as diff's exit codes say.

#include <QFileInfo>

#include "VerbRun.h"
#include "file/ChannelComparison.h"
#include "lang/LanguageFile.h"
#include "session/ChannelSetLoading.h"
#include "session/Session.h"

namespace q5::cli {

namespace {

// diff's exit code when the sides differ; the same is 0 and an error 2, as for diff.
constexpr int ExitDiffer = 1;

// One side of the comparison, by the file's extension, its words in English.
Result<ChannelSet> loadSide(const Session& session, const QString& path) {
  return loadChannelSet(session, path, kEnglishLanguage);
}

}  // namespace

int runDiff(const QStringList& arguments) {
  VerbRun run(QStringLiteral("diff"),
              QStringLiteral("Prints each channel and setting that differs between A and B, "
                             "one line each, A's value before B's (\"TX tone 67.0 -> 88.5\"), "
                             "comparing only what both carry: a backup holds no "
                             "compander/scrambler column. A value that only one side carries "
                             "(a channel file has no rental time, long-press time or fan "
                             "switch) is named on stderr (\"Rental time: not in B\"). Exit code 0 "
                             "when they are the same, 1 "
                             "when they differ, 2 on an error."),
              VerbRun::Radio::FilesOnly);
  run.addPositionalArguments({QStringLiteral("A"), QStringLiteral("B")},
                             QStringLiteral("A channel file (.tr19), a backup (.q5backup) or a CSV "
                                            "channel list (.csv)."));
  if (!run.parse(arguments) || !run.startSession()) return run.exitCode();

  const QStringList paths = run.parser().positionalArguments();
  const Result<ChannelSet> first = loadSide(run.session(), paths.at(0));
  const Result<ChannelSet> second = first ? loadSide(run.session(), paths.at(1)) : first;
  if (!first || !second) {
    run.badUsage((first ? second : first).problem().text());
    return run.exitCode();
  }

  // The words of both sides are English now, whatever --lang read the files in.
  const std::optional<LanguageTable> english =
      loadLanguageFile(languageBaseName(kEnglishLanguage), run.session().languageDirs());
  const DisplayWords words = english ? displayWordsFrom(*english) : run.session().words();
  QStringList lines = differenceLines(compareChannelSets(*first, *second), words,
                                      run.session().channels.separator());
  lines << radioValueDifferences(*first, *second);
  for (const QString& line : lines) printOutput(line);
  // What only one side carries is no difference, but the sides are not the same radio's data
  // for it: stderr says so, and the exit code stays that of what both carry.
  const QFileInfo a(paths.at(0));
  const QFileInfo b(paths.at(1));
  for (const QString& line : notCarriedLines(*first, a.fileName(), *second, b.fileName()))
    printNote(line);
  return lines.isEmpty() ? ExitSuccess : ExitDiffer;
}

}  // namespace q5::cli
