/*
 * Checks how a sixteen-byte settings record is decoded into a SettingsValues and encoded again,
 * with records written as 32 hex digits. Most settings are indices into lists, so decoding also
 * takes the list lengths and has to keep each index inside its list or give -1. Many tests change
 * one byte of StartRecord and look at the setting it feeds, while others change one value and look
 * at the byte written. Random records check that decoded values are within bounds and can be
 * encoded. The last test covers the names that messages use for the settings.
 */
#include <QRandomGenerator>
#include <QtTest>

#include "HexFixtures.h"

#include "base/Wording.h"
#include "radio/SettingTable.h"
#include "radio/SettingsRecord.h"
#include "service/HexDigits.h"

using q5::encodeSettings;
using q5::SettingsListSizes;
using q5::SettingsValues;

namespace {

// The record of a radio whose settings are the program's start values.
const QString StartRecord = QStringLiteral(
    "10003C0F0201A5FF"
    "FF00030202010500");

using q5::test::hexOf;
using q5::test::refusalOf;

// The settings of a record given as hex text.
SettingsValues decodeHex(const QString& record, const SettingsListSizes& sizes = {}) {
  // Without a sizes argument the lists have their default lengths, and the expected values of most
  // rows below depend on those.
  return q5::decodeSettings(q5::test::bytesOf(record), sizes);
}

// The start record with one byte replaced.
QString withByte(int byteIndex, int value) {
  // A byte takes two hex digits, so byte 10 starts at character 20, and the record keeps its 32
  // digits.
  QString record = StartRecord;
  record.replace(2 * byteIndex, 2, q5::hexdigits::byteText(value));
  return record;
}

// Every list index of a decoded record.
QList<int> listIndices(const SettingsValues& v) {
  // The long press time is left out because it is a number of tenths, not an index.
  return {v.autoPowerOff, v.squelch,        v.scanResume, v.txTimeout, v.voicePrompt,
          v.batterySave,  v.voxSensitivity, v.voxDelay,   v.p1Long,    v.p1Short,
          v.topLong,      v.topShort,       v.p2Long,     v.p2Short};
}
// The order must match listIndices entry for entry, because the random test compares the two lists
// by position.
QList<int> listSizes(const SettingsListSizes& s) {
  return {s.autoPowerOff, s.squelch,        s.scanResume, s.txTimeout, s.voicePrompt,
          s.batterySave,  s.voxSensitivity, s.voxDelay,   s.p1Long,    s.p1Short,
          s.topLong,      s.topShort,       s.p2Long,     s.p2Short};
}

// The list sizes without a language file.
SettingsListSizes designedSizes() {
  // Lists not set here keep their default lengths. The side-key lists get more entries than the
  // sixteen values a nibble can hold, so their later entries have no encoding.
  SettingsListSizes sizes;
  sizes.autoPowerOff = 16;
  sizes.txTimeout = 8;
  sizes.p1Long = 22;
  sizes.p1Short = 25;
  sizes.topLong = 25;
  sizes.topShort = 22;
  sizes.p2Long = 25;
  sizes.p2Short = 22;
  return sizes;
}

// Which list a guard case looks at.
enum class Setting {
  BatterySave,
  LongPress,
  Squelch,
  VoicePrompt,
  TxTimeout,
  VoxSensitivity,
  VoxDelay,
  AutoPowerOff,
  P1Long,
  P2Short
};

// A new enumerator needs a case here, or its rows would get -2. That value is neither an index nor
// the -1 for no selection, so such a row cannot pass by accident.
int valueOf(const SettingsValues& v, Setting setting) {
  switch (setting) {
    case Setting::BatterySave:
      return v.batterySave;
    case Setting::LongPress:
      return v.longPressTenths;
    case Setting::Squelch:
      return v.squelch;
    case Setting::VoicePrompt:
      return v.voicePrompt;
    case Setting::TxTimeout:
      return v.txTimeout;
    case Setting::VoxSensitivity:
      return v.voxSensitivity;
    case Setting::VoxDelay:
      return v.voxDelay;
    case Setting::AutoPowerOff:
      return v.autoPowerOff;
    case Setting::P1Long:
      return v.p1Long;
    case Setting::P2Short:
      return v.p2Short;
  }
  return -2;
}

}  // namespace

