/*
 * Moves channel lists between the grid and CSV files. Export takes a copy of the channels, turns
 * it into text and saves that. Import has two stages: planCsvFile() reads the file and works out
 * the changes against a set of channels, and applyCsvImport() later puts the plan's channels into
 * the grid as one undo step. Reasons for failure are wrapped in a sentence naming the file.
 */
#include "session/CsvCommands.h"

#include <QFileInfo>
#include <algorithm>

#include "base/Wording.h"
#include "io/PathCheck.h"
#include "io/SafeFile.h"
#include "io/StandardStreams.h"
#include "session/ChannelFileCommands.h"
#include "session/Session.h"

namespace q5 {

CsvCellForms csvCellForms(const Session& session) {
  CsvCellForms forms;
  forms.words = session.words();
  forms.separator = session.channelEditor.decimalSeparator();
  forms.band = bandEdgesOf(session.shell.bandText());
  forms.watts = {session.shell.csvHighWatts(), session.shell.csvMidWatts(),
                 session.shell.csvLowWatts()};
  return forms;
}

// Grid rows count from 1 and the array from 0, so row 16 goes to index 15.
Channels channelsOf(const Session& session) {
  Channels channels;
  for (int row = 1; row <= kChannelCount; ++row)
    channels[size_t(row - 1)] = session.channels.channel(row);
  return channels;
}

Result<int> exportCsvFile(Session& session, const QString& path) {
  commitFrequencyEditor(session);
  const QString head = wording(Wording::CsvNotWritten).arg(shownPath(path, FileUse::Saved));
  // The path is checked before any text is built, and the text is complete before saving starts,
  // so a channel that cannot be exported leaves the file untouched.
  const Done where = checkOutputFile(path);
  if (!where.ok()) return where.problem().within(head);
  const Channels channels = channelsOf(session);
  const Result<QString> text = exportChannelCsv(channels, csvCellForms(session));
  if (!text) return text.problem().within(head);
  const Done saved = saveFileSafely(path, text->toUtf8());
  if (!saved.ok()) return saved.problem().within(head);
  return int(std::count_if(channels.begin(), channels.end(),
                           [](const Channel& channel) { return channel.exists(); }));
}

Result<CsvImportPlan> planCsvFile(Session& session, const QString& path) {
  // The commit must come before channelsOf(), or the plan would be made against the grid without
  // the frequency being typed.
  commitFrequencyEditor(session);
  return planCsvFile(session, path, channelsOf(session));
}

Result<CsvImportPlan> planCsvFile(const Session& session, const QString& path,
                                  const Channels& current) {
  const QString head = wording(Wording::CsvNotRead).arg(shownPath(path));
  const Result<QByteArray> bytes = readFileSafely(
      path, kMaxCsvBytes, [](qint64) { return wording(Wording::CsvTooLarge).arg(kMaxCsvBytes); });
  if (!bytes) return bytes.problem().within(head);
  const Result<QString> text = channelCsvText(*bytes);
  if (!text) return text.problem().within(head);
  CsvCellForms forms = csvCellForms(session);
  const Result<std::optional<BandEdges>> band = csvImportBand(session.shell.bandText());
  if (!band) return band.problem().within(head);
  // Replaces the band that csvCellForms() set: an import takes it from csvImportBand(), which can
  // refuse the selected band with a reason.
  forms.band = *band;
  const Result<CsvImportPlan> plan = planChannelCsv(*text, current, forms);
  if (!plan) return plan.problem().within(head);
  return plan;
}

void applyCsvImport(Session& session, const CsvImportPlan& plan, const QString& path) {
  UndoHistory& history = session.history;
  // Everything up to endBatch() becomes one step, so a single undo takes back the whole import. No
  // path may leave in between.
  history.beginBatch();
  // The grid under the editors changes.
  session.channelEditor.windowDeactivated();
  for (int row = 1; row <= kChannelCount; ++row) {
    // Rows the plan does not set keep their present channel, not the plan's entry for them.
    if (!plan.sets[size_t(row - 1)]) continue;
    session.channels.setChannel(row, plan.channels[size_t(row - 1)]);
  }
  markCellsTheRadioCannotTake(session);
  StepName step(StepName::Kind::Import);
  // An absolute path keeps the step's file clear whatever the current directory is later.
  step.file = QFileInfo(path).absoluteFilePath();
  history.endBatch(step);
}

}  // namespace q5
