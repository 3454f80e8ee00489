#include "io/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "base/Wording.h"
#include "io/PathCheck.h"
#include "io/StandardStreams.h"

namespace q5 {

namespace {

// The system's reason as a clause: "No space left on device" becomes "no space left on device".
QString reasonClause(const QString& reason) {
  if (reason.isEmpty()) return wording(Wording::SystemGaveNoReason);
  if (reason.size() > 1 && reason.at(0).isUpper() && reason.at(1).isLower())
    return reason.at(0).toLower() + reason.mid(1);
  return reason;
}

// A write or the final replacement failed: the new file beside the old one is gone.
Done writeFailed(const QString& reason) {
  return Problem(reasonClause(reason), {}, wording(Wording::FileOldUnchanged));
}

// Puts the content written to the open file on the disk. QSaveFile::commit() syncs too, but
// ignores a failure and puts the new file in the old one's place all the same: the disk may then
// hold less than was written (an input/output error, a full network or thinly provisioned disk
// that takes the data only now). A file system that cannot sync (EINVAL) keeps what it was given.
Done syncToDisk(QFileDevice& file) {
#ifdef Q_OS_UNIX
  if (::fsync(file.handle()) == 0 || errno == EINVAL) return Done();
  return writeFailed(qt_error_string(errno));
#else
  // Elsewhere the system writes the content back in its own time; QSaveFile::commit() flushes
  // a saved file before its rename.
  Q_UNUSED(file);
  return Done();
#endif
}

// Writes the whole content to the open file (opened Unbuffered, so that every write reaches the
// system at once and its failure is seen here). A write the system takes only in part reports
// no error; the next one gives the reason (a full disk, a file size limit).
Done writeWhole(QFileDevice& file, const QByteArray& bytes) {
  qint64 written = 0;
  while (written < bytes.size()) {
    const qint64 taken = file.write(bytes.constData() + written, bytes.size() - written);
    if (taken <= 0) break;
    written += taken;
  }
  if (written != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError)
    return writeFailed(file.errorString());
  return syncToDisk(file);
}

Problem notOpened(const QFileDevice& file) {
  return Problem(reasonClause(file.errorString()), {}, wording(Wording::FolderChooseWritable));
}

}  // namespace

Done saveFileSafely(const QString& path, const QByteArray& bytes) {
  if (namesStandardStream(path)) return writeStandardOutput(bytes);
  const Done checked = checkOutputFile(path);
  if (!checked.ok()) return checked;

  QSaveFile file(path);
  // Unbuffered: a buffered write would fail only in the flush inside commit(), which then still
  // replaces the old file with the incomplete new one.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return notOpened(file);
  if (Done written = writeWhole(file, bytes); !written) {
    file.cancelWriting();
    return written;
  }
  // The rename that puts the new file in the old one's place.
  if (!file.commit() || file.error() != QFileDevice::NoError)
    return writeFailed(file.errorString());
  return Done();
}

Result<Creation> createFileSafely(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
    const QFileInfo existing(path);
    if (existing.exists() || existing.isSymLink()) return Creation::PathTaken;
    if (Done checked = checkOutputFile(path); !checked) return checked.problem();
    return notOpened(file);
  }
  Done written = writeWhole(file, bytes);
  file.close();
  if (written && file.error() != QFileDevice::NoError) written = writeFailed(file.errorString());
  if (!written) {
    file.remove();
    return written.problem();
  }
  return Creation::Created;
}

Result<QByteArray> readFileSafely(const QString& path, qint64 maxBytes,
                                  const TooLargeText& tooLarge) {
  if (namesStandardStream(path)) {
    const Result<QByteArray> input = readStandardInput(maxBytes);
    if (input && input->size() > maxBytes)
      return Problem(tooLarge ? tooLarge(input->size())
                              : wording(Wording::FileTooLarge).arg(maxBytes));
    return input;
  }
  if (Done readable = checkInputFile(path); !readable) return readable.problem();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return Problem(file.errorString());
  const QByteArray bytes = file.read(maxBytes + 1);
  if (file.error() != QFileDevice::NoError) return Problem(file.errorString());
  if (bytes.size() > maxBytes) {
    const qint64 size = std::max<qint64>(bytes.size(), file.size());
    return Problem(tooLarge ? tooLarge(size) : wording(Wording::FileTooLarge).arg(maxBytes));
  }
  return bytes;
}

}  // namespace q5
