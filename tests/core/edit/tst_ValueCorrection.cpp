/*
 * Checks how a corrected value is reported: whether the typed text and the resulting one count as
 * different values, and which sentence tells the user about it. The sentence is made from wordings
 * installed for the whole program, so the language test loads a language file, installs its words
 * and relies on cleanup() to take them out again.
 */
#include <QtTest>

#include "TestPaths.h"
#include "base/Wording.h"
#include "edit/ValueCorrection.h"
#include "lang/LanguageFile.h"

using namespace q5;

class ValueCorrectionTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this after each data row too, so the words of one language reach neither the
  // next row nor theTypedTextIsNotFilledIn, which expects English.
  void cleanup() { installWordings({}); }

  void whetherTheValueChanged_data() {
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("changed");
    QTest::newRow("held to the band") << QChar('.') << "999"
                                      << "470.00000" << true;
    QTest::newRow("onto the raster") << QChar(',') << "435,1234"
                                     << "435,12500" << true;
    // Spelling alone is no change: zeros added at the end or dropped from the front leave 435.125
    // the same number, while 435,1234 to 435,12500 above is another one.
    QTest::newRow("written in full") << QChar('.') << "435.125"
                                     << "435.12500" << false;
    QTest::newRow("leading zero") << QChar('.') << "0435.125"
                                  << "435.12500" << false;
    QTest::newRow("whole number") << QChar(',') << "67"
                                  << "67,0" << false;
    QTest::newRow("rounded") << QChar('.') << "88.55"
                             << "88.6" << true;
    QTest::newRow("sign dropped") << QChar('.') << "-60"
                                  << "60.0" << true;
    // An unfinished code that ends as OFF has to be reported; an empty text also ends as OFF, but
    // there nothing the user typed was lost.
    QTest::newRow("unfinished DCS code") << QChar('.') << "D023"
                                         << "OFF" << true;
    QTest::newRow("DCS code kept") << QChar('.') << "D023N"
                                   << "D023N" << false;
    QTest::newRow("off word kept") << QChar('.') << "OFF"
                                   << "OFF" << false;
    QTest::newRow("nothing typed") << QChar('.') << ""
                                   << "OFF" << false;
  }
  void whetherTheValueChanged() {
    QFETCH(QChar, separator);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QFETCH(bool, changed);
    QCOMPARE(changesValue(typed, result, separator), changed);
  }

  // The status bar's words in each language, the column's header as the grid shows it.
  void textInEachLanguage_data() {
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("withoutBand");
    QTest::addColumn<QString>("text");
    QTest::newRow("English") << "eng_dll"
                             << "RX freq" << false << "Channel 3 RX freq: 999 became 470.00000.";
    QTest::newRow("Simplified Chinese")
        << "cha_dll"
        << "接收频率" << false << "信道 3 的接收频率：999 已改为 470.00000。";
    QTest::newRow("Traditional Chinese")
        << "ty"
        << "接收頻率" << false << "信道 3 的接收頻率：999 已改為 470.00000。";
    // With no band selected the value was fitted to the raster alone, and the sentence has to say
    // so.
    QTest::newRow("English, no band")
        << "eng_dll"
        << "RX freq" << true
        << "Channel 3 RX freq: 999 became 470.00000 on the channel raster; no band is selected, "
           "so it was not checked against a band.";
    QTest::newRow("Simplified Chinese, no band")
        << "cha_dll"
        << "接收频率" << true
        << "信道 3 的接收频率：999 已按信道步进改为 470.00000；未选择频段，所以未按频段检查。";
  }
  void textInEachLanguage() {
    QFETCH(QString, baseName);
    QFETCH(QString, header);
    QFETCH(bool, withoutBand);
    QFETCH(QString, text);
    const std::optional<LanguageTable> language =
        loadLanguageFile(baseName, {test::sourceDir() + "/lang"});
    QVERIFY(language);
    installWordings(wordingsFrom(*language));
    // The second field, 3, is the channel number that the sentence names.
    const ValueCorrection correction{1, 3, header, "999", "470.00000", withoutBand};
    QCOMPARE(correction.text(), text);
  }

  // A typed text is put in as it is, even one that holds a blank's sign.
  void theTypedTextIsNotFilledIn() {
    // With chained QString::arg calls the next value would land in this %1, since arg replaces the
    // lowest-numbered marker that is left.
    const ValueCorrection correction{2, 5, "RX tone", "%1", "OFF", false};
    QCOMPARE(correction.text(), QString("Channel 5 RX tone: %1 became OFF."));
  }
};

QTEST_GUILESS_MAIN(ValueCorrectionTest)
#include "tst_ValueCorrection.moc"
