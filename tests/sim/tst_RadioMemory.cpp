/*
 * Builds memory blocks and records from plain values and compares them with literal bytes. The
 * table-driven tests come in pairs: a slot ending in _data fills the rows, and Qt Test runs the
 * slot of the same name once for each row. Channel rows start from copies of one base record, so a
 * changed byte points to the field that was altered. The tests share no state and can run in any
 * order.
 */
#include <QtTest>

#include "RadioMemory.h"
#include "SampleImage.h"

using namespace q5::sim;

// Lets a test-data column carry a ChannelRecord; the macro must stand outside any namespace.
Q_DECLARE_METATYPE(q5::sim::ChannelRecord)

// The simulated radio's memory must hold exactly the bytes a real radio holds, since the
// program's decoders are tested against it.
class RadioMemoryTest : public QObject {
  Q_OBJECT
 private slots:
  void fieldBlocks_data() {
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QString>("expected");
    // The argument counts tens of hertz, and its eight decimal digits are stored two to a byte:
    // 46012500 becomes 46 01 25 00.
    QTest::newRow("frequency 460.125 MHz") << frequencyBytes(46012500) << "46 01 25 00";
    QTest::newRow("frequency on a 6.25 kHz raster") << frequencyBytes(44600625) << "44 60 06 25";
    // Seven characters filled up with FF, then the length. A longer name is cut, and its length
    // byte says 07.
    QTest::newRow("three-letter name") << nameBlock("abc") << "61 62 63 FF FF FF FF 03";
    QTest::newRow("empty name") << nameBlock("") << "FF FF FF FF FF FF FF 00";
    QTest::newRow("name cut at seven") << nameBlock("ABCDEFGHI") << "41 42 43 44 45 46 47 07";
    QTest::newRow("date") << dateBlock(QDateTime(QDate(2016, 5, 10), QTime(12, 30, 45)))
                          << "20 16 05 10 12 30 45 FF";
    // Digits go two to a byte with F as filler; the low half of the last byte is the digit count,
    // so twelve digits end in FC.
    QTest::newRow("password of four digits") << passwordBlock("1234") << "12 34 FF FF FF FF FF F4";
    QTest::newRow("empty password") << passwordBlock("") << "FF FF FF FF FF FF FF F0";
    QTest::newRow("password of twelve digits")
        << passwordBlock("123456789012") << "12 34 56 78 90 12 FF FC";
    // The upper edge comes before the lower one, and the pair is stored twice.
    QTest::newRow("band 400-470") << bandBlock(400, 470) << "47 00 40 00 47 00 40 00";
    QTest::newRow("band 400-430") << bandBlock(400, 430) << "43 00 40 00 43 00 40 00";
    QTest::newRow("model 0") << modelIdBlock(0) << "54 52 2D 78 5A 09 FF 06";
    QTest::newRow("model 1") << modelIdBlock(1) << "54 52 2D 78 5A 08 FF 06";
    // The time is held in tens of minutes: 2 d 3 h 50 min is 3110 minutes, so 311 or 0x0137.
    // Timing entry 5 gives 20 + 5 * 4 = 40 or 0x28. Then come the digit count and one byte for
    // each digit.
    QTest::newRow("rental 2 d 3 h 50 min, DTMF 100 ms 12A#")
        << rentalBlock(2, 3, 50, 5, "12A#") << "01 37 28 04 01 02 0A 0F";
    QTest::newRow("rental nothing, DTMF 50 ms *")
        << rentalBlock(0, 0, 0, 0, "*") << "00 00 14 01 0E 00 00 00";
    // The identities that tell radios apart, by serial number.
    QTest::newRow("user name of serial 3")
        << nameBlock(serialUserName(3)) << "44 45 4D 4F 33 FF FF 05";
    QTest::newRow("user name of serial 17")
        << nameBlock(serialUserName(17)) << "44 45 4D 4F 31 37 FF 06";
    // Four digits leave room for only three prefix bytes, since a name holds seven.
    QTest::newRow("user name of serial 1234")
        << nameBlock(serialUserName(1234)) << "44 45 4D 31 32 33 34 07";
    QTest::newRow("factory date of serial 3")
        << dateBlock(serialFactoryDate(3)) << "20 16 03 02 09 15 03 FF";
    // The serial number is added as seconds and carries over: 75 turns 09:15:00 into 09:16:15.
    QTest::newRow("factory date of serial 75")
        << dateBlock(serialFactoryDate(75)) << "20 16 03 02 09 16 15 FF";
  }
  void fieldBlocks() {
    QFETCH(QByteArray, block);
    QFETCH(QString, expected);
    QCOMPARE(hexText(block), hexText(hexBytes(expected)));
  }

