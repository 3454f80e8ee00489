/*
 * Ties the windows' controls to numbered language texts and composes captions and list entries
 * from them. The target table is built on first use; composeAllCaptions then walks it and joins
 * each target's parts from the LanguageTable it is given. composeAllLists and designedLists fill
 * the same ten keys, one from a loaded language and one from built-in texts. The naming table
 * refers to captions by the same "Window/control" keys, so a control renamed in one table must be
 * renamed in the other. Composed texts are not stored here, so a language switch has to call the
 * compose functions again.
 */
#include "lang/CaptionTable.h"

#include <iterator>

#include "base/ProgramVersion.h"

namespace q5 {

namespace {

// Stores only the number. The text is looked up in composeCaption, which is why one target table
// serves every language.
CaptionPart s(int number) {
  return CaptionPart::string(number);
}
CaptionPart fixed(const char* text) {
  return CaptionPart::literal(QString::fromUtf8(text));
}

// The about box's caption; the Help menu's About item shows the same text.
QList<CaptionPart> aboutCaption() {
  return {s(1), fixed("...")};
}
// The about box's first line ends in the major version ("V1"), its second in the whole version.
QList<CaptionPart> aboutNameLine() {
  // Takes what stands before the first dot: a version "2.5.1" gives "2", and a version without a
  // dot is used whole. The version is read when the target table is built and stays in it as a
  // fixed part.
  return {s(3), CaptionPart::literal(programVersion().section(QLatin1Char('.'), 0, 0))};
}
QList<CaptionPart> aboutVersionLine() {
  return {s(4), fixed(" "), CaptionPart::literal(programVersion())};
}
// The status bars of the main window and the read/write dialog start with five blanks.
QList<CaptionPart> statusText() {
  return {fixed("     "), s(61)};
}

// Text number of each header cell of the channel grid, column 0 to 12; -1 for column 11,
// whose header is the fixed "PTT ID".
constexpr int kHeaderNumbers[] = {25, 26, 27, 28, 29, 30, 73, 31, 32, 76, 33, -1, 77};

// Each row gives window, control and parts. A window and control pair may appear only once,
// because composeAllCaptions stores by that pair and a later row would replace the earlier one.
// Parts are joined with nothing between them, so a needed blank must be in a part itself, as in
// "P1 ".
QList<CaptionTarget> buildTargets() {
  QList<CaptionTarget> targets = {
      {"TAboutBox", "", aboutCaption()},
      {"TAboutBox", "Button1", {s(2)}},
      {"TAboutBox", "Label1", aboutNameLine()},
      {"TAboutBox", "Label2", aboutVersionLine()},
      {"TAboutBox", "Label3", {s(5)}},
      {"TAboutBox", "Label4", {s(6)}},
      {"TAboutBox", "licenceLabel", {s(1240)}},

      {"TMainForm", "File1", {s(9)}},
      {"TMainForm", "Edit1", {s(10)}},
      {"TMainForm", "Window1", {s(11)}},
      {"TMainForm", "Help1", {s(12)}},
      {"TMainForm", "HelpAboutItem", {s(12)}},
      {"TMainForm", "About1", aboutCaption()},
      {"TMainForm", "Label85", {s(158)}},
      {"TMainForm", "FileNewItem", {s(13)}},
      {"TMainForm", "FileOpenItem", {s(14)}},
      {"TMainForm", "FileCloseItem", {s(15)}},
      {"TMainForm", "FileExitItem", {s(16)}},
      {"TMainForm", "CutItem", {s(17)}},
      {"TMainForm", "CopyItem", {s(18)}},
      {"TMainForm", "ChannelInformation1", {s(19)}},
      {"TMainForm", "OptionalFeatures1", {s(20)}},
      {"TMainForm", "WindowCascadeItem", {s(22)}},
      {"TMainForm", "N2", {s(23)}},
      {"TMainForm", "N5", {s(56)}},
      {"TMainForm", "N6", {s(57)}},
      {"TMainForm", "ToolButton4", {s(53)}},
      {"TMainForm", "ToolButton6", {s(54)}},
      {"TMainForm", kStatusBarName, statusText()},
      {"TMainForm", "N4", {s(145)}},
      {"TMainForm", "backupItem", {s(304)}},
      {"TMainForm", "verifyItem", {s(305)}},
      {"TMainForm", "restoreItem", {s(314)}},
      {"TMainForm", "commLogItem", {s(390)}},
      {"TMainForm", "compareItem", {s(791)}},
      {"TMainForm", "printItem", {s(792)}},
      {"TMainForm", "exportPdfItem", {s(793)}},

      {"TCommLog", "", {s(390)}},
      {"TCommLog", "saveButton", {s(391)}},
      {"TCommLog", "clearButton", {s(392)}},
      // The log's column titles, which the window puts in its table's header.
      {"TCommLog", "column:0", {s(393)}},
      {"TCommLog", "column:1", {s(394)}},
      {"TCommLog", "column:2", {s(395)}},
      {"TCommLog", "column:3", {s(396)}},
      {"TMainForm", "UndoMenu", {s(320)}},
      {"TMainForm", "recentMenu", {s(340)}},
      {"TMainForm", "importCsvItem", {s(700)}},
      {"TMainForm", "exportCsvItem", {s(701)}},
      {"TMainForm", "fleetItem", {s(360), fixed("...")}},
      // The hidden model label shares the device information window's model label.
      {"TMainForm", "Label2", {s(157)}},

      {"Tchannel", "", {s(19)}},
      {"Tchannel", "Button2", {s(96)}},
      {"Tchannel", "Button3", {s(65)}},
      {"Tchannel", "Button4", {s(66)}},
      {"Tchannel", "Button5", {s(67)}},

      {"Tfunc", "", {s(20)}},
      {"Tfunc", "Label1", {s(81)}},
      {"Tfunc", "Label2", {s(38)}},
      {"Tfunc", "Label4", {s(43)}},
      {"Tfunc", "Label5", {s(40)}},
      {"Tfunc", "Label56", {s(44)}},
      {"Tfunc", "CheckBox5", {s(39)}},
      {"Tfunc", "Label16", {s(39)}},
      {"Tfunc", "Label17", {s(108)}},
      {"Tfunc", "Label24", {s(119)}},
      {"Tfunc", "CheckBox1", {s(153)}},
      {"Tfunc", "CheckBox2", {s(154)}},
      {"Tfunc", "CheckBox21", {s(227)}},
      {"Tfunc", "CheckBox23", {s(231)}},
      {"Tfunc", "CheckBox33", {s(155)}},
      {"Tfunc", "CheckBox3", {s(87)}},
      {"Tfunc", "CheckBox6", {s(42)}},
      {"Tfunc", "Label6", {s(45)}},
      {"Tfunc", "Label7", {s(46)}},
      {"Tfunc", "CheckBox4", {s(47)}},
      {"Tfunc", "GroupBox10", {s(201)}},
      {"Tfunc", "Label34", {s(202)}},
      {"Tfunc", "Label48", {s(203)}},
      {"Tfunc", "CheckBox35", {s(204)}},
      {"Tfunc", "GroupBox2", {s(100)}},
      {"Tfunc", "Label8", {fixed("P1 "), s(162)}},
      {"Tfunc", "Label12", {fixed("P2 "), s(162)}},
      {"Tfunc", "Label14", {s(248), s(162)}},
      {"Tfunc", "Label9", {fixed("P1 "), s(163)}},
      {"Tfunc", "Label13", {fixed("P2 "), s(163)}},
      {"Tfunc", "Label15", {s(248), s(163)}},
      {"Tfunc", "Label10", {s(152)}},
      {"Tfunc", "GroupBox11", {s(195)}},
      {"Tfunc", "Label36", {s(199)}},
      {"Tfunc", "Label37", {s(200)}},
      {"Tfunc", "Label38", {s(48)}},
      {"Tfunc", "CheckBox15", {s(196)}},

      {"THelpForm", "", {s(12)}},
      {"THelpForm", "Button1", {s(2)}},

      {"TFleetForm", "", {s(360)}},
      {"TFleetForm", "findButton", {s(367)}},
      {"TFleetForm", "writeButton", {s(368)}},
      {"TFleetForm", "retryButton", {s(369)}},
      {"TFleetForm", "stopButton", {s(312)}},
      {"TFleetForm", "reportButton", {s(370)}},
      {"TFleetForm", "closeButton", {s(371)}},

      {"Tcommuny", "", {s(22)}},
      {"Tcommuny", "GroupBox1", {s(22)}},
      {"Tcommuny", "button1", {s(2)}},
      {"Tcommuny", "CheckBox1", {s(142)}},
      {"Tcommuny", "Label1", {s(303)}},

      {"Taddmessage", "", {s(145)}},
      {"Taddmessage", "GroupBox1", {s(145)}},
      {"Taddmessage", "Button1", {s(2)}},
      {"Taddmessage", "Label9", {s(241)}},
      {"Taddmessage", "GroupBox3", {s(241)}},
      {"Taddmessage", "Label5", {s(242)}},
      {"Taddmessage", "CheckBox2", {s(246)}},
      {"Taddmessage", "Label1", {s(157)}},
      {"Taddmessage", "Label2", {s(158)}},
      {"Taddmessage", "Label3", {s(159)}},
      {"Taddmessage", "Label4", {s(160)}},

      {"TRWForm", "Button2", {s(2)}},
      {"TRWForm", kStatusBarName, statusText()},
  };

  // The header cells follow from kHeaderNumbers, so its length sets how many there are. Column 6
  // becomes "header:6" with text 73, while column 11 holds -1 and gets the fixed text. The control
  // name must keep the form that gridHeaderCaptionKey builds, or lookups by that key find nothing.
  for (int column = 0; column < int(std::size(kHeaderNumbers)); ++column) {
    const int number = kHeaderNumbers[column];
    targets.append({"Tchannel",
                    QStringLiteral("header:%1").arg(column),
                    {number < 0 ? fixed("PTT ID") : s(number)}});
  }
  return targets;
}

// Puts the off word at entry 0, so the first item of rest becomes entry 1. The lists built here
// depend on that shift for their entry numbers.
QStringList withOffFirst(const DisplayWords& words, const QStringList& rest) {
  return QStringList{words.off} + rest;
}

// The designed side-key functions; the lists without emergency keys leave out the three
// functions marked here.
struct DesignedKeyFunction {
  // UTF-8 text without the closing tab, which designedKeyFunctionEntries adds.
  const char* text;
  // Wider than its name: it is also set for 1750Hz and 瞬时静噪, and means that the shorter lists skip
  // the entry.
  bool emergencyKey;
};

// The order here is the order of the entries. Skipping the three marked functions moves the later
// ones up: 静噪 is entry 4 in a 25-entry list and entry 1 in a 22-entry list. The first function
// must stay unmarked, since the shorter lists add a second tab to it.
constexpr DesignedKeyFunction kDesignedKeyFunctions[] = {
    {"无", false},         {"EMG", true},         {"1750Hz", true},    {"瞬时静噪", true},
    {"静噪", false},       {"CALL1", false},      {"CALL2", false},    {"扫描", false},
    {"工作组切换", false}, {"工作组提示", false}, {"压扩", false},     {"扰频", false},
    {"脱网", false},       {"倒频", false},       {"声控", false},     {"电池电量提示", false},
    {"功率", false},       {"扫描添加", false},   {"耳语", false},     {"单独工作", false},
    {"手电筒", false},     {"音量增大", false},   {"音量减小", false}, {"PTT-ID", false},
    {"静音", false},
};

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const QList<CaptionTarget>& captionTargets() {
  static const QList<CaptionTarget> targets = buildTargets();
  return targets;
}

// Joins the parts in order. Tfunc's Label8, for example, becomes "P1 " followed directly by text
// 162 of the table.
QString composeCaption(const CaptionTarget& target, const LanguageTable& table) {
  QString caption;
  for (const CaptionPart& part : target.parts) {
    caption += part.isFixed() ? part.fixed : table.text(part.number);
  }
  return caption;
}

// A window's own caption has an empty control name, so its key ends in the slash and cannot
// collide with that of a control in the same window.
QHash<QString, QString> composeAllCaptions(const LanguageTable& table) {
  QHash<QString, QString> captions;
  for (const CaptionTarget& target : captionTargets()) {
    captions.insert(target.key(), composeCaption(target, table));
  }
  return captions;
}

// The steps are uneven, so the times are written out: entry 6 is "60M", entry 7 "90M" and entry 8
// "2H". The designed list also has 16 entries, so a selection kept by number stays in range when
// one list replaces the other.
QStringList autoPowerOffEntries(const DisplayWords& words) {
  return withOffFirst(words, {"10M", "20M", "30M", "40M", "50M", "60M", "90M", "2H", "4H", "6H",
                              "8H", "10H", "12H", "14H", "16H"});
}

// Entry n stands for n times ten seconds: the loop's sixth value, 60, is entry 6 once the off word
// is in front.
QStringList transmitTimeoutEntries(const DisplayWords& words) {
  QStringList seconds;
  for (int value = 10; value <= 120; value += 10) seconds.append(QString::number(value));
  return withOffFirst(words, seconds);
}

// Text 51 must stay before text 52, to match the order of 中 and 英 in the designed list.
QStringList voicePromptEntries(const LanguageTable& table, const DisplayWords& words) {
  return withOffFirst(words, {table.text(51), table.text(52)});
}

// Texts 31, 30 and 33 also head columns 7, 5 and 10 of the channel grid, so changing one of them
// in a language file changes both places. "fan" has no text number and reads the same in every
// language.
QStringList keyFunctionEntries(const LanguageTable& table, const DisplayWords& words) {
  return withOffFirst(words, {table.text(165), table.text(166), table.text(170), table.text(31),
                              table.text(30), table.text(33), QStringLiteral("fan")});
}

// Off, compander and scrambler are entries 0, 1 and 2, the same order as in
// designedCompanderEntries, so an entry number keeps its meaning across a rebuild.
QStringList companderEntries(const DisplayWords& words) {
  return {words.off, words.compander, words.scrambler};
}

// Both composeAllLists and designedLists loop over these names, so a name added here gets a list
// in each. designedKeyFunctionEntries also uses them to recognise a side-key list.
const QStringList& sideKeyListNames() {
  static const QStringList names = {"ComboBox27",  "ComboBox11", "ComboBox13",
                                    "ComboBox119", "ComboBox26", "ComboBox14"};
  return names;
}

// Entries 1 to 15 show their bare entry number instead of a time, so entry 7 reads "7" here and
// "90M" once a language is loaded.
QStringList designedAutoPowerOffEntries() {
  QStringList entries = {QStringLiteral("OFF")};
  for (int value = 1; value <= 15; ++value) entries.append(QString::number(value));
  return entries;
}

// Counts in minutes and has 8 entries, from 禁止 to "7分钟", where transmitTimeoutEntries counts in
// seconds and has 13. The same entry number therefore shows a different time in the two lists.
QStringList designedTransmitTimeoutEntries() {
  QStringList entries = {QStringLiteral("禁止")};
  for (int minutes = 1; minutes <= 7; ++minutes) {
    entries.append(QStringLiteral("%1分钟").arg(minutes));
  }
  return entries;
}

QStringList designedVoicePromptEntries() {
  return {"OFF", "中", "英"};
}

// Builds a long or a short list by name: the three names compared here get every function, and the
// other side-key names get the list without the marked ones.
QStringList designedKeyFunctionEntries(const QString& listName) {
  const bool withEmergencyKeys = listName == QLatin1String("ComboBox13") ||
                                 listName == QLatin1String("ComboBox11") ||
                                 listName == QLatin1String("ComboBox26");
  // A name such as "ComboBox1" matches neither test and gets an empty list. This return also keeps
  // unknown names from reaching the filter below, which would give them the short list.
  if (!withEmergencyKeys && !sideKeyListNames().contains(listName)) return {};

  QStringList entries;
  for (const DesignedKeyFunction& function : kDesignedKeyFunctions) {
    if (function.emergencyKey && !withEmergencyKeys) continue;
    entries.append(QString::fromUtf8(function.text) + QLatin1Char('\t'));
  }
  // first() needs a non-empty list, which holds because 无 is not marked and so is never skipped.
  // The entry becomes 无 with two tabs.
  if (!withEmergencyKeys) entries.first() += QLatin1Char('\t');
  return entries;
}

QStringList designedCompanderEntries() {
  return {"禁用", "压扩", "扰频"};
}

// Each row gives the core's key, the control, and the keys of the captions that name it. Those
// caption keys must exist in the target table to be found among the composed captions. A rental
// number box lists its group before its label, and an empty list means no caption names the
// control.
const QList<ControlNaming>& controlNamings() {
  static const QList<ControlNaming> table = {
      {"shell/model", "TMainForm/ComboBox11", {}},
      {"shell/band", "TMainForm/ComboBand", {"TMainForm/Label85"}},
      {"settings/autoPowerOff", "Tfunc/ComboBox1", {"Tfunc/Label1"}},
      {"settings/squelchLevel", "Tfunc/ComboBox2", {"Tfunc/Label2"}},
      {"settings/scanResume", "Tfunc/ComboBox4", {"Tfunc/Label4"}},
      {"settings/txTimeout", "Tfunc/ComboBox5", {"Tfunc/Label5"}},
      {"settings/voicePrompt", "Tfunc/ComboBox24", {"Tfunc/Label56"}},
      {"settings/batterySaveRatio", "Tfunc/ComboBox15", {"Tfunc/Label16"}},
      {"settings/dtmfTiming", "Tfunc/ComboBox16", {"Tfunc/Label17"}},
      {"settings/dtmfCode", "Tfunc/Edit8", {"Tfunc/Label24"}},
      {"settings/powerOnTone", "Tfunc/CheckBox1", {"Tfunc/CheckBox1"}},
      {"settings/endTone", "Tfunc/CheckBox2", {"Tfunc/CheckBox2"}},
      {"settings/batterySave", "Tfunc/CheckBox5", {"Tfunc/CheckBox5"}},
      {"settings/keyTone", "Tfunc/CheckBox21", {"Tfunc/CheckBox21"}},
      {"settings/txInhibit", "Tfunc/CheckBox23", {"Tfunc/CheckBox23"}},
      {"settings/lowVoltageTone", "Tfunc/CheckBox33", {"Tfunc/CheckBox33"}},
      {"settings/fanOffOnTx", "Tfunc/CheckBox3", {"Tfunc/CheckBox3"}},
      {"settings/fanSwitch", "Tfunc/CheckBox6", {"Tfunc/CheckBox6"}},
      {"settings/voxSensitivity", "Tfunc/ComboBox6", {"Tfunc/Label6"}},
      {"settings/voxDelay", "Tfunc/ComboBox7", {"Tfunc/Label7"}},
      {"settings/voxInhibitOnRx", "Tfunc/CheckBox4", {"Tfunc/CheckBox4"}},
      {"settings/topLongPress", "Tfunc/ComboBox13", {"Tfunc/Label14"}},
      {"settings/topShortPress", "Tfunc/ComboBox119", {"Tfunc/Label15"}},
      {"settings/p1LongPress", "Tfunc/ComboBox27", {"Tfunc/Label8"}},
      {"settings/p1ShortPress", "Tfunc/ComboBox11", {"Tfunc/Label9"}},
      {"settings/p2LongPress", "Tfunc/ComboBox26", {"Tfunc/Label12"}},
      {"settings/p2ShortPress", "Tfunc/ComboBox14", {"Tfunc/Label13"}},
      {"settings/rentalDays", "Tfunc/UpDown8", {"Tfunc/GroupBox11", "Tfunc/Label36"}},
      {"settings/rentalHours", "Tfunc/UpDown9", {"Tfunc/GroupBox11", "Tfunc/Label37"}},
      {"settings/rentalMinutes", "Tfunc/UpDown10", {"Tfunc/GroupBox11", "Tfunc/Label38"}},
      {"settings/rentalFunction", "Tfunc/CheckBox15", {"Tfunc/CheckBox15"}},
      {"settings/longPressTimeTenths", "Tfunc/UpDown1", {"Tfunc/Label10"}},
      {"settings/currentPassword", "Tfunc/Edit221", {"Tfunc/Label34"}},
      {"settings/newPassword", "Tfunc/Edit20", {"Tfunc/Label48"}},
      {"settings/writeNewPassword", "Tfunc/CheckBox35", {"Tfunc/CheckBox35"}},
      {"settings/longPressTimeText", "Tfunc/Edit1", {"Tfunc/Label10"}},
      {"deviceInfo/model", "Taddmessage/Edit1", {}},
      {"deviceInfo/band", "Taddmessage/Edit2", {}},
      {"deviceInfo/administrator", "Taddmessage/Edit3", {}},
      {"deviceInfo/saleDate", "Taddmessage/Edit4", {}},
      {"deviceInfo/productionDate", "Taddmessage/Edit5", {}},
      {"deviceInfo/storedUserName", "Taddmessage/Edit9", {}},
      {"deviceInfo/userNameToWrite", "Taddmessage/Edit8", {"Taddmessage/GroupBox3"}},
      {"deviceInfo/writeUserName", "Taddmessage/CheckBox2", {"Taddmessage/CheckBox2"}},
  };
  return table;
}

// Searches row by row for an exact, case-sensitive match. The pointer leads into the static table,
// so it stays valid and the caller must not delete it.
const ControlNaming* controlNamingOf(const QString& key) {
  for (const ControlNaming& naming : controlNamings()) {
    if (QLatin1String(naming.key) == key) return &naming;
  }
  return nullptr;
}

// Does not check the column: 20 gives "Tchannel/header:20", a key that no target has.
QString gridHeaderCaptionKey(int column) {
  return QStringLiteral("Tchannel/header:%1").arg(column);
}

QString mainStatusCaptionKey() {
  return QStringLiteral("TMainForm/") + QLatin1String(kStatusBarName);
}

QHash<QString, QStringList> composeAllLists(const LanguageTable& table, const DisplayWords& words) {
  QHash<QString, QStringList> lists = {
      {"Tchannel/ComboBox2", companderEntries(words)},
      {"Tfunc/ComboBox1", autoPowerOffEntries(words)},
      {"Tfunc/ComboBox5", transmitTimeoutEntries(words)},
      {"Tfunc/ComboBox24", voicePromptEntries(table, words)},
  };
  // The six side-key lists are equal once a language is loaded, so the entries are composed once
  // and inserted under each name.
  const QStringList keyFunctions = keyFunctionEntries(table, words);
  for (const QString& name : sideKeyListNames()) lists.insert("Tfunc/" + name, keyFunctions);
  return lists;
}

QHash<QString, QStringList> designedLists() {
  QHash<QString, QStringList> lists = {
      {"Tchannel/ComboBox2", designedCompanderEntries()},
      {"Tfunc/ComboBox1", designedAutoPowerOffEntries()},
      {"Tfunc/ComboBox5", designedTransmitTimeoutEntries()},
      {"Tfunc/ComboBox24", designedVoicePromptEntries()},
  };
  // Unlike the rebuilt lists, these differ by name in length, so each is built separately.
  for (const QString& name : sideKeyListNames()) {
    lists.insert("Tfunc/" + name, designedKeyFunctionEntries(name));
  }
  return lists;
}

}  // namespace q5
