#include "session/ChannelFileCommands.h"

#include <QFileInfo>
#include <algorithm>

#include "base/Wording.h"
#include "io/PathCheck.h"
#include "io/SafeFile.h"
#include "io/StandardStreams.h"
#include "lang/CaptionTable.h"
#include "lang/ChannelWords.h"
#include "radio/SettingTable.h"
#include "session/Session.h"

namespace q5 {

namespace {

// The file as the messages name it: quoted, or standard input or output as it is.
QString quotedPath(const QString& path, FileUse use) {
  if (namesStandardStream(path)) return shownPath(path, use);
  return QLatin1Char('"') + path + QLatin1Char('"');
}

// Every message of an Open that changed nothing starts so.
QString notOpenedHead(const QString& path) {
  return wording(Wording::ChannelFileNotOpened).arg(quotedPath(path, FileUse::Read));
}

// The file could not be read, for what is wrong at `line` (0 for the file as a whole).
Problem notOpened(const QString& path, int line, const Problem& problem) {
  if (line <= 0) return Problem(problem.what, notOpenedHead(path));
  return Problem(problem.what, wording(Wording::ChannelFileNotOpenedAtLine)
                                   .arg(quotedPath(path, FileUse::Read), QString::number(line)));
}

Problem notSaved(const QString& path, const Problem& problem) {
  return problem.within(
      wording(Wording::ChannelFileNotSaved).arg(quotedPath(path, FileUse::Saved)));
}

bool modelMatches(const Session& session, const ChannelFileContents& contents) {
  return session.shell.modelList.entry(contents.modelIndex) == contents.modelText;
}

// Why a file is left alone: its model is no entry of the model list.
Problem unknownModel(const Session& session, const ChannelFileContents& contents) {
  return Problem(wording(Wording::ChannelFileUnknownModel)
                     .arg(contents.modelText, QString::number(contents.modelIndex),
                          session.shell.modelList.entries().join(QStringLiteral(", "))),
                 wording(Wording::FileLine).arg(kModelLine));
}

// The band of the file: the first equal entry of the band list, else a new last entry; an
// empty band text selects nothing.
void selectBand(ListSetting& bands, const QString& bandText) {
  if (bandText.isEmpty()) {
    bands.setIndex(-1);
  } else if (!bands.selectText(bandText)) {
    bands.setIndex(bands.append(bandText));
  }
}

// The settings a channel file has no line for keep what their controls hold, which need not be
// the radio's: a write that reads the radio first keeps the radio's.
void markSettingsWithoutLine(FunctionSettings& functions) {
  functions.clearNotCarried();
  for (const SettingDescriptor& setting : kSettingTable) {
    if (setting.fileLine == 0) functions.markNotCarried(setting);
  }
}

// The key of the caption a check box setting shows (lang/CaptionTable.h).
QString checkCaptionKey(const SettingDescriptor& setting) {
  const ControlNaming* naming =
      controlNamingOf(QStringLiteral("settings/") + QLatin1String(setting.key));
  return naming ? naming->captions.value(0) : QString();
}

OpenedChannelFile otherModel(const Session& session, const ChannelFileContents& contents) {
  return OpenedChannelFile{unknownModel(session, contents),
                           {},
                           OpenedChannelFile::Left::OtherModel,
                           contents.modelText,
                           {}};
}

}  // namespace

QString withChannelFileExtension(const QString& path) {
  if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  const QString suffix = QLatin1String(kChannelFileSuffix);
  return path.endsWith(QLatin1Char('.')) ? path + suffix : path + QLatin1Char('.') + suffix;
}

void commitFrequencyEditor(Session& session) {
  ChannelEditor& editor = session.channelEditor;
  if (editor.frequencyEditor.isVisible()) editor.sendallcell();
  editor.frequencyEditor.hide();
}

std::array<SettingValue, kSettingLineCount> settingLinesOf(const FunctionSettings& functions) {
  std::array<SettingValue, kSettingLineCount> lines{};
  for (size_t i = 0; i < kSettingLines.size(); ++i) {
    const SettingDescriptor& setting = *kSettingLines[i].setting;
    switch (setting.kind) {
      case ControlKind::List: {
        const ListSetting& list = functions.control<ListSetting>(setting);
        lines[i] = {list.index(), list.text()};
        break;
      }
      case ControlKind::Check:
        lines[i] = {functions.number(setting), QString()};
        break;
      case ControlKind::Text:
        lines[i] = {functions.number(setting), functions.control<TextSetting>(setting).text()};
        break;
      case ControlKind::UpDown:
        break;  // no up-down control has a file line
    }
  }
  return lines;
}

ChannelFileContents collectChannelFile(const Session& session) {
  ChannelFileContents contents;
  contents.modelIndex = session.shell.modelList.index();
  contents.modelText = session.shell.modelList.text();
  contents.bandText = session.shell.bandText();

  contents.settings = settingLinesOf(session.functions);
  for (size_t i = 0; i < kSettingLines.size(); ++i) {
    const SettingDescriptor& setting = *kSettingLines[i].setting;
    if (setting.kind != ControlKind::Check) continue;
    // A check box's line carries its caption; the design caption stands in while no language
    // file gives one.
    QString caption = session.caption(checkCaptionKey(setting));
    if (caption.isEmpty()) caption = QString::fromUtf8(setting.caption);
    contents.settings[i].text = caption;
  }

  for (int row = 1; row <= kChannelCount; ++row) {
    ChannelLineCells& cells = contents.channels[size_t(row - 1)];
    for (int column = 1; column <= kChannelCellCount; ++column) {
      cells[size_t(column - 1)] = session.channels.cell(column, row);
    }
  }
  return contents;
}

Done checkChannelFileSave(const Session& session, const QString& path) {
  const QString head = wording(Wording::ChannelFileNotSaved).arg(quotedPath(path, FileUse::Saved));
  const Done where = checkOutputFile(path);
  if (!where.ok()) return where.problem().within(head);
  const Done codePage = checkChannelFileCodePage(session.shell.codePage());
  if (!codePage.ok()) return codePage.problem().within(head);
  return Done();
}

QString channelFileCodePageNotice(const Session& session) {
  const Done codePage = checkChannelFileCodePage(session.shell.codePage());
  if (codePage.ok()) return {};
  return codePage.problem().within(wording(Wording::ChannelFilesNotUsable)).text();
}

Done saveChannelFile(Session& session, const QString& path) {
  commitFrequencyEditor(session);
  const Done checked = checkChannelFileSave(session, path);
  if (!checked.ok()) return checked;

  const Result<QByteArray> file =
      writeChannelFile(collectChannelFile(session), session.shell.codePage());
  if (!file.ok()) return notSaved(path, file.problem());

  const Done saved = saveFileSafely(path, *file);
  if (!saved.ok()) return notSaved(path, saved.problem());
  const QString absolute = QFileInfo(path).absoluteFilePath();
  session.history.markSaved(absolute);
  session.shell.addRecentFile(absolute);
  return Done();
}

Result<ChannelFileToOpen> readChannelFileToOpen(const Session& session, const QString& path) {
  const Result<QByteArray> bytes = readFileSafely(path, kMaxChannelFileBytes, [](qint64) {
    return wording(Wording::ChannelFileTooLarge).arg(kMaxChannelFileBytes / 1024);
  });
  if (!bytes) return bytes.problem().within(notOpenedHead(path));

  const ChannelFileRead read = readChannelFile(*bytes, session.shell.codePage());
  switch (read.status) {
    case ChannelFileRead::Status::NotChannelFile:
      return ChannelFileToOpen{
          {}, OpenedChannelFile{read.problem, {}, OpenedChannelFile::Left::NotChannelFile, {}, {}}};
    case ChannelFileRead::Status::Malformed:
      // A file for a model this program does not have is left alone even when a later line is
      // damaged; the model line is checked first.
      if (read.line > kModelLine && !modelMatches(session, read.contents))
        return ChannelFileToOpen{{}, otherModel(session, read.contents)};
      return notOpened(path, read.line, read.problem);
    case ChannelFileRead::Status::Read:
      break;
  }
  if (!modelMatches(session, read.contents))
    return ChannelFileToOpen{{}, otherModel(session, read.contents)};
  return ChannelFileToOpen{read.contents, {}};
}

Result<OpenedChannelFile> openChannelFile(Session& session, const QString& path) {
  commitFrequencyEditor(session);
  const Result<ChannelFileToOpen> read = readChannelFileToOpen(session, path);
  if (!read) return read.problem();
  if (!read->contents) return read->left;

  UndoHistory& history = session.history;
  history.beginBatch();
  const Result<OpenedFile> opened = applyChannelFile(session, *read->contents);
  // The grid under the editors has been replaced.
  session.channelEditor.windowDeactivated();
  const QString absolute = QFileInfo(path).absoluteFilePath();
  history.setFileName(absolute);
  StepName step(StepName::Kind::Open);
  step.file = absolute;
  history.endBatch(step);
  history.markClean();
  session.shell.addRecentFile(absolute);
  OpenedChannelFile applied;
  if (opened.ok()) {
    applied.note = openedMessage(*opened);
    applied.commandLineNote = openedMessage(*opened, NoteFor::CommandLine);
  }
  return applied;
}

QString openedMessage(const OpenedFile& opened, NoteFor noteFor) {
  // "a; b; c" in the language's own punctuation.
  const auto joined = [](const QStringList& items) {
    QString text = items.value(0);
    for (qsizetype i = 1; i < items.size(); ++i)
      text = wording(Wording::PartsJoined).arg(text, items.at(i));
    return text;
  };
  QStringList parts;
  if (opened.convertedWords > 0) {
    parts << wording(opened.convertedWords == 1 ? Wording::OpenedWordConverted
                                                : Wording::OpenedWordsConverted)
                 .arg(opened.convertedWords);
  }
  if (opened.markedCells > 0) {
    const bool one = opened.markedCells == 1;
    const Wording marked = noteFor == NoteFor::Window
                               ? (one ? Wording::OpenedCellMarked : Wording::OpenedCellsMarked)
                               : (one ? Wording::OpenedCellCounted : Wording::OpenedCellsCounted);
    parts << wording(marked).arg(opened.markedCells);
  }
  if (!opened.unheldSettings.isEmpty()) {
    parts << wording(opened.unheldSettings.size() == 1 ? Wording::OpenedSettingUnheld
                                                       : Wording::OpenedSettingsUnheld)
                 .arg(QString::number(opened.unheldSettings.size()), joined(opened.unheldSettings));
  }
  if (parts.isEmpty()) return QString();
  QString message = joined(parts);
  message[0] = message[0].toUpper();
  const bool notWritten = opened.markedCells > 0 || !opened.unheldSettings.isEmpty();
  return wording(notWritten ? Wording::OpenedNoteNotWritten : Wording::SentenceEnd).arg(message);
}

QStringList applySettingLines(FunctionSettings& functions,
                              const std::array<SettingValue, kSettingLineCount>& lines) {
  QStringList unheld;
  for (size_t i = 0; i < kSettingLines.size(); ++i) {
    const SettingDescriptor& setting = *kSettingLines[i].setting;
    const SettingValue& value = lines[i];
    const QString meaning = settingName(setting);
    switch (setting.kind) {
      case ControlKind::List: {
        ListSetting& list = functions.control<ListSetting>(setting);
        list.setIndex(value.number);
        if (value.number < -1 || value.number >= list.count()) {
          const QString problem =
              wording(Wording::SettingListPositionUnheld)
                  .arg(meaning, QString::number(value.number), QString::number(list.count() - 1));
          functions.noteUnheldValue(list, problem);
          unheld << problem;
        }
        break;
      }
      case ControlKind::Check: {
        CheckSetting& check = functions.control<CheckSetting>(setting);
        check.setChecked(value.number == 1);
        if (value.number != 0 && value.number != 1) {
          const QString problem =
              wording(Wording::SettingFlagUnheld).arg(meaning, QString::number(value.number));
          functions.noteUnheldValue(check, problem);
          unheld << problem;
        }
        break;
      }
      case ControlKind::Text:
        functions.control<TextSetting>(setting).setText(value.text);
        break;
      case ControlKind::UpDown:
        break;
    }
  }
  return unheld;
}

Result<OpenedFile> applyChannelFile(Session& session, const ChannelFileContents& contents) {
  if (!modelMatches(session, contents)) return unknownModel(session, contents);
  OpenedFile opened;
  ShellState& shell = session.shell;
  shell.modelList.setIndex(contents.modelIndex);
  shell.modelSelected();
  selectBand(shell.bandList, contents.bandText);
  shell.setFileCaption();

  // The values are set as they are; none of the function settings' own handlers runs. A value
  // no control can hold is noted after it is set, so that the write refuses it.
  FunctionSettings& functions = session.functions;
  functions.clearUnheldValues();
  markSettingsWithoutLine(functions);
  opened.unheldSettings = applySettingLines(functions, contents.settings);

  // The file's words, in whichever language it was saved, are read as their values and shown in
  // the current language: the radio gets what the file means.
  ChannelTable& table = session.channels;
  for (int row = 1; row <= kChannelCount; ++row) {
    const ChannelLineCells& line = contents.channels[size_t(row - 1)];
    ChannelCells cells;
    std::copy(line.begin(), line.end(), cells.begin() + ChannelColumns::RxFrequencyColumn);
    table.setChannel(row, channelOfCells(cells, table.separator(), table.words()));
    for (int column = 1; column <= kChannelCellCount; ++column) {
      const QString& text = cells[size_t(column)];
      if (isGridWord(column, text) && table.cell(column, row) != text) ++opened.convertedWords;
    }
  }
  opened.markedCells = markCellsTheRadioCannotTake(session);
  return opened;
}

int markCellsTheRadioCannotTake(Session& session) {
  ChannelTable& table = session.channels;
  const std::optional<BandEdges> band = bandEdgesOf(session.shell.bandText());
  int marked = 0;
  for (int row = 1; row <= ChannelTable::kChannels; ++row) {
    for (int column = ChannelTable::RxFrequencyColumn; column <= ChannelTable::PttIdColumn;
         ++column) {
      const QString problem = table.cellProblem(column, row, band);
      table.setCellNote(column, row, problem);
      if (!problem.isEmpty()) ++marked;
    }
  }
  return marked;
}

void newChannelData(Session& session) {
  UndoHistory& history = session.history;
  history.beginBatch();
  session.functions.clearUnheldValues();
  session.functions.clearNotCarried();
  // Every editor goes, not only the frequency editor: an editor left over an emptied channel
  // would put its text back into it.
  session.channelEditor.windowDeactivated();
  for (int row = 1; row <= kChannelCount; ++row) {
    session.channels.clearColumns(row, 1, kChannelCellCount);
  }
  session.functions.applyNewDefaults();
  session.shell.modelSelected();
  history.setFileName(QString());
  history.endBatch(StepName(StepName::Kind::New));
  history.markClean();
}

}  // namespace q5
