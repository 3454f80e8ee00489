#include "service/ServiceFile.h"

#include "base/Wording.h"
#include "file/CodePage.h"
#include "io/PathCheck.h"
#include "io/SafeFile.h"
#include "io/StandardStreams.h"

#include <QByteArrayList>
#include <QStringDecoder>
#include <QStringEncoder>

namespace q5 {

namespace {

using servicefile::FirstFieldLine;
using servicefile::kMaxServiceFileBytes;
using servicefile::LineCount;
using servicefile::MaxLineLength;

const QByteArray LineEnd = QByteArrayLiteral("\r\n");
// A service file is about 100 bytes; anything far beyond the longest file that could be read is
// not one, and is not read into memory.

// The codec of a code page that service files can be kept in: lines are found by their line-end
// bytes, so the code page must write ASCII as the same bytes (UTF-16 does not).
QString fileCodec(int codePage) {
  const QString codec = codecNameForCodePage(codePage);
  return !codec.isEmpty() && writesAsciiAsIs(codec.toLatin1()) ? codec : QString();
}

QString codePageLabel(int codePage) {
  const QString codec = codecNameForCodePage(codePage);
  return codec.isEmpty()
             ? wording(Wording::CodePageNumber).arg(codePage)
             : wording(Wording::CodePageNumberAndName).arg(QString::number(codePage), codec);
}

// Whether service files can be written in the code page: the same code pages that can be read
// (fileCodec); a file in UTF-16 would be refused when opened.
Done checkCodePage(int codePage) {
  if (fileCodec(codePage).isEmpty()) {
    return Problem(wording(Wording::ServiceFilesCannotBeWritten).arg(codePageLabel(codePage)), {},
                   wording(Wording::CodePageAdvice));
  }
  return Done();
}

// The file's lines: each ends at CR LF, LF or a lone CR. A last line without an end counts.
QByteArrayList splitLines(const QByteArray& bytes) {
  QByteArrayList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const char c = bytes.at(i);
    if (c != '\r' && c != '\n') continue;
    lines.append(bytes.mid(start, i - start));
    if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) lines.append(bytes.mid(start));
  return lines;
}

// The line (from 1) that holds the byte at `index`.
int lineOfByte(const QByteArray& bytes, qsizetype index) {
  int line = 1;
  for (qsizetype i = 0; i < index; ++i) {
    const char c = bytes.at(i);
    if (c == '\n' || (c == '\r' && (i + 1 >= bytes.size() || bytes.at(i + 1) != '\n'))) ++line;
  }
  return line;
}

// The line's text; nothing when its bytes are not text in the code page. Each line is decoded on
// its own, so a character cut off at the end of a line is an error too.
std::optional<QString> decodeLine(const QByteArray& line, const QString& codec) {
  QStringDecoder decoder(codec.toLatin1().constData(), QStringConverter::Flag::Stateless);
  QString text = decoder.decode(line);
  if (decoder.hasError()) return std::nullopt;
  return text;
}

// The bytes of a text; nothing when the code page has no byte for one of its characters.
std::optional<QByteArray> encodeText(const QString& text, const QString& codec) {
  QStringEncoder encoder(codec.toLatin1().constData(), QStringConverter::Flag::Stateless);
  QByteArray bytes = encoder.encode(text);
  if (encoder.hasError()) return std::nullopt;
  return bytes;
}

}  // namespace

QString codecNameForCodePage(int codePage) {
  return QString::fromLatin1(q5::codePageName(codePage));
}

