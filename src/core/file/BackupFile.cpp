/*
 * Turns a radio backup into text and back, and keeps such files in a folder. composeBackup writes
 * the header in the order of one table and then the block lines; BackupReader checks what it reads
 * against the same table, line by line, and stops at the first problem. Both sides take the digest
 * from the same rendering of the blocks, not from the file's own characters. The save functions
 * compose the whole content before they touch the disk, and listBackups puts each candidate
 * through loadBackup before it sorts what could be read.
 */
#include "file/BackupFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QStringDecoder>
#include <algorithm>

#include "base/HexText.h"
#include "base/Wording.h"
#include "io/NamePart.h"
#include "io/SafeFile.h"
#include "io/StandardStreams.h"
#include "radio/MemoryMap.h"

namespace q5 {

namespace {

constexpr int AddressHexLength = 4;
constexpr int MaxNamePartLength = 32;
constexpr QChar Escape = u'\\';
constexpr int EscapedUnitHexLength = 4;  // "\u" and four hex digits
constexpr int QuotedLineLength = 40;
constexpr int MaxBlockCountDigits = 5;

// Year first and second last, so that names differing only in their time sort by it.
const QString kTimeFormat = QStringLiteral("yyyyMMdd-HHmmss");

// The header's lines, in the order they are written. A text line holds one of the header's
// strings; the others are written and read by their key.
struct HeaderLine {
  const char* key;
  QString BackupHeader::*text;
  // A line that is not required may be absent when a file is read; composeBackup writes it all the
  // same.
  bool required = true;
};
constexpr char TakenKey[] = "taken";
constexpr char PasswordSetKey[] = "password set";
constexpr char BlocksKey[] = "blocks";
// Missing from the backups taken before it was written.
constexpr char DigestKey[] = "digest";
// A new key with a null text needs a branch of its own in both composeBackup and takeHeader: each
// of them treats whatever key is left over as the block count.
const HeaderLine kHeaderLines[] = {
    {"program version", &BackupHeader::programVersion},
    {TakenKey, nullptr},
    {"port", &BackupHeader::port},
    {"model", &BackupHeader::model},
    {"band", &BackupHeader::band},
    {"user", &BackupHeader::user},
    {"administrator", &BackupHeader::administrator},
    {"sales date", &BackupHeader::salesDate},
    {"factory date", &BackupHeader::factoryDate},
    {PasswordSetKey, nullptr},
    {BlocksKey, nullptr},
    {DigestKey, nullptr, false},
};
const QString kDigestPrefix = QStringLiteral("sha256 ");
constexpr int DigestHexLength = 64;
const QString kYes = QStringLiteral("yes");
const QString kNo = QStringLiteral("no");

QString formatLine() {
  return QStringLiteral("%1 %2").arg(QLatin1String(kBackupFormatName)).arg(kBackupFormatVersion);
}

// A character that a header value cannot hold as it is: it would break the line, hide in a
// terminal, or not survive UTF-8.
bool needsEscape(QChar c) {
  // Surrogates count here because escapeValue copies whole pairs before it asks; only a lone half
  // gets this far.
  return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
         c == QChar::ParagraphSeparator || c.isSurrogate();
}

// Four upper-case hex digits of a UTF-16 unit.
QString unitHex(QChar c) {
  // Padded with zeros to the fixed width that unescapeValue expects: a tab gives "0009".
  return QStringLiteral("%1")
      .arg(c.unicode(), EscapedUnitHexLength, 16, QLatin1Char('0'))
      .toUpper();
}

QString escapedUnit(QChar c) {
  return QStringLiteral("\\u") + unitHex(c);
}

QString escapeValue(const QString& value) {
  QString text;
  text.reserve(value.size());
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value.at(i);
    const bool atEdge = i == 0 || i == value.size() - 1;
    if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
      text += c;
      text += value.at(++i);
    } else if (c == Escape) {
      text += QStringLiteral("\\\\");
    } else if (needsEscape(c) || (atEdge && c == u' ')) {
      text += escapedUnit(c);
    } else {
      text += c;
    }
  }
  return text;
}

