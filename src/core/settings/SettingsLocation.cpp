/*
 * Picks the settings file for a run and, where it can, makes sure one exists there. The
 * locateSettings without arguments gathers the program folder, the user's folder and the default
 * candidates; the other overload probes the program folder, settles on one of the two places and
 * lets seedSettings fill it when it is empty. A failure does not stop this path: it goes into
 * message, and filePath is set in every result.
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

// Creates the location's file from the first of defaultFiles that exists, unless it is there.
void seedSettings(SettingsLocation& location, const QStringList& defaultFiles) {
  // Anything already at the path counts, so an existing file is never overwritten and seededFrom
  // stays empty.
  if (QFileInfo::exists(location.filePath)) return;
  const QString target = QDir::cleanPath(location.filePath);
  for (const QString& candidate : defaultFiles) {
    // The candidates can include the target itself. The comparison is of cleaned path text, so
    // symbolic links are not resolved.
    if (QDir::cleanPath(candidate) == target || !QFileInfo(candidate).isFile()) continue;
    QFile source(candidate);
    // A failed copy ends the search; later candidates are not tried. When no candidate exists at
    // all, the loop runs out without a message and the file stays missing.
    if (!source.copy(location.filePath)) {
      location.message = QStringLiteral("Could not copy the default settings %1 to %2: %3")
                             .arg(candidate, location.filePath, source.errorString());
      return;
    }
    // An installed default may be read-only; the copy is rewritten at every exit.
    QFile copy(location.filePath);
    copy.setPermissions(copy.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    location.seededFrom = candidate;
    return;
  }
}

}  // namespace

bool settingsFolderIsWritable(const QString& dir) {
  if (dir.isEmpty() || !QFileInfo(dir).isDir()) return false;
  // Permission bits do not tell the whole story (read-only mounts, access lists): try it.
  QTemporaryFile probe(QDir(dir).filePath(QStringLiteral("sysini-XXXXXX.tmp")));
  // The probe file is deleted again when probe goes out of scope.
  if (!probe.open()) return false;
  const QFileInfo existing(QDir(dir).filePath(kFileName));
  // A read-only settings file makes the folder count as not writable, even though the probe could
  // be created.
  return !existing.exists() || existing.isWritable();
}

SettingsHome platformSettingsHome() {
#ifdef Q_OS_WIN
  return SettingsHome::BesideProgramWhenWritable;
#else
  return SettingsHome::BesideProgramWhenPresent;
#endif
}

SettingsLocation locateSettings(const QString& programDir, const QString& userConfigDir,
                                const QStringList& defaultFiles, SettingsHome home) {
  SettingsLocation location;
  location.filePath = QDir(programDir).filePath(kFileName);
  const bool writable = settingsFolderIsWritable(programDir);
  // For example, a writable program folder without a settings file gives true under
  // BesideProgramWhenWritable and false under BesideProgramWhenPresent, which sends the run to the
  // user's folder.
  const bool besideProgram = writable && (home == SettingsHome::BesideProgramWhenWritable ||
                                          QFileInfo(location.filePath).isFile());
  // Without a user folder, a writable program folder is used whatever home says.
  if (besideProgram || (writable && userConfigDir.isEmpty())) {
    seedSettings(location, defaultFiles);
    return location;
  }
  if (userConfigDir.isEmpty()) {
    // Reading beside the program still works; the exit will report that it cannot write.
    location.message = QStringLiteral(
                           "%1 cannot be written and there is no user configuration "
                           "folder; settings changed in this run will not be kept")
                           .arg(programDir);
    return location;
  }

  location.perUser = true;
  location.filePath = QDir(userConfigDir).filePath(kFileName);
  // Returning here leaves the user's file and folder untouched; only a missing file leads to
  // mkpath and a copy.
  if (QFileInfo::exists(location.filePath)) return location;
  if (!QDir().mkpath(userConfigDir)) {
    location.message = QStringLiteral("Could not create the settings folder %1").arg(userConfigDir);
    return location;
  }
  seedSettings(location, defaultFiles);
  return location;
}

QStringList installedSettingsDefaults(const QString& programDir) {
  QStringList files{QDir(programDir).filePath(kFileName)};
  // From /opt/q5/bin this gives /opt/q5/share/q5/sysini.ini. cleanPath drops the trailing slash,
  // so it is added again before the name.
  files << QDir::cleanPath(QDir(programDir).filePath(QStringLiteral("../share/q5/")) + '/' +
                           kFileName);
#ifdef Q5_INSTALLED_SHARE_DIR
  files << QDir(QStringLiteral(Q5_INSTALLED_SHARE_DIR)).filePath(kFileName);
#endif
  // The first of equal paths stays, so the order of trying does not change.
  files.removeDuplicates();
  return files;
}

QString userSettingsFolder() {
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  // An empty result means "no user folder" to locateSettings; joining Q5 to it would give a path
  // relative to the working directory.
  if (config.isEmpty()) return {};
  return QDir(config).filePath(QStringLiteral("Q5"));
}

SettingsLocation locateSettings() {
  // Needs a QCoreApplication to exist already.
  const QString programDir = QCoreApplication::applicationDirPath();
  return locateSettings(programDir, userSettingsFolder(), installedSettingsDefaults(programDir));
}

}  // namespace q5
