#include "io/PathCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/Wording.h"
#include "io/StandardStreams.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace q5 {

namespace {

// What a path that exists but is no regular file is, for the message.
QString kindOfSpecialFile(const QFileInfo& info) {
  if (info.isDir()) return wording(Wording::FileKindFolder);
#ifdef Q_OS_UNIX
  struct stat status = {};
  if (::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &status) == 0) {
    if (S_ISFIFO(status.st_mode)) return wording(Wording::FileKindPipe);
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return wording(Wording::FileKindDevice);
    if (S_ISSOCK(status.st_mode)) return wording(Wording::FileKindSocket);
  }
#endif
  return wording(Wording::FileKindSpecial);
}

Done notARegularFile(const QFileInfo& info) {
  return Problem(wording(Wording::FileNotRegular).arg(kindOfSpecialFile(info)), {},
                 wording(Wording::FileChooseRegular));
}

Done noName() {
  return Problem(wording(Wording::FileNoName), {}, wording(Wording::FileChoose));
}

}  // namespace

Done checkInputFile(const QString& path) {
  if (path.isEmpty()) return noName();
  if (namesStandardStream(path)) return Done();
  // QFileInfo follows links: a link is judged by what it points to.
  const QFileInfo info(path);
  if (!info.exists()) {
    return Problem(wording(Wording::FileMissing), {}, wording(Wording::FileCheckName));
  }
  if (!info.isFile()) return notARegularFile(info);
  return Done();
}

Done checkOutputFile(const QString& path) {
  if (path.isEmpty()) return noName();
  if (namesStandardStream(path)) return Done();
  const QFileInfo info(path);
  if (info.exists()) {
    if (!info.isFile()) return notARegularFile(info);
    if (!info.isWritable()) {
      return Problem(wording(Wording::FileReadOnly), {}, wording(Wording::FileChooseOtherOrAllow));
    }
  }
  // A link is saved through to its target, so the target's folder takes the new file.
  const QFileInfo folder(info.exists() ? QFileInfo(info.canonicalFilePath()).absolutePath()
                                       : info.absolutePath());
  if (!folder.isDir()) {
    return Problem(wording(Wording::FolderMissing).arg(QDir::toNativeSeparators(folder.filePath())),
                   {}, wording(Wording::FolderChooseExisting));
  }
  if (!folder.isWritable()) {
    return Problem(
        wording(Wording::FolderReadOnly).arg(QDir::toNativeSeparators(folder.filePath())), {},
        wording(Wording::FolderChooseWritable));
  }
  return Done();
}

}  // namespace q5
