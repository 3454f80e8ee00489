/*
 * Checks how three eight-byte calibration blocks turn into the texts of numbered fields and back.
 * The texts travel as a map from field number to text: decodeCalibrationBlock returns the fields
 * of one block, and encodeCalibrationBlock picks the fields it needs from a map that may hold all
 * of them. Most encoding rows start from initialTexts and change one field through with, so that a
 * failure points at that field. A final test fixes the field order that the service file relies
 * on.
 */
#include <QtTest>

#include "HexFixtures.h"
#include "radio/MemoryMap.h"
#include "service/CalibrationFields.h"

using namespace q5;
using memorymap::CalibrationBlockA;
using memorymap::CalibrationBlockB;
using memorymap::CalibrationBlockC;
using q5::test::bytesOf;
using q5::test::hexOf;
using q5::test::refusalOf;

namespace {

// The texts of a fresh adjustment window.
CalibrationTexts initialTexts() {
  CalibrationTexts texts;
  // The start texts come from the field table itself, so the initial rows below check that table
  // as well as the encoder.
  for (const CalibrationField& field : calibrationFields())
    texts.insert(field.number, field.initialText);
  return texts;
}

// The map is taken by value, so the caller's texts stay as they were. A number already present
// gets the new text in place of the old one.
CalibrationTexts with(CalibrationTexts texts, int number, const QString& text) {
  texts.insert(number, text);
  return texts;
}

}  // namespace

// The calibration blocks at 40A0, 40A8 and 40B0 and the encodings of their fields.
class CalibrationFieldsTest : public QObject {
  Q_OBJECT
 private slots:
  void decodesBlocksIntoFieldTexts_data() {
    QTest::addColumn<int>("block");
    QTest::addColumn<QString>("data");
    QTest::addColumn<CalibrationTexts>("expected");
    // The first two bytes are the fine tune times ten, high byte first: 9FF6 is 40950, shown as
    // 4095. The other six are single bytes in the order 401, 414, 402, 403, 415, 404, which is not
    // numeric order; 3A gives 58 for field 401.
    QTest::newRow("fine tune 9FF6 and the power levels")
        << int(CalibrationBlockA) << "9FF63A283C142A16"
        << CalibrationTexts{{413, "4095"}, {401, "58"}, {414, "40"}, {402, "60"},
                            {403, "20"},   {415, "42"}, {404, "22"}};
    // FFFF is 65535, and the division by ten drops the rest to give 6553. Encoding that text again
    // gives FFFA, so the last decimal digit of the word is lost on the way.
    QTest::newRow("fine tune FFFF")
        << int(CalibrationBlockA) << "FFFF000000000000"
        << CalibrationTexts{{413, "6553"}, {401, "0"}, {414, "0"}, {402, "0"},
                            {403, "0"},    {415, "0"}, {404, "0"}};
    QTest::newRow("fine tune 0009 drops the fraction")
        << int(CalibrationBlockA) << "0009FF00000000FF"
        << CalibrationTexts{{413, "0"}, {401, "255"}, {414, "0"},  {402, "0"},
                            {403, "0"}, {415, "0"},   {404, "255"}};
    // The skipped bytes hold 11, 44 and 99 here, so a decoder that was one byte off would show 17,
    // 68 or 153.
    QTest::newRow("deviations skip bytes 0, 3 and 7")
        << int(CalibrationBlockB) << "112D32441E181A99"
        << CalibrationTexts{{407, "45"}, {408, "50"}, {409, "30"}, {410, "24"}, {411, "26"}};
    // Byte 3 is skipped. The last four bytes stay two-digit hex texts, so 0D is shown as "0D" and
    // not as 13, unlike the decimal fields before them.
    QTest::newRow("1846 MOD and the levels as they arrived")
        << int(CalibrationBlockC) << "2D3E33FF000D8760"
        << CalibrationTexts{{405, "45"}, {406, "62"}, {412, "51"}, {201, "00"},
                            {202, "0D"}, {203, "87"}, {204, "60"}};
  }
  void decodesBlocksIntoFieldTexts() {
    QFETCH(int, block);
    QFETCH(QString, data);
    QFETCH(CalibrationTexts, expected);
    const auto texts = decodeCalibrationBlock(quint16(block), bytesOf(data));
    QVERIFY(texts);
    // The whole map is compared, so a field that belongs to another block would fail the test too.
    QCOMPARE(*texts, expected);
  }

  void refusesDataThatAreNoBlock_data() {
    QTest::addColumn<int>("block");
    QTest::addColumn<QString>("data");
    QTest::newRow("short") << int(CalibrationBlockA) << "9FF63A28";
    QTest::newRow("long") << int(CalibrationBlockC) << "2D3E33FF000D876000";
    // The data have the right length of eight bytes, so the refusal must come from the block
    // address.
    QTest::newRow("another block") << int(memorymap::BandBlock) << "4700400047004000";
  }
  void refusesDataThatAreNoBlock() {
    QFETCH(int, block);
    QFETCH(QString, data);
    QVERIFY(!decodeCalibrationBlock(quint16(block), bytesOf(data)));
  }

