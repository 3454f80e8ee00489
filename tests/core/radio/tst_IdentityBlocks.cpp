/*
 * Checks the conversions between eight-byte radio blocks and the text shown for names, dates,
 * passwords, frequency bands and model identifiers. Qt Test runs the private slots and pairs a
 * test with the slot of the same name plus _data, whose rows it fetches by column name. Blocks are
 * written as hex text, which bytesOf turns into bytes and hexOf gives back for comparison.
 * Conversions that can turn an input down return an Encoded, which yields either the block or a
 * refusal text. The reading functions are also fed random bytes, because they have to cope with
 * whatever a radio sends.
 */
#include <QRandomGenerator>
#include <QtTest>

#include "HexFixtures.h"
#include "radio/IdentityBlocks.h"

using namespace q5;
using q5::test::bytesOf;
using q5::test::hexOf;
using q5::test::refusalOf;

// The slots share no fields, so none depends on another having run. A test and its _data slot are
// tied only by their names, so rename them together.
class IdentityBlocksTest : public QObject {
  Q_OBJECT
 private slots:
  // The low nibble of the eighth byte says how many of the first seven bytes belong to the name,
  // one Latin-1 character to a byte. In 757365FFFFFFFF13 that nibble is 3, so three bytes give
  // "use" and the 1 above it is ignored.
  void nameBlockShowsItsCountOfCharacters_data() {
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("name");
    QTest::newRow("three characters") << "757365FFFFFFFF03"
                                      << "use";
    QTest::newRow("four characters") << "75736572FFFFFF04"
                                     << "user";
    QTest::newRow("seven characters") << "4142434445464707"
                                      << "ABCDEFG";
    QTest::newRow("empty name") << "FFFFFFFFFFFFFF00"
                                << "";
    // A count above seven is capped, since the eighth byte is the count itself and never a
    // character.
    QTest::newRow("count 8 shows seven") << "4142434445464708"
                                         << "ABCDEFG";
    QTest::newRow("only the low nibble counts") << "757365FFFFFFFF13"
                                                << "use";
    // Erased does not mean empty here: the count nibble F is capped to seven, and each FF byte is
    // the Latin-1 letter ÿ.
    QTest::newRow("erased block shows seven FF characters") << "FFFFFFFFFFFFFFFF"
                                                            << "ÿÿÿÿÿÿÿ";
    QTest::newRow("bytes above 7F are kept") << "E9C0FFFFFFFFFF02"
                                             << "éÀ";
    // Missing bytes count as FF, the count byte included, so the single byte 41 gives A and six ÿ.
    QTest::newRow("short block") << "41"
                                 << "Aÿÿÿÿÿÿ";
  }
  void nameBlockShowsItsCountOfCharacters() {
    QFETCH(QString, block);
    QFETCH(QString, name);
    QCOMPARE(nameFromBlock(bytesOf(block)), name);
  }

