#include "io/PathCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace q5 {

namespace {

// What a path that exists but is no regular file is, for the message.
QString kindOfSpecialFile(const QFileInfo& info) {
  if (info.isDir()) return QStringLiteral("a folder");
#ifdef Q_OS_UNIX
  struct stat status = {};
  if (::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &status) == 0) {
    if (S_ISFIFO(status.st_mode)) return QStringLiteral("a named pipe (FIFO)");
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return QStringLiteral("a device");
    if (S_ISSOCK(status.st_mode)) return QStringLiteral("a socket");
  }
#endif
  return QStringLiteral("a special file");
}

Done notARegularFile(const QFileInfo& info) {
  return Problem(QStringLiteral("it is %1, not a regular file").arg(kindOfSpecialFile(info)), {},
                 QStringLiteral("Choose a regular file."));
}

Done noName() {
  return Problem(QStringLiteral("no file name was given"), {}, QStringLiteral("Choose a file."));
}

}  // namespace

Done checkInputFile(const QString& path) {
  if (path.isEmpty()) return noName();
  // QFileInfo follows links: a link is judged by what it points to.
  const QFileInfo info(path);
  if (!info.exists()) {
    return Problem(QStringLiteral("the file does not exist"), {},
                   QStringLiteral("Check the file's name and folder."));
  }
  if (!info.isFile()) return notARegularFile(info);
  return Done();
}

Done checkOutputFile(const QString& path) {
  if (path.isEmpty()) return noName();
  const QFileInfo info(path);
  if (info.exists()) {
    if (!info.isFile()) return notARegularFile(info);
    if (!info.isWritable()) {
      return Problem(QStringLiteral("the file is read-only"), {},
                     QStringLiteral("Choose another name, or allow writing to it."));
    }
  }
  // A link is saved through to its target, so the target's folder takes the new file.
  const QFileInfo folder(info.exists() ? QFileInfo(info.canonicalFilePath()).absolutePath()
                                       : info.absolutePath());
  if (!folder.isDir()) {
    return Problem(QStringLiteral("the folder %1 does not exist")
                       .arg(QDir::toNativeSeparators(folder.filePath())),
                   {}, QStringLiteral("Choose an existing folder."));
  }
  if (!folder.isWritable()) {
    return Problem(QStringLiteral("the folder %1 is read-only")
                       .arg(QDir::toNativeSeparators(folder.filePath())),
                   {}, QStringLiteral("Choose a folder you may write to."));
  }
  return Done();
}

}  // namespace q5
