#include "ChannelFileStep.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <optional>

#include "app/Session.h"

// The channel file as the main window's Save and Open handle it, until the core's own channel
// file reader and writer take over this step.
namespace q5::cli {

namespace {

const QString FirstLine = QStringLiteral("TARVOS MEMORY CHANNEL");
const QString ColumnSeparator = QStringLiteral(" | ");
constexpr int TypeLine = 4;
constexpr int BandLine = 5;
constexpr int FirstSettingLine = 6;
constexpr int BandTextLength = 10;
// The cells of a channel line start at its ninth character; a blank there is an empty channel.
constexpr int FirstCellIndex = 8;

// One function-settings line: the control it comes from and the form it is written in.
struct SettingLine {
  enum Form { Index, Flag, Length };
  Form form;
  const char* control;
  const char* designCaption;  // of a check box, when no language gives one
  ListSetting* list = nullptr;
  CheckSetting* check = nullptr;
  TextSetting* text = nullptr;
};

QList<SettingLine> settingLines(FunctionSettings& f) {
  using L = SettingLine;
  return {
      {L::Index, "ComboBox1", "", &f.ComboBox1},
      {L::Index, "ComboBox2", "", &f.ComboBox2},
      {L::Index, "ComboBox4", "", &f.ComboBox4},
      {L::Index, "ComboBox5", "", &f.ComboBox5},
      {L::Index, "ComboBox24", "", &f.ComboBox24},
      {L::Index, "ComboBox15", "", &f.ComboBox15},
      {L::Flag, "CheckBox1", "开机提示音", nullptr, &f.CheckBox1},
      {L::Flag, "CheckBox2", "结束提示音", nullptr, &f.CheckBox2},
      {L::Flag, "CheckBox5", "省电模式", nullptr, &f.CheckBox5},
      {L::Flag, "CheckBox21", "按键提示音", nullptr, &f.CheckBox21},
      {L::Flag, "CheckBox23", "发射禁止", nullptr, &f.CheckBox23},
      {L::Flag, "CheckBox33", "低电压提示音", nullptr, &f.CheckBox33},
      {L::Flag, "CheckBox3", "发射关风扇", nullptr, &f.CheckBox3},
      {L::Index, "ComboBox27", "", &f.ComboBox27},
      {L::Index, "ComboBox11", "", &f.ComboBox11},
      {L::Index, "ComboBox13", "", &f.ComboBox13},
      {L::Index, "ComboBox119", "", &f.ComboBox119},
      {L::Index, "ComboBox26", "", &f.ComboBox26},
      {L::Index, "ComboBox14", "", &f.ComboBox14},
      {L::Flag, "CheckBox15", "租赁功能", nullptr, &f.CheckBox15},
      {L::Flag, "CheckBox4", "接收禁止VOX", nullptr, &f.CheckBox4},
      {L::Index, "ComboBox6", "", &f.ComboBox6},
      {L::Index, "ComboBox7", "", &f.ComboBox7},
      {L::Length, "Edit8", "", nullptr, nullptr, &f.Edit8},
      {L::Index, "ComboBox16", "", &f.ComboBox16},
  };
}

QByteArray codecName(int codePage) {
  if (codePage == 65001) return QByteArrayLiteral("UTF-8");
  return "windows-" + QByteArray::number(codePage);
}

FileStepResult failed(const QString& path, const QString& problem) {
  return {false, QStringLiteral("%1: %2").arg(path, problem)};
}

FileStepResult failedAt(const QString& path, int line, const QString& problem) {
  return {false, QStringLiteral("%1 line %2: %3").arg(path).arg(line).arg(problem)};
}

std::optional<int> digitAt(const QString& line, int index) {
  if (index >= line.size() || !line.at(index).isDigit()) return std::nullopt;
  return line.at(index).digitValue();
}

}  // namespace

FileStepResult saveChannelFile(Session& session, const QString& path) {
  ShellState& shell = session.shell;
  QStringList lines{FirstLine, QString(), QString()};
  lines << QStringLiteral("TYPE%1 %2").arg(shell.ComboBox11.index()).arg(shell.ComboBox11.text());
  lines << QStringLiteral("BAND ") + shell.ComboBand.text();
  for (const SettingLine& setting : settingLines(session.functions)) {
    switch (setting.form) {
      case SettingLine::Index:
        lines << QStringLiteral("%1 %2").arg(setting.list->index()).arg(setting.list->text());
        break;
      case SettingLine::Flag: {
        QString caption = session.caption(QStringLiteral("Tfunc"), QLatin1String(setting.control));
        if (caption.isEmpty()) caption = QString::fromUtf8(setting.designCaption);
        lines << QStringLiteral("%1 %2").arg(setting.check->isChecked() ? 1 : 0).arg(caption);
        break;
      }
      case SettingLine::Length:
        lines << QString::number(setting.text->text().size()) + setting.text->text();
        break;
    }
  }
  for (int row = 1; row <= ChannelTable::kChannels; ++row) {
    QString line = QStringLiteral("CH%1").arg(row, 3, 10, QLatin1Char('0')) + ColumnSeparator;
    for (int column = 1; column <= ChannelTable::kLastColumn; ++column)
      line += session.channels.cell(column, row) + ColumnSeparator;
    lines << line;
  }

  QStringEncoder encode(codecName(shell.codePage()).constData());
  QStringDecoder decode(codecName(shell.codePage()).constData());
  if (!encode.isValid())
    return failed(path, QStringLiteral("code page %1 is not known").arg(shell.codePage()));
  QByteArray bytes;
  for (int i = 0; i < lines.size(); ++i) {
    const QByteArray encoded = encode(lines.at(i));
    // A character the code page lacks would come back as another one.
    if (QString(decode(encoded)) != lines.at(i)) {
      return failedAt(path, i + 1,
                      QStringLiteral("\"%1\" cannot be written in code page %2")
                          .arg(lines.at(i))
                          .arg(shell.codePage()));
    }
    bytes += encoded + "\r\n";
  }

  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    return failed(path, file.errorString());
  return {true, QString()};
}

FileStepResult openChannelFile(Session& session, const QString& path) {
  ShellState& shell = session.shell;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return failed(path, file.errorString());
  QStringDecoder decode(codecName(shell.codePage()).constData());
  if (!decode.isValid())
    return failed(path, QStringLiteral("code page %1 is not known").arg(shell.codePage()));
  const QString text = decode(file.readAll());
  if (decode.hasError())
    return failed(path, QStringLiteral("not text in code page %1").arg(shell.codePage()));
  QStringList lines = text.split(QLatin1Char('\n'));
  if (text.endsWith(QLatin1Char('\n'))) lines.removeLast();
  for (QString& line : lines)
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  // A line the file does not have reads as empty, as reading past the end of a file does.
  const auto line = [&lines](int number) { return lines.value(number - 1); };

  if (line(1) != FirstLine) {
    return failedAt(path, 1, QStringLiteral("a channel file begins with \"%1\"").arg(FirstLine));
  }
  const QString type = line(TypeLine);
  const std::optional<int> model = digitAt(type, 4);
  if (!type.startsWith(QStringLiteral("TYPE")) || !model) {
    return failedAt(path, TypeLine,
                    QStringLiteral("\"%1\" holds no model position after TYPE").arg(type));
  }
  const QString modelText = type.mid(6);
  if (shell.ComboBox11.entry(*model) != modelText) {
    return failedAt(path, TypeLine,
                    QStringLiteral("the model \"%1\" at position %2 is not a model of this "
                                   "program")
                        .arg(modelText)
                        .arg(*model));
  }
  shell.ComboBox11.setIndex(*model);
  shell.ComboBox11Change();

  const QString band = line(BandLine).mid(5, BandTextLength);
  if (band.isEmpty()) {
    shell.ComboBand.setIndex(-1);
  } else if (!shell.ComboBand.selectText(band)) {
    shell.ComboBand.setIndex(shell.ComboBand.append(band));
  }
  shell.setFileCaption();

  int number = FirstSettingLine;
  for (const SettingLine& setting : settingLines(session.functions)) {
    const QString text = line(number);
    switch (setting.form) {
      case SettingLine::Index: {
        bool isNumber = false;
        const int index = text.left(2).remove(QLatin1Char(' ')).toInt(&isNumber);
        if (!isNumber) {
          return failedAt(path, number,
                          QStringLiteral("\"%1\" does not begin with the list position of %2")
                              .arg(text, QLatin1String(setting.control)));
        }
        setting.list->setIndex(index);
        break;
      }
      case SettingLine::Flag: {
        const std::optional<int> flag = digitAt(text, 0);
        if (!flag) {
          return failedAt(path, number,
                          QStringLiteral("\"%1\" does not begin with 0 or 1 for %2")
                              .arg(text, QLatin1String(setting.control)));
        }
        setting.check->setChecked(*flag == 1);
        break;
      }
      case SettingLine::Length: {
        const std::optional<int> length = digitAt(text, 0);
        if (!length || text.size() - 1 < *length) {
          return failedAt(path, number,
                          QStringLiteral("\"%1\" is not a length followed by that many "
                                         "characters for %2")
                              .arg(text, QLatin1String(setting.control)));
        }
        setting.text->setText(text.mid(1, *length));
        break;
      }
    }
    ++number;
  }

  ChannelTable& table = session.channels;
  for (int row = 1; row <= ChannelTable::kChannels; ++row)
    table.clearColumns(row, 1, ChannelTable::kLastColumn);
  for (int row = 1; row <= ChannelTable::kChannels && number <= lines.size(); ++row, ++number) {
    const QString channelLine = line(number);
    if (channelLine.size() <= FirstCellIndex || channelLine.at(FirstCellIndex) == QLatin1Char(' '))
      continue;
    QString rest = channelLine.mid(FirstCellIndex, channelLine.size() - FirstCellIndex - 1);
    for (int column = 1; column <= ChannelTable::kLastColumn; ++column) {
      const qsizetype bar = rest.indexOf(QLatin1Char('|'));
      if (bar < 0) break;
      table.setCell(column, row, rest.left(qMax<qsizetype>(0, bar - 1)));
      rest = rest.mid(bar + 2);
    }
  }
  return {true, QString()};
}

}  // namespace q5::cli