// Lets the enum be the type of a test-data column. The macro specialises a Qt template, so it has
// to stand outside the unnamed namespace and ahead of the first addColumn<Setting>.
Q_DECLARE_METATYPE(Setting)

class SettingsRecordTest : public QObject {
  Q_OBJECT
 private slots:
  // Default-constructed values and StartRecord must describe the same settings in both directions.
  // If a default changes, the record has to change with it.
  void startValuesGiveTheirRecord() {
    const q5::Encoded encoded = encodeSettings(SettingsValues());
    QVERIFY2(encoded.ok(), qPrintable(refusalOf(encoded)));
    QCOMPARE(hexOf(encoded), StartRecord);
    QCOMPARE(decodeHex(StartRecord), SettingsValues());
  }

  // A byte outside its list is handled differently from setting to setting. Squelch, voice prompt
  // and time-out wrap around at the list length, the VOX settings and the long press fall back to
  // a fixed value, and side keys select nothing.
  void readGuardsKeepValuesInTheirLists_data() {
    QTest::addColumn<int>("byteIndex");
    QTest::addColumn<int>("byte");
    QTest::addColumn<Setting>("setting");
    QTest::addColumn<int>("expected");
    QTest::newRow("battery save 15") << 2 << 15 << Setting::BatterySave << 0;
    QTest::newRow("battery save 45") << 2 << 45 << Setting::BatterySave << 2;
    QTest::newRow("battery save 0 is 1:1") << 2 << 0 << Setting::BatterySave << 0;
    QTest::newRow("battery save 255 is 1:4") << 2 << 255 << Setting::BatterySave << 3;
    // The ratio is stored as a multiple of 15, and the index is byte / 15 - 1, held to 0 to 3.
    // Here 44 / 15 is 2, which gives index 1.
    QTest::newRow("battery save between steps") << 2 << 44 << Setting::BatterySave << 1;
    QTest::newRow("long press 5") << 3 << 5 << Setting::LongPress << 5;
    QTest::newRow("long press 25") << 3 << 25 << Setting::LongPress << 25;
    QTest::newRow("long press 0 is 1.5 s") << 3 << 0 << Setting::LongPress << 15;
    QTest::newRow("long press 26 is 1.5 s") << 3 << 26 << Setting::LongPress << 15;
    QTest::newRow("squelch 9") << 4 << 9 << Setting::Squelch << 9;
    QTest::newRow("squelch 10 wraps") << 4 << 10 << Setting::Squelch << 0;
    QTest::newRow("squelch high nibble not read") << 4 << 0x35 << Setting::Squelch << 5;
    QTest::newRow("voice prompt 2") << 5 << 2 << Setting::VoicePrompt << 2;
    QTest::newRow("voice prompt 5 wraps") << 5 << 5 << Setting::VoicePrompt << 2;
    QTest::newRow("time-out 12") << 10 << 12 << Setting::TxTimeout << 12;
    // The default list has 13 entries, so 15 wraps to 2.
    QTest::newRow("time-out 15 wraps") << 10 << 15 << Setting::TxTimeout << 2;
    QTest::newRow("VOX sensitivity 7") << 11 << 7 << Setting::VoxSensitivity << 7;
    QTest::newRow("VOX sensitivity 8 is 4") << 11 << 8 << Setting::VoxSensitivity << 4;
    QTest::newRow("VOX delay 3") << 12 << 3 << Setting::VoxDelay << 3;
    QTest::newRow("VOX delay 4 is 2") << 12 << 4 << Setting::VoxDelay << 2;
    QTest::newRow("auto power-off 15") << 9 << 0xFF << Setting::AutoPowerOff << 15;
    // The P1 long press is in the high nibble of byte 13, so the value 7 is written as 0x70.
    QTest::newRow("P1 long 7") << 13 << 0x70 << Setting::P1Long << 7;
    QTest::newRow("P1 long 8 selects nothing") << 13 << 0x80 << Setting::P1Long << -1;
    QTest::newRow("P2 short F selects nothing") << 15 << 0x0F << Setting::P2Short << -1;
  }
  void readGuardsKeepValuesInTheirLists() {
    QFETCH(int, byteIndex);
    QFETCH(int, byte);
    QFETCH(Setting, setting);
    QFETCH(int, expected);
    QCOMPARE(valueOf(decodeHex(withByte(byteIndex, byte)), setting), expected);
  }

