/*
 * Checks that a language number leads to the right Qt translation: the data method fills rows of
 * number, locale and file name, and the test of the same name runs once per row and compares both
 * lookups.
 */
#include <QtTest>

#include "lang/QtTranslation.h"

using namespace q5;

class QtTranslationTest : public QObject {
  Q_OBJECT
 private slots:
  void eachLanguageHasItsQtTranslation_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("Simplified Chinese") << 1 << "zh_CN"
                                        << "qtbase_zh_CN";
    QTest::newRow("English needs none") << 2 << ""
                                        << "";
    QTest::newRow("Traditional Chinese") << 3 << "zh_TW"
                                         << "qtbase_zh_TW";
    QTest::newRow("no such language") << 0 << ""
                                      << "";
    // Numbers 0 and 4 lie just outside the languages 1 to 3 and must give empty strings, not a
    // neighbour's translation.
    QTest::newRow("past the last language") << 4 << ""
                                            << "";
  }
  void eachLanguageHasItsQtTranslation() {
    QFETCH(int, language);
    QFETCH(QString, locale);
    QFETCH(QString, fileName);
    QCOMPARE(qtTranslationLocale(language), locale);
    QCOMPARE(qtTranslationFileName(language), fileName);
  }
};

QTEST_GUILESS_MAIN(QtTranslationTest)
#include "tst_QtTranslation.moc"
