#include "file/ChannelFile.h"

#include <QList>
#include <optional>

#include "base/Wording.h"
#include "file/CodePage.h"
#include "lang/ChannelWords.h"
#include "radio/RentalBlock.h"

namespace q5 {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");
const QByteArray kLineEnd("\r\n");
constexpr char kChannelLinePrefix[] = "CH";
const QString kCellSeparator = QStringLiteral(" | ");
// Where the receive frequency starts in a channel line: after "CH001 | ".
constexpr int kFirstCellPosition = 8;
constexpr int kMaxIndexPosition = 99;  // two characters hold the position
constexpr int kMaxModelPosition = 9;   // one character holds it

QString quoted(const QString& text) {
  return QLatin1Char('"') + text + QLatin1Char('"');
}

// A setting as the user knows it: "the squelch level".
QString theSetting(int settingIndex) {
  return wording(Wording::ChannelFileSetting)
      .arg(settingName(*kSettingLines[size_t(settingIndex)].setting));
}

// The name of the encoding in which a file in the code page is text, or why there is none. Only
// encodings that write the header and the line end as ASCII qualify: lines are found by their
// line-feed bytes.
Result<QByteArray> encodingOfCodePage(int codePage) {
  const QByteArray name = codePageName(codePage);
  if (name.isEmpty()) {
    return Problem(wording(Wording::CodePageNotConverted).arg(codePage));
  }
  const QString probe = QLatin1String(kChannelFileHeader) + QLatin1String(kLineEnd);
  if (encodeExactly(probe, name) != probe.toLatin1()) {
    return Problem(wording(Wording::CodePageNoPlainLines)
                       .arg(QString::number(codePage), QString::fromLatin1(name)));
  }
  return name;
}

// The first control character of a text (anything below a blank, and DEL), if any.
std::optional<QChar> controlCharacter(const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return c;
  }
  return std::nullopt;
}

QString describeCharacter(QChar c) {
  return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
}

// An optional sign and decimal digits, nothing else.
std::optional<int> decimalNumber(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  int start = (text.front() == QLatin1Char('-') || text.front() == QLatin1Char('+')) ? 1 : 0;
  if (start == text.size()) return std::nullopt;
  for (int i = start; i < text.size(); ++i) {
    if (!text.at(i).isDigit() || text.at(i).unicode() > 0x7F) return std::nullopt;
  }
  return text.toInt();
}

std::optional<int> digitValue(QChar c) {
  if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  return c.unicode() - '0';
}

// The file's lines as they stand in the bytes, without their line ends, and the text of each
// line as it is needed.
class LineSource {
 public:
  LineSource(const QByteArray& bytes, QByteArray encodingName, int codePage)
      : encodingName_(std::move(encodingName)), codePage_(codePage) {
    qsizetype start = 0;
    while (start < bytes.size() && lines_.size() < kChannelFileLineCount) {
      qsizetype end = bytes.indexOf('\n', start);
      lastLineEnded_ = end >= 0;
      if (end < 0) end = bytes.size();
      QByteArray line = bytes.mid(start, end - start);
      if (line.endsWith('\r')) line.chop(1);
      lines_.append(line);
      start = end + 1;
    }
  }

  int count() const { return int(lines_.size()); }
  // Whether the last line read ends with a line end, as every line the program writes does.
  bool lastLineEnded() const { return lastLineEnded_; }
  bool exists(int number) const { return number >= 1 && number <= count(); }

  // The text of line `number` (counted from 1); a line past the end reads as empty. Refused
  // when the line is too long or is no text in the file's encoding.
  Result<QString> text(int number) const {
    if (!exists(number)) return QString();
    const QByteArray& bytes = lines_.at(number - 1);
    if (bytes.size() > kMaxChannelFileLineBytes) {
      return Problem(
          wording(Wording::ChannelFileLineTooLong).arg(bytes.size()).arg(kMaxChannelFileLineBytes));
    }
    std::optional<QString> text = decodeExactly(bytes, encodingName_);
    if (!text) {
      return Problem(encodingName_ == "UTF-8" ? wording(Wording::LineNotUtf8)
                                              : wording(Wording::ChannelFileLineNotInCodePage)
                                                    .arg(QString::number(codePage_),
                                                         QString::fromLatin1(encodingName_)));
    }
    return *text;
  }