  void encodesFieldTextsIntoBlocks_data() {
    QTest::addColumn<int>("block");
    QTest::addColumn<CalibrationTexts>("texts");
    QTest::addColumn<QString>("expected");
    QTest::newRow("initial 40A0") << int(CalibrationBlockA) << initialTexts() << "0000000000000000";
    // Bytes 3 and 7 are sent as FF whatever the fields hold, and byte 0 as 00. What these
    // positions held when the block was read is not carried over, since decoding drops them.
    QTest::newRow("initial 40A8 with its fixed bytes")
        << int(CalibrationBlockB) << initialTexts() << "000000FF000000FF";
    QTest::newRow("initial 40B0") << int(CalibrationBlockC) << initialTexts() << "2D3E33FF000D8760";
    QTest::newRow("fine tune 4095 times ten")
        << int(CalibrationBlockA) << with(initialTexts(), 413, "4095") << "9FF6000000000000";
    // 6553 times ten is 65530, or FFFA. The next text, 6554, would give 65540 and no longer fit in
    // two bytes.
    QTest::newRow("largest fine tune")
        << int(CalibrationBlockA) << with(initialTexts(), 413, "6553") << "FFFA000000000000";
    QTest::newRow("power levels in byte order")
        << int(CalibrationBlockA)
        << CalibrationTexts{{413, "0"}, {401, "1"}, {414, "2"},  {402, "3"},
                            {403, "4"}, {415, "5"}, {404, "255"}}
        << "00000102030405FF";
    // Text 026 is read as decimal 26 and gives 1A; the leading zero does not make it octal.
    QTest::newRow("deviations")
        << int(CalibrationBlockB)
        << CalibrationTexts{{407, "45"}, {408, "50"}, {409, "30"}, {410, "24"}, {411, "026"}}
        << "002D32FF1E181AFF";
    QTest::newRow("a level in lower case goes in upper case")
        << int(CalibrationBlockC) << with(initialTexts(), 202, "0d") << "2D3E33FF000D8760";
  }
  void encodesFieldTextsIntoBlocks() {
    QFETCH(int, block);
    QFETCH(CalibrationTexts, texts);
    QFETCH(QString, expected);
    const Encoded encoded = encodeCalibrationBlock(quint16(block), texts);
    QVERIFY2(encoded.ok(), qPrintable(refusalOf(encoded)));
    QCOMPARE(hexOf(encoded), expected);
  }

  // A text that does not fit its bytes never becomes a frame; the message names the field.
  void refusesTextsThatDoNotFit_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");
    QTest::newRow("decimal above 255") << 405 << "300"
                                       << "Edit405 (1846 MOD / 基本 / 频偏)";
    // An empty decimal text is refused and not taken as zero, so a cleared field cannot send a
    // value unnoticed.
    QTest::newRow("decimal empty") << 401 << ""
                                   << "Edit401 (高功率 / 低段)";
    QTest::newRow("decimal with a letter") << 407 << "1a"
                                           << "Edit407 (CTC频偏)";
    QTest::newRow("decimal negative") << 408 << "-5"
                                      << "Edit408";
    // The limit here comes from two bytes divided by ten, not from the single-byte limit of 255
    // that holds for the power and deviation fields.
    QTest::newRow("fine tune above 6553") << 413 << "6554"
                                          << "Edit413 (频率调整 / 微调)";
    QTest::newRow("fine tune not a number") << 413 << "12a"
                                            << "Edit413";
    // A level must have exactly two hex digits; a single D is not padded to 0D.
    QTest::newRow("level of one digit") << 201 << "D"
                                        << "Edit201 (低电压提示电平)";
    QTest::newRow("level of three digits") << 202 << "0DD"
                                           << "Edit202";
    QTest::newRow("level not hex") << 203 << "G0"
                                   << "Edit203";
    QTest::newRow("level empty") << 204 << ""
                                 << "Edit204";
  }
  void refusesTextsThatDoNotFit() {
    QFETCH(int, number);
    QFETCH(QString, text);
    QFETCH(QString, named);
    // The block is looked up from the field, so the rows need not name it. The other fields keep
    // their valid start texts, which leaves the changed one as the sole reason for a refusal.
    const Encoded encoded =
        encodeCalibrationBlock(calibrationField(number)->block, with(initialTexts(), number, text));
    QVERIFY(!encoded.ok());
    QVERIFY(hexOf(encoded).isEmpty());
    QVERIFY2(refusalOf(encoded).contains(named), qPrintable(refusalOf(encoded)));
  }

  void refusesAMissingField() {
    CalibrationTexts texts = initialTexts();
    // Removing the key differs from an empty text: the encoder must report a field that is absent
    // from the map rather than fill in a default.
    texts.remove(410);
    const Encoded encoded = encodeCalibrationBlock(CalibrationBlockB, texts);
    QVERIFY(!encoded.ok());
    QVERIFY(refusalOf(encoded).contains("Edit410"));
  }

  void serviceFileOrderIsLevelsThenNumericOrder() {
    QCOMPARE(serviceFileFieldOrder(), (QList<int>{201, 202, 203, 204, 401, 402, 403, 404, 405, 406,
                                                  407, 408, 409, 410, 411, 412, 413, 414, 415}));
  }
};

QTEST_GUILESS_MAIN(CalibrationFieldsTest)
#include "tst_CalibrationFields.moc"
