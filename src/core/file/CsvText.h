#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "base/Result.h"

namespace q5 {

// Comma-separated values as RFC 4180 has them: records end with CR LF; a field that holds a
// comma, a double quote, a CR or an LF, or starts or ends with a blank, is put in double quotes,
// and a double quote inside is doubled. The text is UTF-8.

// One record, with its CR LF.
QString csvRecord(const QStringList& fields);

// The records of a CSV text. Line ends may be CR LF or LF alone; a last record without its line
// end counts, an empty text has no records. A quoted field that is never closed, or a quote in
// the middle of an unquoted field, is refused with the line it is on.
Result<QList<QStringList>> parseCsv(const QString& text);

// A record and the line of the text it starts on (from 1).
struct CsvLine {
  int line = 0;
  QStringList fields;
};

// The records of a CSV text as parseCsv reads them, each with the line it starts on.
Result<QList<CsvLine>> parseCsvLines(const QString& text);

// A spreadsheet takes a cell that starts with "=", "+", "-", "@", a TAB or a CR for a formula
// ("=1+1", "@SUM(1)"). A file of free text that a user may open in one writes such a cell with
// a leading "'", which makes it text there; so is a cell that starts with "'" and would read
// back without it, so that every text comes back as it was written.
QString guardedCell(const QString& text);
// The text of a cell that guardedCell wrote.
QString unguardedCell(const QString& cell);

}  // namespace q5
