#include <QtTest>
#include <functional>

#include "controls/SystemLocale.h"
#include "edit/FunctionSettings.h"
#include "radio/MemoryMap.h"
#include "session/SettingsBinding.h"

using namespace q5;

namespace {

using ControlValue = std::function<int(const FunctionSettings&)>;

// A settings record of zeros with one byte set.
QByteArray recordWith(int byte, int value) {
  QByteArray record(memorymap::RecordSize, '\0');
  record[byte] = char(value);
  return record;
}

}  // namespace

Q_DECLARE_METATYPE(ControlValue)

// Which control of the function settings each field of the radio's record lands in, and back.
class ExchangeSettingsTest : public QObject {
  Q_OBJECT
 private slots:
  void recordFieldLandsInItsControl_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("value");
    QTest::addColumn<ControlValue>("control");
    QTest::addColumn<int>("expected");
    const auto check = [](CheckSetting FunctionSettings::*box) {
      return ControlValue([box](const FunctionSettings& f) { return int((f.*box).isChecked()); });
    };
    const auto list = [](ListSetting FunctionSettings::*combo) {
      return ControlValue([combo](const FunctionSettings& f) { return (f.*combo).index(); });
    };
    using F = FunctionSettings;
    QTest::newRow("end tone") << 6 << 0x10 << check(&F::CheckBox2) << 1;
    QTest::newRow("key tone") << 6 << 0x20 << check(&F::CheckBox21) << 1;
    QTest::newRow("fan switch") << 6 << 0x40 << check(&F::CheckBox6) << 1;
    QTest::newRow("power-on tone") << 6 << 0x80 << check(&F::CheckBox1) << 1;
    QTest::newRow("low-voltage tone") << 6 << 0x01 << check(&F::CheckBox33) << 1;
    QTest::newRow("rental") << 6 << 0x02 << check(&F::CheckBox15) << 1;
    QTest::newRow("battery save") << 6 << 0x04 << check(&F::CheckBox5) << 1;
    QTest::newRow("fan off on transmit") << 6 << 0x08 << check(&F::CheckBox3) << 1;
    QTest::newRow("VOX inhibit on receive") << 8 << 0x10 << check(&F::CheckBox4) << 1;
    QTest::newRow("scan resume TO") << 8 << 0x20 << list(&F::ComboBox4) << 1;
    QTest::newRow("transmit allowed") << 8 << 0x40 << check(&F::CheckBox23) << 0;
    QTest::newRow("transmit inhibited") << 8 << 0x00 << check(&F::CheckBox23) << 1;
    QTest::newRow("battery-save ratio 1:3") << 2 << 45 << list(&F::ComboBox15) << 2;
    QTest::newRow("squelch") << 4 << 7 << list(&F::ComboBox2) << 7;
    QTest::newRow("voice prompt") << 5 << 2 << list(&F::ComboBox24) << 2;
    QTest::newRow("auto power-off") << 9 << 11 << list(&F::ComboBox1) << 11;
    QTest::newRow("transmit time-out") << 10 << 6 << list(&F::ComboBox5) << 6;
    QTest::newRow("VOX sensitivity") << 11 << 3 << list(&F::ComboBox6) << 3;
    QTest::newRow("VOX delay") << 12 << 1 << list(&F::ComboBox7) << 1;
    QTest::newRow("P1 long") << 13 << 0x35 << list(&F::ComboBox27) << 3;
    QTest::newRow("P1 short") << 13 << 0x35 << list(&F::ComboBox11) << 5;
    QTest::newRow("top long") << 14 << 0x61 << list(&F::ComboBox13) << 6;
    QTest::newRow("top short") << 14 << 0x61 << list(&F::ComboBox119) << 1;
    QTest::newRow("P2 long") << 15 << 0x24 << list(&F::ComboBox26) << 2;
    QTest::newRow("P2 short") << 15 << 0x24 << list(&F::ComboBox14) << 4;
  }
  void recordFieldLandsInItsControl() {
    QFETCH(int, byte);
    QFETCH(int, value);
    QFETCH(ControlValue, control);
    QFETCH(int, expected);
    FixedLocale locale(u'.', false);
    FunctionSettings functions(locale);
    const QByteArray record = recordWith(byte, value);
    showSettings(functions, decodeSettings(record, settingsListSizesOf(functions)));
    QCOMPARE(control(functions), expected);
    // What the controls show is written back as it was read; byte 8 always carries the bits
    // the radio does not read.
    const int written = byte == 8 ? value | 0x8F : value;
    QCOMPARE(quint8(encodeSettings(settingsValuesOf(functions)).value().at(byte)), written);
  }

  void rentalAndDtmfLandInTheirControls() {
    FixedLocale locale(u',', false);
    FunctionSettings functions(locale);
    RentalDtmfValues values;
    values.days = 2;
    values.hours = 3;
    values.minutes = 50;
    values.dtmfTiming = 7;
    values.dtmfCode = "*0D";
    QVERIFY(showRentalDtmf(functions, values).isEmpty());
    QCOMPARE(functions.UpDown8.value(), 2);
    QCOMPARE(functions.UpDown9.value(), 3);
    QCOMPARE(functions.UpDown10.value(), 50);
    QCOMPARE(functions.ComboBox16.index(), 7);
    QCOMPARE(functions.Edit8.text(), QString("*0D"));
    QVERIFY(rentalDtmfValuesOf(functions) == values);
  }

  void longPressShowsInSecondsWithTheSystemSeparator() {
    FixedLocale locale(u',', false);
    FunctionSettings functions(locale);
    showSettings(functions, decodeSettings(recordWith(3, 22)));
    QCOMPARE(functions.UpDown1.value(), 22);
    QCOMPARE(functions.Edit1.text(), QString("2,2"));
  }
};

QTEST_GUILESS_MAIN(ExchangeSettingsTest)
#include "tst_ExchangeSettings.moc"
