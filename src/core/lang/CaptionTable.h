#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "lang/LanguageFile.h"
#include "lang/Texts.h"

namespace q5 {

// One piece of a caption: a numbered text of the language file, or a fixed text that no
// language changes (the "P1 " in front of a side-key label, the "..." after the about caption).
struct CaptionPart {
  int number = -1;  // -1 for a fixed text
  QString fixed;

  static CaptionPart string(int number) { return {number, QString()}; }
  static CaptionPart literal(const QString& text) { return {-1, text}; }
  bool isFixed() const { return number < 0; }
  bool operator==(const CaptionPart& other) const {
    return number == other.number && fixed == other.fixed;
  }
};

// A control whose text the language switch sets, and how that text is made up.
struct CaptionTarget {
  QString window;   // objectName of the window: "TMainForm", "Tfunc", ...
  QString control;  // objectName of the control; empty for the window's own caption;
                    // "header:<column>" for a cell of the channel grid's header row
  QList<CaptionPart> parts;

  // The key of this target in composeAllCaptions(): "Tfunc/Label8", "Tchannel/header:3",
  // "TAboutBox/" for a window's own caption.
  QString key() const { return window + QLatin1Char('/') + control; }
};

// The objectName of the one-text status bar of the main window and of the read/write dialog.
inline constexpr char kStatusBarName[] = "StatusText";

// Every caption, label, button, menu item, status bar and grid header text that a language
// file sets, window by window.
const QList<CaptionTarget>& captionTargets();

// The control's text in the given language: its parts joined, a missing number giving "".
QString composeCaption(const CaptionTarget& target, const LanguageTable& table);

// Every target's text, keyed as CaptionTarget::key().
QHash<QString, QString> composeAllCaptions(const LanguageTable& table);

// A control the user changes or that shows data, by the key the core knows it by
// ("settings/squelchLevel"), with the control that shows it ("Tfunc/ComboBox2") and the
// captions that name it: the label beside a list, text box or number box, a check box's own
// caption, a rental number box's group and label. Nothing names a control that only shows data.
struct ControlNaming {
  const char* key;
  const char* control;
  QStringList captions;
};
const QList<ControlNaming>& controlNamings();
// The naming of a key; null for a key that names no control.
const ControlNaming* controlNamingOf(const QString& key);

// The key of a grid header cell's caption, column 0 to 12, and of the main window's status bar.
QString gridHeaderCaptionKey(int column);
QString mainStatusCaptionKey();

// The language-dependent lists, as the language switch rebuilds them. The windows keep each
// list's selected entry number across the rebuild.

// Auto power-off (Tfunc ComboBox1): off and 15 times, 16 entries.
QStringList autoPowerOffEntries(const DisplayWords& words);
// Transmit time-out in seconds (Tfunc ComboBox5): off and 10 to 120, 13 entries.
QStringList transmitTimeoutEntries(const DisplayWords& words);
// Voice prompt (Tfunc ComboBox24): off, Chinese, English.
QStringList voicePromptEntries(const LanguageTable& table, const DisplayWords& words);
// The function of a side key (the six side-key lists of Tfunc); the entry number is what the
// radio stores, so the order is fixed: off, 165, 166, 170, 31, 30, 33, "fan".
QStringList keyFunctionEntries(const LanguageTable& table, const DisplayWords& words);
// Compander or scrambler of a channel (Tchannel ComboBox2).
QStringList companderEntries(const DisplayWords& words);

// The six side-key lists of Tfunc: P1 long and short, top long and short, P2 long and short.
const QStringList& sideKeyListNames();

// The same lists as the windows are designed, held until a language file has been loaded and
// for good when none is present.
QStringList designedAutoPowerOffEntries();
QStringList designedTransmitTimeoutEntries();
QStringList designedVoicePromptEntries();
// 25 entries for ComboBox13, ComboBox11 and ComboBox26, 22 entries (without the emergency,
// 1750 Hz and momentary-monitor functions) for ComboBox27, ComboBox119 and ComboBox14; empty
// for a name that is no side-key list. Every entry ends with a tab, the first entry of the
// 22-entry lists with two.
QStringList designedKeyFunctionEntries(const QString& listName);
QStringList designedCompanderEntries();

// Every rebuilt list above, keyed "Window/Control" ("Tfunc/ComboBox27", "Tchannel/ComboBox2").
QHash<QString, QStringList> composeAllLists(const LanguageTable& table, const DisplayWords& words);
QHash<QString, QStringList> designedLists();

}  // namespace q5
