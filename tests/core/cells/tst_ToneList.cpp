/*
 * Verifies the tone list behind a chooser: its fixed layout, the order of its entries and the
 * choice between a point copy and a comma copy. Entry 0 is the off word, 1 to 58 are CTCSS tones,
 * 59 to 165 normal DCS codes and 166 to 272 the inverted ones. Callers can address entries by
 * number, so an insertion or removal shifts all that follow and breaks these tests.
 */
#include <QtTest>

#include "cells/ToneList.h"

using namespace q5;

class ToneListTest : public QObject {
  Q_OBJECT
 private slots:
  void entriesInListOrder_data() {
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("text");
    QTest::newRow("off word") << QChar('.') << 0 << "Off";
    QTest::newRow("first CTCSS") << QChar('.') << 1 << "56.0";
    QTest::newRow("67.0") << QChar('.') << 9 << "67.0";
    QTest::newRow("last CTCSS") << QChar('.') << 58 << "254.1";
    QTest::newRow("first CTCSS, comma") << QChar(',') << 1 << "56,0";
    QTest::newRow("69.3, comma") << QChar(',') << 10 << "69,3";
    QTest::newRow("last CTCSS, comma") << QChar(',') << 58 << "254,1";
    // Both DCS blocks hold 107 entries (59 to 165 and 166 to 272), so a normal code and its
    // inverted twin are 107 apart: D017N is 59, D017I is 166.
    QTest::newRow("first DCS normal") << QChar('.') << 59 << "D017N";
    QTest::newRow("last DCS normal") << QChar('.') << 165 << "D754N";
    QTest::newRow("first DCS inverted") << QChar(',') << 166 << "D017I";
    QTest::newRow("last DCS inverted") << QChar(',') << 272 << "D754I";
  }
  void entriesInListOrder() {
    QFETCH(QChar, separator);
    QFETCH(int, entry);
    QFETCH(QString, text);
    const QStringList list = toneChooserEntries(separator, "Off");
    QCOMPARE(list.size(), kToneListSize);
    QCOMPARE(list.at(entry), text);
  }

  // A mistyped tone or code in the lists shows up as a break in their order.
  void tonesAndCodesAscend() {
    const QStringList list = pointToneList("Off");
    // Starting at the second tone keeps the off word out of the comparison, and stopping before
    // the first DCS entry keeps out texts that are no numbers.
    for (int entry = kFirstCtcssEntry + 1; entry < kFirstNormalDcsEntry; ++entry) {
      QVERIFY2(list.at(entry - 1).toDouble() < list.at(entry).toDouble(),
               qPrintable(list.at(entry)));
    }
    // DCS codes are octal, so a digit 8 or 9 is a typing error. The fixed width of three digits
    // also makes the plain string comparison below agree with numeric order.
    const QRegularExpression dcs("^D[0-7]{3}N$");
    for (int entry = kFirstNormalDcsEntry; entry < kFirstInvertedDcsEntry; ++entry) {
      QVERIFY2(dcs.match(list.at(entry)).hasMatch(), qPrintable(list.at(entry)));
      if (entry > kFirstNormalDcsEntry) QVERIFY(list.at(entry - 1) < list.at(entry));
      QString inverted = list.at(entry);
      inverted.back() = 'I';
      // Changing the last letter of a normal code must give the entry at the same place in the
      // inverted block.
      QCOMPARE(list.at(entry - kFirstNormalDcsEntry + kFirstInvertedDcsEntry), inverted);
    }
  }

  void chooserTakesTheCopyOfTheSystemSeparator_data() {
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("ctcss");
    QTest::newRow("point") << QChar('.') << "67.0";
    QTest::newRow("comma") << QChar(',') << "67,0";
    // U+066B is the Arabic decimal separator; it stands for a system separator that is neither
    // point nor comma and falls back to the point copy.
    QTest::newRow("anything else") << QChar(0x066B) << "67.0";
  }
  void chooserTakesTheCopyOfTheSystemSeparator() {
    QFETCH(QChar, separator);
    QFETCH(QString, ctcss);
    const QStringList list = toneChooserEntries(separator, "关");
    QCOMPARE(list.at(0), QString("关"));
    QCOMPARE(list.at(9), ctcss);
    QCOMPARE(list, ctcss.contains(',') ? commaToneList("关") : pointToneList("关"));
  }

  void copiesDifferOnlyInTheirCtcssEntries() {
    const QStringList point = pointToneList(designOffWord());
    const QStringList comma = commaToneList(designOffWord());
    QCOMPARE(point.at(0), QString("禁用"));
    for (int entry = 0; entry < kToneListSize; ++entry) {
      // The replacement works in place, so it is done on a copy of the entry. The off word and the
      // DCS codes contain no point and must therefore be equal in both lists.
      QCOMPARE(comma.at(entry), QString(point.at(entry)).replace('.', ','));
    }
  }
};

QTEST_GUILESS_MAIN(ToneListTest)
#include "tst_ToneList.moc"
