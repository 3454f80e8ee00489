#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "base/Result.h"

namespace q5 {

// The one way the program saves a file. The path is checked (checkOutputFile), the whole content
// is written to a new file beside it, each write checked, the content synced to the disk, and
// only then is the new file put in the old one's place, the rename checked too. So the path holds
// either the complete new content or, after any failure (a full disk, a file size limit, a disk
// that fails to sync, a refused rename), the old file untouched; the Problem then carries the
// system's reason and, like checkOutputFile's, names no place.
// Where "-" names the standard streams, "-" saves to standard output (writeStandardOutput).
Done saveFileSafely(const QString& path, const QByteArray& bytes);

// How createFileSafely ended when it did not fail: the file is made, or another file (or a link)
// of that name was there already and is left as it was.
enum class Creation { Created, PathTaken };

// Saves a file that must not exist yet. The path is created exclusively (QFile::NewOnly, O_EXCL):
// of saves to one path at the same moment, from any threads or processes, exactly one makes the
// file and every other is told PathTaken; a link of that name counts as taken and is never
// followed. Each write is checked and the content synced to the disk; after any failure the file
// made is removed again. The Problem names no place.
Result<Creation> createFileSafely(const QString& path, const QByteArray& bytes);

// The words for a file larger than its kind of file may be: a clause that names no place, given
// the file's size in bytes.
using TooLargeText = std::function<QString(qint64 size)>;

// The one way the program reads a file: the whole content of the regular file at `path`, of at
// most `maxBytes` bytes, each reader giving the limit of its kind of file. A path that
// checkInputFile refuses (a missing file, a folder, a pipe, which is never opened) gives its
// Problem; a file that cannot be opened or read gives the system's reason; a larger file gives
// `tooLarge`, or FileTooLarge with the limit when the reader has no words of its own. Reading
// stops one byte past the limit, so that a file that grows meanwhile is refused too. Like
// checkInputFile's, the Problem names no place.
// Where "-" names the standard streams, "-" reads standard input, with the same limit.
Result<QByteArray> readFileSafely(const QString& path, qint64 maxBytes,
                                  const TooLargeText& tooLarge = {});

}  // namespace q5
