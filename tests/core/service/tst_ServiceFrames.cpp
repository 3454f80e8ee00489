/*
 * Checks the frames sent in the radio's service mode and the values worked out from its answers,
 * with all frames written as hex text. The handshake, aging and supply tests compare fixed byte
 * strings. For the supply, an answer gives four readings, the readings give one value, and a range
 * check decides whether that value may be stored. For the duty block, an answer and a chosen class
 * give a change that is either a frame to write, a block to leave alone or a refusal with a
 * reason.
 */
#include <QtTest>

#include "base/HexText.h"
#include "service/ServiceFrames.h"

using namespace q5;
using namespace q5::serviceframes;

namespace {

// A duty block answer: 57, count 12, address 01B0, d0..d15 and a last byte that is not sent
// back. d7 and d10 are given, the other bytes are fixed filler.
QString dutyAnswer(const QString& d7, const QString& d10, const QString& d14, const QString& d15) {
  // The count 12 is hex for 18: two address bytes and the sixteen bytes d0 to d15. The seven
  // filler bytes in front put the first argument at d7; two more lead to d10 and three more to
  // d14.
  return "571201B0" + QString("28303840485058") + d7 + "5A50" + d10 + "463C32" + d14 + d15 + "9B";
}

QString dutyWrite(const QString& d7, const QString& d10, const QString& d14, const QString& d15) {
  // Two hex characters are one byte, so this removes the closing 9B. The header can stay because
  // the write has the same command, count and address as the answer.
  return dutyAnswer(d7, d10, d14, d15).chopped(2);
}

}  // namespace

