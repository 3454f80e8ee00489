// q5ctl diff: prints what differs between two channel sets, in words, as diff's exit codes say.

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include "VerbRun.h"
#include "file/ChannelComparison.h"
#include "io/StandardStreams.h"
#include "lang/LanguageFile.h"
#include "session/ChannelSetLoading.h"
#include "session/Session.h"

namespace q5::cli {

namespace {

// diff's exit code when the sides differ; the same is 0 and an error 2, as for diff.
constexpr int ExitDiffer = 1;

const QCommandLineOption StdinKindOption(
    QStringLiteral("stdin-kind"),
    QStringLiteral("What the side given as - (standard input) holds: tr19, q5backup or csv. "
                   "Default: what the other side's extension says."),
    QStringLiteral("KIND"));

bool isStandardInput(const QString& path) {
  return path == QLatin1String("-");
}

// One side of the comparison, by the file's extension, its words in English; standard input is
// of the kind `stdinKind`.
Result<ChannelSet> loadSide(const Session& session, const QString& path, const QString& stdinKind) {
  if (isStandardInput(path)) return loadChannelSet(session, path, stdinKind, kEnglishLanguage);
  return loadChannelSet(session, path, kEnglishLanguage);
}

// The kind of what standard input holds, when a side is "-": --stdin-kind, or the other side's
// extension. Nothing when neither says it, the reason printed.
std::optional<QString> stdinKindOf(VerbRun& run, const QStringList& paths) {
  if (run.parser().isSet(StdinKindOption)) return run.parser().value(StdinKindOption);
  const QString other = isStandardInput(paths.at(0)) ? paths.at(1) : paths.at(0);
  if (isStandardInput(other) || !isChannelSetFile(other)) {
    run.badUsage(QStringLiteral("- (standard input): give --stdin-kind tr19, q5backup or csv"));
    return std::nullopt;
  }
  return QFileInfo(other).suffix();
}

// Each difference: a channel's cell as channel, column (its name) and columnNumber; a setting
// as setting and its line; both with before and after.
QJsonArray differencesJson(const QList<ChannelDifference>& differences, const DisplayWords& words,
                           QChar separator) {
  QJsonArray array;
  for (const ChannelDifference& difference : differences) {
    QJsonObject object;
    if (difference.isSetting()) {
      object.insert("setting", wording(settingWording(difference.settingLine)));
      object.insert("line", difference.settingLine);
    } else {
      object.insert("channel", difference.channel);
      object.insert("column", wording(columnWording(difference.column)));
      object.insert("columnNumber", difference.column);
    }
    object.insert("before", differenceSide(difference, Side::First, words, separator));
    object.insert("after", differenceSide(difference, Side::Second, words, separator));
    array.append(object);
  }
  return array;
}

// A side's name in the lines on stderr.
QString sideName(const QString& path) {
  return shownPath(path, FileUse::Read, QFileInfo(path).fileName());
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
  run.addOption(StdinKindOption);
  run.addJsonOptions();
  if (!run.parse(arguments)) return run.finish(run.exitCode());
  const QStringList paths = run.parser().positionalArguments();
  if (!run.useStandardStreams(
          {{QStringLiteral("A"), paths.at(0)}, {QStringLiteral("B"), paths.at(1)}}, {}) ||
      !run.startSession())
    return run.finish(run.exitCode());
  std::optional<QString> stdinKind;
  if (paths.contains(QStringLiteral("-"))) {
    stdinKind = stdinKindOf(run, paths);
    if (!stdinKind) return run.finish(run.exitCode());
  }

  const Result<ChannelSet> first =
      loadSide(run.session(), paths.at(0), stdinKind.value_or(QString()));
  const Result<ChannelSet> second =
      first ? loadSide(run.session(), paths.at(1), stdinKind.value_or(QString())) : first;
  if (!first || !second) {
    run.badUsage((first ? second : first).problem().text());
    return run.finish(run.exitCode());
  }

  // The words of both sides are English now, whatever --lang read the files in.
  const std::optional<LanguageTable> english =
      loadLanguageFile(languageBaseName(kEnglishLanguage), run.session().languageDirs());
  const DisplayWords words = english ? displayWordsFrom(*english) : run.session().words();
  const QChar separator = run.session().channels.separator();
  const QList<ChannelDifference> differences = compareChannelSets(*first, *second);
  QStringList lines = differenceLines(differences, words, separator);
  const QStringList radioValues = radioValueDifferences(*first, *second);
  lines << radioValues;
  run.document().insert("result", lines.isEmpty() ? "same" : "different");
  run.document().insert("differences", differencesJson(differences, words, separator));
  run.document().insert("radioValueDifferences", QJsonArray::fromStringList(radioValues));
  for (const QString& line : lines) printOutput(line);
  // What only one side carries is no difference, but the sides are not the same radio's data
  // for it: stderr says so, and the exit code stays that of what both carry.
  QJsonArray notCarried;
  for (const QString& line :
       notCarriedLines(*first, sideName(paths.at(0)), *second, sideName(paths.at(1)))) {
    printNote(line);
    notCarried.append(line);
  }
  run.document().insert("notCarried", notCarried);
  return run.finish(lines.isEmpty() ? ExitSuccess : ExitDiffer);
}

}  // namespace q5::cli
