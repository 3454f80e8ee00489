#include "lang/Mnemonics.h"

#include <QHash>
#include <QRegularExpression>

namespace q5 {

namespace {

// Each letter is unique among the controls that share its keys: the menu bar and the child
// windows of the main window (Alt+letter reaches all of them), each menu's items, each dialog.
const QHash<QString, QChar>& mnemonicTable() {
  static const QHash<QString, QChar> table = {
      // The menu bar.
      {"TMainForm/File1", 'F'},
      {"TMainForm/UndoMenu", 'E'},
      {"TMainForm/Edit1", 'P'},
      {"TMainForm/Window1", 'T'},
      {"TMainForm/Help1", 'H'},
      // File.
      {"TMainForm/FileNewItem", 'N'},
      {"TMainForm/FileOpenItem", 'O'},
      {"TMainForm/FileCloseItem", 'S'},
      {"TMainForm/recentMenu", 'R'},
      {"TMainForm/importCsvItem", 'I'},
      {"TMainForm/exportCsvItem", 'E'},
      {"TMainForm/compareItem", 'C'},
      {"TMainForm/printItem", 'P'},
      {"TMainForm/exportPdfItem", 'D'},
      {"TMainForm/FileExitItem", 'X'},
      // Program.
      {"TMainForm/CutItem", 'R'},
      {"TMainForm/CopyItem", 'W'},
      {"TMainForm/ChannelInformation1", 'C'},
      {"TMainForm/OptionalFeatures1", 'S'},
      {"TMainForm/N4", 'I'},
      {"TMainForm/backupItem", 'B'},
      {"TMainForm/verifyItem", 'V'},
      {"TMainForm/restoreItem", 'T'},
      {"TMainForm/fleetItem", 'F'},
      // Tools.
      {"TMainForm/WindowCascadeItem", 'P'},
      {"TMainForm/commLogItem", 'C'},
      {"TMainForm/N2", 'L'},
      // Help.
      {"TMainForm/HelpAboutItem", 'H'},
      {"TMainForm/About1", 'A'},
      // The band list of the toolbar, and the buttons of the main window's child windows.
      {"TMainForm/Label85", 'B'},
      {"Tchannel/Button2", 'A'},
      {"Tchannel/Button3", 'U'},
      {"Tchannel/Button4", 'N'},
      {"Tchannel/Button5", 'D'},
      {"Taddmessage/CheckBox2", 'W'},
      {"TCommLog/saveButton", 'S'},
      {"TCommLog/clearButton", 'C'},
      // The port dialog.
      {"Tcommuny/CheckBox1", 'S'},
      {"Tcommuny/Label1", 'O'},
      // The fleet window.
      {"TFleetForm/findButton", 'F'},
      {"TFleetForm/writeButton", 'W'},
      {"TFleetForm/retryButton", 'R'},
      {"TFleetForm/stopButton", 'S'},
      {"TFleetForm/reportButton", 'P'},
      {"TFleetForm/closeButton", 'C'},
  };
  return table;
}

// A caption's ending that the marked letter goes before: an ellipsis or a colon, with any
// blanks before them.
int endingStart(const QString& caption) {
  static const QRegularExpression ending(QStringLiteral("\\s*(\\.\\.\\.|…|:|：)\\s*$"));
  const QRegularExpressionMatch match = ending.match(caption);
  return match.hasMatch() ? int(match.capturedStart()) : int(caption.size());
}

}  // namespace

QChar mnemonicLetterOf(const QString& key) {
  return mnemonicTable().value(key);
}

QString withMnemonic(const QString& caption, QChar letter) {
  if (letter.isNull()) return caption;
  QString escaped = caption;
  escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
  const int end = endingStart(escaped);
  for (int at = 0; at < end; ++at) {
    const QChar c = escaped.at(at);
    if (c == QLatin1Char('&')) {
      ++at;  // an escaped "&&"
      continue;
    }
    if (c.toUpper() == letter.toUpper()) return escaped.insert(at, QLatin1Char('&'));
  }
  return escaped.insert(end, QStringLiteral("(&%1)").arg(letter.toUpper()));
}

QString captionWithMnemonic(const QString& key, const QString& caption) {
  return withMnemonic(caption, mnemonicLetterOf(key));
}

QString withoutMnemonic(const QString& caption) {
  static const QRegularExpression appended(QStringLiteral("\\(&[^&]\\)"));
  QString plain = caption;
  plain.remove(appended);
  QString words;
  for (int at = 0; at < plain.size(); ++at) {
    if (plain.at(at) == QLatin1Char('&') && at + 1 < plain.size()) ++at;
    words += plain.at(at);
  }
  return words;
}

}  // namespace q5
