#include "settings/IniFile.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <string>

#include "base/Wording.h"
#include "io/SafeFile.h"

// The settings file is UTF-8 and needs no conversion; this file is the one place that builds
// the INI library's code.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace q5 {

namespace {

const QByteArray kByteOrderMark("\xEF\xBB\xBF");

bool isComment(const QByteArray& trimmed) {
  return trimmed.startsWith(';') || trimmed.startsWith('#');
}

// A line that the INI library keeps as a section header or a key; every other line that is
// neither blank nor a comment it drops.
bool isSetting(const QByteArray& line) {
  const QByteArray trimmed = line.trimmed();
  if (trimmed.isEmpty() || isComment(trimmed)) return false;
  return trimmed.startsWith('[') || trimmed.contains('=');
}

QByteArray utf8(const QString& text) {
  return text.toUtf8();
}

// A section header without its closing bracket, closed. The INI library would skip such a line
// but keep reading its text as the name of the section that follows, and write it back one line
// longer on every save; closed, the keys after it stay in a section of their own.
QByteArray closedSectionHeader(const QByteArray& line) {
  const QByteArray trimmed = line.trimmed();
  if (!trimmed.startsWith('[')) return line;
  const qsizetype close = trimmed.indexOf(']');
  // "[]" names the library's section without a name, which it moves to the top: dropped.
  if (trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed().isEmpty()) return QByteArray();
  return close < 0 ? trimmed + ']' : line;
}

// A line as the INI library is to read it. Without its NUL characters: the library stops reading
// the file at the first. And without the byte-order marks that stand at its start, after its
// blanks: only the file's first mark is one, and another (a file saved twice with one, or two
// files joined) would start a key or a header that reads otherwise once saved at the top.
QByteArray readableLine(const QByteArray& line) {
  QByteArray readable = line;
  if (readable.contains('\0')) readable.removeIf([](char c) { return c == '\0'; });
  qsizetype blanks = 0;
  while (blanks < readable.size() && (readable.at(blanks) == ' ' || readable.at(blanks) == '\t'))
    ++blanks;
  qsizetype text = blanks;
  while (QByteArrayView(readable).sliced(text).startsWith(kByteOrderMark))
    text += kByteOrderMark.size();
  if (text == blanks) return readable;
  return readable.left(blanks) + readable.mid(text);
}

bool isUtf8(const QByteArray& line) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
  const QString decoded = decoder.decode(line);
  return !decoder.hasError();
}

}  // namespace

struct IniFile::Store {
  Store() {
    ini.SetUnicode(true);
    ini.SetMultiKey(true);
    ini.SetSpaces(false);
  }
  CSimpleIniA ini;
};

IniFile::IniFile() : store_(std::make_unique<Store>()) {}

IniFile::~IniFile() = default;

Done IniFile::load(const QString& path) {
  path_ = path;
  setContents({});
  if (!QFileInfo::exists(path)) return Done();
  const QString where = wording(Wording::PathCannotBeRead).arg(path);
  const Result<QByteArray> data = readFileSafely(path, kMaxSettingsFileBytes);
  if (!data) return Problem(data.problem().what, where);
  setContents(*data);
  return Done();
}

void IniFile::setContents(const QByteArray& data) {
  store_ = std::make_unique<Store>();
  warnings_.clear();
  tail_.clear();
  tailLeads_ = false;

  QByteArray text = data;
  byteOrderMark_ = text.startsWith(kByteOrderMark);
  if (byteOrderMark_) text.remove(0, kByteOrderMark.size());
  crLf_ = text.contains("\r\n");
  text.replace("\r\n", "\n");
  // The library also ends a line at a lone carriage return; so does this reading.
  text.replace('\r', '\n');

  const QList<QByteArray> lines = text.split('\n');
  QList<QByteArray> readable;
  int lastSetting = -1;
  for (int i = 0; i < lines.size(); ++i) {
    readable << readableLine(lines.at(i));
    if (isSetting(readable.last())) lastSetting = i;
  }
  if (lastSetting < 0) {
    tail_ = text.trimmed().isEmpty() ? QByteArray() : text;
    tailLeads_ = true;
    return;
  }
  QList<QByteArray> body = readable.mid(0, lastSetting + 1);
  const QByteArray rest = lines.mid(lastSetting + 1).join('\n');
  if (!rest.trimmed().isEmpty()) tail_ = rest;
  checkLines(lines.mid(0, lastSetting + 1), body);
  for (QByteArray& line : body) line = closedSectionHeader(line);

  const QByteArray bodyText = body.join('\n') + '\n';
  if (store_->ini.LoadData(bodyText.constData(), size_t(bodyText.size())) < 0) {
    warnings_ << QStringLiteral("%1: out of memory while reading the settings")
                     .arg(path_.isEmpty() ? QStringLiteral("the file") : path_);
  }
}

