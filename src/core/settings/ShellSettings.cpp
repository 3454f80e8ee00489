/*
 * Translates between the text of the settings file and a ShellSettings value. On reading,
 * loadShellSettings loads the file and readShellSettings fills one section after another through a
 * Reader, which replaces unusable values and adds a message to a shared list of problems. On
 * saving, saveShellSettings loads the file again, lets writeShellSettings overwrite the kept keys
 * and saves the result. Reading and writing must agree on section names, key names and the meaning
 * of listcount and listnow.
 */
#include "settings/ShellSettings.h"

#include <QList>
#include <algorithm>

#include "base/Wording.h"
#include "controls/SystemLocale.h"
#include "link/PortMap.h"

namespace q5 {

namespace {

// Start-up reads "Open"; the exit writes "open". Names are matched without regard to case, so
// both reach the section however the file spells it.
const QString kOpenRead = QStringLiteral("Open");
const QString kOpenWrite = QStringLiteral("open");
const QString kList = QStringLiteral("list");
const QString kPorts = QStringLiteral("ports");
const QString kRecent = QStringLiteral("recent");
const QString kCsv = QStringLiteral("csv");

// Shared by reading and writing, so both use the same numbering, which starts at file1.
QString recentKey(int number) {
  return QStringLiteral("file%1").arg(number);
}

constexpr int kMaxCodePage = 65535;

// Compares against the ASCII ranges, so accented or Chinese letters are refused along with digits.
// "TARVOS" and "tarvos" both pass, and case is kept as written.
bool isHandshakeWord(const QString& word) {
  if (word.size() != 6) return false;
  for (const QChar c : word) {
    if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
          (c >= QLatin1Char('a') && c <= QLatin1Char('z')))) {
      return false;
    }
  }
  return true;
}

// Reads values of one file and notes, for each one it cannot use, where it is and what is
// used in its place.
class Reader {
 public:
  // Keeps references to both arguments, so the file and the list must outlive the reader. Messages
  // land directly in the caller's list.
  Reader(const IniFile& file, QStringList& problems) : file_(file), problems_(problems) {}

  bool has(const QString& section, const QString& key) const {
    return file_.contains(section, key);
  }
  QString text(const QString& section, const QString& key) const {
    return file_.value(section, key).trimmed();
  }

  // The key's whole-number value, or fallback when the key is missing or holds no number.
  int integer(const QString& section, const QString& key, int fallback) {
    // A missing key is normal and falls back without a message. A key that is present but empty
    // goes on to toInt, fails there and is reported.
    if (!has(section, key)) return fallback;
    bool isNumber = false;
    const int value = text(section, key).toInt(&isNumber);
    if (isNumber) return value;
    problem(section, key, QStringLiteral("is not a number; %1 is used").arg(fallback));
    return fallback;
  }

  // The key's 1 or 0, or fallback when the key is missing or holds anything else.
  bool flag(const QString& section, const QString& key, bool fallback) {
    if (!has(section, key)) return fallback;
    const QString value = text(section, key);
    if (value == QLatin1String("1")) return true;
    if (value == QLatin1String("0")) return false;
    problem(section, key, QStringLiteral("is not 0 or 1; %1 is used").arg(fallback ? 1 : 0));
    return fallback;
  }

  // The key's number of watts above 0, or fallback when the key is missing or holds none.
  double watts(const QString& section, const QString& key, double fallback) {
    if (!has(section, key)) return fallback;
    bool isNumber = false;
    const double value = text(section, key).toDouble(&isNumber);
    if (isNumber && value > 0 && value < 1000) return value;
    problem(section, key, QStringLiteral("is not a number of watts; %1 is used").arg(fallback));
    return fallback;
  }

  // Builds lines such as: sysini.ini: [Open] com="99" is not a port 1 to 16; 1 is used. A missing
  // key appears by name alone, without a value. The texts go into one arg call, so a percent sign
  // in a path or value is not taken for a placeholder.
  void problem(const QString& section, const QString& key, const QString& what) {
    const QString setting =
        has(section, key) ? QStringLiteral("%1=\"%2\"").arg(key, file_.value(section, key)) : key;
    problems_ << QStringLiteral("%1: [%2] %3 %4").arg(fileName(), section, setting, what);
  }