// The value as it was before escapeValue; false for a backslash that starts no escape.
bool unescapeValue(const QString& text, QString& value) {
  // Cleared first, as the loop only appends. When the result is false, value holds the part read
  // so far and is not to be used.
  value.clear();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c != Escape) {
      value += c;
      continue;
    }
    if (i + 1 < text.size() && text.at(i + 1) == Escape) {
      value += Escape;
      ++i;
      continue;
    }
    // The backslash, the "u" and four digits must all fit: with i = 0 a text of six units passes,
    // since 0 + 2 + 4 is not above 6, and one of five is refused.
    if (i + 1 >= text.size() || text.at(i + 1) != u'u' ||
        i + 2 + EscapedUnitHexLength > text.size())
      return false;
    int unit = 0;
    for (int k = 0; k < EscapedUnitHexLength; ++k) {
      const int digit = hexDigitValue(text.at(i + 2 + k));
      if (digit < 0) return false;
      // For "0041" the unit runs through 0, 0, 4 and 4 * 16 + 1 = 65, which is "A".
      unit = unit * 16 + digit;
    }
    value += QChar(char16_t(unit));
    // Stops on the last digit, as the loop's own ++i steps past it: from i = 0 to 5, then 6.
    i += 1 + EscapedUnitHexLength;
  }
  return true;
}

// Local time with its offset from UTC, to the second; milliseconds only when there are some.
QString timeText(const QDateTime& taken) {
  // Qt writes the offset, such as +01:00, only for a time that carries one; a plain local time
  // would be written without it and would mean another instant in another time zone.
  const QDateTime withOffset = taken.toOffsetFromUtc(taken.offsetFromUtc());
  return withOffset.toString(taken.time().msec() != 0 ? Qt::ISODateWithMs : Qt::ISODate);
}

QString addressText(quint16 address) {
  return QStringLiteral("%1").arg(address, AddressHexLength, 16, QLatin1Char('0')).toUpper();
}

// The block lines as composeBackup writes them, each with its LF.
QByteArray blockLines(const RadioImage& image, const QList<quint16>& addresses) {
  // Used for the file's content and for the digest alike. Any change to the form of these lines
  // would make backups already saved read as BlockDigest::Differs.
  QByteArray lines;
  for (const quint16 address : addresses) {
    lines +=
        (addressText(address) + QLatin1Char(' ') + BytesToHex(image.bytes(address))).toLatin1();
    lines += '\n';
  }
  return lines;
}

// The addresses a backup file holds: every block of the image but the password.
QList<quint16> storedAddresses(const RadioImage& image) {
  // Works on a list of its own, so the image keeps its password block. The block count, the block
  // lines and the digest all start from this list and therefore agree.
  QList<quint16> addresses = image.addresses();
  addresses.removeAll(memorymap::PasswordBlock);
  return addresses;
}

// "sha256 " and the SHA-256 of the block lines, in lower-case hex as sha256sum prints it.
QString digestText(const RadioImage& image) {
  const QByteArray lines = blockLines(image, storedAddresses(image));
  return kDigestPrefix +
         QString::fromLatin1(QCryptographicHash::hash(lines, QCryptographicHash::Sha256).toHex());
}

bool isDigestText(const QString& value) {
  // The prefix has 7 characters, so a digest value is exactly 71 long. The length is checked
  // before the digits are looked at.
  return value.size() == kDigestPrefix.size() + DigestHexLength &&
         value.startsWith(kDigestPrefix) && firstBadHexPair(value.mid(kDigestPrefix.size())) < 0;
}

