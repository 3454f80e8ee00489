/*
 * Checks that a radio's memory image and the codeplug of values read from it convert into each
 * other without loss. codeplugOf reads an image into values and imageOf writes them back, or
 * refuses with a message that quotes the offending value. The tests go round this loop with a full
 * sample image and with a nearly empty one, then feed in values that have no encoding.
 */
#include <QtTest>

#include "HexFixtures.h"
#include "SampleImage.h"
#include "radio/ChannelRecord.h"
#include "radio/Codeplug.h"
#include "radio/IdentityBlocks.h"
#include "radio/MemoryMap.h"

using namespace q5;
using namespace q5::memorymap;

namespace {

// The sample radio's programming blocks, with its model and band. A sample block may span
// several of the image's blocks.
RadioImage sampleImage() {
  RadioImage image;
  for (const sim::ImageBlock& block : sim::sampleBlocks()) {
    // A sample block longer than BlockSize is cut into pieces, each stored under its own address,
    // because the image is kept by block.
    for (int at = 0; at < block.bytes.size(); at += BlockSize) {
      const quint16 address = quint16(block.address + at);
      // The calibration blocks, both ends of the range included, stay out of the image, so the
      // round trip does not expect them back.
      if (address < CalibrationBlockA || address > CalibrationBlockC)
        image.setBytes(address, block.bytes.mid(at, BlockSize));
    }
  }
  // Model and band are set after the copying, so these values hold whatever the sample blocks
  // contain.
  image.setBytes(ModelIdBlock, modelIdBlock(0));
  image.setBytes(BandBlock, bandBlock("400-470MHz").value());
  return image;
}

}  // namespace

// Codeplug travels through a QTest column, which stores its values by meta type; the declaration
// has to stand at global scope and before that use.
Q_DECLARE_METATYPE(Codeplug)

class CodeplugTest : public QObject {
  Q_OBJECT
 private slots:
  void sampleRadioComesBackByteForByte() {
    const RadioImage image = sampleImage();
    const Codeplug codeplug = codeplugOf(image);
    QCOMPARE(codeplug.identity.userName, std::optional<QString>("DEMO"));
    QCOMPARE(codeplug.identity.model, std::optional<int>(0));
    QCOMPARE(codeplug.identity.band, std::optional<QString>("400-470MHz"));
    QVERIFY(codeplug.settings && codeplug.rental);
    QVERIFY(codeplug.channels[0].exists());
    const Result<RadioImage> again = imageOf(codeplug);
    QVERIFY2(again, qPrintable(again.problem().what));
    // The loop follows the addresses of the source image, so it shows that nothing was lost or
    // changed. Reading the new image once more then compares the values as a whole.
    for (const quint16 address : image.addresses())
      QCOMPARE(test::hexOf(again->bytes(address)), test::hexOf(image.bytes(address)));
    QCOMPARE(codeplugOf(*again), codeplug);
  }

  // An image without identification or settings gives a codeplug without them, and an image of
  // erased channel records and nothing else.
  void partsTheImageDoesNotHoldStayOut() {
    RadioImage image;
    image.setBytes(UserNameBlock, nameBlock("A").value());
    const Codeplug codeplug = codeplugOf(image);
    QVERIFY(!codeplug.settings && !codeplug.rental && !codeplug.identity.factoryDate);
    QVERIFY(!codeplug.channels[5].exists());
    const Result<RadioImage> again = imageOf(codeplug);
    QVERIFY(again);
    QVERIFY(!again->holds(SettingsBlockA) && !again->holds(RentalDtmfBlock));
    QCOMPARE(again->bytes(UserNameBlock), image.bytes(UserNameBlock));
    // Channel 6 is channels[5], as the array counts from 0 and the addresses from 1. Its record is
    // written as all FF even though the source image held no channel blocks.
    QCOMPARE(again->recordBytes(channelAddress(6)), QByteArray(RecordSize, char(0xFF)));
  }

  void channelOfValuesGetsItsRecord() {
    Channel channel = newChannel();
    // Frequencies count in units of 10 Hz, so 43512500 is 435.12500 MHz, and the tone 670 is 67.0
    // Hz in tenths.
    channel.rxFrequency = ChannelField<qint64>::of(43512500);
    channel.txFrequency = ChannelField<qint64>::of(43512500);
    channel.txTone = ChannelField<Tone>::of(Tone::ctcss(670));
    const Encoded record = encodeChannel(1, channel);
    QVERIFY2(record, qPrintable(test::refusalOf(record)));
    QCOMPARE(test::hexOf(record).left(16), QString("4351250043512500"));
    // Decoding and encoding again must give the same bytes, which covers the tone and the flags
    // that the line above leaves out.
    QCOMPARE(encodeChannel(1, decodeChannel(record.value())).value(), record.value());
  }

  void valueWithoutEncodingRefusesTheImage_data() {
    QTest::addColumn<Codeplug>("codeplug");
    QTest::addColumn<QString>("named");
    Codeplug codeplug;
    codeplug.identity.userName = QStringLiteral("张三");
    QTest::newRow("user name") << codeplug << "张三";
    // Starting from a fresh codeplug leaves one unencodable value per row; otherwise the message
    // could be about the value of an earlier row.
    codeplug = Codeplug();
    codeplug.identity.salesDate = QStringLiteral("2016-05-10");
    QTest::newRow("sales date") << codeplug << "2016-05-10";
    codeplug = Codeplug();
    codeplug.rental = RentalDtmfValues{0, 0, 0, 0, QStringLiteral("12E")};
    QTest::newRow("DTMF code") << codeplug << "12E";
  }
  void valueWithoutEncodingRefusesTheImage() {
    QFETCH(Codeplug, codeplug);
    QFETCH(QString, named);
    const Result<RadioImage> image = imageOf(codeplug);
    QVERIFY(!image);
    QVERIFY2(image.problem().what.contains(named), qPrintable(image.problem().what));
  }
};

QTEST_GUILESS_MAIN(CodeplugTest)
#include "tst_Codeplug.moc"