 private:
  QList<QByteArray> lines_;
  QByteArray encodingName_;
  int codePage_;
  bool lastLineEnded_ = true;
};

Done noControlCharacters(const QString& what, const QString& text) {
  if (const std::optional<QChar> c = controlCharacter(text)) {
    return Problem(wording(Wording::ChannelFileControlCharacter).arg(what, describeCharacter(*c)));
  }
  return Done();
}

// The value of a setting line, or why the line cannot give it.
Result<SettingValue> readSettingLine(const QString& text, bool present, int settingIndex) {
  const SettingLine& setting = kSettingLines[size_t(settingIndex)];
  const QString name = theSetting(settingIndex);
  if (!present) {
    return Problem(wording(Wording::ChannelFileEndsBeforeSetting).arg(name));
  }
  switch (setting.form) {
    case SettingForm::Index: {
      QString field = text.left(2);
      field.remove(QLatin1Char(' '));
      const std::optional<int> position = decimalNumber(field);
      if (!position) {
        return Problem(
            wording(Wording::ChannelFileSettingPosition).arg(name, quoted(text.left(2))));
      }
      return SettingValue{*position, QString()};
    }
    case SettingForm::Flag: {
      const std::optional<int> flag = text.isEmpty() ? std::nullopt : digitValue(text.front());
      if (!flag) {
        return Problem(wording(Wording::ChannelFileSettingFlag).arg(name, quoted(text.left(1))));
      }
      return SettingValue{*flag, QString()};
    }
    case SettingForm::Length: {
      const std::optional<int> length = text.isEmpty() ? std::nullopt : digitValue(text.front());
      if (!length) {
        return Problem(wording(Wording::ChannelFileSettingLength).arg(name, quoted(text.left(1))));
      }
      if (*length > DtmfCodeMaxLength) {
        return Problem(
            wording(Wording::ChannelFileSettingTooLong)
                .arg(name, QString::number(*length), QString::number(DtmfCodeMaxLength)));
      }
      if (text.size() - 1 < *length) {
        return Problem(wording(Wording::ChannelFileSettingCutShort)
                           .arg(name, QString::number(*length), QString::number(text.size() - 1)));
      }
      const QString code = text.mid(1, *length);
      if (!dtmfCodeBytes(code)) {
        return Problem(wording(Wording::ChannelFileSettingNotDtmf).arg(name, quoted(code)));
      }
      return SettingValue{*length, code};
    }
  }
  return SettingValue{};
}

// A channel line's cells: the text from the 9th character to the last but one, cut at each
// "|" into the cell before " |" and the rest after "| ". Cells after the last "|" are empty.
ChannelLineCells channelCells(const QString& line) {
  ChannelLineCells cells;
  if (line.size() <= kFirstCellPosition || line.at(kFirstCellPosition) == QLatin1Char(' ')) {
    return cells;  // an empty channel
  }
  QString rest = line.mid(kFirstCellPosition, line.size() - kFirstCellPosition - 1);
  for (QString& cell : cells) {
    const qsizetype bar = rest.indexOf(QLatin1Char('|'));
    if (bar < 0) break;
    cell = rest.left(qMax<qsizetype>(0, bar - 1));
    rest = rest.mid(bar + 2);
  }
  return cells;
}

// Whether a channel line goes as far as the separator after its 12th cell. A file cut off
// inside its last channel line does not, and would empty the cells after the cut.
bool reachesItsLastCell(const QString& line) {
  return line.mid(kFirstCellPosition).count(QLatin1Char('|')) >= kChannelCellCount;
}

