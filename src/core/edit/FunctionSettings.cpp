/*
 * Holds the radio's general settings as control states and reaches them through a table:
 * kSettingControls pairs each key with a member pointer, memberOf looks it up, and number,
 * setNumber and setTableValue choose the control class from the setting's kind. The long-press
 * time lives in two controls, a text and a position in tenths, which the functions at the end
 * convert between. Notes on unheld values and marks on settings not carried each keep a signal
 * connection that removes them when the control next changes, so a note or mark has to be added
 * after the control's value is set.
 */
#include "edit/FunctionSettings.h"

#include <QLocale>
#include <climits>
#include <cmath>
#include <functional>
#include <iterator>
#include <string_view>

#include "controls/SystemLocale.h"
#include "radio/SettingTable.h"

namespace q5 {

namespace {

constexpr int kPasswordLength = 12;
constexpr int kDtmfCodeLength = 4;
constexpr int kLongPressTextLength = 3;
constexpr QChar kBackspace(8);

// Both ends are included, so numbered(0, 9) has ten entries whose index equals their number, while
// in numbered(1, 8) index 0 is "1".
QStringList numbered(int first, int last, const QString& suffix = {}) {
  QStringList entries;
  for (int i = first; i <= last; ++i) entries << QString::number(i) + suffix;
  return entries;
}

// 50 ms to 150 ms in steps of 10 ms.
QStringList dtmfTimings() {
  QStringList entries;
  for (int ms = 50; ms <= 150; ms += 10) entries << QStringLiteral("%1ms").arg(ms);
  return entries;
}

// The lists as designed, held until a language file is loaded and for good when none is.
QStringList designedAutoPowerOff() {
  return QStringList{QStringLiteral("OFF")} + numbered(1, 15);
}

QStringList designedTimeOut() {
  QStringList entries{QStringLiteral("禁止")};
  for (int minutes = 1; minutes <= 7; ++minutes) entries << QStringLiteral("%1分钟").arg(minutes);
  return entries;
}

QStringList designedVoicePrompt() {
  return {QStringLiteral("OFF"), QStringLiteral("中"), QStringLiteral("英")};
}

// The side-key entries as designed each end with a tab.
QStringList designedLongKeyFunctions() {
  QStringList entries{
      QStringLiteral("无"),           QStringLiteral("EMG"),      QStringLiteral("1750Hz"),
      QStringLiteral("瞬时静噪"),     QStringLiteral("静噪"),     QStringLiteral("CALL1"),
      QStringLiteral("CALL2"),        QStringLiteral("扫描"),     QStringLiteral("工作组切换"),
      QStringLiteral("工作组提示"),   QStringLiteral("压扩"),     QStringLiteral("扰频"),
      QStringLiteral("脱网"),         QStringLiteral("倒频"),     QStringLiteral("声控"),
      QStringLiteral("电池电量提示"), QStringLiteral("功率"),     QStringLiteral("扫描添加"),
      QStringLiteral("耳语"),         QStringLiteral("单独工作"), QStringLiteral("手电筒"),
      QStringLiteral("音量增大"),     QStringLiteral("音量减小"), QStringLiteral("PTT-ID"),
      QStringLiteral("静音")};
  for (QString& entry : entries) entry += QLatin1Char('\t');
  return entries;
}

// The same without "EMG", "1750Hz" and "瞬时静噪"; its first entry ends with two tabs.
QStringList designedShortKeyFunctions() {
  QStringList entries = designedLongKeyFunctions();
  // Taking out three entries shifts the rest: "CALL1" is entry 5 of the long list and entry 2
  // here, so entry numbers of the two designed lists are not interchangeable.
  entries.remove(1, 3);
  entries.first() += QLatin1Char('\t');
  return entries;
}

QString withSeparator(QString text, QChar separator) {
  return text.replace(QLatin1Char('.'), separator);
}

struct NamedControl {
  std::string_view name;
  FunctionSettings::Member member;
};

// The members that show the settings of kSettingTable, whose keys are their names. The macro
// writes each name from its member, so the two cannot differ.
#define Q5_CONTROL(name)           \
  NamedControl {                   \
#name, &FunctionSettings::name \
  }
constexpr NamedControl kSettingControls[] = {
    Q5_CONTROL(autoPowerOff),   Q5_CONTROL(squelchLevel),   Q5_CONTROL(scanResume),
    Q5_CONTROL(txTimeout),      Q5_CONTROL(voicePrompt),    Q5_CONTROL(batterySaveRatio),
    Q5_CONTROL(dtmfTiming),     Q5_CONTROL(dtmfCode),       Q5_CONTROL(powerOnTone),
    Q5_CONTROL(endTone),        Q5_CONTROL(batterySave),    Q5_CONTROL(keyTone),
    Q5_CONTROL(txInhibit),      Q5_CONTROL(lowVoltageTone), Q5_CONTROL(fanOffOnTx),
    Q5_CONTROL(fanSwitch),      Q5_CONTROL(voxSensitivity), Q5_CONTROL(voxDelay),
    Q5_CONTROL(voxInhibitOnRx), Q5_CONTROL(topLongPress),   Q5_CONTROL(topShortPress),
    Q5_CONTROL(p1LongPress),    Q5_CONTROL(p1ShortPress),   Q5_CONTROL(p2LongPress),
    Q5_CONTROL(p2ShortPress),   Q5_CONTROL(rentalDays),     Q5_CONTROL(rentalHours),
    Q5_CONTROL(rentalMinutes),  Q5_CONTROL(rentalFunction), Q5_CONTROL(longPressTimeTenths),
};
#undef Q5_CONTROL

// Returns the array's size when no name matches, so callers must compare the result before they
// index with it.
constexpr size_t controlIndex(std::string_view name) {
  size_t index = 0;
  while (index < std::size(kSettingControls) && kSettingControls[index].name != name) ++index;
  return index;
}

// The alternative of FunctionSettings::Member that holds a control of the kind.
constexpr size_t memberIndexOf(ControlKind kind) {
  // These numbers follow the order of the alternatives in Member; if that order changes, they have
  // to change too. everySettingHasItsControl compares the two.
  switch (kind) {
    case ControlKind::List:
      return 0;
    case ControlKind::Check:
      return 1;
    case ControlKind::Text:
      return 2;
    case ControlKind::UpDown:
      return 3;
  }
  return 0;
}

constexpr bool everySettingHasItsControl() {
  for (const SettingDescriptor& setting : kSettingTable) {
    const size_t index = controlIndex(setting.key);
    // The bounds test comes first, so a missing key never reads past the array. The check runs
    // from kSettingTable to the controls only; a control without a row there does not fail it.
    if (index == std::size(kSettingControls) ||
        kSettingControls[index].member.index() != memberIndexOf(setting.kind)) {
      return false;
    }
  }
  return true;
}
static_assert(everySettingHasItsControl(),
              "every key of kSettingTable must name a member of its kind in kSettingControls");

}  // namespace

FunctionSettings::FunctionSettings(const SystemLocale& locale, QObject* parent)
    : QObject(parent),
      autoPowerOff(designedAutoPowerOff()),
      squelchLevel(numbered(0, 9)),
      scanResume({QStringLiteral("CO"), QStringLiteral("TO")}),
      txTimeout(designedTimeOut()),
      voicePrompt(designedVoicePrompt()),
      batterySaveRatio({QStringLiteral("1:1"), QStringLiteral("1:2"), QStringLiteral("1:3"),
                        QStringLiteral("1:4")}),
      dtmfTiming(dtmfTimings()),
      dtmfCode(QString(), kDtmfCodeLength),
      voxSensitivity(numbered(1, 8)),
      voxDelay(numbered(1, 4, QStringLiteral("S"))),
      currentPassword(QString(), kPasswordLength),
      newPassword(QString(), kPasswordLength),
      topLongPress(designedLongKeyFunctions()),
      topShortPress(designedShortKeyFunctions()),
      p1LongPress(designedShortKeyFunctions()),
      p1ShortPress(designedLongKeyFunctions()),
      p2LongPress(designedLongKeyFunctions()),
      p2ShortPress(designedShortKeyFunctions()),
      rentalDays(0, 255, 1),
      rentalHours(0, 23, 1),
      rentalMinutes(0, 50, 10),
      longPressTimeText(QString(), kLongPressTextLength),
      longPressTimeTenths(5, 25, 1),
      locale_(locale) {
  connect(&longPressTimeText, &TextSetting::textChanged, this,
          &FunctionSettings::longPressTextChanged);
  // Needs locale_ in place, because the long-press row goes through setLongPressTenths, which asks
  // it for the decimal separator.
  for (const SettingDescriptor& setting : kSettingTable) setTableValue(setting, setting.start);
}

const QList<FunctionSettings::NamedMember>& FunctionSettings::dataControls() {
  static const QList<NamedMember> controls = [] {
    QList<NamedMember> all;
    for (const NamedControl& control : kSettingControls)
      all.append({QString::fromLatin1(control.name.data(), qsizetype(control.name.size())),
                  control.member});
    // These four have no entry in kSettingControls and are listed by hand, so the compiler does
    // not tie their strings to the members; a rename must change both.
    all.append({QStringLiteral("currentPassword"), &FunctionSettings::currentPassword});
    all.append({QStringLiteral("newPassword"), &FunctionSettings::newPassword});
    all.append({QStringLiteral("writeNewPassword"), &FunctionSettings::writeNewPassword});
    all.append({QStringLiteral("longPressTimeText"), &FunctionSettings::longPressTimeText});
    return all;
  }();
  return controls;
}

FunctionSettings::Member FunctionSettings::memberOf(const SettingDescriptor& setting) {
  const size_t index = controlIndex(setting.key);
  // The static_assert covers the rows of kSettingTable, so the setting has to be one of them; this
  // check runs only in builds with assertions enabled.
  Q_ASSERT(index < std::size(kSettingControls));
  return kSettingControls[index].member;
}

int FunctionSettings::number(const SettingDescriptor& setting) const {
  switch (setting.kind) {
    case ControlKind::List:
      return control<ListSetting>(setting).index();
    case ControlKind::Check:
      return control<CheckSetting>(setting).isChecked() ? 1 : 0;
    case ControlKind::UpDown:
      return control<UpDownSetting>(setting).value();
    case ControlKind::Text:
      return int(control<TextSetting>(setting).text().size());
  }
  return 0;
}

void FunctionSettings::setNumber(const SettingDescriptor& setting, int number) {
  switch (setting.kind) {
    case ControlKind::List:
      control<ListSetting>(setting).setIndex(number);
      break;
    case ControlKind::Check:
      control<CheckSetting>(setting).setChecked(number != 0);
      break;
    case ControlKind::UpDown:
      // The address picks out the one up-down control that has a companion text. Setting 15
      // through setLongPressTenths gives position 15 and the text "1.5", while this class does not
      // write the text on a plain setValue.
      if (&control<UpDownSetting>(setting) == &longPressTimeTenths) {
        setLongPressTenths(number);
      } else {
        control<UpDownSetting>(setting).setValue(number);
      }
      break;
    // number reports a text's length, from which no text can be restored, so text boxes are left
    // as they are; setTableValue fills them.
    case ControlKind::Text:
      break;
  }
}

void FunctionSettings::setTableValue(const SettingDescriptor& setting, int number) {
  // A text box ignores the number. For New, onNew of such a row therefore decides just whether the
  // text is reset, not to what.
  if (setting.kind == ControlKind::Text) {
    control<TextSetting>(setting).setText(QString::fromUtf8(setting.startText));
  } else {
    setNumber(setting, number);
  }
}

void FunctionSettings::setNewPasswordToWrite(const QString& password) {
  newPassword.setText(password);
  writeNewPassword.setChecked(true);
}

QList<ListSetting*> FunctionSettings::sideKeyLists() {
  return {&topLongPress, &topShortPress, &p1LongPress, &p1ShortPress, &p2LongPress, &p2ShortPress};
}

void FunctionSettings::rebuildLanguageLists(const FunctionLists& lists) {
  autoPowerOff.setEntries(lists.autoPowerOff);
  txTimeout.setEntries(lists.timeOut);
  voicePrompt.setEntries(lists.voicePrompt);
  // All six lists receive the same entries, so from here on an entry number means the same
  // function in each of them, unlike with the designed lists.
  for (ListSetting* list : sideKeyLists()) list->setEntries(lists.keyFunctions);
}

void FunctionSettings::applyNewDefaults() {
  for (const SettingDescriptor& setting : kSettingTable) {
    if (setting.onNew != kKeptByNew) setTableValue(setting, setting.onNew);
  }
}

void FunctionSettings::setLongPressTenths(int tenths) {
  longPressTimeTenths.setValue(tenths);
  // The value is read back from the control, so the text shows what the control took. One decimal
  // is always written, so 20 becomes "2.0" here but "2" in longPressStepped.
  const QString text = QString::asprintf("%.1f", longPressTimeTenths.value() / 10.0);
  longPressTimeText.setText(withSeparator(text, locale_.decimalSeparator()));
}

void FunctionSettings::longPressTextChanged() {
  // A text that is no number leaves the position alone, so normaliseLongPressTime can fall back on
  // it. The text itself is not touched here, which keeps half-typed input and avoids a loop
  // between the two controls.
  if (const auto position =
          longPressPosition(longPressTimeText.text(), locale_.decimalSeparator())) {
    longPressTimeTenths.setValue(*position);
  }
}

void FunctionSettings::longPressStepped() {
  longPressTimeText.setText(longPressText(longPressTimeTenths.value(), locale_.decimalSeparator()));
}

void FunctionSettings::normaliseLongPressTime() {
  // Both results are computed before either control is set, because setting the text runs
  // longPressTextChanged and may move the position. A typed "0.2" ends as "0.5" with position 5.
  const LongPressTime time = normaliseLongPress(
      longPressTimeText.text(), longPressTimeTenths.value(), locale_.decimalSeparator());
  longPressTimeText.setText(time.text);
  longPressTimeTenths.setValue(time.position);
}

QChar passwordKey(QChar key) {
  if (key == kBackspace || key == QLatin1Char('#') || key == QLatin1Char('*')) return key;
  if (key >= QLatin1Char('0') && key <= QLatin1Char('9')) return key;
  return {};
}

QChar dtmfCodeKey(QChar key) {
  if (key >= QLatin1Char('a') && key <= QLatin1Char('d')) return key.toUpper();
  if (key >= QLatin1Char('A') && key <= QLatin1Char('D')) return key;
  return passwordKey(key);
}

void FunctionSettings::noteUnheldValue(ListSetting& control, const QString& problem) {
  // Removing an earlier note first keeps one note and one live connection per control, which
  // forgetUnheldValue relies on when it stops at the first match.
  forgetUnheldValue(&control);
  // Any change of the control, by the user or by the program, replaces the file's value.
  const QObject* key = &control;
  unheld_.append({key, problem, connect(&control, &ListSetting::indexChanged, this, [this, key] {
                    forgetUnheldValue(key);
                  })});
}

void FunctionSettings::noteUnheldValue(CheckSetting& control, const QString& problem) {
  forgetUnheldValue(&control);
  const QObject* key = &control;
  unheld_.append({key, problem, connect(&control, &CheckSetting::toggled, this, [this, key] {
                    forgetUnheldValue(key);
                  })});
}

QStringList FunctionSettings::unheldValues() const {
  QStringList problems;
  for (const UnheldValue& value : unheld_) problems << value.problem;
  return problems;
}

QString FunctionSettings::unheldValue(const QObject* control) const {
  for (const UnheldValue& value : unheld_) {
    if (value.control == control) return value.problem;
  }
  return QString();
}

void FunctionSettings::clearUnheldValues() {
  for (const UnheldValue& value : unheld_) disconnect(value.watch);
  unheld_.clear();
}

void FunctionSettings::forgetUnheldValue(const QObject* control) {
  for (qsizetype i = 0; i < unheld_.size(); ++i) {
    if (unheld_.at(i).control != control) continue;
    // This may run from inside the very signal being disconnected, since the watch calls it; Qt
    // allows that. The control pointer is passed by value, so it does not depend on the entry
    // being removed.
    disconnect(unheld_.at(i).watch);
    unheld_.removeAt(i);
    return;
  }
}

namespace {

// Runs `changed` on the next change of the control.
QMetaObject::Connection watchChange(QObject* owner, ListSetting& control,
                                    const std::function<void()>& changed) {
  // The connection fires on each change until it is disconnected; it acts once because
  // forgetNotCarried disconnects it on the first call. The overloads let the visitor in
  // markNotCarried pick the signal by control type.
  return QObject::connect(&control, &ListSetting::indexChanged, owner, changed);
}
QMetaObject::Connection watchChange(QObject* owner, CheckSetting& control,
                                    const std::function<void()>& changed) {
  return QObject::connect(&control, &CheckSetting::toggled, owner, changed);
}
QMetaObject::Connection watchChange(QObject* owner, TextSetting& control,
                                    const std::function<void()>& changed) {
  return QObject::connect(&control, &TextSetting::textChanged, owner, changed);
}
QMetaObject::Connection watchChange(QObject* owner, UpDownSetting& control,
                                    const std::function<void()>& changed) {
  return QObject::connect(&control, &UpDownSetting::valueChanged, owner, changed);
}

}  // namespace

// Marks are keyed by the descriptor's address, so pass the row of kSettingTable itself:
// isNotCarried does not recognise a copy, even with the same key.
void FunctionSettings::markNotCarried(const SettingDescriptor& setting) {
  forgetNotCarried(&setting);
  const SettingDescriptor* key = &setting;
  const QMetaObject::Connection watch = std::visit(
      [this, key](auto member) {
        return watchChange(this, this->*member, [this, key] { forgetNotCarried(key); });
      },
      memberOf(setting));
  notCarried_.append({key, watch});
}

bool FunctionSettings::isNotCarried(const SettingDescriptor& setting) const {
  for (const NotCarried& mark : notCarried_) {
    if (mark.setting == &setting) return true;
  }
  return false;
}

void FunctionSettings::clearNotCarried() {
  for (const NotCarried& mark : notCarried_) disconnect(mark.watch);
  notCarried_.clear();
}

void FunctionSettings::clearNotCarried(quint16 block) {
  // Walks the table, not notCarried_, so forgetNotCarried can remove entries without disturbing
  // the loop; for a setting without a mark it does nothing.
  for (const SettingDescriptor& setting : kSettingTable) {
    if (setting.field.block == block) forgetNotCarried(&setting);
  }
}

void FunctionSettings::forgetNotCarried(const SettingDescriptor* setting) {
  for (qsizetype i = 0; i < notCarried_.size(); ++i) {
    if (notCarried_.at(i).setting != setting) continue;
    disconnect(notCarried_.at(i).watch);
    notCarried_.removeAt(i);
    return;
  }
}

std::optional<double> longPressSeconds(const QString& text, QChar separator) {
  const QString trimmed = text.trimmed();
  // Only the system's separator makes a decimal number, as for every number the user types.
  if (separator != QLatin1Char('.') && trimmed.contains(QLatin1Char('.'))) return std::nullopt;
  // The C locale reads "." as the decimal point whatever the system uses, so "1,5" with separator
  // "," is parsed as "1.5". Group separators are rejected, otherwise "1,234" could pass as 1234
  // where the separator is ".".
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  QString number = trimmed;
  number.replace(separator, QLatin1Char('.'));
  bool isNumber = false;
  const double seconds = c.toDouble(number, &isNumber);
  if (!isNumber || !std::isfinite(seconds)) return std::nullopt;
  return seconds;
}

// Truncates toward zero: "2.37" gives 23 and "-0.25" gives -2. The small nudge takes the number's
// sign, so it always pushes away from zero.
std::optional<int> longPressPosition(const QString& text, QChar separator) {
  const auto seconds = longPressSeconds(text, separator);
  if (!seconds) return std::nullopt;
  // Tenths typed as "2.3" have no exact binary form and may land a hair below 23.
  const double tenths = std::trunc(*seconds * 10.0 + (*seconds >= 0 ? 1e-9 : -1e-9));
  // Converting a double outside the int range is undefined behaviour, so the limits are handled
  // first: "1e99" gives INT_MAX.
  if (tenths >= double(INT_MAX)) return INT_MAX;
  if (tenths <= double(INT_MIN)) return INT_MIN;
  return int(tenths);
}

QString longPressText(int position, QChar separator) {
  // Dividing by 10.0 keeps the tenth: 25 gives 2.5, where integer division would give 2.
  return withSeparator(QString::number(position / 10.0, 'g', QLocale::FloatingPointShortest),
                       separator);
}

LongPressTime normaliseLongPress(const QString& text, int position, QChar separator) {
  const auto seconds = longPressSeconds(text, separator);
  if (!seconds) return {longPressText(position, separator), position};
  QString normal =
      *seconds < 0.5 ? withSeparator(QStringLiteral("0.5"), separator)
                     : withSeparator(QString::number(*seconds, 'g', QLocale::FloatingPointShortest),
                                     separator);
  // The position is taken from the normalised text, so a raise to "0.5" is included. "2.37" keeps
  // its text and gets position 23; a negative number ends as "0.5" and 5.
  return {normal, longPressPosition(normal, separator).value_or(position)};
}

}  // namespace q5