  // The same byte gives another index when the list has another length: time-out 12 wraps to 4 in
  // a list of 8. Side-key nibble F, which selects nothing in the default list, is entry 15 in
  // these longer ones.
  void designedListsHaveTheirOwnSizes() {
    const SettingsValues v = decodeHex(withByte(10, 12), designedSizes());
    QCOMPARE(v.txTimeout, 4);
    QCOMPARE(decodeHex(withByte(13, 0xFF), designedSizes()).p1Long, 15);
    QCOMPARE(decodeHex(withByte(13, 0xFF), designedSizes()).p1Short, 15);
  }

  // With a length of 0 there is nothing to wrap to or fall back on, so even the settings with a
  // fixed fallback must give -1.
  void listsNotYetFilledSelectNothing() {
    const SettingsListSizes empty{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int index : listIndices(decodeHex(StartRecord, empty))) QCOMPARE(index, -1);
  }

  // Each bit of byte 6 is one check box. In byte 8, bit 0x10 set means VOX inhibit on receive,
  // while transmit inhibit is the other way round and is ticked when bit 0x40 is clear.
  void checkBits_data() {
    QTest::addColumn<int>("byteIndex");
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("ticked");
    // Names in the order powerOn, end, batterySave, key, txInhibit, lowVoltage, fanOffOnTx,
    // fanSwitch, voxInhibitOnRx, rental.
    QTest::newRow("byte 6 clear") << 6 << 0x00 << "";
    QTest::newRow("end tone") << 6 << 0x10 << "end";
    QTest::newRow("key tone") << 6 << 0x20 << "key";
    QTest::newRow("fan switch") << 6 << 0x40 << "fanSwitch";
    QTest::newRow("power-on tone") << 6 << 0x80 << "powerOn";
    QTest::newRow("low-voltage tone") << 6 << 0x01 << "lowVoltage";
    QTest::newRow("rental") << 6 << 0x02 << "rental";
    QTest::newRow("battery save") << 6 << 0x04 << "batterySave";
    QTest::newRow("fan off on transmit") << 6 << 0x08 << "fanOffOnTx";
    QTest::newRow("byte 8: transmit inhibited, CO") << 8 << 0x8F << "txInhibit";
    // Two names are expected because 0x10 sets the VOX bit and also leaves 0x40 clear.
    QTest::newRow("byte 8: VOX inhibit on receive") << 8 << 0x10 << "voxInhibitOnRx txInhibit";
    QTest::newRow("byte 8: transmit allowed") << 8 << 0x40 << "";
  }
  void checkBits() {
    QFETCH(int, byteIndex);
    QFETCH(int, byte);
    QFETCH(QString, ticked);
    QString record = withByte(byteIndex, byte);
    // Both bytes feed the same list of ticks, so the one not under test must tick nothing. In the
    // start record, A5 in byte 6 would add four names and FF in byte 8 would add VOX inhibit.
    if (byteIndex == 6) record.replace(16, 2, "CF");  // byte 8: VOX inhibit off, transmit allowed
    if (byteIndex == 8) record.replace(12, 2, "00");  // byte 6 clear
    const SettingsValues v = decodeHex(record);
    QStringList found;
    if (v.powerOnTone) found << "powerOn";
    if (v.endTone) found << "end";
    if (v.batterySaveOn) found << "batterySave";
    if (v.keyTone) found << "key";
    if (v.txInhibit) found << "txInhibit";
    if (v.lowVoltageTone) found << "lowVoltage";
    if (v.fanOffOnTx) found << "fanOffOnTx";
    if (v.fanSwitch) found << "fanSwitch";
    if (v.voxInhibitOnRx) found << "voxInhibitOnRx";
    if (v.rental) found << "rental";
    // Both lists are sorted, so the order of names in a row does not matter.
    found.sort();
    // Splitting an empty text would otherwise give one empty name, and the rows that expect no
    // tick would fail.
    QStringList expected = ticked.split(' ', Qt::SkipEmptyParts);
    expected.sort();
    QCOMPARE(found, expected);
  }