 private:
  QString fileName() const {
    return file_.path().isEmpty() ? QStringLiteral("sysini.ini") : file_.path();
  }

  const IniFile& file_;
  QStringList& problems_;
};

void readOpenSection(Reader& reader, const SystemLocale& locale, ShellSettings& settings) {
  const int port = reader.integer(kOpenRead, QStringLiteral("com"), 1);
  // On a refused number settings.port is left untouched and keeps the default from ShellSettings,
  // which has to match the 1 named in the message. The handshake, code page and factory checks
  // below work the same way.
  if (PortMap::isPortNumber(port)) {
    settings.port = port;
  } else {
    reader.problem(kOpenRead, QStringLiteral("com"),
                   QStringLiteral("is not a port 1 to 16; 1 is used"));
  }

  settings.singlePortModeCopy = reader.integer(kOpenRead, QStringLiteral("co_mode"), 0);
  settings.modelIndex = reader.integer(kOpenRead, QStringLiteral("M_type"), 0);

  // Only the message is decided here. An out-of-range number such as 7 still goes to
  // startLanguage, which picks the system's language for it.
  const int language = reader.integer(kOpenRead, QStringLiteral("lang"), 1);
  if (language < 1 || language > 3) {
    reader.problem(kOpenRead, QStringLiteral("lang"),
                   QStringLiteral("is not a language 1 to 3; the system's language is used"));
  }
  settings.language = startLanguage(language, locale);

  const QString handshake = QStringLiteral("handshake");
  if (reader.has(kOpenRead, handshake)) {
    const QString word = reader.text(kOpenRead, handshake);
    if (isHandshakeWord(word)) {
      settings.handshakeWord = word;
    } else {
      reader.problem(kOpenRead, handshake,
                     QStringLiteral("is not a word of six letters; %1 is used")
                         .arg(QLatin1String(ShellSettings::kDefaultHandshake)));
    }
  }

  const int codePage =
      reader.integer(kOpenRead, QStringLiteral("codepage"), ShellSettings::kDefaultCodePage);
  if (codePage >= 1 && codePage <= kMaxCodePage) {
    settings.codePage = codePage;
  } else {
    reader.problem(kOpenRead, QStringLiteral("codepage"),
                   QStringLiteral("is not a code page number; %1 is used")
                       .arg(ShellSettings::kDefaultCodePage));
  }

  // Read as a number first, so "01" counts as 1 here, while flag accepts only the exact texts "1"
  // and "0".
  const int factory = reader.integer(kOpenRead, QStringLiteral("factory"), 0);
  if (factory == 0 || factory == 1) {
    settings.factory = factory == 1;
  } else {
    reader.problem(kOpenRead, QStringLiteral("factory"),
                   QStringLiteral("is not 0 or 1; 0 is used"));
  }

  settings.backup = reader.flag(kOpenRead, QStringLiteral("backup"), true);
  settings.verify = reader.flag(kOpenRead, QStringLiteral("verify"), true);
}

