#include "session/CsvCommands.h"

#include <QFile>
#include <QFileInfo>

#include "base/Wording.h"
#include "io/PathCheck.h"
#include "io/SafeFile.h"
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

ChannelRows channelRows(const Session& session) {
  ChannelRows rows;
  for (int row = 1; row <= kChannelCount; ++row) {
    for (int column = 1; column <= ChannelColumns::kLastColumn; ++column)
      rows[size_t(row - 1)][size_t(column)] = session.channels.cell(column, row);
  }
  return rows;
}

Result<int> exportCsvFile(Session& session, const QString& path) {
  commitFrequencyEditor(session);
  const QString head = wording(Wording::CsvNotWritten).arg(path);
  const Done where = checkOutputFile(path);
  if (!where.ok()) return where.problem().within(head);
  const ChannelRows rows = channelRows(session);
  const Result<QString> text = exportChannelCsv(rows, csvCellForms(session));
  if (!text) return text.problem().within(head);
  const Done saved = saveFileSafely(path, text->toUtf8());
  if (!saved.ok()) return saved.problem().within(head);
  int channels = 0;
  for (const ChannelCells& cells : rows)
    channels += !cells[ChannelColumns::RxFrequencyColumn].isEmpty();
  return channels;
}

Result<CsvImportPlan> planCsvFile(Session& session, const QString& path) {
  commitFrequencyEditor(session);
  return planCsvFile(session, path, channelRows(session));
}

Result<CsvImportPlan> planCsvFile(const Session& session, const QString& path,
                                  const ChannelRows& current) {
  const QString head = wording(Wording::CsvNotRead).arg(path);
  // A named pipe is never opened: opening it would wait for a writer.
  const Done readable = checkInputFile(path);
  if (!readable.ok()) return readable.problem().within(head);
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) return Problem(in.errorString(), head);
  const QByteArray bytes = in.read(kMaxCsvBytes + 1);
  if (in.error() != QFileDevice::NoError) return Problem(in.errorString(), head);
  if (bytes.size() > kMaxCsvBytes)
    return Problem(wording(Wording::CsvTooLarge).arg(kMaxCsvBytes), head);
  const Result<QString> text = channelCsvText(bytes);
  if (!text) return text.problem().within(head);
  CsvCellForms forms = csvCellForms(session);
  const Result<std::optional<BandEdges>> band = csvImportBand(session.shell.bandText());
  if (!band) return band.problem().within(head);
  forms.band = *band;
  const Result<CsvImportPlan> plan = planChannelCsv(*text, current, forms);
  if (!plan) return plan.problem().within(head);
  return plan;
}

void applyCsvImport(Session& session, const CsvImportPlan& plan, const QString& path) {
  UndoHistory& history = session.history;
  history.beginBatch();
  // The grid under the editors changes.
  session.channelEditor.FormDeactivate();
  for (int row = 1; row <= kChannelCount; ++row) {
    if (!plan.sets[size_t(row - 1)]) continue;
    const ChannelCells& cells = plan.channels[size_t(row - 1)];
    for (int column = 1; column <= ChannelColumns::kLastColumn; ++column)
      session.channels.setCell(column, row, cells[size_t(column)]);
  }
  markCellsTheRadioCannotTake(session);
  StepName step(StepName::Kind::Import);
  step.file = QFileInfo(path).absoluteFilePath();
  history.endBatch(step);
}

}  // namespace q5