// A line as a message quotes it: whole when it is short, else its start and "…".
QString quoted(const QString& line) {
  // A line of 40 characters is quoted whole; one of 41 loses its last character to the ellipsis.
  const QString text =
      line.size() <= QuotedLineLength ? line : line.left(QuotedLineLength) + QStringLiteral("…");
  return QLatin1Char('"') + text + QLatin1Char('"');
}

Problem atLine(int line, const QString& what) {
  return Problem(what, wording(Wording::FileLine).arg(line));
}

// "model: SKIF"; a key without its value when the value is empty.
QString headerLine(const char* key, const QString& value) {
  const QString name = QLatin1String(key) + QLatin1Char(':');
  // No blank is left at the end of an empty value's line. takeHeader reads "user:" and "user: "
  // alike as empty.
  return value.isEmpty() ? name : name + QLatin1Char(' ') + value;
}

// Reads the file's lines in turn and keeps what the header and the blocks say.
class BackupReader {
 public:
  // Checks each line's encoding and characters before take sees it, and lets finish judge the file
  // as a whole. The members are not reset here, so one reader serves one file; parseBackup makes a
  // new one each time.
  Result<Backup> read(const QByteArray& bytes) {
    QByteArray content = bytes;
    // A byte-order mark, as an editor may add one, is the encoding's and not the text's.
    if (content.startsWith("\xEF\xBB\xBF")) content.remove(0, 3);
    // Empty content gives one empty piece, which is removed below, so finish gets a count of 0.
    // Only one piece is ever removed: a second LF at the end leaves an empty line for takeBlock to
    // refuse.
    QList<QByteArray> lines = content.split('\n');
    // The line end of the last line leaves an empty piece behind it.
    if (!lines.isEmpty() && lines.constLast().isEmpty()) lines.removeLast();

    for (qsizetype i = 0; i < lines.size(); ++i) {
      const int number = int(i + 1);
      QByteArray raw = lines.at(i);
      // The CR of a CR LF has to go before the control character check, which refuses any other CR
      // in the line.
      if (raw.endsWith('\r')) raw.chop(1);
      // Stateless, and new for each line, so that a character cut short by the line's end is an
      // error of this line and does not run into the next.
      QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
      const QString line = decoder.decode(raw);
      if (decoder.hasError()) return atLine(number, wording(Wording::LineNotUtf8));
      for (const QChar c : line) {
        if (c.category() == QChar::Other_Control) {
          return atLine(number, wording(Wording::LineControlCharacter).arg(unitHex(c)));
        }
      }
      const Done done = take(number, line);
      if (!done) return done.problem();
    }
    return finish(int(lines.size()));
  }

 private:
  enum class Part { Format, Header, Blocks };

  Done take(int number, const QString& line) {
    switch (part_) {
      case Part::Format:
        return takeFormat(number, line);
      case Part::Header:
        return takeHeader(number, line);
      case Part::Blocks:
        return takeBlock(number, line);
    }
    return {};
  }

  Done takeFormat(int number, const QString& line) {
    // Moves on before the line is checked; that does no harm, since a problem ends the reading.
    part_ = Part::Header;
    if (line == formatLine()) return {};
    const QString prefix = QLatin1String(kBackupFormatName) + QLatin1Char(' ');
    bool isNumber = false;
    // A higher number after the right name, as in "Q5 radio backup 2", gets the advice to use a
    // newer program. A lower number, or no number at all, is reported as not being a backup file.
    const int version = line.startsWith(prefix) ? line.mid(prefix.size()).toInt(&isNumber) : 0;
    if (isNumber && version > kBackupFormatVersion) {
      return Problem(wording(Wording::BackupNewerFormat).arg(version).arg(kBackupFormatVersion),
                     wording(Wording::FileLine).arg(number), wording(Wording::BackupOpenWithNewer));
    }
    return atLine(number, wording(Wording::BackupNotBackupFile).arg(formatLine()));
  }

