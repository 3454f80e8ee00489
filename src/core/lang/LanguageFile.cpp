/*
 * Turns the numbered lines of a ".lng" file into a LanguageTable and hands its texts on in the
 * structures the windows use. loadLanguageFile() tries the search folders in order, reads a match
 * under a size limit and passes the bytes to parseLanguageText(). A faulty line costs only itself:
 * it is noted in the table and reading goes on. The converters at the end pick texts by number
 * from a finished table, where a number the file lacks reads as empty.
 */
#include "lang/LanguageFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringDecoder>

#include "base/Result.h"
#include "base/Wording.h"
#include "io/SafeFile.h"
#include "lang/StringNumbers.h"

Q_LOGGING_CATEGORY(lcLanguage, "q5.lang")

namespace q5 {

namespace {

// The bound itself is allowed: "65535" is a text number, "65536" is refused.
constexpr int kHighestTextNumber = 65535;

bool isContinuationByte(char byte) {
  // The bytes after the first of a UTF-8 character have the bit form 10xxxxxx: 0x96 gives 0x80
  // here, the lead byte 0xE6 gives 0xC0.
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Cuts a UTF-8 text to at most maxBytes bytes, backing off to the start of a character.
QByteArray cutAtCharacter(const QByteArray& utf8, int maxBytes) {
  if (utf8.size() <= maxBytes) return utf8;
  // The byte at end is the first one dropped. While it continues a character, that character began
  // earlier and has to go whole: with a limit of 253 and a three-byte character at 251 to 253, end
  // moves back to 251.
  int end = maxBytes;
  while (end > 0 && isContinuationByte(utf8.at(end))) --end;
  return utf8.left(end);
}

// Replaces the escapes of a text; refused when it holds a backslash that starts no escape.
Result<QByteArray> unescape(const QByteArray& raw) {
  QByteArray out;
  // An escape shrinks two bytes to one, so the result never outgrows the input.
  out.reserve(raw.size());
  for (int i = 0; i < raw.size(); ++i) {
    const char c = raw.at(i);
    if (c != '\\') {
      out.append(c);
      continue;
    }
    // Checked before the next byte is fetched, which would otherwise lie past the end.
    if (i + 1 == raw.size()) return Problem(QStringLiteral("the text ends with a lone backslash"));
    // Steps over the second byte as well, so that a doubled backslash followed by "n" gives a
    // backslash and the letter n, not a line feed.
    const char next = raw.at(++i);
    switch (next) {
      case 't':
        out.append('\t');
        break;
      case 'r':
        out.append('\r');
        break;
      case 'n':
        out.append('\n');
        break;
      case '\\':
        out.append('\\');
        break;
      default:
        return Problem(QStringLiteral("unknown escape \"\\%1\"").arg(QChar::fromLatin1(next)));
    }
  }
  return out;
}

// Reads the number in front of "=": decimal digits, blanks allowed around them.
std::optional<int> parseNumber(const QByteArray& field) {
  const QByteArray digits = field.trimmed();
  if (digits.isEmpty()) return std::nullopt;
  // toInt() alone would also take a sign; this check refuses "+5" and "-1", while " 034 " still
  // gives 34.
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  bool ok = false;
  const int number = digits.toInt(&ok);
  // ok is false when the digits overflow an int, so an overlong number is refused too.
  if (!ok || number > kHighestTextNumber) return std::nullopt;
  return number;
}

bool isValidUtf8(const QByteArray& bytes) {
  // Stateless: a character cut off at the end is an error, not a part kept for more bytes.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
  // decode() only prepares the conversion; building the QString runs it and sets the error state
  // asked for below.
  const QString decoded = decoder.decode(bytes);
  Q_UNUSED(decoded);
  return !decoder.hasError();
}

// Finds a file of the given name in dir, without regard to case; an exact match wins.
QString findWithoutCase(const QString& dir, const QString& fileName) {
  const QDir folder(dir);
  // QDir takes an empty path for the current folder, which must not be searched by accident.
  if (dir.isEmpty() || !folder.exists()) return {};
  if (QFileInfo(folder.filePath(fileName)).isFile()) return folder.filePath(fileName);
  // Sorted by name, so that the choice among names differing only in case does not hang on the
  // order the file system lists them.
  const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
  for (const QString& entry : entries) {
    if (entry.compare(fileName, Qt::CaseInsensitive) == 0) return folder.filePath(entry);
  }
  return {};
}

}  // namespace

LanguageTable parseLanguageText(const QByteArray& utf8) {
  LanguageTable table;
  QByteArray contents = utf8;
  // Left in place, the byte order mark would stick to the first line and spoil its number or its
  // "#".
  if (contents.startsWith("\xEF\xBB\xBF")) contents.remove(0, 3);

  const QList<QByteArray> lines = contents.split('\n');
  for (int index = 0; index < lines.size(); ++index) {
    const int lineNumber = index + 1;
    QByteArray line = lines.at(index);
    // A file saved with CR LF line ends: the CR belongs to the line end, not to the text.
    if (line.endsWith('\r')) line.chop(1);
    // Trimmed only for this test; the text is taken from line, which keeps its blanks.
    const QByteArray trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith('#')) continue;

    // Only records the problem; each use needs its own continue to leave the line.
    auto skip = [&](const QString& why) {
      table.addProblem(QStringLiteral("line %1: %2; line skipped").arg(lineNumber).arg(why));
    };

    // The first "=" divides the line, so a text may hold more of them: "34=a=b" gives text 34 as
    // "a=b".
    const int equals = line.indexOf('=');
    if (equals < 0) {
      skip(QStringLiteral("no \"=\" after the text number"));
      continue;
    }
    const std::optional<int> number = parseNumber(line.left(equals));
    if (!number) {
      skip(QStringLiteral("\"%1\" is no text number from 0 to %2")
               .arg(QString::fromUtf8(line.left(equals).trimmed()))
               .arg(kHighestTextNumber));
      continue;
    }
    // Escapes are replaced before the length is measured, so the limit counts the final bytes and
    // a cut cannot split an escape.
    const Result<QByteArray> text = unescape(line.mid(equals + 1));
    if (!text.ok()) {
      skip(text.problem().what);
      continue;
    }
    // Has to come before the cut, which finds character starts by relying on valid UTF-8.
    if (!isValidUtf8(*text)) {
      skip(QStringLiteral("text %1 is not valid UTF-8").arg(*number));
      continue;
    }
    const QByteArray kept = cutAtCharacter(*text, LanguageTable::kMaxTextBytes);
    if (kept.size() < text->size()) {
      table.addProblem(QStringLiteral("line %1: text %2 is %3 bytes long; cut to %4 bytes")
                           .arg(lineNumber)
                           .arg(*number)
                           .arg(text->size())
                           .arg(kept.size()));
    }
    // A line skipped above never reached the table, so a good line repeating its number is not
    // reported.
    if (table.contains(*number)) {
      table.addProblem(QStringLiteral("line %1: text %2 given again; the later text is used")
                           .arg(lineNumber)
                           .arg(*number));
    }
    table.setText(*number, QString::fromUtf8(kept));
  }
  return table;
}

std::optional<LanguageTable> loadLanguageFile(const QString& baseName,
                                              const QStringList& searchDirs) {
  if (baseName.isEmpty()) return std::nullopt;
  const QString fileName = baseName + QStringLiteral(".lng");
  for (const QString& dir : searchDirs) {
    const QString path = findWithoutCase(dir, fileName);
    if (path.isEmpty()) continue;
    const Result<QByteArray> bytes = readFileSafely(path, kMaxLanguageFileBytes);
    if (!bytes) {
      qCWarning(lcLanguage, "Cannot read the language file %s: %s", qPrintable(path),
                qPrintable(bytes.problem().text()));
      continue;
    }
    const LanguageTable parsed = parseLanguageText(*bytes);
    // Problems can only be appended to a table, so the texts are copied into a fresh one whose
    // problems carry the file name.
    LanguageTable table;
    for (int number : parsed.numbers()) table.setText(number, parsed.text(number));
    const QString shownName = QFileInfo(path).fileName();
    for (const QString& problem : parsed.problems()) {
      qCWarning(lcLanguage, "%s %s", qPrintable(path), qPrintable(problem));
      table.addProblem(shownName + QLatin1Char(' ') + problem);
    }
    // The first readable file settles the search, even if lines of it were skipped; later folders
    // do not fill its gaps.
    return table;
  }
  return std::nullopt;
}

QStringList languageSearchDirs() {
  QStringList dirs;
  auto add = [&dirs](const QString& dir) {
    // Cleaning resolves "..", so "/opt/bin/../share/q5" is kept as "/opt/share/q5" and a folder
    // reached by two spellings is listed once.
    const QString clean = QDir::cleanPath(dir);
    if (!clean.isEmpty() && !dirs.contains(clean)) dirs.append(clean);
  };
  // applicationDirPath() needs an application object; without one, only the built-in share folder
  // is listed.
  const bool haveApplication = QCoreApplication::instance() != nullptr;
  const QString exeDir = haveApplication ? QCoreApplication::applicationDirPath() : QString();
  if (!exeDir.isEmpty()) {
    add(exeDir);
    // An installed program's own share folder, wherever its prefix has moved, before the one
    // it was built for (another install may sit there).
    add(exeDir + QStringLiteral("/../share/q5"));
  }
  add(QStringLiteral(Q5_INSTALLED_SHARE_DIR));
  return dirs;
}

QString languageBaseName(int languageNumber) {
  switch (languageNumber) {
    case 1:
      return QStringLiteral("cha_dll");
    case 2:
      return QStringLiteral("eng_dll");
    case 3:
      return QStringLiteral("ty");
    default:
      // loadLanguageFile() answers an empty base name with nullopt without searching.
      return {};
  }
}

// There is no English fallback here: a word the table lacks stays empty.
DisplayWords displayWordsFrom(const LanguageTable& table) {
  DisplayWords words;
  words.off = table.text(text::Off);
  words.on = table.text(text::On);
  words.high = table.text(text::High);
  words.mid = table.text(text::Mid);
  words.low = table.text(text::Low);
  words.wide = table.text(text::Wide);
  words.narrow = table.text(text::Narrow);
  words.compander = table.text(text::Compander);
  words.scrambler = table.text(text::Scrambler);
  return words;
}

MessageTexts messageTextsFrom(const LanguageTable& table) {
  MessageTexts messages;
  messages.caption = table.text(text::MsgCaption);
  messages.portFailed = table.text(text::MsgPortFailed);
  messages.linkFailed = table.text(text::MsgLinkFailed);
  messages.newCaption = table.text(text::MsgNewCaption);
  messages.newQuestion = table.text(text::MsgNewQuestion);
  messages.backupPhase = table.text(text::MsgBackupPhase);
  messages.writePhase = table.text(text::MsgWritePhase);
  messages.verifyPhase = table.text(text::MsgVerifyPhase);
  messages.readComplete = table.text(text::MsgReadComplete);
  messages.writtenVerified = table.text(text::MsgWrittenVerified);
  messages.written = table.text(text::MsgWritten);
  messages.stop = table.text(text::MsgStop);
  messages.restoreBackup = table.text(text::MsgRestoreBackup);
  // Tests the text rather than contains(), so an entry present but empty, such as "339=", reads in
  // English as well. The messages set without this helper stay empty instead.
  auto orEnglish = [&table](int number, const char* english) {
    const QString text = table.text(number);
    return text.isEmpty() ? QString::fromUtf8(english) : text;
  };
  messages.saveChanges =
      orEnglish(text::MsgSaveChanges, "The channel data has changed. Save the changes?");
  messages.saveChangesTo =
      orEnglish(text::MsgSaveChangesTo, "The channel data has changed. Save the changes to %1?");
  messages.dontSave = orEnglish(text::MsgDontSave, "Don't save");
  messages.cancel = orEnglish(text::MsgCancel, "Cancel");
  messages.recentMissing =
      orEnglish(text::MsgRecentMissing,
                "The file %1 no longer exists. It has been removed from the recent files.");
  messages.notChannelFile =
      orEnglish(text::MsgNotChannelFile, "\"%1\" is not a channel file. Nothing was changed.");
  messages.otherModel = orEnglish(text::MsgOtherModel,
                                  "\"%1\" is a channel file for the model %2, which this program "
                                  "does not serve. Nothing was changed.");
  // Both ends are included, 361 to 366. A missing heading is added as an empty text, so the others
  // keep their positions.
  for (int number = text::MsgFleetFirstColumn; number <= text::MsgFleetLastColumn; ++number)
    messages.fleetColumns << table.text(number);
  messages.fleetNoRadio = table.text(text::MsgFleetNoRadio);
  messages.fleetSearching = table.text(text::MsgFleetSearching);
  messages.fleetFailed = table.text(text::MsgFleetFailed);
  messages.fleetCloseRefused = table.text(text::MsgFleetCloseRefused);
  messages.fleetReportFilter = table.text(text::MsgFleetReportFilter);
  messages.fleetReportSaved = table.text(text::MsgFleetReportSaved);
  messages.fleetWritten = table.text(text::MsgFleetWritten);
  messages.fleetFound = table.text(text::MsgFleetFound);
  messages.fleetNoPort = table.text(text::MsgFleetNoPort);
  messages.fleetHint = table.text(text::MsgFleetHint);
  return messages;
}

QHash<int, QString> wordingsFrom(const LanguageTable& table) {
  QHash<int, QString> texts;
  for (int number : englishWordings().keys()) {
    // Absent numbers are left out rather than entered as empty texts; a text the file gives as
    // empty is passed on.
    if (table.contains(number)) texts.insert(number, table.text(number));
  }
  return texts;
}

}  // namespace q5
