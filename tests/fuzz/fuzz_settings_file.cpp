// The settings file (sysini.ini): whatever it holds reads as settings, and saving keeps both the
// settings and what the program does not touch.
#include <QStringList>

#include "FuzzSupport.h"
#include "settings/IniFile.h"
#include "settings/ShellSettings.h"
#include "controls/SystemLocale.h"

using namespace q5;

namespace {

constexpr char kTarget[] = "fuzz_settings_file";

QString describe(const ShellSettings& s) {
  const bool bandSelected = s.bandIndex >= 0 && s.bandIndex < s.bands.size();
  QStringList parts{QString::number(s.port),
                    QString::number(s.singlePortModeCopy),
                    QString::number(s.modelIndex),
                    QString::number(s.language),
                    s.bands.join(QLatin1Char('|')),
                    QString::number(bandSelected ? s.bandIndex : -1),
                    s.handshakeWord,
                    QString::number(s.codePage),
                    QString::number(s.factory)};
  for (auto it = s.portDevices.cbegin(); it != s.portDevices.cend(); ++it)
    parts << QStringLiteral("com%1=%2").arg(it.key()).arg(it.value());
  return parts.join(QLatin1Char('\n'));
}

// The saved text without blank lines. The INI library moves keys that stand before any section,
// and the blank lines around them, to the top; how many blank lines it writes there changes from
// one save to the next. Every other line must stay as it is.
QByteArray withoutBlankLines(const QByteArray& text) {
  QList<QByteArray> lines = text.split('\n');
  lines.removeIf([](const QByteArray& line) { return line.trimmed().isEmpty(); });
  return lines.join('\n');
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  q5fuzz::silenceQtMessages();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = q5fuzz::bytesOf(data, size);
  const FixedLocale locale(QLatin1Char('.'), (size % 2) != 0);

  IniFile file;
  file.setContents(input);
  const QByteArray saved = file.contents();

  // What a save writes reads back and saves again as the same bytes.
  IniFile reloaded;
  reloaded.setContents(saved);
  q5fuzz::expectSameBytes(kTarget, QStringLiteral("a saved file does not save again as it was"),
                          withoutBlankLines(saved), withoutBlankLines(reloaded.contents()), input);
  for (const QString& section :
       {QStringLiteral("Open"), QStringLiteral("list"), QStringLiteral("ports")}) {
    const QStringList keys = file.keys(section);
    q5fuzz::expectSame(kTarget, QStringLiteral("the keys of [%1] change on saving").arg(section),
                       keys.join(QLatin1Char('\n')), reloaded.keys(section).join(QLatin1Char('\n')),
                       input);
    for (const QString& key : keys) {
      q5fuzz::expectSame(kTarget, QStringLiteral("[%1] %2 changes on saving").arg(section, key),
                         file.value(section, key), reloaded.value(section, key), input);
    }
  }

  // The settings the program keeps at exit read back as they were.
  const SettingsRead read = readShellSettings(file, locale);
  writeShellSettings(read.settings, file);
  IniFile written;
  written.setContents(file.contents());
  const SettingsRead again = readShellSettings(written, locale);
  q5fuzz::expectSame(kTarget, QStringLiteral("the settings change on their way through the file"),
                     describe(read.settings), describe(again.settings), input);
  return 0;
}