  Done takeHeader(int number, const QString& line) {
    if (line.isEmpty()) {
      part_ = Part::Blocks;
      // Missing lines show only once the header ends, so the problem is put on the empty line and
      // names the first missing key in the table's order. The order of the lines in the file does
      // not matter.
      for (const HeaderLine& field : kHeaderLines) {
        if (field.required && !seen_.contains(QLatin1String(field.key))) {
          return atLine(number,
                        wording(Wording::BackupHeaderLineMissing).arg(QLatin1String(field.key)));
        }
      }
      return {};
    }
    // The first colon divides the line, so values such as times may hold more of them. A line
    // without a colon gets an empty key, which matches nothing in the table.
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    const QString key = colon < 0 ? QString() : line.left(colon);
    const HeaderLine* field = nullptr;
    for (const HeaderLine& candidate : kHeaderLines)
      if (key == QLatin1String(candidate.key)) field = &candidate;
    if (field == nullptr) {
      return atLine(number, wording(Wording::BackupNotHeaderLine).arg(quoted(line)));
    }
    if (seen_.contains(key)) {
      return atLine(
          number,
          wording(Wording::BackupHeaderLineTwice).arg(key, QString::number(seen_.value(key))));
    }
    // The line number is kept for two messages: the one about a repeated key, and the one in
    // finish about a wrong block count.
    seen_.insert(key, number);

    QString text = line.mid(colon + 1);
    if (!text.isEmpty() && !text.startsWith(QLatin1Char(' ')))
      return atLine(number, wording(Wording::BackupBlankAfterKey).arg(key));
    // Drops just the one blank that headerLine writes. Any further blank belongs to the value:
    // "user:  x" gives " x".
    text = text.mid(1);
    QString value;
    if (!unescapeValue(text, value)) {
      return atLine(number, wording(Wording::BackupBadBackslash).arg(quoted(text)));
    }
    if (field->text != nullptr) {
      backup_.header.*(field->text) = value;
      return {};
    }
    if (key == QLatin1String(TakenKey)) {
      // Reads times with and without milliseconds, as timeText writes both. The conversion keeps
      // the instant, so a backup taken in another time zone shows this computer's local time.
      const QDateTime taken = QDateTime::fromString(value, Qt::ISODateWithMs).toLocalTime();
      if (!taken.isValid()) {
        return atLine(number, wording(Wording::BackupNotTime).arg(quoted(value)));
      }
      backup_.header.taken = taken;
      return {};
    }
    if (key == QLatin1String(DigestKey)) {
      if (!isDigestText(value))
        return atLine(number, wording(Wording::BackupNotDigest).arg(quoted(value)));
      // digestText gives lower case and finish compares exactly, so a digest in upper case must be
      // lowered here.
      digest_ = value.toLower();
      return {};
    }
    if (key == QLatin1String(PasswordSetKey)) {
      if (value != kYes && value != kNo)
        return atLine(number, wording(Wording::BackupNotYesNo).arg(quoted(value)));
      backup_.header.passwordSet = value == kYes;
      return {};
    }
    // Only the blocks line is left by now. toInt alone would also take a sign, as in "+35"; the
    // limit of five digits keeps the count at 99999 or less, well within an int.
    const bool digits =
        !value.isEmpty() && value.size() <= MaxBlockCountDigits &&
        std::all_of(value.begin(), value.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digits) return atLine(number, wording(Wording::BackupNotBlockCount).arg(quoted(value)));
    blockCount_ = value.toInt();
    return {};
  }