  // Unused character bytes are filled with FF, and the count byte is written with a high nibble of
  // 0.
  void nameGivesItsBlock_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("block");
    QTest::newRow("empty name") << ""
                                << "FFFFFFFFFFFFFF00";
    QTest::newRow("administrator") << "user"
                                   << "75736572FFFFFF04";
    QTest::newRow("three characters") << "abc"
                                      << "616263FFFFFFFF03";
    // A name that is too long is cut, not refused, and the count is that of the cut name: 7, not
    // 9.
    QTest::newRow("longer than seven keeps seven") << "ABCDEFGHI"
                                                   << "4142434445464707";
    QTest::newRow("Latin-1 letters") << "éÀ"
                                     << "E9C0FFFFFFFFFF02";
    // Reading and writing back is not byte for byte here: the erased block ends in FF, but its
    // seven ÿ are written with the count 07.
    QTest::newRow("erased name read back") << "ÿÿÿÿÿÿÿ"
                                           << "FFFFFFFFFFFFFF07";
  }
  void nameGivesItsBlock() {
    QFETCH(QString, name);
    QFETCH(QString, block);
    const Encoded encoded = nameBlock(name);
    QVERIFY2(encoded.ok(), qPrintable(refusalOf(encoded)));
    QCOMPARE(hexOf(encoded), block);
  }

  // One character without a Latin-1 byte refuses the whole name instead of being replaced by a
  // substitute, and the message has to quote the name.
  void nameOutsideLatin1IsRefused() {
    const Encoded encoded = nameBlock("张三");
    QVERIFY(!encoded.ok());
    QVERIFY(hexOf(encoded).isEmpty());
    QVERIFY2(refusalOf(encoded).contains("张三"), qPrintable(refusalOf(encoded)));
  }

  // The first seven bytes supply fourteen hex digits, copied as they stand between fixed
  // separators, with two blanks before the time. Nothing asks whether they form a real date, so A5
  // can appear as the month.
  void dateBlockReadsAsItsCharacters_data() {
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("text");
    QTest::newRow("date") << "20160510123045FF"
                          << "2016-05-10  12:30:45";
    QTest::newRow("erased") << "FFFFFFFFFFFFFFFF"
                            << "FFFF-FF-FF  FF:FF:FF";
    QTest::newRow("not decimal is shown as it stands") << "2016A510123045FF"
                                                       << "2016-A5-10  12:30:45";
  }
  void dateBlockReadsAsItsCharacters() {
    QFETCH(QString, block);
    QFETCH(QString, text);
    QCOMPARE(dateFromBlock(bytesOf(block)), text);
  }

  // Each decimal digit takes one nibble, so 14:30:05 is stored as 143005 on the 24-hour clock, and
  // FF fills the eighth byte.
  void dateBlockOfTheCurrentTime_data() {
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("block");
    QTest::newRow("afternoon") << QDateTime(QDate(2016, 5, 10), QTime(14, 30, 5))
                               << "20160510143005FF";
    QTest::newRow("just after midnight")
        << QDateTime(QDate(2024, 12, 31), QTime(0, 0, 9)) << "20241231000009FF";
  }
  void dateBlockOfTheCurrentTime() {
    QFETCH(QDateTime, when);
    QFETCH(QString, block);
    QCOMPARE(hexOf(dateBlockFrom(when)), block);
  }

  // Only the exact form that dateFromBlock produces is accepted: two blanks, upper-case hex digits
  // and a time. An empty block column marks a row that must be refused.
  void shownDateGivesItsBlock_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("block");
    QTest::newRow("date") << "2016-05-10  12:30:45"
                          << "20160510123045FF";
    // The erased text is accepted too, so an erased date block survives being read and written.
    QTest::newRow("erased") << "FFFF-FF-FF  FF:FF:FF"
                            << "FFFFFFFFFFFFFFFF";
    QTest::newRow("not decimal as it stands") << "2016-A5-10  12:30:45"
                                              << "2016A510123045FF";
    QTest::newRow("no time") << "2016-05-10"
                             << "";
    QTest::newRow("one blank") << "2016-05-10 12:30:45"
                               << "";
    QTest::newRow("not hex") << "2016-05-1G  12:30:45"
                             << "";
    QTest::newRow("lower case") << "2016-a5-10  12:30:45"
                                << "";
  }
  void shownDateGivesItsBlock() {
    QFETCH(QString, date);
    QFETCH(QString, block);
    const Encoded encoded = dateBlockOf(date);
    // A refusal has empty hex text, so this comparison serves accepted and refused rows alike.
    QCOMPARE(hexOf(encoded), block);
    if (block.isEmpty())
      QVERIFY2(refusalOf(encoded).contains(date), qPrintable(refusalOf(encoded)));
  }

  // The low nibble of the last byte counts the password's digits, which are packed two to a byte
  // from the front. F means that no password is set and lets any entry through, while 0 is a set
  // but empty password that only the empty entry matches.
  void passwordBlockLetsTheRightEntryThrough_data() {
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("matches");
    QTest::newRow("no password, empty entry") << "FFFFFFFFFFFFFFFF"
                                              << "" << true;
    QTest::newRow("no password, any entry") << "FFFFFFFFFFFFFFFF"
                                            << "1234" << true;
    QTest::newRow("count 0, empty entry") << "FFFFFFFFFFFFFFF0"
                                          << "" << true;
    QTest::newRow("count 0, an entry") << "FFFFFFFFFFFFFFF0"
                                       << "1" << false;
    QTest::newRow("same digits") << "1234FFFFFFFFFFF4"
                                 << "1234" << true;
    QTest::newRow("empty entry") << "1234FFFFFFFFFFF4"
                                 << "" << false;
    QTest::newRow("other digits") << "1234FFFFFFFFFFF4"
                                  << "1235" << false;
    QTest::newRow("longer entry") << "1234FFFFFFFFFFF4"
                                  << "12345" << false;
    QTest::newRow("twelve digits") << "123456789012FFFC"
                                   << "123456789012" << true;
    // Unlike a short name block, a short password block is not filled up with FF. If it were, the
    // count would be F and every entry would match.
    QTest::newRow("short block without its count") << "1234FF"
                                                   << "1234" << false;
  }
  void passwordBlockLetsTheRightEntryThrough() {
    QFETCH(QString, block);
    QFETCH(QString, entry);
    QFETCH(bool, matches);
    QCOMPARE(passwordMatches(bytesOf(block), entry), matches);
  }

  void passwordGivesItsBlock_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("block");
    QTest::newRow("four digits") << "1234"
                                 << "1234FFFFFFFFFFF4";
    // Writing an empty password gives count 0, not the erased F, so afterwards only an empty entry
    // matches.
    QTest::newRow("empty") << ""
                           << "FFFFFFFFFFFFFFF0";
    QTest::newRow("twelve digits") << "123456789012"
                                   << "123456789012FFFC";
  }
  void passwordGivesItsBlock() {
    QFETCH(QString, password);
    QFETCH(QString, block);
    const Encoded encoded = passwordBlock(password);
    QVERIFY2(encoded.ok(), qPrintable(refusalOf(encoded)));
    QCOMPARE(hexOf(encoded), block);
    // Feeding the new block to the matcher shows that both functions agree on digit order and
    // count.
    QVERIFY(passwordMatches(encoded.value(), password));
  }

  // Name and date refusals quote their input, but this one must not, because the message would
  // reveal the password.
  void passwordWithoutEncodingIsRefusedWithoutShowingIt_data() {
    QTest::addColumn<QString>("password");
    QTest::newRow("star") << "9*73";
    QTest::newRow("hash") << "97#3";
    // A nibble could hold the A, but a password may consist of decimal digits only.
    QTest::newRow("hex letter the entry cannot type") << "97A3";
    QTest::newRow("thirteen digits") << "9731975319753";
  }
  void passwordWithoutEncodingIsRefusedWithoutShowingIt() {
    QFETCH(QString, password);
    const Encoded encoded = passwordBlock(password);
    QVERIFY(!encoded.ok());
    QVERIFY(hexOf(encoded).isEmpty());
    QVERIFY2(!refusalOf(encoded).contains("97"), qPrintable(refusalOf(encoded)));
  }

  // Bytes 0-1 hold the upper edge and bytes 2-3 the lower one, while the text puts the lower edge
  // first. Three digits of each are used, so 4709 4003 still reads as 400-470MHz.
  void bandBlockGivesTheBandText_data() {
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("band");
    QTest::newRow("400-470") << "4700400047004000"
                             << "400-470MHz";
    QTest::newRow("fourth digits and bytes 4-7 not read") << "4709400312345678"
                                                          << "400-470MHz";
    QTest::newRow("400-430") << "43004000FFFFFFFF"
                             << "400-430MHz";
    QTest::newRow("erased") << "FFFFFFFFFFFFFFFF"
                            << "FFF-FFFMHz";
  }
  void bandBlockGivesTheBandText() {
    QFETCH(QString, block);
    QFETCH(QString, band);
    QCOMPARE(bandTextFromBlock(bytesOf(block)), band);
  }

  // The four bytes of the two edges are written twice to fill the block, and each edge gets a 0 as
  // its fourth digit.
  void bandTextGivesItsBlock() {
    const Encoded encoded = bandBlock("400-470MHz");
    QVERIFY2(encoded.ok(), qPrintable(refusalOf(encoded)));
    QCOMPARE(hexOf(encoded), QString("4700400047004000"));
    QCOMPARE(bandTextFromBlock(encoded.value()), QString("400-470MHz"));
  }

  void bandTextThatIsNoBandIsRefused_data() {
    QTest::addColumn<QString>("band");
    QTest::newRow("empty") << "";
    // An erased block reads as this text, but it cannot be written back: the edges must be
    // decimal.
    QTest::newRow("unprogrammed") << "FFF-FFFMHz";
    QTest::newRow("no unit") << "400-470";
    QTest::newRow("two-digit edge") << "40-470MHz";
  }
  void bandTextThatIsNoBandIsRefused() {
    QFETCH(QString, band);
    const Encoded encoded = bandBlock(band);
    QVERIFY(!encoded.ok());
    QVERIFY(hexOf(encoded).isEmpty());
  }

  // The two identifiers differ only in their sixth byte, 09 against 08.
  void modelIdentifier_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("block");
    QTest::newRow("model 0") << 0 << "54522D785A09FF06";
    QTest::newRow("model 1") << 1 << "54522D785A08FF06";
  }
  void modelIdentifier() {
    QFETCH(int, index);
    QFETCH(QString, block);
    QCOMPARE(hexOf(modelIdBlock(index)), block);
    QCOMPARE(modelIndexFromBlock(bytesOf(block)), index);
  }

  // All eight bytes have to agree: a different last byte, or a block that merely lacks it, gives
  // -1 and not the nearest model.
  void unknownModel_data() {
    QTest::addColumn<QString>("block");
    QTest::newRow("erased") << "FFFFFFFFFFFFFFFF";
    QTest::newRow("other last byte") << "54522D785A09FF07";
    QTest::newRow("other letters") << "54522D795A09FF06";
    QTest::newRow("short") << "54522D785A09FF";
    QTest::newRow("empty") << "";
  }
  void unknownModel() {
    QFETCH(QString, block);
    QCOMPARE(modelIndexFromBlock(bytesOf(block)), -1);
  }

  void anyReplyIsReadWithoutFault() {
    // The fixed seed makes a failing block come up again on the next run.
    QRandomGenerator random(77);
    for (int i = 0; i < 2000; ++i) {
      QByteArray block;
      // The upper bound is exclusive, so lengths run from 0 to 9 and cover empty, short, full and
      // overlong blocks.
      const int length = random.bounded(10);
      for (int c = 0; c < length; ++c) block += char(random.bounded(256));
      QVERIFY(nameFromBlock(block).size() <= NameMaxLength);
      // Any name that was read must be writable, which holds because every byte is a Latin-1
      // character and at most seven are shown.
      QVERIFY(nameBlock(nameFromBlock(block)).ok());
      QVERIFY(dateFromBlock(block).size() <= 20);
      QVERIFY(bandTextFromBlock(block).endsWith("MHz"));
      const int model = modelIndexFromBlock(block);
      QVERIFY(model >= -1 && model <= 1);
      // The result depends on the random bytes, so the call only has to return.
      passwordMatches(block, "1234");
    }
  }

  // An index outside the two models gives empty bytes, so callers must check for that before
  // sending the result.
  void noModelHasNoIdentifier() {
    QCOMPARE(modelIdBlock(-1), QByteArray());
    QCOMPARE(modelIdBlock(2), QByteArray());
  }
};

// The test class is declared in a .cpp file, so the moc output has to be included after it. The
// macro supplies a main without a GUI application.
QTEST_GUILESS_MAIN(IdentityBlocksTest)
#include "tst_IdentityBlocks.moc"
