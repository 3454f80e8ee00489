#include <QtTest>

#include "controls/SystemLocale.h"
#include "edit/FunctionSettings.h"

using q5::FixedLocale;
using q5::FunctionLists;
using q5::FunctionSettings;
using q5::ListSetting;

namespace {

// The two differ only in the separator. At namespace scope they outlive the settings that the
// tests build from them.
const FixedLocale kPointLocale('.', false);
const FixedLocale kCommaLocale(',', false);

ListSetting& list(FunctionSettings& f, const QString& name) {
  const QMap<QString, ListSetting*> lists{
      {"autoPowerOff", &f.autoPowerOff},   {"squelchLevel", &f.squelchLevel},
      {"scanResume", &f.scanResume},       {"txTimeout", &f.txTimeout},
      {"voicePrompt", &f.voicePrompt},     {"batterySaveRatio", &f.batterySaveRatio},
      {"dtmfTiming", &f.dtmfTiming},       {"voxSensitivity", &f.voxSensitivity},
      {"voxDelay", &f.voxDelay},           {"topLongPress", &f.topLongPress},
      {"topShortPress", &f.topShortPress}, {"p1LongPress", &f.p1LongPress},
      {"p1ShortPress", &f.p1ShortPress},   {"p2LongPress", &f.p2LongPress},
      {"p2ShortPress", &f.p2ShortPress}};
  return *lists.value(name);
}

q5::CheckSetting& check(FunctionSettings& f, const QString& name) {
  const QMap<QString, q5::CheckSetting*> checks{
      {"powerOnTone", &f.powerOnTone},       {"endTone", &f.endTone},
      {"batterySave", &f.batterySave},       {"keyTone", &f.keyTone},
      {"txInhibit", &f.txInhibit},           {"lowVoltageTone", &f.lowVoltageTone},
      {"fanOffOnTx", &f.fanOffOnTx},         {"fanSwitch", &f.fanSwitch},
      {"voxInhibitOnRx", &f.voxInhibitOnRx}, {"writeNewPassword", &f.writeNewPassword},
      {"rentalFunction", &f.rentalFunction}};
  return *checks.value(name);
}

// The lists a language file gives, with words that show which language they come from.
FunctionLists englishLists() {
  // The lengths matter to the tests: 16 auto power-off times as in the starting list, 13 time-outs
  // where that has 8, and only 8 key functions where the starting lists have 22 or 25.
  FunctionLists lists;
  lists.autoPowerOff = QStringList{"OFF", "10M", "20M", "30M", "40M", "50M", "60M", "90M",
                                   "2H",  "4H",  "6H",  "8H",  "10H", "12H", "14H", "16H"};
  lists.timeOut =
      QStringList{"OFF", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100", "110", "120"};
  lists.voicePrompt = QStringList{"OFF", "Chinese", "English"};
  // Index 5 is "Power" and index 7 is the last entry. The selection tests rely on both.
  lists.keyFunctions =
      QStringList{"OFF", "Monitor", "Scan", "Alarm", "Comp", "Power", "Scramble", "fan"};
  return lists;
}

}  // namespace

class FunctionSettingsTest : public QObject {
  Q_OBJECT
 private slots:
  void listsAsDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("auto power-off") << "autoPowerOff" << 16 << 0 << "OFF";
    QTest::newRow("squelch level") << "squelchLevel" << 10 << 2 << "2";
    QTest::newRow("scan resume") << "scanResume" << 2 << 1 << "TO";
    QTest::newRow("time-out") << "txTimeout" << 8 << 3 << "3分钟";
    QTest::newRow("voice prompt") << "voicePrompt" << 3 << 1 << "中";
    QTest::newRow("battery-save ratio") << "batterySaveRatio" << 4 << 3 << "1:4";
    QTest::newRow("DTMF timing") << "dtmfTiming" << 11 << 5 << "100ms";
    QTest::newRow("VOX sensitivity") << "voxSensitivity" << 8 << 2 << "3";
    QTest::newRow("VOX delay") << "voxDelay" << 4 << 2 << "3S";
    QTest::newRow("top long") << "topLongPress" << 25 << 0 << "无\t";
    QTest::newRow("top short") << "topShortPress" << 22 << 5 << "工作组切换\t";
    QTest::newRow("P1 long") << "p1LongPress" << 22 << 0 << "无\t\t";
    QTest::newRow("P1 short") << "p1ShortPress" << 25 << 1 << "EMG\t";
    QTest::newRow("P2 long") << "p2LongPress" << 25 << 0 << "无\t";
    QTest::newRow("P2 short") << "p2ShortPress" << 22 << 0 << "无\t\t";
  }
  void listsAsDesigned() {
    QFETCH(QString, name);
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(QString, text);
    FunctionSettings settings(kPointLocale);
    const ListSetting& setting = list(settings, name);
    QCOMPARE(setting.count(), count);
    QCOMPARE(setting.index(), index);
    QCOMPARE(setting.text(), text);
  }