  Done takeBlock(int number, const QString& line) {
    if (line.isEmpty()) {
      return atLine(
          number,
          wording(Wording::BackupEmptyAmongBlocks).arg(wording(Wording::BackupBlockLineForm)));
    }
    // The length is tested first, which makes the index and the cuts that follow valid. A negative
    // result from firstBadHexPair means that no pair is bad.
    const bool shaped = line.size() == AddressHexLength + 1 + memorymap::BlockHexLength &&
                        line.at(AddressHexLength) == u' ' &&
                        firstBadHexPair(line.left(AddressHexLength)) < 0;
    // Stays false for a line of the wrong shape, so one message covers a wrong length, a bad
    // address and bad data.
    bool isHex = false;
    const QByteArray bytes =
        shaped ? HexToBytes(line.mid(AddressHexLength + 1), &isHex) : QByteArray();
    if (!isHex)
      return atLine(number, wording(Wording::BackupNotBlockLine)
                                .arg(quoted(line), wording(Wording::BackupBlockLineForm)));
    // Four digits already known to be hex give at most FFFF, so the conversion cannot fail or
    // overflow.
    const quint16 address = quint16(line.left(AddressHexLength).toUInt(nullptr, 16));
    const QString name = addressText(address);
    // With blocks of 8 bytes, 4048 starts a block, while 4044 leaves a remainder of 4 and is
    // refused.
    if (address % memorymap::BlockSize != 0) {
      return atLine(number, wording(Wording::BackupNotBlockAddress).arg(name));
    }
    if (address == memorymap::PasswordBlock) {
      return atLine(number, wording(Wording::BackupHoldsPassword).arg(name));
    }
    if (blockLines_.contains(address)) {
      return atLine(number, wording(Wording::BackupBlockTwice)
                                .arg(name, QString::number(blockLines_.value(address))));
    }
    // Also serves as the count that finish compares with the header, so a block must be entered
    // here exactly when it is put in the image.
    blockLines_.insert(address, number);
    backup_.image.setBytes(address, bytes);
    return {};
  }

  Result<Backup> finish(int lineCount) {
    const int end = lineCount + 1;
    if (part_ == Part::Format) return atLine(end, wording(Wording::BackupFileEmpty));
    if (part_ == Part::Header) {
      return atLine(end, wording(Wording::BackupEndsInHeader));
    }
    // The blocks line is sure to be in seen_ here, because the header part ends only when the
    // required lines have been read.
    if (blockLines_.size() != blockCount_) {
      return Problem(
          wording(Wording::BackupBlockCountWrong).arg(blockCount_).arg(blockLines_.size()),
          wording(Wording::FileLine).arg(seen_.value(QLatin1String(BlocksKey))));
    }
    // An empty digest_ can only mean that the line was absent, as takeHeader refuses an empty
    // digest. A digest that differs is no problem in itself: the backup is still returned, and the
    // caller has to look at its digest field.
    if (digest_.isEmpty())
      backup_.digest = BlockDigest::Missing;
    else
      backup_.digest =
          digest_ == digestText(backup_.image) ? BlockDigest::Matches : BlockDigest::Differs;
    return backup_;
  }

  // Only moves forward, from Format through Header to Blocks; where it stands at the end tells
  // finish how far the file got.
  Part part_ = Part::Format;
  Backup backup_;
  QHash<QString, int> seen_;        // header key -> its line
  QHash<quint16, int> blockLines_;  // address -> its line
  int blockCount_ = 0;
  QString digest_;  // as the file gives it, in lower case
};

QString shortNamePart(const QString& text) {
  // Cut after namePart has done its work, so the limit counts the characters that end up in the
  // name.
  return namePart(text).left(MaxNamePartLength);
}

// The backup's content, and its folder made when it does not exist; a Problem names `where`.
Result<QByteArray> backupContentFor(const QString& folder, const Backup& backup,
                                    const QString& where) {
  // Composed before the folder is made, so that a backup that cannot be written leaves no empty
  // folder behind.
  Result<QByteArray> content = composeBackup(backup);
  if (!content) return content.problem().within(where);
  if (!QFileInfo(folder).exists() && !QDir().mkpath(folder)) {
    return Problem(wording(Wording::FolderCannotBeMade).arg(QDir::toNativeSeparators(folder)),
                   where, wording(Wording::FolderChooseWritable));
  }
  return content;
}

