#pragma once

#include <QString>
#include <QStringList>

namespace q5 {

// Where the settings file sysini.ini is read and written.
struct SettingsLocation {
  QString filePath;
  // True when the program's folder cannot be written (an installed program) and the file lives
  // in the user's configuration folder instead.
  bool perUser = false;
  // The installed default copied into the user's folder on this run, if any.
  QString seededFrom;
  // What went wrong while preparing the user's folder or copying the default; empty when
  // nothing did. The program still starts, with the settings' defaults.
  QString message;
};

inline constexpr char kSettingsFileName[] = "sysini.ini";

// The settings file beside the program when programDir can be written; otherwise the file in
// userConfigDir, created from the first of defaultFiles that exists when it is missing there.
SettingsLocation locateSettings(const QString& programDir, const QString& userConfigDir,
                                const QStringList& defaultFiles);

// The installed default settings files, in the order they are tried: a copy beside the program,
// the installed share folder, and the share folder next to the program's bin folder.
QStringList installedSettingsDefaults(const QString& programDir);

// The settings file of this run: the program's own folder and the user's configuration folder.
SettingsLocation locateSettings();

// Whether a file can be created in dir and, if the settings file is already there, whether it
// can be replaced.
bool settingsFolderIsWritable(const QString& dir);

}  // namespace q5