Result<QByteArray> composeServiceFile(const CalibrationTexts& texts, int codePage) {
  const Done writable = checkCodePage(codePage);
  if (!writable.ok()) return writable.problem();
  const QString codec = codecNameForCodePage(codePage);

  QStringList lines{servicefile::FirstLine, QString()};
  QList<int> fieldOfLine{0, 0};
  for (const int number : serviceFileFieldOrder()) {
    lines.append(texts.value(number));
    fieldOfLine.append(number);
  }
  lines.append(QString());
  fieldOfLine.append(0);

  QByteArray bytes;
  for (int i = 0; i < lines.size(); ++i) {
    const auto line = encodeText(lines.at(i), codec);
    if (!line) {
      return Problem(wording(Wording::ServiceFieldNotInCodePage)
                         .arg(fieldName(*calibrationField(fieldOfLine.at(i))), lines.at(i),
                              codePageLabel(codePage)));
    }
    bytes += *line + LineEnd;
  }
  return bytes;
}

Result<CalibrationTexts> parseServiceFile(const QByteArray& bytes, int codePage) {
  const QString codec = fileCodec(codePage);
  if (codec.isEmpty())
    return Problem(wording(Wording::ServiceFilesCannotBeRead).arg(codePageLabel(codePage)));
  const qsizetype nul = bytes.indexOf('\0');
  if (nul >= 0) {
    return Problem(wording(Wording::ServiceFileNul).arg(lineOfByte(bytes, nul)));
  }

  const QByteArrayList rawLines = splitLines(bytes);
  QStringList lines;
  for (int i = 0; i < rawLines.size(); ++i) {
    const auto line = decodeLine(rawLines.at(i), codec);
    if (!line) {
      return Problem(wording(Wording::ServiceFileNotInCodePage)
                         .arg(codePageLabel(codePage), QString::number(i + 1)));
    }
    if (line->size() > MaxLineLength) {
      return Problem(wording(Wording::ServiceFileLineTooLong).arg(i + 1).arg(MaxLineLength));
    }
    lines.append(*line);
  }

  CalibrationTexts texts;
  const QList<int> order = serviceFileFieldOrder();
  for (int i = 0; i < order.size(); ++i) {
    const int lineNumber = FirstFieldLine + i;
    const QString text = lines.value(lineNumber - 1);
    const CalibrationField& field = *calibrationField(order.at(i));
    if (field.maxLength > 0 && text.size() > field.maxLength) {
      return Problem(wording(Wording::ServiceFileFieldTooLong)
                         .arg(QString::number(lineNumber), text, fieldName(field),
                              QString::number(field.maxLength)));
    }
    texts.insert(field.number, text);
  }
  return texts;
}

Done checkServiceFileSave(const QString& path, int codePage) {
  const QString shown = shownPath(path, FileUse::Saved);
  const Done where = checkOutputFile(path);
  if (!where.ok()) return where.problem().within(wording(Wording::PathCannotBeWritten).arg(shown));
  const Done writable = checkCodePage(codePage);
  if (!writable.ok()) {
    return Problem(wording(Wording::PathCannotBeWrittenBecause).arg(shown, writable.problem().what),
                   {}, writable.problem().advice);
  }
  return Done();
}

Done saveServiceFile(const QString& path, const CalibrationTexts& texts, int codePage) {
  const Result<QByteArray> bytes = composeServiceFile(texts, codePage);
  if (!bytes.ok()) return bytes.problem();
  const Done saved = saveFileSafely(path, *bytes);
  if (!saved.ok()) {
    return saved.problem().within(
        wording(Wording::PathCannotBeWritten).arg(shownPath(path, FileUse::Saved)));
  }
  return Done();
}

Result<CalibrationTexts> loadServiceFile(const QString& path, int codePage) {
  const QString shown = shownPath(path);
  const QString unreadable = wording(Wording::PathCannotBeRead).arg(shown);
  const Result<QByteArray> bytes =
      readFileSafely(path, kMaxServiceFileBytes, [&shown](qint64 size) {
        return wording(Wording::ServiceFileTooLong).arg(shown, QString::number(size));
      });
  if (!bytes) return bytes.problem().within(unreadable);
  const Result<CalibrationTexts> texts = parseServiceFile(*bytes, codePage);
  if (!texts.ok()) return texts.problem().within(shown);
  return texts;
}

}  // namespace q5