// The name the n-th try of saveNewBackup takes: the readable name, then "-2", "-3", ... before
// the suffix.
QString backupPathTry(const QDir& folder, const BackupHeader& header, int n) {
  const QString name = backupFileName(header);
  if (n == 1) return folder.filePath(name);
  // Takes off the suffix's 8 characters and the dot: the second try for
  // "SKIF-20261216-081500.q5backup" is "SKIF-20261216-081500-2.q5backup".
  const QString stem = name.chopped(int(qstrlen(kBackupFileSuffix)) + 1);
  return folder.filePath(
      QStringLiteral("%1-%2.%3").arg(stem).arg(n).arg(QLatin1String(kBackupFileSuffix)));
}

}  // namespace

bool BackupHeader::operator==(const BackupHeader& other) const {
  // QDateTime compares instants, so the same moment given with two different offsets is equal.
  return programVersion == other.programVersion && taken == other.taken && port == other.port &&
         model == other.model && band == other.band && user == other.user &&
         administrator == other.administrator && salesDate == other.salesDate &&
         factoryDate == other.factoryDate && passwordSet == other.passwordSet;
}

Result<QByteArray> composeBackup(const Backup& backup) {
  const BackupHeader& header = backup.header;
  // Without this check the taken line would come out in a form that takeHeader refuses, and the
  // file could not be loaded again.
  if (!header.taken.isValid()) return Problem(wording(Wording::BackupNoValidTime));
  const QList<quint16> addresses = storedAddresses(backup.image);
  for (const quint16 address : addresses) {
    // Checked before anything is written, since a shorter or longer block would give a line that
    // takeBlock refuses.
    const qsizetype size = backup.image.bytes(address).size();
    if (size != memorymap::BlockSize) {
      return Problem(
          wording(Wording::BackupBlockSizeWrong).arg(addressText(address), QString::number(size)));
    }
  }

  QStringList lines{formatLine()};
  for (const HeaderLine& field : kHeaderLines) {
    QString value;
    if (field.text != nullptr)
      value = escapeValue(header.*(field.text));
    else if (qstrcmp(field.key, TakenKey) == 0)
      value = timeText(header.taken);
    else if (qstrcmp(field.key, PasswordSetKey) == 0)
      value = header.passwordSet ? kYes : kNo;
    else if (qstrcmp(field.key, DigestKey) == 0)
      value = digestText(backup.image);
    else
      value = QString::number(addresses.size());
    lines << headerLine(field.key, value);
  }
  // The empty entry stands between the LF that join puts after the last header line and the LF
  // added below, which makes the empty line that ends the header.
  lines << QString();
  return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8() +
         blockLines(backup.image, addresses);
}

Result<Backup> parseBackup(const QByteArray& bytes) {
  return BackupReader().read(bytes);
}

Done saveBackup(const QString& path, const Backup& backup) {
  const QString where = QDir::toNativeSeparators(path);
  const Result<QByteArray> content =
      backupContentFor(QFileInfo(path).absolutePath(), backup, where);
  if (!content) return content.problem();
  const Result<Creation> created = createFileSafely(path, content.value());
  if (!created) return created.problem().within(where);
  // A taken path counts as a result and not as a failure of createFileSafely; here it becomes a
  // problem, while saveNewBackup goes on to the next name.
  if (created.value() == Creation::PathTaken)
    return Problem(wording(Wording::BackupExists), where, wording(Wording::FileChooseOtherName));
  return {};
}

Result<QString> saveNewBackup(const QString& dir, const Backup& backup) {
  const QDir folder(dir);
  const Result<QByteArray> content =
      backupContentFor(folder.absolutePath(), backup, QDir::toNativeSeparators(dir));
  if (!content) return content.problem();
  // Only a taken name leads to another try; any other failure ends the loop with its problem. The
  // content is composed once, as it does not depend on the name.
  for (int n = 1;; ++n) {
    const QString path = backupPathTry(folder, backup.header, n);
    const Result<Creation> created = createFileSafely(path, content.value());
    if (!created) return created.problem().within(QDir::toNativeSeparators(path));
    if (created.value() == Creation::Created) return path;
  }
}

