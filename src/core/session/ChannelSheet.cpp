/*
 * Gathers a printable snapshot of the session into plain values, leaving the session unchanged.
 * Labels are looked up by sheetWord() in the session's language, with a fallback for each missing
 * message. The grid part is read from the channel table, while the settings come from
 * collectChannelFile(), so they are the values a channel file would hold, turned into shown text.
 */
#include "session/ChannelSheet.h"

#include <QFileInfo>

#include "base/ShownText.h"
#include "base/Wording.h"
#include "file/ChannelComparison.h"
#include "lang/ChannelWords.h"
#include "session/ChannelFileCommands.h"
#include "session/Session.h"

namespace q5 {

namespace {

// A message's words in the session's language, which q5ctl does not install; English where
// the language file lacks it.
QString sheetWord(const Session& session, Wording message) {
  // An empty text counts as missing, so one gap in a language file changes only that label.
  const QString text = session.texts().text(int(message));
  return text.isEmpty() ? wording(message) : text;
}

}  // namespace

ChannelSheetData channelSheetOf(const Session& session, const QDateTime& now) {
  ChannelSheetData sheet;
  sheet.language = session.shell.languageNumber();
  sheet.title = sheetWord(session, Wording::SheetTitle);

  QString user = withControlsEscaped(session.deviceInfo.storedUserName.text());
  if (user.isEmpty()) user = session.deviceInfo.userNameToWrite.text();
  // An empty name means that the data has no file yet; a label then takes its place.
  const QString file = session.history.fileName();
  sheet.head = {
      {sheetWord(session, Wording::SheetModel), session.shell.modelList.text()},
      {sheetWord(session, Wording::SheetBand), session.shell.bandText()},
      {sheetWord(session, Wording::SheetUser), user},
      {sheetWord(session, Wording::SheetFile),
       file.isEmpty() ? sheetWord(session, Wording::SheetNoFile) : QFileInfo(file).fileName()},
      {sheetWord(session, Wording::SheetDate), now.toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
  };

  // Row 0 of the table holds the column titles; the channels start at row 1.
  for (int column = 0; column < ChannelColumns::kColumns; ++column)
    sheet.columns << session.channels.cell(column, 0);
  const ChannelTable& table = session.channels;
  for (int row = 1; row <= kChannelCount; ++row) {
    ChannelCells& cells = sheet.channels[size_t(row - 1)];
    cells = cellsOfChannel(table.channel(row), table.words(), table.separator());
    // The number column is taken from the grid itself, replacing what cellsOfChannel() put there,
    // so this line must come after that call.
    cells[ChannelColumns::NumberColumn] = table.cell(ChannelColumns::NumberColumn, row);
  }

  sheet.settingsTitle = sheetWord(session, Wording::SheetSettings);
  const ChannelFileContents contents = collectChannelFile(session);
  // Settings are stored from index 0 but named by their line in the channel file, so index 0 goes
  // with line kFirstSettingLine.
  for (int i = 0; i < kSettingLineCount; ++i) {
    const int line = kFirstSettingLine + i;
    sheet.settings.append({sheetWord(session, settingWording(line)),
                           shownSettingValue(line, contents.settings[size_t(i)], session.words())});
  }
  return sheet;
}

}  // namespace q5
