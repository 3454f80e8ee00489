#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include "settings/IniFile.h"

namespace q5 {

class SystemLocale;

// What the settings file sysini.ini holds, as plain values.
//
//   [Open]  com, co_mode, M_type, lang, handshake, codepage, factory, backup, verify
//   [list]  listcount, combo0.., listnow
//   [ports] com1..com16 = serial device
//   [recent] file1..file8 = the channel files last opened or saved, newest first
//   [csv]   high, mid, low = the watts a CSV channel list gives each power level
struct ShellSettings {
  // A safety limit against a damaged count; lists that Open has grown stay far below it. Past
  // it the selected band is still read.
  static constexpr int kMaxBands = 1000;
  static constexpr char kDefaultBand[] = "400-470MHz";
  static constexpr char kDefaultHandshake[] = "TARVOS";
  static constexpr int kDefaultCodePage = 936;
  static constexpr int kRecentFiles = 8;

  int port = 1;
  // The stored "co_mode", written back as it was read: 1 is single-port mode, anything else is
  // off.
  int singlePortModeCopy = 0;
  // An index with no model behind it (-1 when none is selected) is kept as it is.
  int modelIndex = 0;
  // 1 Simplified Chinese, 2 English, 3 Traditional Chinese.
  int language = 1;
  QStringList bands;
  // -1, or an index past the list, selects no band.
  int bandIndex = 0;
  QString handshakeWord = QString::fromLatin1(kDefaultHandshake);
  int codePage = kDefaultCodePage;
  bool factory = false;
  // How a write keeps the radio's data safe: back the radio up before it, read the written
  // blocks back after it. Stored as 1 or 0.
  bool backup = true;
  bool verify = true;
  // Devices the user chose for port numbers.
  QMap<int, QString> portDevices;
  // The channel files last opened or saved, newest first, at most kRecentFiles, each once.
  QStringList recentFiles;
  // The watts of the power levels in CSV channel lists. The user's to edit; not written.
  double csvHighWatts = 5.0;
  double csvMidWatts = 2.0;
  double csvLowWatts = 0.5;
};

struct SettingsRead {
  ShellSettings settings;
  // One message per value that could not be used, saying where it was and what was used
  // instead, and the lines of the file that will not be kept.
  QStringList problems;
};

// The interface language at start-up: a stored 3 (Traditional Chinese) stays; 1 and 2 follow the
// system, Chinese in either script giving 1 and anything else 2. Other numbers count as 1.
int startLanguage(int stored, const SystemLocale& locale);

// Reads every setting, using the default of each one that is missing or unusable; never fails.
// The language is already the start language.
SettingsRead readShellSettings(const IniFile& file, const SystemLocale& locale);
// Reads the file at path; a missing file gives every default, an unreadable one too, with a
// message.
SettingsRead loadShellSettings(const QString& path, const SystemLocale& locale);

// Puts the values kept at exit into file, in a fixed order.
// The hand-shake word, code page and factory flag are the user's to edit and are not written.
void writeShellSettings(const ShellSettings& settings, IniFile& file);
// Writes the values kept at exit into the file at path, keeping everything else the file holds
// at that moment. A file that exists but cannot be read is left alone rather than replaced by
// one that has lost its other contents.
Done saveShellSettings(const QString& path, const ShellSettings& settings);

}  // namespace q5
