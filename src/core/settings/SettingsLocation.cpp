/*
 * Decides which sysini.ini a run uses, falling back from the program's folder to the user's
 * configuration folder. The zero-argument locateSettings gathers the real paths and hands them to
 * the three-argument one, which works only on what it is given. That one tests the program's
 * folder by creating a file in it, and seeds a missing user file from an installed default.
 * Failures come back as text in the result, and filePath is set on every return.
 */
#include "settings/SettingsLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace q5 {

namespace {

const QString kFileName = QString::fromLatin1(kSettingsFileName);

}  // namespace

bool settingsFolderIsWritable(const QString& dir) {
  if (dir.isEmpty() || !QFileInfo(dir).isDir()) return false;
  // Permission bits do not tell the whole story (read-only mounts, access lists): try it.
  QTemporaryFile probe(QDir(dir).filePath(QStringLiteral("sysini-XXXXXX.tmp")));
  if (!probe.open()) return false;
  // A read-only sysini.ini makes a writable folder count as unwritable, because the file could be
  // read there but not saved at exit.
  const QFileInfo existing(QDir(dir).filePath(kFileName));
  return !existing.exists() || existing.isWritable();
}

SettingsLocation locateSettings(const QString& programDir, const QString& userConfigDir,
                                const QStringList& defaultFiles) {
  SettingsLocation location;
  if (settingsFolderIsWritable(programDir)) {
    location.filePath = QDir(programDir).filePath(kFileName);
    return location;
  }

  if (userConfigDir.isEmpty()) {
    // Reading beside the program still works; the exit will report that it cannot write.
    location.filePath = QDir(programDir).filePath(kFileName);
    location.message = QStringLiteral(
                           "%1 cannot be written and there is no user configuration "
                           "folder; settings changed in this run will not be kept")
                           .arg(programDir);
    return location;
  }
  location.perUser = true;
  location.filePath = QDir(userConfigDir).filePath(kFileName);
  // An existing user file ends the search here, so an installed default can't replace settings the
  // user already has.
  if (QFileInfo::exists(location.filePath)) return location;

  // The folder must exist before the copy below, since QFile::copy does not create missing
  // folders.
  if (!QDir().mkpath(userConfigDir)) {
    location.message = QStringLiteral("Could not create the settings folder %1").arg(userConfigDir);
    return location;
  }
  for (const QString& candidate : defaultFiles) {
    if (!QFileInfo(candidate).isFile()) continue;
    QFile source(candidate);
    if (!source.copy(location.filePath)) {
      location.message = QStringLiteral("Could not copy the default settings %1 to %2: %3")
                             .arg(candidate, location.filePath, source.errorString());
      // A failed copy ends the search; later defaults are not tried.
      return location;
    }
    // An installed default may be read-only; the user's copy is rewritten at every exit.
    QFile copy(location.filePath);
    copy.setPermissions(copy.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    location.seededFrom = candidate;
    return location;
  }
  return location;
}

QStringList installedSettingsDefaults(const QString& programDir) {
  QStringList files{QDir(programDir).filePath(kFileName)};
#ifdef Q5_INSTALLED_SHARE_DIR
  files << QDir(QStringLiteral(Q5_INSTALLED_SHARE_DIR)).filePath(kFileName);
#endif
  files << QDir::cleanPath(QDir(programDir).filePath(QStringLiteral("../share/q5/")) + '/' +
                           kFileName);
  // With the same path listed twice, the first stays, so the order of trial is unchanged.
  files.removeDuplicates();
  return files;
}

SettingsLocation locateSettings() {
  const QString programDir = QCoreApplication::applicationDirPath();
  return locateSettings(programDir,
                        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
                        installedSettingsDefaults(programDir));
}

}  // namespace q5