// How many cells of the channel lines hold a grid word of one of the three languages when the
// bytes are read in the named encoding.
int gridWordCount(const QByteArray& bytes, const QByteArray& encodingName, int codePage) {
  const LineSource lines(bytes, encodingName, codePage);
  int count = 0;
  for (int number = kFirstChannelLine; number <= lines.count(); ++number) {
    const Result<QString> text = lines.text(number);
    if (!text) continue;
    const ChannelLineCells cells = channelCells(*text);
    for (int column = 1; column <= kChannelCellCount; ++column) {
      if (isGridWord(column, cells[size_t(column - 1)])) ++count;
    }
  }
  return count;
}

// The encoding of a file's text. A UTF-8 byte-order mark decides at once. Otherwise, of UTF-8
// and the configured code page, the one in which the whole file is text; when it is text in
// both, the one in which more word cells are grid words, and the code page when that does not
// decide. GBK bytes such as D0 A1 CA B1 ("小时") also form valid UTF-8 ("Сʱ"), so being valid
// UTF-8 alone proves nothing.
Result<QByteArray> encodingOfFile(const QByteArray& bytes, int codePage) {
  const QByteArray utf8 = QByteArrayLiteral("UTF-8");
  if (bytes.startsWith(kUtf8Bom)) return utf8;
  const Result<QByteArray> configured = encodingOfCodePage(codePage);
  const bool isUtf8Text = isUtf8(bytes);
  if (!configured) return isUtf8Text ? Result<QByteArray>(utf8) : configured;
  if (!isUtf8Text || *configured == utf8) return configured;
  if (!decodeExactly(bytes, *configured)) return utf8;
  return gridWordCount(bytes, utf8, codePage) > gridWordCount(bytes, *configured, codePage)
             ? utf8
             : *configured;
}

QString lineName(int line) {
  return wording(Wording::FileLine).arg(line);
}

// The read stops at `line` (0 for the file as a whole) for `problem`.
ChannelFileRead stopped(ChannelFileRead read, ChannelFileRead::Status status, int line,
                        const Problem& problem) {
  read.status = status;
  read.line = line;
  read.problem = line > 0 ? problem.within(lineName(line)) : problem;
  return read;
}

ChannelFileRead malformed(const ChannelFileRead& read, int line, const Problem& problem) {
  return stopped(read, ChannelFileRead::Status::Malformed, line, problem);
}

}  // namespace

