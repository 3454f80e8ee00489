#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

#include "base/Result.h"

namespace q5 {

// The most bytes a settings file is read with: a generous bound, far beyond any settings file
// of this program, that keeps a wrong path from filling the memory.
inline constexpr qint64 kMaxSettingsFileBytes = 4 * 1024 * 1024;

// An INI file as the settings file uses it: sections in square brackets and key=value lines,
// section and key names matched without regard to case, UTF-8 text.
//
// Loading and saving again keeps what the program does not touch: other sections, other keys,
// comments, the spelling of every existing section name, a byte-order mark and CR LF line ends.
// A value set into an existing section goes under that section's spelling ("open" finds
// "[Open]"); a new section is written as named. When a key appears twice, its first value is
// the one read. A line of settings is read without its NUL characters (with a warning) and
// without byte-order marks at its start, so that a saved file saves again as the same bytes.
class IniFile {
 public:
  IniFile();
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  // Reads the file at path. A missing file reads as an empty one and is no error; a file that
  // cannot be read leaves this empty, and the Problem says why, placed "Could not read <path>".
  Done load(const QString& path);
  // Takes data as the file's contents, as load does after reading it.
  void setContents(const QByteArray& data);
  // The file as save would write it.
  QByteArray contents() const;
  // Writes the file atomically (saveFileSafely): readers see the old file or the new one, never
  // half of one, and a failed save leaves the old file as it was. The Problem is placed "Could
  // not write <path>".
  Done save(const QString& path) const;

  // The file last loaded, for messages; empty when the contents were set directly.
  const QString& path() const { return path_; }
  // Lines of the loaded file that are not settings and will not be written back, each with its
  // line number, and a note when the text is not UTF-8.
  const QStringList& warnings() const { return warnings_; }

  bool contains(const QString& section, const QString& key) const;
  QString value(const QString& section, const QString& key, const QString& fallback = {}) const;
  // The keys of a section in file order, each as the file spells it.
  QStringList keys(const QString& section) const;
  void setValue(const QString& section, const QString& key, const QString& value);
  // Removes every copy of the key; a section left without keys goes too.
  void removeKey(const QString& section, const QString& key);

 private:
  // `lines` as the INI library reads them, `original` as the file holds them.
  void checkLines(const QList<QByteArray>& original, const QList<QByteArray>& lines);

  struct Store;
  std::unique_ptr<Store> store_;
  QString path_;
  QStringList warnings_;
  // Comment lines that the INI library would drop: after the last setting, or the whole file
  // when it holds no setting at all (then they lead the file when it is written).
  QByteArray tail_;
  bool tailLeads_ = false;
  bool byteOrderMark_ = false;
  bool crLf_ = false;
};

}  // namespace q5
