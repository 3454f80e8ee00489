#include "fleet/FleetReport.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "base/ShownText.h"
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
constexpr qint64 kMaxReportBytes = 64 * 1024 * 1024;

// ISO 8601 local time with seconds.
const QString TimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

const QString Utf8Bom = QStringLiteral("\uFEFF");
// Far more than the header line takes.
constexpr qint64 MaxHeaderBytes = 4096;

QString reportTooLarge() {
  return wording(Wording::ReportTooLarge).arg(kMaxReportBytes / (1024 * 1024));
}

// Why the existing report that `info` names cannot be read as one; nothing when it can.
Done checkReportReadable(const QFileInfo& info) {
  if (Done readable = checkInputFile(info.filePath()); !readable) return readable;
  if (info.size() > kMaxReportBytes) return Problem(reportTooLarge());
  return Done();
}

Problem notAReport() {
  return Problem(wording(Wording::ReportNotFleet).arg(reportColumns().join(QLatin1Char(','))),
                 QString(), wording(Wording::ReportAdvice));
}

// The rows a report file holds now, its header first; none for a file that does not exist.
Result<QList<QStringList>> reportRows(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return QList<QStringList>();
  const Result<QByteArray> bytes =
      readFileSafely(path, kMaxReportBytes, [](qint64) { return reportTooLarge(); });
  if (!bytes) return bytes.problem();
  QString text = QString::fromUtf8(*bytes);
  if (text.startsWith(Utf8Bom)) text.remove(0, 1);
  Result<QList<QStringList>> rows = parseCsv(text);
  if (!rows) return rows.problem();
  if (!rows->isEmpty() && rows->constFirst() != reportColumns()) return notAReport();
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

// Whether the report at `path` already holds its header, which rows follow; false for a file
// that does not exist or is empty. Only the first line is read, so that a long report costs
// no more to add to than a short one: checkReportFile() has read it whole before the first row.
Result<bool> reportStarted(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return false;
  if (Done readable = checkReportReadable(info); !readable) return readable.problem();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return Problem(file.errorString());
  if (file.size() == 0) return false;
  QString header = QString::fromUtf8(file.readLine(MaxHeaderBytes));
  if (header.startsWith(Utf8Bom)) header.remove(0, 1);
  const Result<QList<QStringList>> rows = parseCsv(header);
  if (!rows || rows->isEmpty() || rows->constFirst() != reportColumns()) return notAReport();
  return true;
}

// Adds the bytes at the end of the file, on a line of their own. The rows already there are not
// written again; a write that fails is cut off again, so that no part of a row is left.
Done appendToFile(const QString& path, QByteArray bytes) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return Problem(file.errorString());
  const qint64 oldSize = file.size();
  if (oldSize > 0 && file.seek(oldSize - 1) && file.read(1) != "\n") bytes.prepend("\r\n");
  file.close();
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return Problem(file.errorString());
  if (file.write(bytes) == bytes.size() && file.flush()) return Done();
  const Problem failed(file.errorString());
  file.resize(oldSize);
  return failed;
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
    identity.model = models.value(modelIndexFromBlock(blocks.bytes(ModelIdBlock)));
  if (blocks.holds(BandBlock)) {
    const QString band = bandTextFromBlock(blocks.bytes(BandBlock));
    if (band != UnprogrammedBand) identity.band = band;
  }
  if (blocks.holds(UserNameBlock)) identity.user = nameFromBlock(blocks.bytes(UserNameBlock));
  if (blocks.holds(FactoryDateBlock))
    identity.factoryDate = dateFromBlock(blocks.bytes(FactoryDateBlock));
  if (blocks.holds(SalesDateBlock))
    identity.salesDate = dateFromBlock(blocks.bytes(SalesDateBlock));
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
  // The number is added only for a real channel: channel 5 gives "failed: channel 5", while
  // channel 0 leaves the step's name alone.
  if (step == ExchangeStep::Channel && channel > 0) where += QStringLiteral(" %1").arg(channel);
  return QStringLiteral("failed: ") + where;
}

void FleetTally::add(const RadioRecord& record) {
  switch (record.outcome) {
    case RadioOutcome::Succeeded:
      ++succeeded;
      break;
    case RadioOutcome::Failed:
      ++failed;
      break;
    case RadioOutcome::NoRadio:
      ++absent;
      return;
  }
  highestExitCode = std::max(highestExitCode, record.exitCode);
}

// This list is both the header that is written and the one reportRows() demands. Renaming, adding
// or moving a column makes existing reports refused, and reportRow() must be changed in step with
// it.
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
          withControlsEscaped(identity.user),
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
  Result<bool> started = reportStarted(path);
  if (!started) return reportProblem(started.problem(), path);
  QString text;
  if (!started.value()) text += csvRecord(reportColumns());
  for (const RadioRecord& record : records) text += reportRecord(reportRow(record));
  const Done saved =
      started.value() ? appendToFile(path, text.toUtf8()) : saveFileSafely(path, text.toUtf8());
  if (!saved) return reportProblem(saved.problem(), path);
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
