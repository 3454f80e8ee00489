/*
 * Pins the bytes of the frames exchanged with the radio against literal hex. Requests are built
 * from an address, and for a write also from data; the handshake is built from a word. In the
 * other direction a received reply is first recognised and then stripped to its data. The
 * addresses come from the memory map, so a changed constant there fails here as well.
 */
#include <QtTest>

#include "base/HexText.h"
#include "radio/MemoryMap.h"

using namespace q5::memorymap;
using q5::BytesToHex;
using q5::HexToBytes;

class FramesTest : public QObject {
  Q_OBJECT
 private slots:
  void readRequestNamesTheBlock_data() {
    // The addresses are cast to int in the rows below because Qt Test checks that each value has
    // exactly the type of its column.
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("frame");
    // The frame is 52, the letter R, then the address with its high byte first, then the length
    // 08: 52 4060 08.
    QTest::newRow("sales date") << int(SalesDateBlock) << "52406008";
    QTest::newRow("administrator") << int(AdministratorBlock) << "52406808";
    QTest::newRow("factory date") << int(FactoryDateBlock) << "52404008";
    QTest::newRow("user") << int(UserNameBlock) << "52404808";
    QTest::newRow("password") << int(PasswordBlock) << "52405008";
    QTest::newRow("model") << int(ModelIdBlock) << "52407008";
    QTest::newRow("band") << int(BandBlock) << "52407808";
    QTest::newRow("rental") << int(RentalDtmfBlock) << "52409008";
    QTest::newRow("settings A") << int(SettingsBlockA) << "52408008";
    QTest::newRow("settings B") << int(SettingsBlockB) << "52408808";
    QTest::newRow("channel 1") << int(channelAddress(1)) << "52410008";
    QTest::newRow("channel 1, second half")
        << int(channelAddress(1) + ChannelSecondBlockOffset) << "52410808";
    // Channel records lie 16 bytes apart from 4100, so channel 10 is at 4100 + 9 * 10 hex = 4190.
    QTest::newRow("channel 10") << int(channelAddress(10)) << "52419008";
    QTest::newRow("channel 16, second half")
        << int(channelAddress(16) + ChannelSecondBlockOffset) << "5241F808";
  }
  void readRequestNamesTheBlock() {
    QFETCH(int, address);
    QFETCH(QString, frame);
    QCOMPARE(BytesToHex(readRequest(quint16(address))), frame);
  }

  void writeRequestCarriesTheData() {
    // A write begins with 57, the letter W, and goes on like a read request with address and
    // length, followed by the eight data bytes.
    QCOMPARE(BytesToHex(writeRequest(SettingsBlockB, HexToBytes("FF0003020201050A"))),
             QString("574088"
                     "08"
                     "FF0003020201050A"));
  }

  void handshakeUsesTheWordInUpperAndLowerCase_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("reply");
    QTest::newRow("default word") << "TARVOS"
                                  << "02544152564F53"
                                  << "06746172766F73";
    // The case of the given word does not matter: the request carries it in capitals after 02, and
    // the reply is expected in small letters after 06.
    QTest::newRow("word given in lower case") << "tarvos"
                                              << "02544152564F53"
                                              << "06746172766F73";
  }
  void handshakeUsesTheWordInUpperAndLowerCase() {
    QFETCH(QString, word);
    QFETCH(QString, frame);
    QFETCH(QString, reply);
    QCOMPARE(BytesToHex(handshakeFrame(word)), frame);
    QCOMPARE(BytesToHex(handshakeReply(word)), reply);
    // The size constant must equal the length of this reply, here one leading byte and six
    // letters.
    QCOMPARE(handshakeReply(word).size(), HandshakeReplySize);
  }

  void readReplyIsJudgedByItsFirstByteOnly_data() {
    QTest::addColumn<QString>("rxHex");
    QTest::addColumn<bool>("isReply");
    QTest::addColumn<QString>("data");
    QTest::newRow("full reply") << "5740600820160510123045FF" << true << "20160510123045FF";
    // The echoed address is not compared with a request, so a caller that depends on it has to
    // check it separately.
    QTest::newRow("other address echoed")
        << "5741230820160510123045FF" << true << "20160510123045FF";
    QTest::newRow("acknowledge") << "06" << false << "";
    QTest::newRow("nothing") << "" << false << "";
  }
  void readReplyIsJudgedByItsFirstByteOnly() {
    QFETCH(QString, rxHex);
    QFETCH(bool, isReply);
    QFETCH(QString, data);
    QCOMPARE(isReadReply(HexToBytes(rxHex)), isReply);
    // Data is taken only from a frame recognised as a reply, since it starts after four header
    // bytes that a lone 06 or an empty answer does not have.
    if (isReply) QCOMPARE(BytesToHex(readReplyData(HexToBytes(rxHex))), data);
  }
};

QTEST_GUILESS_MAIN(FramesTest)
#include "tst_Frames.moc"