// The frames of the radio's service mode and the values computed from its answers.
class ServiceFramesTest : public QObject {
  Q_OBJECT
 private slots:
  void handshakeCarriesTheWordAndTheReplyItsCheck_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("reply");
    // The frame has the word in upper case and the reply has it in lower case. The reply's last
    // byte is the XOR of its letters: 74, 61, 72, 76, 6F and 73 give 0D.
    QTest::newRow("TARVOS") << "TARVOS"
                            << "0206544152564F53"
                            << "0606746172766F730D";
    // The word is given in lower case here, yet the frame must still have capitals, so the case of
    // the argument does not matter.
    QTest::newRow("word given in lower case") << "qmradi"
                                              << "0206514D52414449"
                                              << "0606716D7261646902";
  }
  void handshakeCarriesTheWordAndTheReplyItsCheck() {
    QFETCH(QString, word);
    QFETCH(QString, frame);
    QFETCH(QString, reply);
    QCOMPARE(BytesToHex(serviceHandshakeFrame(word)), frame);
    QCOMPARE(BytesToHex(serviceHandshakeReply(word)), reply);
  }

  void agingSendsTwiceTheAgingFrequency() {
    // The count 08 covers the same four bytes sent twice.
    QCOMPARE(BytesToHex(agingFrame()), QString("56084556750045567500"));
  }

  // The calibration value is the readings' average less 33; only 64 to 112 is stored.
  void supplyCalibration_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("accepted");
    // The readings 80 to 83 are hex and add up to 518. A quarter of that is 129.5, less 33 is
    // 96.5, and the fraction is dropped to give 96. The trailing zeros show that an answer may be
    // longer than the five bytes needed.
    QTest::newRow("readings 80 to 83") << "5480818283" + QString(30, '0') << 96 << true;
    // This row and the next stand on both sides of the lower limit: 387 gives 63.75, cut to 63 and
    // refused, while 388 gives exactly 64. The sums 583 and 584 do the same at the upper limit
    // with 112 and 113.
    QTest::newRow("sum 387") << "5460616161" << 63 << false;
    QTest::newRow("sum 388") << "5461616161" << 64 << true;
    QTest::newRow("sum 583") << "5491929292" << 112 << true;
    QTest::newRow("sum 584") << "5492929292" << 113 << false;
  }
  void supplyCalibration() {
    QFETCH(QString, answer);
    QFETCH(int, value);
    QFETCH(bool, accepted);
    const auto readings = supplyReadings(HexToBytes(answer));
    QVERIFY(readings);
    QCOMPARE(supplyCalibrationValue(*readings), value);
    QCOMPARE(supplyValueAccepted(value), accepted);
  }

  void supplyCalibrationWriteAddresses01BE() {
    // The count 03 covers the two address bytes and the value, where 96 is 60 in hex. Address 01BE
    // is 01B0 plus 14, the place of d14 in the duty block.
    QCOMPARE(BytesToHex(supplyCalibrationWrite(96)), QString("570301BE60"));
  }

  void supplyAnswerMustBe54AndFourReadings_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("busy") << BytesToHex(BusyReply);
    QTest::newRow("another command") << "5580818283";
    QTest::newRow("three readings") << "54808182";
    QTest::newRow("empty") << "";
  }
  void supplyAnswerMustBe54AndFourReadings() {
    QFETCH(QString, answer);
    QVERIFY(!supplyReadings(HexToBytes(answer)));
  }

  // d7 and d10 move by 10 per class step, d15 takes the class; the rest goes back as it came.
  void dutyClassChange_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("classIndex");
    QTest::addColumn<QString>("write");
    // A higher class lowers both values: two steps up take 20 from 100, so hex 64 becomes 50.
    // Going down raises them, as in the next row, where three steps turn 46 into 64.
    QTest::newRow("class 0 to 2: 20 lower")
        << dutyAnswer("64", "64", "0D", "00") << 2 << dutyWrite("50", "50", "0D", "02");
    QTest::newRow("class 3 to 0: 30 higher")
        << dutyAnswer("46", "28", "0D", "03") << 0 << dutyWrite("64", "46", "0D", "00");
    QTest::newRow("the same class writes the block back")
        << dutyAnswer("64", "64", "0D", "01") << 1 << dutyWrite("64", "64", "0D", "01");
    // E1 is 225, and three steps down add 30 to make 255, the highest value that one byte can
    // hold.
    QTest::newRow("down to 0 and up to 255")
        << dutyAnswer("1E", "E1", "0D", "03") << 0 << dutyWrite("3C", "FF", "0D", "00");
  }
  void dutyClassChange() {
    QFETCH(QString, answer);
    QFETCH(int, classIndex);
    QFETCH(QString, write);
    const DutyBlockChange change = dutyBlockChange(HexToBytes(answer), classIndex);
    QCOMPARE(change.action, DutyBlockChange::Action::Write);
    QCOMPARE(BytesToHex(change.frame), write);
  }

  void dutyBlockLeftAloneOrRefused_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("classIndex");
    QTest::addColumn<DutyBlockChange::Action>("action");
    QTest::addColumn<QString>("reason");
    QTest::newRow("marker FF") << dutyAnswer("64", "64", "FF", "00") << 1
                               << DutyBlockChange::Action::LeaveAlone << "d14 is FF";
    // The classes are numbered 0 to 3, so with 04 in d15 there is no known class from which to
    // count the steps.
    QTest::newRow("class 4") << dutyAnswer("64", "64", "0D", "04") << 1
                             << DutyBlockChange::Action::LeaveAlone << "d15 is 04";
    QTest::newRow("no class selected") << dutyAnswer("64", "64", "0D", "00") << -1
                                       << DutyBlockChange::Action::Refuse << "不常发射";
    QTest::newRow("class past the list")
        << dutyAnswer("64", "64", "0D", "00") << 4 << DutyBlockChange::Action::Refuse << "none of";
    // Three steps up take 30 from 10. The result is neither wrapped nor cut to 0, and the whole
    // change is refused although d10 would fit with 70.
    QTest::newRow("d7 below 0") << dutyAnswer("0A", "64", "0D", "00") << 3
                                << DutyBlockChange::Action::Refuse << "d7 -20 (from 10)";
    QTest::newRow("d10 above 255") << dutyAnswer("64", "FA", "0D", "03") << 0
                                   << DutyBlockChange::Action::Refuse << "d10 280 (from 250)";
    QTest::newRow("not a duty block")
        << BytesToHex(BusyReply) << 0 << DutyBlockChange::Action::Refuse << "not a duty block";
  }
  void dutyBlockLeftAloneOrRefused() {
    QFETCH(QString, answer);
    QFETCH(int, classIndex);
    QFETCH(DutyBlockChange::Action, action);
    QFETCH(QString, reason);
    const DutyBlockChange change = dutyBlockChange(HexToBytes(answer), classIndex);
    QCOMPARE(change.action, action);
    // No frame may come with these outcomes, so a caller that looked at the frame alone would
    // still have nothing to send.
    QVERIFY(change.frame.isEmpty());
    QVERIFY2(change.reason.contains(reason), qPrintable(change.reason));
  }

  void dutyClassesAreTheFourEntries() {
    // The order matters as well as the words: the position in this list is the class index written
    // to d15 and used to count the steps.
    QCOMPARE(dutyClasses(), (QStringList{"不常发射", "较常发射", "常常发射", "超常发射"}));
  }
};

QTEST_GUILESS_MAIN(ServiceFramesTest)
#include "tst_ServiceFrames.moc"