  void theShortKeyListsLackThreeFunctionsOfTheLongOnes() {
    FunctionSettings settings(kPointLocale);
    QStringList shortened = settings.topLongPress.entries();
    shortened.remove(1, 3);
    shortened.first() += '\t';
    QCOMPARE(settings.p1LongPress.entries(), shortened);
    QCOMPARE(settings.topLongPress.entries().last(), QString("静音\t"));
  }

  void checkBoxesAtStart_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("checked");
    QTest::newRow("power-on tone") << "powerOnTone" << true;
    QTest::newRow("end tone") << "endTone" << false;
    QTest::newRow("battery save") << "batterySave" << true;
    QTest::newRow("key tone") << "keyTone" << true;
    QTest::newRow("transmit inhibit") << "txInhibit" << false;
    QTest::newRow("low-voltage tone") << "lowVoltageTone" << true;
    QTest::newRow("fan off on transmit") << "fanOffOnTx" << false;
    QTest::newRow("fan switch") << "fanSwitch" << false;
    QTest::newRow("VOX inhibit on receive") << "voxInhibitOnRx" << true;
    QTest::newRow("write new password") << "writeNewPassword" << false;
    QTest::newRow("rental function") << "rentalFunction" << false;
  }
  void checkBoxesAtStart() {
    QFETCH(QString, name);
    QFETCH(bool, checked);
    FunctionSettings settings(kPointLocale);
    QCOMPARE(check(settings, name).isChecked(), checked);
  }

  void textsAndNumbersAtStart() {
    FunctionSettings settings(kPointLocale);
    QCOMPARE(settings.dtmfCode.text(), QString("123"));
    QCOMPARE(settings.dtmfCode.maxLength(), 4);
    QVERIFY(settings.currentPassword.text().isEmpty());
    QCOMPARE(settings.currentPassword.maxLength(), 12);
    QVERIFY(settings.newPassword.text().isEmpty());
    QCOMPARE(settings.newPassword.maxLength(), 12);
    QCOMPARE(settings.rentalDays.value(), 0);
    QCOMPARE(settings.rentalDays.maximum(), 255);
    QCOMPARE(settings.rentalHours.value(), 1);
    QCOMPARE(settings.rentalHours.maximum(), 23);
    QCOMPARE(settings.rentalMinutes.value(), 0);
    QCOMPARE(settings.rentalMinutes.step(), 10);
    QCOMPARE(settings.rentalMinutes.maximum(), 50);
    QCOMPARE(settings.longPressTimeTenths.value(), 15);
    QCOMPARE(settings.longPressTimeText.text(), QString("1.5"));
    QCOMPARE(FunctionSettings(kCommaLocale).longPressTimeText.text(), QString("1,5"));
  }

  void rebuildingTheListsKeepsEachSelection() {
    FunctionSettings settings(kPointLocale);
    for (ListSetting* setting : settings.sideKeyLists()) setting->setIndex(5);
    settings.autoPowerOff.setIndex(5);
    settings.txTimeout.setIndex(5);
    settings.voicePrompt.setIndex(2);
    settings.rebuildLanguageLists(englishLists());
    for (ListSetting* setting : settings.sideKeyLists()) {
      QCOMPARE(setting->index(), 5);
      QCOMPARE(setting->text(), QString("Power"));
    }
    QCOMPARE(settings.autoPowerOff.text(), QString("50M"));
    QCOMPARE(settings.txTimeout.text(), QString("50"));
    QCOMPARE(settings.voicePrompt.text(), QString("English"));
  }

  void aSelectionTheNewListLacksSelectsNothing() {
    FunctionSettings settings(kPointLocale);
    settings.p2LongPress.setIndex(20);
    settings.rebuildLanguageLists(englishLists());
    QCOMPARE(settings.p2LongPress.index(), -1);
    QCOMPARE(settings.topLongPress.index(), 0);
  }

  void newResetsItsSettingsAndLeavesTheOthers() {
    FunctionSettings settings(kPointLocale);
    settings.rebuildLanguageLists(englishLists());
    for (const char* name :
         {"autoPowerOff", "squelchLevel", "scanResume", "txTimeout", "voicePrompt",
          "batterySaveRatio", "dtmfTiming", "voxSensitivity", "voxDelay", "topLongPress",
          "topShortPress", "p1LongPress", "p1ShortPress", "p2LongPress", "p2ShortPress"}) {
      list(settings, name).setIndex(-1);
    }
    for (const char* name :
         {"powerOnTone", "batterySave", "keyTone", "lowVoltageTone", "voxInhibitOnRx"}) {
      check(settings, name).setChecked(false);
    }
    for (const char* name : {"endTone", "txInhibit", "fanOffOnTx", "fanSwitch", "writeNewPassword",
                             "rentalFunction"}) {
      check(settings, name).setChecked(true);
    }
    settings.rentalDays.setValue(200);
    settings.rentalHours.setValue(20);
    settings.rentalMinutes.setValue(50);
    settings.dtmfCode.setText("*#A");
    settings.currentPassword.setText("1234");

    settings.applyNewDefaults();

    const QList<QPair<QString, int>> positions{
        {"autoPowerOff", 0}, {"squelchLevel", 2},     {"scanResume", 1},    {"txTimeout", 3},
        {"voicePrompt", 1},  {"batterySaveRatio", 3}, {"dtmfTiming", 5},    {"p1LongPress", 0},
        {"p1ShortPress", 0}, {"topLongPress", 7},     {"topShortPress", 1}, {"p2LongPress", 0},
        {"p2ShortPress", 0}, {"voxSensitivity", 2},   {"voxDelay", 2}};
    for (const auto& [name, position] : positions) {
      QVERIFY2(list(settings, name).index() == position, qPrintable(name));
    }
    for (const char* name :
         {"powerOnTone", "batterySave", "keyTone", "lowVoltageTone", "voxInhibitOnRx"}) {
      QVERIFY2(check(settings, name).isChecked(), name);
    }
    for (const char* name : {"endTone", "txInhibit", "fanOffOnTx"}) {
      QVERIFY2(!check(settings, name).isChecked(), name);
    }
    QCOMPARE(settings.rentalDays.value(), 0);
    QCOMPARE(settings.rentalHours.value(), 1);
    QCOMPARE(settings.rentalMinutes.value(), 0);
    QCOMPARE(settings.dtmfCode.text(), QString("123"));
    // Not New's to reset.
    for (const char* name : {"fanSwitch", "writeNewPassword", "rentalFunction"}) {
      QVERIFY2(check(settings, name).isChecked(), name);
    }
    QCOMPARE(settings.currentPassword.text(), QString("1234"));
  }

  // Both filters return the character to insert, or the null character to drop the key. The first
  // column chooses the filter.
  void keyFilters_data() {
    QTest::addColumn<bool>("dtmf");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<QChar>("taken");
    const QChar dropped;
    const QChar backspace(8);
    QTest::newRow("password digit") << false << QChar('7') << QChar('7');
    QTest::newRow("password hash") << false << QChar('#') << QChar('#');
    QTest::newRow("password star") << false << QChar('*') << QChar('*');
    QTest::newRow("password backspace") << false << backspace << backspace;
    QTest::newRow("password letter") << false << QChar('A') << dropped;
    QTest::newRow("password blank") << false << QChar(' ') << dropped;
    // U+FF11 is a digit to Unicode, so a filter built on a general digit test would take it. Only
    // the ASCII digits may pass.
    QTest::newRow("password full-width digit") << false << QChar(0xFF11) << dropped;
    QTest::newRow("DTMF digit") << true << QChar('0') << QChar('0');
    QTest::newRow("DTMF D") << true << QChar('D') << QChar('D');
    // Lower-case a to d are raised, as DTMF has the letters A to D only. E is refused in either
    // case.
    QTest::newRow("DTMF a becomes A") << true << QChar('a') << QChar('A');
    QTest::newRow("DTMF d becomes D") << true << QChar('d') << QChar('D');
    QTest::newRow("DTMF E") << true << QChar('E') << dropped;
    QTest::newRow("DTMF e") << true << QChar('e') << dropped;
    QTest::newRow("DTMF star") << true << QChar('*') << QChar('*');
    QTest::newRow("DTMF backspace") << true << backspace << backspace;
  }
  void keyFilters() {
    QFETCH(bool, dtmf);
    QFETCH(QChar, key);
    QFETCH(QChar, taken);
    QCOMPARE(dtmf ? q5::dtmfCodeKey(key) : q5::passwordKey(key), taken);
  }

  // A readable text decides the result and the given position is ignored. An unreadable one is
  // replaced by the text made from that position.
  void longPressNormalisation_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("normalText");
    QTest::addColumn<int>("normalPosition");
    // The text wins over position 20: "1.50" gives 15 tenths and loses its trailing zero.
    QTest::newRow("trailing zero") << "1.50" << 20 << QChar('.') << "1.5" << 15;
    QTest::newRow("whole seconds") << "2" << 15 << QChar('.') << "2" << 20;
    // 2.3 is stored slightly below its value in binary, yet the position must come out as 23 and
    // not 22.
    QTest::newRow("tenths without exact binary form") << "2.3" << 15 << QChar('.') << "2.3" << 23;
    // Half a second is the lower bound, so 0.3 becomes "0.5" and 5. A negative time ends at the
    // same place.
    QTest::newRow("below half a second") << "0.3" << 15 << QChar('.') << "0.5" << 5;
    QTest::newRow("negative") << "-1" << 15 << QChar('.') << "0.5" << 5;
    QTest::newRow("comma separator") << "1,2" << 15 << QChar(',') << "1,2" << 12;
    // A missing leading zero is accepted on reading: ",1" counts as 0.1, is raised to the bound
    // and written as "0,5".
    QTest::newRow("below half with comma") << ",1" << 15 << QChar(',') << "0,5" << 5;
    // With the comma in force "1.2" is no number, so position 20 supplies the text "2". The next
    // row is the same case the other way round.
    QTest::newRow("point under comma separator") << "1.2" << 20 << QChar(',') << "2" << 20;
    QTest::newRow("comma under point separator") << "1,2" << 15 << QChar('.') << "1.5" << 15;
    QTest::newRow("not a number") << "abc" << 17 << QChar('.') << "1.7" << 17;
    // An empty text counts as unreadable and not as zero, so 25 gives "2.5" and not the lower
    // bound.
    QTest::newRow("empty") << "" << 25 << QChar('.') << "2.5" << 25;
  }
  void longPressNormalisation() {
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(QChar, separator);
    QFETCH(QString, normalText);
    QFETCH(int, normalPosition);
    const q5::LongPressTime normal = q5::normaliseLongPress(text, position, separator);
    QCOMPARE(normal.text, normalText);
    QCOMPARE(normal.position, normalPosition);
  }

  void theLongPressTextAndPositionFollowEachOther() {
    FunctionSettings settings(kPointLocale);
    settings.longPressTimeText.setText("2.3");
    QCOMPARE(settings.longPressTimeTenths.value(), 23);
    settings.longPressTimeText.setText("abc");
    QCOMPARE(settings.longPressTimeTenths.value(), 23);
    settings.longPressTimeText.setText("9");
    QCOMPARE(settings.longPressTimeTenths.value(), 25);

    settings.longPressTimeTenths.setValue(20);
    settings.longPressStepped();
    QCOMPARE(settings.longPressTimeText.text(), QString("2"));

    settings.longPressTimeText.setText("0.1");
    settings.normaliseLongPressTime();
    QCOMPARE(settings.longPressTimeText.text(), QString("0.5"));
    QCOMPARE(settings.longPressTimeTenths.value(), 5);
  }
};

QTEST_GUILESS_MAIN(FunctionSettingsTest)
#include "tst_FunctionSettings.moc"
