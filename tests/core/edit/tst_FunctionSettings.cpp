#include <QtTest>

#include "controls/SystemLocale.h"
#include "edit/FunctionSettings.h"

using q5::FixedLocale;
using q5::FunctionLists;
using q5::FunctionSettings;
using q5::ListSetting;

namespace {

const FixedLocale kPointLocale('.', false);
const FixedLocale kCommaLocale(',', false);

ListSetting& list(FunctionSettings& f, const QString& name) {
  const QMap<QString, ListSetting*> lists{
      {"ComboBox1", &f.autoPowerOff},    {"ComboBox2", &f.squelchLevel},
      {"ComboBox4", &f.scanResume},      {"ComboBox5", &f.txTimeout},
      {"ComboBox24", &f.voicePrompt},    {"ComboBox15", &f.batterySaveRatio},
      {"ComboBox16", &f.dtmfTiming},     {"ComboBox6", &f.voxSensitivity},
      {"ComboBox7", &f.voxDelay},        {"ComboBox13", &f.topLongPress},
      {"ComboBox119", &f.topShortPress}, {"ComboBox27", &f.p1LongPress},
      {"ComboBox11", &f.p1ShortPress},   {"ComboBox26", &f.p2LongPress},
      {"ComboBox14", &f.p2ShortPress}};
  return *lists.value(name);
}

q5::CheckSetting& check(FunctionSettings& f, const QString& name) {
  const QMap<QString, q5::CheckSetting*> checks{
      {"CheckBox1", &f.powerOnTone},    {"CheckBox2", &f.endTone},
      {"CheckBox5", &f.batterySave},    {"CheckBox21", &f.keyTone},
      {"CheckBox23", &f.txInhibit},     {"CheckBox33", &f.lowVoltageTone},
      {"CheckBox3", &f.fanOffOnTx},     {"CheckBox6", &f.fanSwitch},
      {"CheckBox4", &f.voxInhibitOnRx}, {"CheckBox35", &f.writeNewPassword},
      {"CheckBox15", &f.rentalFunction}};
  return *checks.value(name);
}

// The lists a language file gives, with words that show which language they come from.
FunctionLists englishLists() {
  FunctionLists lists;
  lists.autoPowerOff = QStringList{"OFF", "10M", "20M", "30M", "40M", "50M", "60M", "90M",
                                   "2H",  "4H",  "6H",  "8H",  "10H", "12H", "14H", "16H"};
  lists.timeOut =
      QStringList{"OFF", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100", "110", "120"};
  lists.voicePrompt = QStringList{"OFF", "Chinese", "English"};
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
    QTest::newRow("auto power-off") << "ComboBox1" << 16 << 0 << "OFF";
    QTest::newRow("squelch level") << "ComboBox2" << 10 << 2 << "2";
    QTest::newRow("scan resume") << "ComboBox4" << 2 << 1 << "TO";
    QTest::newRow("time-out") << "ComboBox5" << 8 << 3 << "3分钟";
    QTest::newRow("voice prompt") << "ComboBox24" << 3 << 1 << "中";
    QTest::newRow("battery-save ratio") << "ComboBox15" << 4 << 3 << "1:4";
    QTest::newRow("DTMF timing") << "ComboBox16" << 11 << 5 << "100ms";
    QTest::newRow("VOX sensitivity") << "ComboBox6" << 8 << 2 << "3";
    QTest::newRow("VOX delay") << "ComboBox7" << 4 << 2 << "3S";
    QTest::newRow("top long") << "ComboBox13" << 25 << 0 << "无\t";
    QTest::newRow("top short") << "ComboBox119" << 22 << 5 << "工作组切换\t";
    QTest::newRow("P1 long") << "ComboBox27" << 22 << 0 << "无\t\t";
    QTest::newRow("P1 short") << "ComboBox11" << 25 << 1 << "EMG\t";
    QTest::newRow("P2 long") << "ComboBox26" << 25 << 0 << "无\t";
    QTest::newRow("P2 short") << "ComboBox14" << 22 << 0 << "无\t\t";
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
    QTest::newRow("power-on tone") << "CheckBox1" << true;
    QTest::newRow("end tone") << "CheckBox2" << false;
    QTest::newRow("battery save") << "CheckBox5" << true;
    QTest::newRow("key tone") << "CheckBox21" << true;
    QTest::newRow("transmit inhibit") << "CheckBox23" << false;
    QTest::newRow("low-voltage tone") << "CheckBox33" << true;
    QTest::newRow("fan off on transmit") << "CheckBox3" << false;
    QTest::newRow("fan switch") << "CheckBox6" << false;
    QTest::newRow("VOX inhibit on receive") << "CheckBox4" << true;
    QTest::newRow("write new password") << "CheckBox35" << false;
    QTest::newRow("rental function") << "CheckBox15" << false;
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
         {"ComboBox1", "ComboBox2", "ComboBox4", "ComboBox5", "ComboBox24", "ComboBox15",
          "ComboBox16", "ComboBox6", "ComboBox7", "ComboBox13", "ComboBox119", "ComboBox27",
          "ComboBox11", "ComboBox26", "ComboBox14"}) {
      list(settings, name).setIndex(-1);
    }
    for (const char* name : {"CheckBox1", "CheckBox5", "CheckBox21", "CheckBox33", "CheckBox4"}) {
      check(settings, name).setChecked(false);
    }
    for (const char* name :
         {"CheckBox2", "CheckBox23", "CheckBox3", "CheckBox6", "CheckBox35", "CheckBox15"}) {
      check(settings, name).setChecked(true);
    }
    settings.rentalDays.setValue(200);
    settings.rentalHours.setValue(20);
    settings.rentalMinutes.setValue(50);
    settings.dtmfCode.setText("*#A");
    settings.currentPassword.setText("1234");

    settings.applyNewDefaults();

    const QList<QPair<QString, int>> positions{
        {"ComboBox1", 0},  {"ComboBox2", 2},  {"ComboBox4", 1},   {"ComboBox5", 3},
        {"ComboBox24", 1}, {"ComboBox15", 3}, {"ComboBox16", 5},  {"ComboBox27", 0},
        {"ComboBox11", 0}, {"ComboBox13", 7}, {"ComboBox119", 1}, {"ComboBox26", 0},
        {"ComboBox14", 0}, {"ComboBox6", 2},  {"ComboBox7", 2}};
    for (const auto& [name, position] : positions) {
      QVERIFY2(list(settings, name).index() == position, qPrintable(name));
    }
    for (const char* name : {"CheckBox1", "CheckBox5", "CheckBox21", "CheckBox33", "CheckBox4"}) {
      QVERIFY2(check(settings, name).isChecked(), name);
    }
    for (const char* name : {"CheckBox2", "CheckBox23", "CheckBox3"}) {
      QVERIFY2(!check(settings, name).isChecked(), name);
    }
    QCOMPARE(settings.rentalDays.value(), 0);
    QCOMPARE(settings.rentalHours.value(), 1);
    QCOMPARE(settings.rentalMinutes.value(), 0);
    QCOMPARE(settings.dtmfCode.text(), QString("123"));
    // Not New's to reset.
    for (const char* name : {"CheckBox6", "CheckBox35", "CheckBox15"}) {
      QVERIFY2(check(settings, name).isChecked(), name);
    }
    QCOMPARE(settings.currentPassword.text(), QString("1234"));
  }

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
    QTest::newRow("password full-width digit") << false << QChar(0xFF11) << dropped;
    QTest::newRow("DTMF digit") << true << QChar('0') << QChar('0');
    QTest::newRow("DTMF D") << true << QChar('D') << QChar('D');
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

  void longPressNormalisation_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("normalText");
    QTest::addColumn<int>("normalPosition");
    QTest::newRow("trailing zero") << "1.50" << 20 << QChar('.') << "1.5" << 15;
    QTest::newRow("whole seconds") << "2" << 15 << QChar('.') << "2" << 20;
    QTest::newRow("tenths without exact binary form") << "2.3" << 15 << QChar('.') << "2.3" << 23;
    QTest::newRow("below half a second") << "0.3" << 15 << QChar('.') << "0.5" << 5;
    QTest::newRow("negative") << "-1" << 15 << QChar('.') << "0.5" << 5;
    QTest::newRow("comma separator") << "1,2" << 15 << QChar(',') << "1,2" << 12;
    QTest::newRow("below half with comma") << ",1" << 15 << QChar(',') << "0,5" << 5;
    QTest::newRow("point under comma separator") << "1.2" << 20 << QChar(',') << "2" << 20;
    QTest::newRow("comma under point separator") << "1,2" << 15 << QChar('.') << "1.5" << 15;
    QTest::newRow("not a number") << "abc" << 17 << QChar('.') << "1.7" << 17;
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
