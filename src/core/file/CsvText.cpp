/*
 * Writes lists of fields as comma-separated records, reads such text back, and marks cells that a
 * spreadsheet would take for formulas. Both parse functions run one CsvReader from the start of
 * the text to its end; parseCsv then drops the start lines that parseCsvLines keeps. The first
 * malformed field ends the reading with a Problem, and no records are returned. Guarding is a
 * separate step: neither csvRecord nor the parsers do it, so a caller guards before writing and
 * unguards after reading.
 */
#include "file/CsvText.h"

#include "base/Wording.h"

namespace q5 {

namespace {

bool needsQuotes(const QString& field) {
  if (field.isEmpty()) return false;
  if (field.front().isSpace() || field.back().isSpace()) return true;
  for (const QChar c : field) {
    if (c == u',' || c == u'"' || c == u'\r' || c == u'\n') return true;
  }
  return false;
}

QString quoted(const QString& field) {
  if (!needsQuotes(field)) return field;
  QString text = field;
  // Doubled before the outer quotes go on, so that those stay single: a"b becomes "a""b".
  text.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + text + QLatin1Char('"');
}

constexpr QChar kCellGuard = u'\'';

bool needsGuard(const QString& text) {
  if (text.isEmpty()) return false;
  const QChar first = text.front();
  // Looks behind leading apostrophes: '=1 needs a guard, or unguardedCell would turn it into =1,
  // while 'abc does not.
  if (first == kCellGuard) return needsGuard(text.mid(1));
  return first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' ||
         first == u'\r';
}

// Reads a CSV text field by field; every step records where the text stands, for messages.
class CsvReader {
 public:
  explicit CsvReader(const QString& text) : text_(text) {}

  Result<QList<CsvLine>> records() {
    QList<CsvLine> records;
    // A line end at the end of the text starts no further record, but a comma there still gives an
    // empty last field.
    while (at_ < text_.size()) {
      const int startLine = line_;
      QStringList record;
      for (;;) {
        const Result<QString> field = nextField();
        if (!field) return field.problem();
        record << field.value();
        if (at_ >= text_.size()) break;
        const QChar separator = text_.at(at_++);
        if (separator == u',') continue;
        if (separator == u'\r' && at_ < text_.size() && text_.at(at_) == u'\n') ++at_;
        ++line_;
        break;
      }
      records << CsvLine{startLine, record};
    }
    return records;
  }

 private:
  // Leaves at_ on the separator or at the end of the text; records() takes the separator.
  Result<QString> nextField() {
    if (at_ < text_.size() && text_.at(at_) == u'"') return quotedField();
    QString field;
    while (at_ < text_.size()) {
      const QChar c = text_.at(at_);
      if (c == u',' || c == u'\n' || c == u'\r') break;
      if (c == u'"') return problem(wording(Wording::CsvQuoteInsideField));
      field += c;
      ++at_;
    }
    return field;
  }

  Result<QString> quotedField() {
    const int startLine = line_;
    ++at_;
    QString field;
    for (;;) {
      if (at_ >= text_.size()) {
        return Problem(wording(Wording::CsvQuoteNotClosed),
                       wording(Wording::FileLine).arg(startLine));
      }
      const QChar c = text_.at(at_++);
      // Line breaks inside quotes count too, so that later records and messages name the right
      // line.
      if (c == u'\n') ++line_;
      if (c != u'"') {
        field += c;
        continue;
      }
      // Two quotes in a row are one quote of the text; a single one closes the field.
      if (at_ < text_.size() && text_.at(at_) == u'"') {
        field += c;
        ++at_;
        continue;
      }
      break;
    }
    if (at_ < text_.size()) {
      const QChar next = text_.at(at_);
      if (next != u',' && next != u'\r' && next != u'\n')
        return problem(wording(Wording::CsvTextAfterQuote));
    }
    return field;
  }

  Problem problem(const QString& what) const {
    return Problem(what, wording(Wording::FileLine).arg(line_));
  }

  // Held by reference: the text must outlive the reader.
  const QString& text_;
  qsizetype at_ = 0;
  int line_ = 1;
};

}  // namespace

QString csvRecord(const QStringList& fields) {
  QStringList written;
  written.reserve(fields.size());
  for (const QString& field : fields) written << quoted(field);
  return written.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

Result<QList<QStringList>> parseCsv(const QString& text) {
  const Result<QList<CsvLine>> lines = CsvReader(text).records();
  if (!lines) return lines.problem();
  QList<QStringList> records;
  records.reserve(lines->size());
  for (const CsvLine& line : *lines) records << line.fields;
  return records;
}

Result<QList<CsvLine>> parseCsvLines(const QString& text) {
  return CsvReader(text).records();
}

QString guardedCell(const QString& text) {
  return needsGuard(text) ? kCellGuard + text : text;
}

QString unguardedCell(const QString& cell) {
  // Takes off one apostrophe, and only where guardedCell would have put it: '=1 gives =1, 'abc
  // stays.
  if (cell.startsWith(kCellGuard) && needsGuard(cell.mid(1))) return cell.mid(1);
  return cell;
}

}  // namespace q5