Result<Backup> loadBackup(const QString& path) {
  const QString where = shownPath(path, FileUse::Read, QDir::toNativeSeparators(path));
  const Result<QByteArray> bytes = readFileSafely(path, kMaxBackupFileBytes, [](qint64) {
    return wording(Wording::BackupTooLarge).arg(kMaxBackupFileBytes);
  });
  if (!bytes) return bytes.problem().within(where);
  // parseBackup knows only the line of a problem; the path is added to it here.
  const Result<Backup> backup = parseBackup(*bytes);
  if (!backup) return backup.problem().within(where);
  return backup;
}

QString defaultBackupDir() {
  // The generic folder, not the application's: q5 and q5ctl have different names.
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  // An empty folder must stay empty: with the rest appended it would become "/Q5/backups", at the
  // root of the file system.
  if (data.isEmpty()) return QString();
  return data + QStringLiteral("/Q5/backups");
}

QString backupFileName(const BackupHeader& header) {
  QStringList parts;
  const QString model = shortNamePart(header.model);
  // A header with no model, the user DEMO and no valid time gives "radio-DEMO-undated.q5backup".
  parts << (model.isEmpty() ? QStringLiteral("radio") : model);
  const QString user = shortNamePart(header.user);
  if (!user.isEmpty()) parts << user;
  parts << (header.taken.isValid() ? header.taken.toLocalTime().toString(kTimeFormat)
                                   : QStringLiteral("undated"));
  return parts.join(QLatin1Char('-')) + QLatin1Char('.') + QLatin1String(kBackupFileSuffix);
}

Result<BackupList> listBackups(const QString& dir) {
  const QString where = QDir::toNativeSeparators(dir);
  BackupList list;
  const QFileInfo folder(dir);
  // Tested before the folder's existence, as an empty path does not exist either and would pass
  // for a folder that is not there yet.
  if (dir.isEmpty()) return Problem(wording(Wording::FolderNoneGiven));
  // exists() follows links, so a link whose target is gone counts as not existing. The second test
  // sends it on to the refusal below instead of reporting a missing folder.
  if (!folder.exists() && !folder.isSymLink()) {
    list.folderMissing = true;
    return list;
  }
  if (!folder.isDir())
    return Problem(wording(Wording::FolderNotAFolder), where, wording(Wording::FolderChoose));
  // On Unix a folder needs the execute permission for its files to be opened; with read permission
  // alone the names could be listed but each backup would fail to load.
  if (!folder.isReadable() || !folder.isExecutable()) {
    return Problem(wording(Wording::FolderUnreadable), where,
                   wording(Wording::FolderChooseReadable));
  }
  // Special files and folders that bear the name too are listed, so that they are reported
  // rather than passed over.
  const QFileInfoList files = QDir(dir).entryInfoList(
      {QStringLiteral("*.") + QLatin1String(kBackupFileSuffix)},
      QDir::Files | QDir::Dirs | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  // Each file is read and checked in full although only its header is kept. One that fails goes to
  // unreadable and does not stop the others.
  for (const QFileInfo& file : files) {
    const Result<Backup> backup = loadBackup(file.filePath());
    if (backup)
      list.backups.append({file.filePath(), backup->header});
    else
      list.unreadable.append(backup.problem());
  }
  // The files come in name order, and the stable sort keeps that order among backups taken at the
  // same time.
  std::stable_sort(
      list.backups.begin(), list.backups.end(),
      [](const BackupEntry& a, const BackupEntry& b) { return a.header.taken > b.header.taken; });
  return list;
}

}  // namespace q5
