#pragma once

#include <QString>
#include <QStringList>

namespace q5 {

// Where the settings file sysini.ini is read and written.
struct SettingsLocation {
  QString filePath;
  // True when the file lives in the user's configuration folder rather than beside the program.
  bool perUser = false;
  // The installed default copied into place on this run, if any.
  QString seededFrom;
  // What went wrong while preparing the user's folder or copying the default; empty when
  // nothing did. The program still starts, with the settings' defaults.
  QString message;
};

inline constexpr char kSettingsFileName[] = "sysini.ini";

// Whether a program's own folder keeps the settings.
enum class SettingsHome {
  // Linux and macOS: only when a sysini.ini already stands there and can be written (a portable
  // copy, the build folder); an installed program keeps them in the user's folder.
  BesideProgramWhenPresent,
  // Windows: whenever the folder can be written.
  BesideProgramWhenWritable,
};

// The rule of the platform the program was built for.
SettingsHome platformSettingsHome();

// The settings file beside the program when home says so; otherwise the file in userConfigDir.
// Either, when missing, is created from the first of defaultFiles that exists (the file beside
// the program is never its own default).
SettingsLocation locateSettings(const QString& programDir, const QString& userConfigDir,
                                const QStringList& defaultFiles,
                                SettingsHome home = platformSettingsHome());

// The installed default settings files, in the order they are tried: a copy beside the program,
// the share folder next to the program's bin folder (wherever the prefix has moved), and the
// share folder of the prefix the program was built for.
QStringList installedSettingsDefaults(const QString& programDir);

// The user's configuration folder for Q5, the same for q5 and q5ctl: ~/.config/Q5 on Linux.
QString userSettingsFolder();

// The settings file of this run: the program's own folder and the user's configuration folder.
SettingsLocation locateSettings();

// Whether a file can be created in dir and, if the settings file is already there, whether it
// can be replaced.
bool settingsFolderIsWritable(const QString& dir);

}  // namespace q5