void IniFile::checkLines(const QList<QByteArray>& original, const QList<QByteArray>& lines) {
  const QString file = path_.isEmpty() ? QStringLiteral("line") : path_ + QStringLiteral(", line");
  bool utf8Checked = false;
  for (int i = 0; i < lines.size(); ++i) {
    const QByteArray& line = lines.at(i);
    const QByteArray trimmed = line.trimmed();
    const QString where = QStringLiteral("%1 %2").arg(file).arg(i + 1);
    if (original.at(i).contains('\0')) {
      warnings_
          << QStringLiteral("%1: NUL characters (byte 0) are dropped from the line").arg(where);
    }
    // One note is enough: a file saved in another encoding usually fails on many lines.
    if (!utf8Checked && !isUtf8(line)) {
      warnings_ << QStringLiteral("%1: the text is not UTF-8; its characters may show wrongly")
                       .arg(where);
      utf8Checked = true;
    }
    if (trimmed.isEmpty() || isComment(trimmed)) continue;
    const QString shown = QString::fromUtf8(trimmed);
    if (trimmed.startsWith('[')) {
      const QByteArray closed = closedSectionHeader(trimmed);
      if (closed.isEmpty()) {
        warnings_ << QStringLiteral(
                         "%1: \"%2\" is a section header without a name; it will not "
                         "be written back")
                         .arg(where, shown);
      } else if (closed != trimmed) {
        warnings_ << QStringLiteral(
                         "%1: the section header \"%2\" has no closing \"]\"; it is "
                         "read and written back as \"%3\"")
                         .arg(where, shown, QString::fromUtf8(closed));
      } else if (!trimmed.endsWith(']')) {
        warnings_ << QStringLiteral(
                         "%1: \"%2\" is not a section header of the form [name]; it "
                         "will not be written back as it is")
                         .arg(where, shown);
      }
    } else if (!trimmed.contains('=')) {
      warnings_ << QStringLiteral("%1: \"%2\" is not a key=value line; it will not be written back")
                       .arg(where, shown);
    } else if (trimmed.startsWith('=')) {
      warnings_ << QStringLiteral("%1: \"%2\" has no key name; it will not be written back")
                       .arg(where, shown);
    }
  }
}

QByteArray IniFile::contents() const {
  std::string saved;
  store_->ini.Save(saved, false);
  QByteArray settings = QByteArray::fromStdString(saved);
  QByteArray tail = tail_;
  if (!tail.isEmpty() && !tail.endsWith('\n')) tail += '\n';

  QByteArray text;
  if (tailLeads_) {
    text = tail;
    if (!text.isEmpty() && !settings.isEmpty()) text += '\n';
    text += settings;
  } else {
    text = settings + tail;
  }
  if (crLf_) text.replace("\n", "\r\n");
  if (byteOrderMark_) text.prepend(kByteOrderMark);
  return text;
}

Done IniFile::save(const QString& path) const {
  const Done saved = saveFileSafely(path, contents());
  if (!saved.ok()) return saved.problem().within(wording(Wording::PathCannotBeWritten).arg(path));
  return Done();
}

bool IniFile::contains(const QString& section, const QString& key) const {
  return store_->ini.GetValue(utf8(section).constData(), utf8(key).constData(), nullptr) != nullptr;
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const {
  const char* found =
      store_->ini.GetValue(utf8(section).constData(), utf8(key).constData(), nullptr);
  return found ? QString::fromUtf8(found) : fallback;
}

QStringList IniFile::keys(const QString& section) const {
  CSimpleIniA::TNamesDepend names;
  store_->ini.GetAllKeys(utf8(section).constData(), names);
  names.sort(CSimpleIniA::Entry::LoadOrder());
  QStringList result;
  for (const auto& name : names) result << QString::fromUtf8(name.pItem);
  return result;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
  // An existing key keeps its spelling; replacing every copy of a key that appears twice makes
  // the value written the one read next time.
  QString name = key;
  for (const QString& existing : keys(section)) {
    if (existing.compare(key, Qt::CaseInsensitive) == 0) name = existing;
  }
  store_->ini.SetValue(utf8(section).constData(), utf8(name).constData(), utf8(value).constData(),
                       nullptr, true);
}

void IniFile::removeKey(const QString& section, const QString& key) {
  for (const QString& existing : keys(section)) {
    if (existing.compare(key, Qt::CaseInsensitive) == 0)
      store_->ini.Delete(utf8(section).constData(), utf8(existing).constData(), true);
  }
}

}  // namespace q5