void readBandList(Reader& reader, ShellSettings& settings) {
  const QString listCount = QStringLiteral("listcount");
  const QString listNow = QStringLiteral("listnow");
  int count = reader.integer(kList, listCount, 0);
  if (count < 0) {
    reader.problem(kList, listCount, QStringLiteral("is negative; the band list is empty"));
    count = 0;
  }
  // The index is checked against the full count, before the limit is applied. A bad index is
  // reported but stays in bandIndex: with 5 bands, 7 is kept as 7 and selects nothing.
  settings.bandIndex = reader.integer(kList, listNow, 0);
  // -1 is how the program writes "no band"; an empty list selects nothing without comment.
  if (settings.bandIndex < -1 || (count > 0 && settings.bandIndex >= count)) {
    reader.problem(
        kList, listNow,
        QStringLiteral("names no band of the %1 in the list; no band is selected").arg(count));
  }

  // A count past the safety limit reads the first bands, and the selected band after them.
  QList<int> indexes;
  const int read = std::min(count, ShellSettings::kMaxBands);
  for (int i = 0; i < read; ++i) indexes << i;
  // With listcount 1200 and listnow 1100, read is 1000. The indexes become 0 to 999 followed by
  // 1100, and bandIndex changes from 1100 to 1000, the place where the selected band now stands.
  // That makes 1001 bands, one more than kMaxBands.
  if (count > read) {
    const bool selectedBeyond = settings.bandIndex >= read && settings.bandIndex < count;
    reader.problem(kList, listCount,
                   selectedBeyond ? QStringLiteral("is more than %1 bands; the first %1 and the "
                                                   "selected band %2 are used")
                                        .arg(ShellSettings::kMaxBands)
                                        .arg(settings.bandIndex)
                                  : QStringLiteral("is more than %1 bands; the first %1 are used")
                                        .arg(ShellSettings::kMaxBands));
    if (selectedBeyond) {
      indexes << settings.bandIndex;
      settings.bandIndex = read;
    }
  }

  const QString defaultBand = QString::fromLatin1(ShellSettings::kDefaultBand);
  settings.bands.clear();
  // The key is built from the index in the file, not the position in the new list, so the extra
  // selected band is still found under its own combo key. A missing entry is filled with the
  // default band instead of skipped, because skipping it would shift later bands and make
  // bandIndex point at the wrong one. An entry that is present but empty stays empty.
  for (const int i : indexes) {
    const QString key = QStringLiteral("combo%1").arg(i);
    if (reader.has(kList, key)) {
      settings.bands << reader.text(kList, key);
    } else {
      reader.problem(kList, key, QStringLiteral("is missing; \"%1\" is used").arg(defaultBand));
      settings.bands << defaultBand;
    }
  }
}

void readPorts(Reader& reader, const IniFile& file, ShellSettings& settings) {
  for (const QString& key : file.keys(kPorts)) {
    const int port = portFromKey(key);
    if (port == 0) {
      reader.problem(kPorts, key, QStringLiteral("names no port com1 to com16; it is ignored"));
      continue;
    }
    const QString device = reader.text(kPorts, key);
    // An empty entry is not put in the map, so portDevices holds only ports with a device text.
    if (device.isEmpty()) {
      reader.problem(
          kPorts, key,
          QStringLiteral("names no device; %1 is used").arg(PortMap::defaultDevice(port)));
      continue;
    }
    settings.portDevices.insert(port, device);
  }
}

// file1 to file8 in that order; an empty entry or a repeated one is left out.
void readRecentFiles(Reader& reader, ShellSettings& settings) {
  for (int number = 1; number <= ShellSettings::kRecentFiles; ++number) {
    const QString path = reader.text(kRecent, recentKey(number));
    // Gaps close up: if only file1 and file4 hold paths, they become the first and second entries.
    // Paths are compared as text with case, and dropped entries are not reported.
    if (!path.isEmpty() && !settings.recentFiles.contains(path)) settings.recentFiles << path;
  }
}

}  // namespace

int startLanguage(int stored, const SystemLocale& locale) {
  // Only 3 is tested, so every other number takes the system's choice. A stored 2 on a Chinese
  // system therefore starts as 1.
  if (stored == 3) return 3;
  return locale.languageIsChinese() ? 1 : 2;
}

SettingsRead readShellSettings(const IniFile& file, const SystemLocale& locale) {
  SettingsRead read;
  // The file's own warnings must be put in before the reader starts, since assigning them later
  // would discard the messages it has added.
  read.problems = file.warnings();
  Reader reader(file, read.problems);
  readOpenSection(reader, locale, read.settings);
  readBandList(reader, read.settings);
  readPorts(reader, file, read.settings);
  readRecentFiles(reader, read.settings);
  ShellSettings& settings = read.settings;
  // The fallback is the value already in settings, at this point the default from ShellSettings.
  settings.csvHighWatts = reader.watts(kCsv, QStringLiteral("high"), settings.csvHighWatts);
  settings.csvMidWatts = reader.watts(kCsv, QStringLiteral("mid"), settings.csvMidWatts);
  settings.csvLowWatts = reader.watts(kCsv, QStringLiteral("low"), settings.csvLowWatts);
  return read;
}

