/*
 * Checks the mapping between the bytes of the radio's settings record and the controls, in both
 * directions and with no radio or exchange involved. A table names a byte, a value, a function
 * that reads one control, and the number expected from it; one test decodes each record, shows it
 * in the controls, reads the control and encodes the byte again. Two more tests cover the rental
 * and DTMF values and the text of the long-press time.
 */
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

// QtTest needs the metatype to carry the function in a data column. The macro has to stand outside
// any namespace and before the first use of the type in addColumn or QFETCH.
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
    // Byte 6 is a set of eight flags. Each of these rows sets a single bit, so a control tied to
    // the wrong bit stays unchecked and fails.
    QTest::newRow("end tone") << 6 << 0x10 << check(&F::endTone) << 1;
    QTest::newRow("key tone") << 6 << 0x20 << check(&F::keyTone) << 1;
    QTest::newRow("fan switch") << 6 << 0x40 << check(&F::fanSwitch) << 1;
    QTest::newRow("power-on tone") << 6 << 0x80 << check(&F::powerOnTone) << 1;
    QTest::newRow("low-voltage tone") << 6 << 0x01 << check(&F::lowVoltageTone) << 1;
    QTest::newRow("rental") << 6 << 0x02 << check(&F::rentalFunction) << 1;
    QTest::newRow("battery save") << 6 << 0x04 << check(&F::batterySave) << 1;
    QTest::newRow("fan off on transmit") << 6 << 0x08 << check(&F::fanOffOnTx) << 1;
    QTest::newRow("VOX inhibit on receive") << 8 << 0x10 << check(&F::voxInhibitOnRx) << 1;
    QTest::newRow("scan resume TO") << 8 << 0x20 << list(&F::scanResume) << 1;
    // This bit has the opposite sense to its control: 0x40 set means transmitting is allowed and
    // leaves the box clear, while a zero byte ticks it.
    QTest::newRow("transmit allowed") << 8 << 0x40 << check(&F::txInhibit) << 0;
    QTest::newRow("transmit inhibited") << 8 << 0x00 << check(&F::txInhibit) << 1;
    // Byte 2 holds a code and not the list position: 45 selects index 2 and must be encoded as 45
    // again.
    QTest::newRow("battery-save ratio 1:3") << 2 << 45 << list(&F::batterySaveRatio) << 2;
    QTest::newRow("squelch") << 4 << 7 << list(&F::squelchLevel) << 7;
    QTest::newRow("voice prompt") << 5 << 2 << list(&F::voicePrompt) << 2;
    QTest::newRow("auto power-off") << 9 << 11 << list(&F::autoPowerOff) << 11;
    QTest::newRow("transmit time-out") << 10 << 6 << list(&F::txTimeout) << 6;
    QTest::newRow("VOX sensitivity") << 11 << 3 << list(&F::voxSensitivity) << 3;
    QTest::newRow("VOX delay") << 12 << 1 << list(&F::voxDelay) << 1;
    // Each key byte holds two actions, the long press in the high half and the short press in the
    // low half, so 0x35 gives 3 and 5. Unequal halves reveal a swap.
    QTest::newRow("P1 long") << 13 << 0x35 << list(&F::p1LongPress) << 3;
    QTest::newRow("P1 short") << 13 << 0x35 << list(&F::p1ShortPress) << 5;
    QTest::newRow("top long") << 14 << 0x61 << list(&F::topLongPress) << 6;
    QTest::newRow("top short") << 14 << 0x61 << list(&F::topShortPress) << 1;
    QTest::newRow("P2 long") << 15 << 0x24 << list(&F::p2LongPress) << 2;
    QTest::newRow("P2 short") << 15 << 0x24 << list(&F::p2ShortPress) << 4;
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
    // The cast to quint8 matters where char is signed, as 0x80 would otherwise compare as -128.
    // Only the byte under test is compared, not the rest of the record.
    QCOMPARE(quint8(encodeSettings(settingsValuesOf(functions)).value().at(byte)), written);
  }

  void rentalAndDtmfLandInTheirControls() {
    FixedLocale locale(u',', false);
    FunctionSettings functions(locale);
    // The four numbers all differ, so a value landing in a neighbour's control is noticed.
    RentalDtmfValues values;
    values.days = 2;
    values.hours = 3;
    values.minutes = 50;
    values.dtmfTiming = 7;
    values.dtmfCode = "*0D";
    QVERIFY(showRentalDtmf(functions, values).isEmpty());
    QCOMPARE(functions.rentalDays.value(), 2);
    QCOMPARE(functions.rentalHours.value(), 3);
    QCOMPARE(functions.rentalMinutes.value(), 50);
    QCOMPARE(functions.dtmfTiming.index(), 7);
    QCOMPARE(functions.dtmfCode.text(), QString("*0D"));
    QVERIFY(rentalDtmfValuesOf(functions) == values);
  }

  void longPressShowsInSecondsWithTheSystemSeparator() {
    FixedLocale locale(u',', false);
    FunctionSettings functions(locale);
    // Byte 3 counts tenths of a second: 22 becomes 2,2, with the comma taken from the locale given
    // above.
    showSettings(functions, decodeSettings(recordWith(3, 22)));
    QCOMPARE(functions.longPressTimeTenths.value(), 22);
    QCOMPARE(functions.longPressTimeText.text(), QString("2,2"));
  }
};

QTEST_GUILESS_MAIN(ExchangeSettingsTest)
#include "tst_ExchangeSettings.moc"