  // The bit is the second lowest of the high nibble, 0x20: 8F has it clear and AF has it set.
  // Clearing it in the start value FF gives DF.
  void scanResumeIsBitOneOfByteEight() {
    QCOMPARE(decodeHex(withByte(8, 0x8F)).scanResume, 0);
    QCOMPARE(decodeHex(withByte(8, 0xAF)).scanResume, 1);
    SettingsValues v;
    v.scanResume = 0;
    QCOMPARE(hexOf(encodeSettings(v)).mid(16, 2), QString("DF"));
  }

  // An index of -1 is not refused but written as a default. For most lists that is the start
  // value, but the side keys differ from StartRecord: byte 13 becomes 00 instead of 01, and byte
  // 14 becomes 71 instead of 05.
  void listsWithoutSelectionAreWrittenAsNewSetsThem() {
    SettingsValues v;
    v.autoPowerOff = v.squelch = v.scanResume = v.txTimeout = v.voicePrompt = v.batterySave =
        v.voxSensitivity = v.voxDelay = v.p1Long = v.p1Short = v.topLong = v.topShort = v.p2Long =
            v.p2Short = -1;
    const q5::Encoded encoded = encodeSettings(v);
    QVERIFY2(encoded.ok(), qPrintable(refusalOf(encoded)));
    QCOMPARE(hexOf(encoded), QString("10003C0F0201A5FF"
                                     "FF00030202007100"));
  }

  // Writing moves a value to the nearer end of 5 to 25, so 40 becomes 25, hex 19. Reading differs:
  // a byte outside the range becomes 15.
  void longPressIsHeldToItsRange_data() {
    QTest::addColumn<int>("tenths");
    QTest::addColumn<QString>("byte");
    QTest::newRow("shortest") << 5 << "05";
    QTest::newRow("longest") << 25 << "19";
    QTest::newRow("below") << 2 << "05";
    QTest::newRow("above") << 40 << "19";
  }
  void longPressIsHeldToItsRange() {
    QFETCH(int, tenths);
    QFETCH(QString, byte);
    SettingsValues v;
    v.longPressTenths = tenths;
    QCOMPARE(hexOf(encodeSettings(v)).mid(6, 2), byte);
  }

  // Each row has a single value that does not fit, so the setting named in the message is certain.
  // Entry 20 exceeds the 15 of a nibble, and ratio index 17 would need (17 + 1) * 15 = 270 in one
  // byte.
  void entryThatItsFieldCannotHoldIsRefused_data() {
    QTest::addColumn<int>("topLong");
    QTest::addColumn<int>("batterySave");
    QTest::addColumn<QString>("setting");
    QTest::newRow("designed side-key entry 20") << 20 << 3 << "top key long press";
    QTest::newRow("battery save beyond its byte") << 0 << 17 << "battery-save ratio";
  }
  void entryThatItsFieldCannotHoldIsRefused() {
    QFETCH(int, topLong);
    QFETCH(int, batterySave);
    QFETCH(QString, setting);
    SettingsValues v;
    v.topLong = topLong;
    v.batterySave = batterySave;
    const q5::Encoded encoded = encodeSettings(v);
    QVERIFY(!encoded.ok());
    QVERIFY(hexOf(encoded).isEmpty());
    QVERIFY2(refusalOf(encoded).contains(setting), qPrintable(refusalOf(encoded)));
  }