ChannelFileRead readChannelFile(const QByteArray& bytes, int codePage) {
  ChannelFileRead read;
  if (bytes.size() > kMaxChannelFileBytes) {
    return malformed(
        read, 0, Problem(wording(Wording::ChannelFileTooLarge).arg(kMaxChannelFileBytes / 1024)));
  }

  const Result<QByteArray> encoding = encodingOfFile(bytes, codePage);
  if (!encoding) return malformed(read, 0, encoding.problem());
  const QByteArray body = bytes.startsWith(kUtf8Bom) ? bytes.mid(kUtf8Bom.size()) : bytes;
  const LineSource lines(body, *encoding, codePage);

  const Result<QString> header = lines.text(kHeaderLine);
  if (!header || *header != QLatin1String(kChannelFileHeader)) {
    return stopped(
        read, ChannelFileRead::Status::NotChannelFile, kHeaderLine,
        Problem(
            wording(Wording::ChannelFileNotChannelFile).arg(QLatin1String(kChannelFileHeader))));
  }

  // "TYPE0 SKIF": the position is the 5th character alone, the model text starts at the 7th.
  const Result<QString> model = lines.text(kModelLine);
  if (!model) return malformed(read, kModelLine, model.problem());
  const std::optional<int> modelIndex =
      model->size() >= 5 ? digitValue(model->at(4)) : std::nullopt;
  if (!modelIndex) {
    return malformed(
        read, kModelLine,
        Problem(lines.exists(kModelLine)
                    ? wording(Wording::ChannelFileModelPosition).arg(quoted(model->mid(4, 1)))
                    : wording(Wording::ChannelFileEndsBeforeModel)));
  }
  read.contents.modelIndex = *modelIndex;
  read.contents.modelText = model->mid(6);
  const Done modelClean =
      noControlCharacters(wording(Wording::ChannelFileModelText), read.contents.modelText);
  if (!modelClean) return malformed(read, kModelLine, modelClean.problem());

  // "BAND 400-470MHz": the band text is the 6th character and at most 9 after it.
  const Result<QString> band = lines.text(kBandLine);
  if (!band) return malformed(read, kBandLine, band.problem());
  read.contents.bandText = band->mid(5, kBandTextLength);
  const Done bandClean =
      noControlCharacters(wording(Wording::ChannelFileBandText), read.contents.bandText);
  if (!bandClean) return malformed(read, kBandLine, bandClean.problem());

  for (int i = 0; i < kSettingLineCount; ++i) {
    const int number = kFirstSettingLine + i;
    const Result<QString> text = lines.text(number);
    if (!text) return malformed(read, number, text.problem());
    const Result<SettingValue> value = readSettingLine(*text, lines.exists(number), i);
    if (!value) return malformed(read, number, value.problem());
    read.contents.settings[size_t(i)] = *value;
  }

  // Rows are filled in the order of the lines, as far as the file goes; the channel number in
  // a line is not read.
  for (int row = 0; row < kChannelCount; ++row) {
    const int number = kFirstChannelLine + row;
    if (!lines.exists(number)) break;
    const Result<QString> text = lines.text(number);
    if (!text) return malformed(read, number, text.problem());
    const Done clean = noControlCharacters(wording(Wording::ChannelFileChannelLine), *text);
    if (!clean) return malformed(read, number, clean.problem());
    if (number == lines.count() && !lines.lastLineEnded() && !reachesItsLastCell(*text)) {
      return malformed(read, number,
                       Problem(wording(Wording::ChannelFileCutOff).arg(kChannelCellCount)));
    }
    read.contents.channels[size_t(row)] = channelCells(*text);
  }
  return read;
}

QStringList channelFileLines(const ChannelFileContents& contents) {
  QStringList lines{QLatin1String(kChannelFileHeader), QString(), QString()};
  lines << QStringLiteral("TYPE%1 %2").arg(contents.modelIndex).arg(contents.modelText);
  lines << QStringLiteral("BAND ") + contents.bandText;
  for (int i = 0; i < kSettingLineCount; ++i) {
    const SettingValue& value = contents.settings[size_t(i)];
    switch (kSettingLines[size_t(i)].form) {
      case SettingForm::Index:
      case SettingForm::Flag: {
        // The text after the number is for the reader of the file only; a line break in it
        // would split the line.
        QString text = value.text;
        text.replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines << QStringLiteral("%1 %2").arg(value.number).arg(text);
        break;
      }
      case SettingForm::Length:
        lines << QString::number(value.text.size()) + value.text;
        break;
    }
  }
  for (int row = 0; row < kChannelCount; ++row) {
    QString line = QLatin1String(kChannelLinePrefix) +
                   QStringLiteral("%1").arg(row + 1, 3, 10, QLatin1Char('0')) + kCellSeparator;
    for (const QString& cell : contents.channels[size_t(row)]) line += cell + kCellSeparator;
    lines << line;
  }
  return lines;
}

