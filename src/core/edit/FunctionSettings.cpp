#include "edit/FunctionSettings.h"

#include <QLocale>
#include <climits>
#include <cmath>

#include "controls/SystemLocale.h"

namespace q5 {

namespace {

constexpr int kPasswordLength = 12;
constexpr int kDtmfCodeLength = 4;
constexpr int kLongPressTextLength = 3;
constexpr QChar kBackspace(8);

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
  entries.remove(1, 3);
  entries.first() += QLatin1Char('\t');
  return entries;
}

QString withSeparator(QString text, QChar separator) {
  return text.replace(QLatin1Char('.'), separator);
}

}  // namespace

FunctionSettings::FunctionSettings(const SystemLocale& locale, QObject* parent)
    : QObject(parent),
      ComboBox1(designedAutoPowerOff(), 0),
      ComboBox2(numbered(0, 9), 2),
      ComboBox4({QStringLiteral("CO"), QStringLiteral("TO")}, 1),
      ComboBox5(designedTimeOut(), 3),
      ComboBox24(designedVoicePrompt(), 1),
      ComboBox15({QStringLiteral("1:1"), QStringLiteral("1:2"), QStringLiteral("1:3"),
                  QStringLiteral("1:4")},
                 3),
      ComboBox16(dtmfTimings(), 5),
      Edit8(QStringLiteral("123"), kDtmfCodeLength),
      CheckBox1(true),
      CheckBox2(false),
      CheckBox5(true),
      CheckBox21(true),
      CheckBox23(false),
      CheckBox33(true),
      CheckBox3(false),
      CheckBox6(false),
      ComboBox6(numbered(1, 8), 2),
      ComboBox7(numbered(1, 4, QStringLiteral("S")), 2),
      CheckBox4(true),
      Edit221(QString(), kPasswordLength),
      Edit20(QString(), kPasswordLength),
      CheckBox35(false),
      ComboBox13(designedLongKeyFunctions(), 0),
      ComboBox119(designedShortKeyFunctions(), 5),
      ComboBox27(designedShortKeyFunctions(), 0),
      ComboBox11(designedLongKeyFunctions(), 1),
      ComboBox26(designedLongKeyFunctions(), 0),
      ComboBox14(designedShortKeyFunctions(), 0),
      UpDown8(0, 255, 1, 0),
      UpDown9(0, 23, 1, 1),
      UpDown10(0, 50, 10, 0),
      CheckBox15(false),
      Edit1(QString(), kLongPressTextLength),
      UpDown1(5, 25, 1, 15),
      locale_(locale) {
  connect(&Edit1, &TextSetting::textChanged, this, &FunctionSettings::Edit1Change);
  setLongPressTenths(15);
}

QList<ListSetting*> FunctionSettings::sideKeyLists() {
  return {&ComboBox13, &ComboBox119, &ComboBox27, &ComboBox11, &ComboBox26, &ComboBox14};
}

void FunctionSettings::rebuildLanguageLists(const FunctionLists& lists) {
  ComboBox1.setEntries(lists.autoPowerOff);
  ComboBox5.setEntries(lists.timeOut);
  ComboBox24.setEntries(lists.voicePrompt);
  for (ListSetting* list : sideKeyLists()) list->setEntries(lists.keyFunctions);
}

void FunctionSettings::applyNewDefaults() {
  ComboBox1.setIndex(0);
  ComboBox2.setIndex(2);
  ComboBox4.setIndex(1);
  ComboBox5.setIndex(3);
  ComboBox24.setIndex(1);
  ComboBox15.setIndex(3);
  CheckBox1.setChecked(true);
  CheckBox2.setChecked(false);
  CheckBox5.setChecked(true);
  CheckBox21.setChecked(true);
  CheckBox23.setChecked(false);
  CheckBox33.setChecked(true);
  CheckBox3.setChecked(false);
  UpDown8.setValue(0);
  UpDown9.setValue(1);
  UpDown10.setValue(0);
  Edit8.setText(QStringLiteral("123"));
  ComboBox16.setIndex(5);
  ComboBox27.setIndex(0);
  ComboBox11.setIndex(0);
  ComboBox13.setIndex(7);
  ComboBox119.setIndex(1);
  ComboBox26.setIndex(0);
  ComboBox14.setIndex(0);
  CheckBox4.setChecked(true);
  ComboBox6.setIndex(2);
  ComboBox7.setIndex(2);
}

void FunctionSettings::setLongPressTenths(int tenths) {
  UpDown1.setValue(tenths);
  const QString text = QString::asprintf("%.1f", UpDown1.value() / 10.0);
  Edit1.setText(withSeparator(text, locale_.decimalSeparator()));
}

void FunctionSettings::Edit1Change() {
  if (const auto position = longPressPosition(Edit1.text(), locale_.decimalSeparator())) {
    UpDown1.setValue(*position);
  }
}

void FunctionSettings::UpDown1Click() {
  Edit1.setText(longPressText(UpDown1.value(), locale_.decimalSeparator()));
}

void FunctionSettings::FormDeactivate() {
  const LongPressTime time =
      normaliseLongPress(Edit1.text(), UpDown1.value(), locale_.decimalSeparator());
  Edit1.setText(time.text);
  UpDown1.setValue(time.position);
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

void FunctionSettings::clearUnheldValues() {
  for (const UnheldValue& value : unheld_) disconnect(value.watch);
  unheld_.clear();
}

void FunctionSettings::forgetUnheldValue(const QObject* control) {
  for (qsizetype i = 0; i < unheld_.size(); ++i) {
    if (unheld_.at(i).control != control) continue;
    disconnect(unheld_.at(i).watch);
    unheld_.removeAt(i);
    return;
  }
}

std::optional<double> longPressSeconds(const QString& text, QChar separator) {
  const QString trimmed = text.trimmed();
  // Only the system's separator makes a decimal number, as for every number the user types.
  if (separator != QLatin1Char('.') && trimmed.contains(QLatin1Char('.'))) return std::nullopt;
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  QString number = trimmed;
  number.replace(separator, QLatin1Char('.'));
  bool isNumber = false;
  const double seconds = c.toDouble(number, &isNumber);
  if (!isNumber || !std::isfinite(seconds)) return std::nullopt;
  return seconds;
}

std::optional<int> longPressPosition(const QString& text, QChar separator) {
  const auto seconds = longPressSeconds(text, separator);
  if (!seconds) return std::nullopt;
  // Tenths typed as "2.3" have no exact binary form and may land a hair below 23.
  const double tenths = std::trunc(*seconds * 10.0 + (*seconds >= 0 ? 1e-9 : -1e-9));
  if (tenths >= double(INT_MAX)) return INT_MAX;
  if (tenths <= double(INT_MIN)) return INT_MIN;
  return int(tenths);
}

QString longPressText(int position, QChar separator) {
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
  return {normal, longPressPosition(normal, separator).value_or(position)};
}

}  // namespace q5