  // Each byte is drawn only from values that decoding leaves alone. A battery-save byte of 44, for
  // example, would come back as 30.
  void radioRecordSurvivesReadAndWrite() {
    QRandomGenerator random(2016);
    for (int i = 0; i < 500; ++i) {
      const auto byte = [&random](int low, int high) {
        // The bound of the generator is exclusive, so the + 1 makes high itself possible.
        return q5::hexdigits::byteText(low + random.bounded(high - low + 1));
      };
      QString sideKeys;
      // Six nibbles fill bytes 13 to 15. They stay below 8 because larger ones select nothing in
      // the default lists and would be written as defaults.
      for (int key = 0; key < 6; ++key) sideKeys += q5::hexdigits::nibbleText(random.bounded(8));
      // Bytes 0, 1 and 7 and the low nibble of byte 8 are written the same whatever they held.
      const QString record = "1000" + q5::hexdigits::byteText(15 * (1 + random.bounded(4))) +
                             byte(5, 25) + byte(0, 9) + byte(0, 2) + byte(0, 255) + "FF" +
                             q5::hexdigits::nibbleText(8 + random.bounded(8)) + "F" + byte(0, 15) +
                             byte(0, 12) + byte(0, 7) + byte(0, 3) + sideKeys;
      const q5::Encoded encoded = encodeSettings(decodeHex(record));
      QVERIFY2(encoded.ok(), qPrintable(refusalOf(encoded)));
      QCOMPARE(hexOf(encoded), record);
    }
  }

  // Runs the same random record through the short and the long lists. Indices must stay below the
  // length of their list, and whatever was decoded must give a full record of 32 hex digits.
  void anyBytesGiveIndicesInsideTheLists() {
    QRandomGenerator random(1234);
    const SettingsListSizes sizes[] = {SettingsListSizes(), designedSizes()};
    for (int i = 0; i < 500; ++i) {
      QString record;
      for (int b = 0; b < 16; ++b) record += q5::hexdigits::byteText(random.bounded(256));
      for (const SettingsListSizes& size : sizes) {
        const SettingsValues v = decodeHex(record, size);
        const QList<int> indices = listIndices(v);
        const QList<int> counts = listSizes(size);
        for (int k = 0; k < indices.size(); ++k) {
          QVERIFY(indices[k] >= -1 && indices[k] < counts[k]);
        }
        QVERIFY(v.longPressTenths >= 5 && v.longPressTenths <= 25);
        const q5::Encoded encoded = encodeSettings(v);
        QVERIFY2(encoded.ok(), qPrintable(refusalOf(encoded)));
        QVERIFY(q5::hexdigits::isHex(hexOf(encoded), 32));
      }
    }
  }

  // Missing bytes count as FF, so an empty record equals an erased one, and half a record keeps
  // its first eight settings bytes.
  void shortRecordReadsAsErased() {
    const SettingsValues erased = decodeHex(QString(32, 'F'));
    QCOMPARE(decodeHex(QString()), erased);
    QCOMPARE(decodeHex("10003C0F0201A5FF"), decodeHex("10003C0F0201A5FF" + QString(16, 'F')));
  }

  // Each row's name in messages is its own: in English its meaning, in a language the text the
  // language gives that row's wording.
  void settingsAreNamedByTheirRows() {
    // This comparison needs the English names, so it has to come before a wording is installed.
    for (const q5::SettingDescriptor& setting : q5::kSettingTable)
      QCOMPARE(q5::settingName(setting), QLatin1String(setting.meaning));
    const q5::SettingDescriptor& squelch = *q5::settingWithKey("squelchLevel");
    // Only one row gets a wording, so the other lookup shows that a row without one keeps its
    // English name.
    q5::installWordings({{int(q5::Wording::SettingSquelchLevel), QStringLiteral("squelch (de)")}});
    const QString named = q5::settingName(squelch);
    const QString other = q5::settingName(*q5::settingWithKey("autoPowerOff"));
    // Installed wordings outlive this test, so they are cleared before the comparisons: a failing
    // QCOMPARE returns at once and would leave the squelch wording in place. That is why both
    // names are fetched first.
    q5::installWordings({});
    QCOMPARE(named, QStringLiteral("squelch (de)"));
    QCOMPARE(other, QStringLiteral("auto power-off"));
  }
};

QTEST_GUILESS_MAIN(SettingsRecordTest)
#include "tst_SettingsRecord.moc"
