/*
 * Checks the conversion of hex text to bytes and back, the search for the first pair that is not
 * hex, and the short form in which a message quotes a long reply. Each test function takes its
 * cases from the _data function of the same name, and bytesToHex also runs its result back through
 * HexToBytes.
 */
#include <QtTest>

#include "base/HexText.h"

using q5::BytesToHex;
using q5::HexToBytes;

class HexTextTest : public QObject {
  Q_OBJECT
 private slots:
  void hexToBytes_data() {
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("end frame") << "646F" << QByteArray("\x64\x6F", 2);
    QTest::newRow("mixed case") << "Fc" << QByteArray("\xFC", 1);
    QTest::newRow("lower case") << "0a1b2c3d4e5f" << QByteArray("\x0A\x1B\x2C\x3D\x4E\x5F", 6);
    // A last digit without a partner is left out and is no error: five digits give two bytes, and
    // ok stays true.
    QTest::newRow("odd digit dropped") << "646F1" << QByteArray("\x64\x6F", 2);
    QTest::newRow("one digit") << "7" << QByteArray();
    QTest::newRow("empty") << "" << QByteArray();
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end.
    QTest::newRow("zero and full bytes") << "00FF00" << QByteArray("\x00\xFF\x00", 3);
    QTest::newRow("read request") << "52406008" << QByteArray("\x52\x40\x60\x08", 4);
  }
  void hexToBytes() {
    QFETCH(QString, hex);
    QFETCH(QByteArray, bytes);
    bool ok = false;
    QCOMPARE(HexToBytes(hex, &ok), bytes);
    QVERIFY(ok);
  }

  // Only pairs are examined; the first bad pair refuses the whole text.
  void nonHexPairIsRefused_data() {
    QTest::addColumn<QString>("hex");
    // The index of the first character of the bad pair, not of the bad character: "52G0" gives 2,
    // and "6 4F" gives 0 although the space is at 1.
    QTest::addColumn<qsizetype>("badAt");
    QTest::newRow("letter past F") << "52G0" << qsizetype(2);
    QTest::newRow("space") << "6 4F" << qsizetype(0);
    QTest::newRow("prefix") << "0x12" << qsizetype(0);
    QTest::newRow("sign") << "+1" << qsizetype(0);
    // Unicode counts these as digits, but only ASCII hex digits may pass.
    QTest::newRow("full-width digits") << QString::fromUtf8("５２") << qsizetype(0);
    QTest::newRow("arabic-indic digit") << QString::fromUtf8("0٣") << qsizetype(0);
    QTest::newRow("bad last pair") << "646F6Z" << qsizetype(4);
  }
  void nonHexPairIsRefused() {
    QFETCH(QString, hex);
    QFETCH(qsizetype, badAt);
    // Starts as true, so the test sees that the function itself clears it.
    bool ok = true;
    QVERIFY(HexToBytes(hex, &ok).isEmpty());
    QVERIFY(!ok);
    QCOMPARE(q5::firstBadHexPair(hex), badAt);
  }

  void bytesToHex_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("hex");
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("acknowledge") << QByteArray("\x06", 1) << "06";
    QTest::newRow("upper case") << QByteArray("\xFC\xab\x00", 3) << "FCAB00";
    QTest::newRow("reply head") << QByteArray("W@P\x08", 4) << "57405008";
  }
  void bytesToHex() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, hex);
    QCOMPARE(BytesToHex(bytes), hex);
    QCOMPARE(HexToBytes(hex), bytes);
  }

  // A message quotes a long reply by its first 32 bytes and its length.
  void quotedHex_data() {
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("quoted");
    const QString ellipsis(u'\u2026');
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("short reply") << "0606"
                                 << "0606";
    QTest::newRow("32 bytes, whole") << QString(64, u'A') << QString(64, u'A');
    QTest::newRow("33 bytes, cut")
        << QString(64, u'A') + "BC" << QString(64, u'A') + ellipsis + " (33 bytes)";
    // 16384 digits are 8192 bytes; the first 64 digits, 32 bytes, are shown.
    QTest::newRow("flooded line") << QString(16384, u'F')
                                  << QString(64, u'F') + ellipsis + " (8192 bytes)";
  }
  void quotedHex() {
    QFETCH(QString, hex);
    QFETCH(QString, quoted);
    QCOMPARE(q5::quotedHex(hex), quoted);
  }
};

QTEST_GUILESS_MAIN(HexTextTest)
#include "tst_HexText.moc"
