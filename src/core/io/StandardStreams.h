#pragma once

#include <QByteArray>
#include <QString>

#include "base/Result.h"

namespace q5 {

// The command line's "-": where a program lets it, the file name "-" stands for standard input
// when a file is read (readFileSafely, checkInputFile) and for standard output when one is saved
// (saveFileSafely, checkOutputFile), and no file of that name is ever made. The windows leave it
// off, so that "-" is a file name there like any other.
void letDashNameStandardStreams(bool on);
// Whether path is "-" and "-" names the standard streams.
bool namesStandardStream(const QString& path);

// Whether a file is read or saved, for the name of "-".
enum class FileUse { Read, Saved };
// How a message names a file: for "-" where it names the standard streams, "standard input" (a
// file read) or "standard output" (a file saved); else `shown`, the path as the message gives it
// (a file name, the system's separators), by default the path itself.
QString shownPath(const QString& path, FileUse use = FileUse::Read,
                  const QString& shown = QString());

// Standard input to its end, of at most maxBytes bytes: reading stops one byte past the limit,
// which the caller refuses as it refuses a larger file. Standard input is read once; a second
// call gives the same bytes. The Problem carries the system's reason and names no place.
Result<QByteArray> readStandardInput(qint64 maxBytes);

// The whole content on standard output, flushed; a failure (a pipe whose reader ended, a full
// disk) gives the system's reason.
Done writeStandardOutput(const QByteArray& bytes);

}  // namespace q5