namespace {

// Whether every value comes back as it was from the file; the Problem names one that would not.
Done keepsEveryValue(const ChannelFileContents& contents) {
  if (contents.modelIndex < -1 || contents.modelIndex > kMaxModelPosition) {
    return Problem(wording(Wording::ChannelFileModelPositionUnfit).arg(contents.modelIndex));
  }
  if (contents.bandText.size() > kBandTextLength) {
    return Problem(wording(Wording::ChannelFileBandTextTooLong)
                       .arg(quoted(contents.bandText), QString::number(kBandTextLength)));
  }
  for (const auto& [what, text] :
       {std::pair{wording(Wording::ChannelFileModelText), contents.modelText},
        std::pair{wording(Wording::ChannelFileBandText), contents.bandText}}) {
    if (controlCharacter(text)) return Problem(wording(Wording::ChannelFileLineBreak).arg(what));
  }
  for (int i = 0; i < kSettingLineCount; ++i) {
    const SettingValue& value = contents.settings[size_t(i)];
    switch (kSettingLines[size_t(i)].form) {
      case SettingForm::Index:
        if (value.number < -1 || value.number > kMaxIndexPosition) {
          return Problem(wording(Wording::ChannelFileSettingPositionUnfit)
                             .arg(theSetting(i), QString::number(value.number)));
        }
        break;
      case SettingForm::Flag:
        if (value.number != 0 && value.number != 1) {
          return Problem(wording(Wording::ChannelFileSettingNotOnOrOff).arg(theSetting(i)));
        }
        break;
      case SettingForm::Length:
        if (value.text.size() > DtmfCodeMaxLength || !dtmfCodeBytes(value.text)) {
          return Problem(
              wording(Wording::ChannelFileSettingCodeUnfit).arg(theSetting(i), quoted(value.text)));
        }
        break;
    }
  }
  for (int row = 0; row < kChannelCount; ++row) {
    const ChannelLineCells& cells = contents.channels[size_t(row)];
    if (cells.front().startsWith(QLatin1Char(' '))) {
      return Problem(wording(Wording::ChannelFileRxBlank)
                         .arg(QString::number(row + 1), quoted(cells.front())));
    }
    for (int column = 0; column < kChannelCellCount; ++column) {
      const QString& cell = cells[size_t(column)];
      if (cell.contains(QLatin1Char('|')) || controlCharacter(cell)) {
        return Problem(
            wording(Wording::ChannelFileCellUnfit)
                .arg(QString::number(row + 1), QString::number(column + 1), quoted(cell)));
      }
    }
  }
  return Done();
}

}  // namespace

namespace {

// Whether a line's text after its number is there for people only: the list text of an index
// form line, the caption of a flag form line. Reading never uses it.
bool carriesOnlyANote(int lineNumber) {
  const int setting = lineNumber - kFirstSettingLine;
  return setting >= 0 && setting < kSettingLineCount &&
         kSettingLines[size_t(setting)].form != SettingForm::Length;
}

// The bytes of a text with "?" for each character the encoding does not have.
QByteArray encodeSubstituting(const QString& text, const QByteArray& encodingName) {
  QByteArray bytes;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const std::optional<QByteArray> character = encodeExactly(text.mid(i, length), encodingName);
    bytes += character ? *character : QByteArray("?");
    i += length - 1;
  }
  return bytes;
}

}  // namespace

Result<QByteArray> writeChannelFile(const ChannelFileContents& contents, int codePage) {
  const Result<QByteArray> encoding = encodingOfCodePage(codePage);
  if (!encoding) return encoding.problem();
  const Done kept = keepsEveryValue(contents);
  if (!kept) return kept.problem();

  QByteArray bytes;
  const QStringList lines = channelFileLines(contents);
  for (int i = 0; i < lines.size(); ++i) {
    std::optional<QByteArray> line = encodeExactly(lines.at(i), *encoding);
    if (!line && carriesOnlyANote(i + 1)) line = encodeSubstituting(lines.at(i), *encoding);
    if (!line) {
      return Problem(wording(Wording::ChannelFileCharacterNotInCodePage)
                         .arg(QString::number(i + 1), quoted(lines.at(i).trimmed()),
                              QString::number(codePage), QString::fromLatin1(*encoding)));
    }
    bytes += *line + kLineEnd;
  }
  return bytes;
}

Done checkChannelFileCodePage(int codePage) {
  const Result<QByteArray> encoding = encodingOfCodePage(codePage);
  if (!encoding) return Problem(encoding.problem().what, {}, wording(Wording::CodePageAdvice));
  return Done();
}

}  // namespace q5
