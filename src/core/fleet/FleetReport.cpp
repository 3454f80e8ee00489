#include "fleet/FleetReport.h"

#include <QFile>
#include <QFileInfo>

#include "base/Wording.h"
#include "file/CsvText.h"
#include "io/PathCheck.h"
#include "io/SafeFile.h"
#include "radio/IdentityBlocks.h"
#include "radio/MemoryMap.h"

namespace q5 {

using namespace memorymap;

namespace {

// A report of some hundred thousand radios; anything larger is not one.
constexpr qint64 MaxReportBytes = 64 * 1024 * 1024;

// ISO 8601 local time with seconds.
const QString TimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

const QString Utf8Bom = QStringLiteral("\uFEFF");

// The rows a report file holds now, its header first; none for a file that does not exist.
Result<QList<QStringList>> reportRows(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return QList<QStringList>();
  if (Done readable = checkInputFile(path); !readable) return readable.problem();
  if (info.size() > MaxReportBytes)
    return Problem(wording(Wording::ReportTooLarge).arg(MaxReportBytes / (1024 * 1024)));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return Problem(file.errorString());
  QString text = QString::fromUtf8(file.readAll());
  if (text.startsWith(Utf8Bom)) text.remove(0, 1);
  Result<QList<QStringList>> rows = parseCsv(text);
  if (!rows) return rows.problem();
  if (!rows->isEmpty() && rows->constFirst() != reportColumns()) {
    return Problem(wording(Wording::ReportNotFleet).arg(reportColumns().join(QLatin1Char(','))),
                   QString(), wording(Wording::ReportAdvice));
  }
  for (qsizetype row = 1; row < rows->size(); ++row) {
    for (QString& cell : rows.value()[row]) cell = unguardedCell(cell);
  }
  return rows;
}

// A row of the report's cells, each guarded: user names and results are free text, which a
// spreadsheet must not take for a formula.
QString reportRecord(const QStringList& row) {
  QStringList cells;
  cells.reserve(row.size());
  for (const QString& text : row) cells << guardedCell(text);
  return csvRecord(cells);
}

Problem reportProblem(const Problem& problem, const QString& path) {
  return problem.within(wording(Wording::ReportCannotTake).arg(path));
}

// Two identifications are of one radio unless a name or date that both read differs. One that
// read no model (the exchange failed before) tells nothing.
bool sameRadio(const RadioIdentity& known, const RadioIdentity& read) {
  if (known.model.isEmpty() || read.model.isEmpty()) return true;
  const auto agree = [](const QString& one, const QString& other) {
    return one.isEmpty() || other.isEmpty() || one == other;
  };
  return known.model == read.model && agree(known.band, read.band) &&
         agree(known.user, read.user) && agree(known.factoryDate, read.factoryDate) &&
         agree(known.salesDate, read.salesDate);
}

}  // namespace

int exitCodeOf(const ExchangeResult& result) {
  if (result.ok) return ExitSuccess;
  switch (result.step) {
    case ExchangeStep::Refused:
    case ExchangeStep::Backup:
    case ExchangeStep::Restore:
    case ExchangeStep::OtherRadio:
      return ExitBadUsage;
    case ExchangeStep::Port:
      return ExitPortFailed;
    case ExchangeStep::Verify:
      return ExitVerifyFailed;
    default:
      return ExitExchangeFailed;
  }
}

RadioIdentity identityOf(const RadioImage& blocks, const QStringList& models) {
  RadioIdentity identity;
  if (blocks.holds(ModelIdBlock))
    identity.model = models.value(modelIndexFromBlock(blocks.block(ModelIdBlock)));
  if (blocks.holds(BandBlock)) {
    const QString band = bandTextFromBlock(blocks.block(BandBlock));
    if (band != UnprogrammedBand) identity.band = band;
  }
  if (blocks.holds(UserNameBlock)) identity.user = nameFromBlock(blocks.block(UserNameBlock));
  if (blocks.holds(FactoryDateBlock))
    identity.factoryDate = dateFromBlock(blocks.block(FactoryDateBlock));
  if (blocks.holds(SalesDateBlock))
    identity.salesDate = dateFromBlock(blocks.block(SalesDateBlock));
  return identity;
}

QString RadioRecord::resultText() const {
  switch (outcome) {
    case RadioOutcome::Succeeded:
      return QStringLiteral("ok");
    case RadioOutcome::NoRadio:
      return QStringLiteral("no radio");
    case RadioOutcome::Failed:
      break;
  }
  QString where = stepName(step);
  if (step == ExchangeStep::Channel && channel > 0) where += QStringLiteral(" %1").arg(channel);
  return QStringLiteral("failed: ") + where;
}

QStringList reportColumns() {
  return {
      QStringLiteral("time"),         QStringLiteral("port"),           QStringLiteral("device"),
      QStringLiteral("model"),        QStringLiteral("band"),           QStringLiteral("user"),
      QStringLiteral("factory_date"), QStringLiteral("sales_date"),     QStringLiteral("result"),
      QStringLiteral("exit_code"),    QStringLiteral("blocks_written"), QStringLiteral("backup")};
}

QStringList reportRow(const RadioRecord& record) {
  const RadioIdentity& identity = record.identity;
  return {record.time.toString(TimeFormat),
          record.port,
          record.device,
          identity.model,
          identity.band,
          identity.user,
          identity.factoryDate,
          identity.salesDate,
          record.resultText(),
          QString::number(record.exitCode),
          QString::number(record.blocksWritten),
          record.backup};
}

Done checkReportFile(const QString& path) {
  if (Done savable = checkOutputFile(path); !savable) return reportProblem(savable.problem(), path);
  if (Result<QList<QStringList>> rows = reportRows(path); !rows)
    return reportProblem(rows.problem(), path);
  return Done();
}

Done appendToReport(const QString& path, const QList<RadioRecord>& records) {
  Result<QList<QStringList>> rows = reportRows(path);
  if (!rows) return reportProblem(rows.problem(), path);
  QString text;
  if (rows->isEmpty()) text += csvRecord(reportColumns());
  for (const QStringList& row : rows.value()) text += reportRecord(row);
  for (const RadioRecord& record : records) text += reportRecord(reportRow(record));
  if (Done saved = saveFileSafely(path, text.toUtf8()); !saved)
    return reportProblem(saved.problem(), path);
  return Done();
}

void FleetHistory::add(FleetRunKind kind, const RadioRecord& record) {
  if (kind == FleetRunKind::Write) writes_ << record;
  const QString port = record.port + QLatin1Char(' ') + record.device;
  if (record.outcome == RadioOutcome::NoRadio) {
    absentPorts_.insert(port);
    return;
  }
  absentPorts_.remove(port);
  Radio& radio = radios_[radioOf(port, record)];
  if (!record.identity.model.isEmpty()) radio.identity = record.identity;
  if (kind == FleetRunKind::Write || !radio.wasWritten) radio.outcome = record.outcome;
  if (kind == FleetRunKind::Write) radio.wasWritten = true;
}

int FleetHistory::radioOf(const QString& port, const RadioRecord& record) {
  const int last = portRadios_.value(port, -1);
  if (last >= 0 && sameRadio(radios_.at(last).identity, record.identityRead)) return last;
  radios_ << Radio();
  portRadios_.insert(port, int(radios_.size()) - 1);
  return int(radios_.size()) - 1;
}

FleetCounts FleetHistory::counts() const {
  FleetCounts counts;
  for (const Radio& radio : radios_) {
    if (radio.outcome == RadioOutcome::Failed) ++counts.failed;
    if (radio.outcome != RadioOutcome::Succeeded) continue;
    ++(radio.wasWritten ? counts.written : counts.found);
  }
  counts.absent = int(absentPorts_.size());
  return counts;
}

Done FleetHistory::saveReport(const QString& path) {
  if (writes_.isEmpty()) return Problem(wording(Wording::FleetNothingWritten));
  const QString file = QFileInfo(path).absoluteFilePath();
  const int saved = savedWrites_.value(file, 0);
  if (Done added = appendToReport(path, writes_.mid(saved)); !added) return added;
  savedWrites_.insert(file, int(writes_.size()));
  reportPath_ = file;
  return Done();
}

int FleetHistory::unsavedWrites() const {
  return int(writes_.size()) - savedWrites_.value(reportPath_, 0);
}

}  // namespace q5