  void toneWords_data() {
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("expected");
    // CTCSS is 0x1000 plus the tone in tenths of a hertz: 670 is 0x29E.
    QTest::newRow("CTCSS 67.0") << int(ctcssWord(670)) << 0x129E;
    QTest::newRow("CTCSS 100.0") << int(ctcssWord(1000)) << 0x13E8;
    QTest::newRow("CTCSS 254.1") << int(ctcssWord(2541)) << 0x19ED;
    // DCS codes are octal literals, so the leading 0 matters: 023 is 0x13. Normal codes add
    // 0x2000, inverted ones 0x3000.
    QTest::newRow("DCS 023 normal") << int(dcsWord(023)) << 0x2013;
    QTest::newRow("DCS 023 inverted") << int(dcsWord(023, true)) << 0x3013;
    QTest::newRow("DCS 754 normal") << int(dcsWord(0754)) << 0x21EC;
  }
  void toneWords() {
    QFETCH(int, word);
    QFETCH(int, expected);
    QCOMPARE(word, expected);
  }

  void channelRecords_data() {
    QTest::addColumn<ChannelRecord>("channel");
    QTest::addColumn<QString>("expected");

    ChannelRecord fresh;  // what the grid gives a new channel
    fresh.rxTensOfHz = 46012500;
    fresh.txTensOfHz = 46012500;
    fresh.rxTone = ctcssWord(670);
    QTest::newRow("new channel, equal frequencies")
        << fresh << "46012500 46012500 129E F000 FF F6 BF FC";

    // The low two bits of the last byte compare the frequencies: 0 when equal, 1 when receive is
    // higher, 2 when it is lower.
    ChannelRecord above = fresh;
    above.txTensOfHz = 45012500;
    QTest::newRow("receive above transmit") << above << "46012500 45012500 129E F000 FF F6 BF FD";

    ChannelRecord below = fresh;
    below.txTensOfHz = 47012500;
    QTest::newRow("receive below transmit") << below << "46012500 47012500 129E F000 FF F6 BF FE";

    ChannelRecord flipped = fresh;
    flipped.rxTone = NoTone;
    flipped.txTone = dcsWord(0754, true);
    flipped.power = Power::Low;
    flipped.wide = false;
    flipped.option7 = false;
    flipped.option8 = true;
    flipped.option9 = false;
    flipped.option10 = true;
    flipped.pttId = true;
    // Seven bits differ from the base record in the two option bytes: F6 to FD changes three, BF
    // to 26 four.
    QTest::newRow("every option flipped, low, narrow")
        << flipped << "46012500 46012500 F000 31EC FF FD 26 FC";

    ChannelRecord middle = fresh;
    middle.power = Power::Mid;
    QTest::newRow("middle power") << middle << "46012500 46012500 129E F000 FF F6 7F FC";

    ChannelRecord listenOnly = fresh;
    // Without a transmit frequency its four bytes are erased to FF, and the last byte reads as for
    // receive above transmit.
    listenOnly.txTensOfHz.reset();
    QTest::newRow("no transmit frequency")
        << listenOnly << "46012500 FFFFFFFF 129E F000 FF F6 BF FD";
  }
  void channelRecords() {
    QFETCH(ChannelRecord, channel);
    QFETCH(QString, expected);
    QCOMPARE(hexText(channelRecord(channel)), hexText(hexBytes(expected)));
  }

  void settingsRecordPlacesEveryField() {
    FunctionSettings settings;
    settings.batterySaveIndex = 3;
    settings.longPressTenths = 25;
    settings.squelch = 9;
    settings.voicePrompt = 2;
    settings.endTone = true;
    settings.keyTone = false;
    settings.fan = true;
    settings.powerOnTone = false;
    settings.lowVoltageTone = false;
    settings.rental = true;
    settings.batterySave = false;
    settings.fanOffOnTransmit = true;
    settings.voxReceiveInhibit = true;
    settings.scanResume = 1;
    settings.transmitInhibit = true;
    settings.autoPowerOff = 15;
    settings.transmitTimeout = 12;
    settings.voxSensitivity = 7;
    settings.voxDelay = 3;
    settings.p1Long = 1;
    settings.p1Short = 2;
    settings.topLong = 3;
    settings.topShort = 4;
    settings.p2Long = 5;
    settings.p2Short = 6;
    // Battery-save index 3 is stored as (3 + 1) * 15 = 60 or 0x3C. In the last three bytes the
    // long press takes the high half and the short press the low half, so six different key values
    // show any swap.
    QCOMPARE(hexText(settingsRecord(settings)),
             hexText(hexBytes("10 00 3C 19 09 02 5A FF BF 0F 0C 07 03 12 34 56")));
  }
};

QTEST_GUILESS_MAIN(RadioMemoryTest)
#include "tst_RadioMemory.moc"