SettingsRead loadShellSettings(const QString& path, const SystemLocale& locale) {
  IniFile file;
  const Done loaded = file.load(path);
  SettingsRead read = readShellSettings(file, locale);
  // The load error goes in front, ahead of messages about single values.
  if (!loaded.ok()) {
    // One line of the list of problems, as the other lines read.
    read.problems.prepend(QStringLiteral("%1: %2; defaults are used")
                              .arg(loaded.problem().where, loaded.problem().what));
  }
  return read;
}

void writeShellSettings(const ShellSettings& settings, IniFile& file) {
  file.setValue(kOpenWrite, QStringLiteral("com"), QString::number(settings.port));
  file.setValue(kOpenWrite, QStringLiteral("co_mode"),
                QString::number(settings.singlePortModeCopy));
  file.setValue(kOpenWrite, QStringLiteral("M_type"), QString::number(settings.modelIndex));
  file.setValue(kOpenWrite, QStringLiteral("lang"), QString::number(settings.language));
  file.setValue(kOpenWrite, QStringLiteral("backup"), QString::number(settings.backup ? 1 : 0));
  file.setValue(kOpenWrite, QStringLiteral("verify"), QString::number(settings.verify ? 1 : 0));

  const int count = int(settings.bands.size());
  // An index outside the list is stored as -1: with 3 bands, an index of 7 writes listnow=-1,
  // which readBandList accepts without a message.
  const bool bandSelected = settings.bandIndex >= 0 && settings.bandIndex < count;
  file.setValue(kList, QStringLiteral("listnow"),
                QString::number(bandSelected ? settings.bandIndex : -1));
  // listcount bounds what readBandList reads, so a combo entry numbered past it has no effect on
  // the next start.
  file.setValue(kList, QStringLiteral("listcount"), QString::number(count));
  for (int i = 0; i < count; ++i) {
    file.setValue(kList, QStringLiteral("combo%1").arg(i), settings.bands.at(i));
  }

  for (auto it = settings.portDevices.cbegin(); it != settings.portDevices.cend(); ++it) {
    if (PortMap::isPortNumber(it.key())) file.setValue(kPorts, portKey(it.key()), it.value());
  }

  // A list that became shorter leaves no entry of the longer one behind.
  const int recent =
      int(std::min<qsizetype>(settings.recentFiles.size(), ShellSettings::kRecentFiles));
  // Runs over all the numbers, not just the used ones: with 3 paths, file1 to file3 are set and
  // file4 to file8 removed. Numbers start at 1 and list positions at 0, hence the minus 1.
  for (int number = 1; number <= ShellSettings::kRecentFiles; ++number) {
    if (number <= recent) {
      file.setValue(kRecent, recentKey(number), settings.recentFiles.at(number - 1));
    } else {
      file.removeKey(kRecent, recentKey(number));
    }
  }
}

Done saveShellSettings(const QString& path, const ShellSettings& settings) {
  IniFile file;
  // Loading comes before writing because save puts out the whole of file; without it, keys that
  // writeShellSettings does not set, such as handshake, would be lost.
  const Done loaded = file.load(path);
  if (!loaded.ok()) {
    // Works on a copy, so the place given by the load error is kept and only its wording changes.
    Problem notWritten = loaded.problem();
    // The reason goes on as a clause: a Chinese full stop would end the sentence before it.
    QString reason = notWritten.what;
    if (reason.endsWith(u'\u3002')) reason.chop(1);
    notWritten.what = wording(Wording::SettingsNotWritten).arg(reason);
    return notWritten;
  }
  writeShellSettings(settings, file);
  return file.save(path);
}

}  // namespace q5
