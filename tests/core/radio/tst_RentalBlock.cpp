/*
 * Checks the eight-byte block that carries the rental time together with the DTMF timing and code.
 * decodeRentalDtmf turns any bytes into a RentalDtmfValues, and encodeRentalDtmf turns such values
 * into a block or a refusal. Tables of rows pin down the single fields in each direction, and
 * random blocks then check two wider rules. Whatever is decoded can be encoded again, and a block
 * in the form the encoder writes comes back unchanged.
 */
#include <QRandomGenerator>
#include <QtTest>

#include "HexFixtures.h"
#include "radio/RentalBlock.h"
#include "service/HexDigits.h"

using namespace q5;
using q5::test::bytesOf;
using q5::test::hexOf;
using q5::test::refusalOf;

// Bytes 0-1 hold the rental count with the high byte first, byte 2 the timing, byte 3 the number
// of code digits and bytes 4-7 the digits, one to a byte.
class RentalBlockTest : public QObject {
  Q_OBJECT
 private slots:
  // The count is in units of ten minutes. For example, 0137 is 311, or 3110 minutes: 2 days take
  // 2880, and the remaining 230 are 3 hours 50 minutes.
  void rentalCountGivesDaysHoursMinutes_data() {
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::newRow("zero") << "0000" << 0 << 0 << 0;
    QTest::newRow("one hour") << "0006" << 0 << 1 << 0;
    QTest::newRow("2 days 3 hours 50 minutes") << "0137" << 2 << 3 << 50;
    QTest::newRow("255 days 23 hours 50 minutes") << "8FFF" << 255 << 23 << 50;
    // An erased count has no special meaning and reads as the largest one, 65535 units.
    QTest::newRow("erased") << "FFFF" << 455 << 2 << 30;
  }
  void rentalCountGivesDaysHoursMinutes() {
    QFETCH(QString, count);
    QFETCH(int, days);
    QFETCH(int, hours);
    QFETCH(int, minutes);
    const RentalDtmfValues v = decodeRentalDtmf(bytesOf(count + "2803010203000000"));
    QCOMPARE(v.days, days);
    QCOMPARE(v.hours, hours);
    QCOMPARE(v.minutes, minutes);
    const Encoded encoded = encodeRentalDtmf(v);
    QVERIFY2(encoded.ok(), qPrintable(refusalOf(encoded)));
    // Only the first four hex digits are compared, as they alone hold the count.
    QCOMPARE(hexOf(encoded).left(4), count);
  }

  // The rows fit (byte - 20) / 4 in integer division, with results outside 0 to 10 turned into -1.
  // One entry is a step of 10 ms: byte 40 gives entry 5, which is 100 ms.
  void timingByteGivesItsEntry_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("entry");
    QTest::newRow("50 ms") << 20 << 0;
    QTest::newRow("100 ms") << 40 << 5;
    QTest::newRow("150 ms") << 60 << 10;
    // -3 / 4 is 0 in C++, so 17 to 19 still select the first entry, while 16 gives -1.
    QTest::newRow("17 truncates toward zero") << 17 << 0;
    QTest::newRow("16 selects nothing") << 16 << -1;
    QTest::newRow("0 selects nothing") << 0 << -1;
    QTest::newRow("63 is still 150 ms") << 63 << 10;
    QTest::newRow("64 selects nothing") << 64 << -1;
    QTest::newRow("erased") << 0xFF << -1;
  }
  void timingByteGivesItsEntry() {
    QFETCH(int, byte);
    QFETCH(int, entry);
    QCOMPARE(
        decodeRentalDtmf(bytesOf("0006" + hexdigits::byteText(byte) + "0301020300")).dtmfTiming,
        entry);
  }

  // Both the count and the digits are taken from low nibbles. Nibble E stands for the star, F for
  // the hash and A to D for the letters.
  void digitBytesGiveTheCode_data() {
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("code");
    QTest::newRow("123") << "0006280301020300"
                         << "123";
    QTest::newRow("none") << "0006280000000000"
                          << "";
    QTest::newRow("four with star and hash") << "000628040E0F0A0D"
                                             << "*#AD";
    QTest::newRow("only the low nibble counts") << "000628021E390000"
                                                << "*9";
    QTest::newRow("count from the low nibble") << "0006281201020300"
                                               << "12";
    // A count above four is not cut to four, as a long name count is, but empties the whole code.
    QTest::newRow("count 5 empties the code") << "0006280501020304"
                                              << "";
    QTest::newRow("erased") << "FFFFFFFFFFFFFFFF"
                            << "";
    // The count asks for two digits that are not there. The code stays empty, although digits
    // filled up with FF would read as two hashes.
    QTest::newRow("short block") << "00062802"
                                 << "";
  }
  void digitBytesGiveTheCode() {
    QFETCH(QString, block);
    QFETCH(QString, code);
    QCOMPARE(decodeRentalDtmf(bytesOf(block)).dtmfCode, code);
  }

  // Digit bytes beyond the code's length are written as 00, not FF.
  void valuesGiveTheirBlock_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("timing");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("block");
    QTest::newRow("New's values") << 0 << 1 << 0 << 5 << "123"
                                  << "0006280301020300";
    // -1 is what decoding gives for a timing byte outside the list, so it has to be writable, and
    // it becomes 40, hex 28.
    QTest::newRow("no timing selected is 100 ms") << 0 << 1 << 0 << -1 << "123"
                                                  << "0006280301020300";
    QTest::newRow("2 days 3 hours 50 minutes, 50 ms") << 2 << 3 << 50 << 0 << ""
                                                      << "0137140000000000";
    // Minutes are rounded down to full tens: 59 gives the count 5, which reads back as 50.
    QTest::newRow("minutes counted in tens") << 0 << 0 << 59 << 10 << "*#AD"
                                             << "00053C040E0F0A0D";
    QTest::newRow("lower-case letters") << 0 << 0 << 0 << 0 << "abcd"
                                        << "000014040A0B0C0D";
  }
  void valuesGiveTheirBlock() {
    QFETCH(int, days);
    QFETCH(int, hours);
    QFETCH(int, minutes);
    QFETCH(int, timing);
    QFETCH(QString, code);
    QFETCH(QString, block);
    const Encoded encoded = encodeRentalDtmf({days, hours, minutes, timing, code});
    QVERIFY2(encoded.ok(), qPrintable(refusalOf(encoded)));
    QCOMPARE(hexOf(encoded), block);
  }

  // The named column is the part of the input that the message must repeat.
  void valuesWithoutEncodingAreRefused_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("named");
    // E is a valid nibble, but it belongs to the star, so the letter itself has no encoding.
    QTest::newRow("letter beyond D") << 0 << "12E"
                                     << "\"12E\"";
    QTest::newRow("five digits") << 0 << "12345"
                                 << "\"12345\"";
    QTest::newRow("blank") << 0 << "1 2"
                           << "\"1 2\"";
    // A day is 144 units, so 456 days need 65664, more than the 65535 that two bytes hold; 455
    // days need 65520 and still fit.
    QTest::newRow("rental beyond the count") << 456 << "123"
                                             << "456 days";
  }
  void valuesWithoutEncodingAreRefused() {
    QFETCH(int, days);
    QFETCH(QString, code);
    QFETCH(QString, named);
    const Encoded encoded = encodeRentalDtmf({days, 0, 0, 5, code});
    QVERIFY(!encoded.ok());
    QVERIFY(hexOf(encoded).isEmpty());
    QVERIFY2(refusalOf(encoded).contains(named), qPrintable(refusalOf(encoded)));
  }

  void dtmfDigitsAndTheirHex_data() {
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("hex");
    QTest::newRow("digits") << "0189"
                            << "00010809";
    QTest::newRow("letters") << "ABCD"
                             << "0A0B0C0D";
    QTest::newRow("star and hash") << "*#"
                                   << "0E0F";
    QTest::newRow("none") << ""
                          << "";
  }
  void dtmfDigitsAndTheirHex() {
    QFETCH(QString, digits);
    QFETCH(QString, hex);
    // The expected bytes are wrapped because QCOMPARE wants both sides to have the same type. For
    // the empty row this also tells an empty code, which has a value, from a refused one, which
    // has none.
    QCOMPARE(dtmfCodeBytes(digits), std::optional<QByteArray>(bytesOf(hex)));
    QCOMPARE(dtmfDigitsOf(bytesOf(hex)), digits);
  }

  // Random blocks of 0 to 9 bytes must give a timing, hours and minutes within their limits, and
  // values that the encoder accepts.
  void anyReplyGivesValuesInsideTheControls() {
    QRandomGenerator random(5);
    for (int i = 0; i < 2000; ++i) {
      QByteArray block;
      const int length = random.bounded(10);
      for (int c = 0; c < length; ++c) block += char(random.bounded(256));
      const RentalDtmfValues v = decodeRentalDtmf(block);
      QVERIFY(v.dtmfTiming >= -1 && v.dtmfTiming < DtmfTimingEntries);
      QVERIFY(v.dtmfCode.size() <= DtmfCodeMaxLength);
      QVERIFY(v.hours >= 0 && v.hours < 24);
      QVERIFY(v.minutes >= 0 && v.minutes <= 50 && v.minutes % 10 == 0);
      QVERIFY(encodeRentalDtmf(v).ok());
    }
  }

  // Blocks are built only from what the encoder can write, since others change on the way: timing
  // byte 17 would come back as 20.
  void radioBlockSurvivesReadAndWrite() {
    QRandomGenerator random(1990);
    for (int i = 0; i < 500; ++i) {
      const int count = random.bounded(5);
      QString block =
          QStringLiteral("%1").arg(random.bounded(0x10000), 4, 16, QChar('0')).toUpper() +
          hexdigits::byteText(20 + 4 * random.bounded(11)) + hexdigits::byteText(count);
      // Digit bytes past the count have to be 00 here, because the encoder writes them so whatever
      // was read.
      for (int d = 0; d < 4; ++d) block += hexdigits::byteText(d < count ? random.bounded(16) : 0);
      const RentalDtmfValues v = decodeRentalDtmf(bytesOf(block));
      const Encoded encoded = encodeRentalDtmf(v);
      QVERIFY2(encoded.ok(), qPrintable(refusalOf(encoded)));
      QCOMPARE(hexOf(encoded), block);
    }
  }
};

QTEST_GUILESS_MAIN(RentalBlockTest)
#include "tst_RentalBlock.moc"
