/*
 * Checks which Qt translation and which user guide belong to each language number. Numbers 1 and 3
 * have a locale, a qtbase file and a guide that share the same suffix. English and numbers outside
 * 1 to 3 give an empty locale and file name together with the English guide.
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
    QTest::addColumn<QString>("guide");
    QTest::newRow("Simplified Chinese") << 1 << "zh_CN"
                                        << "qtbase_zh_CN"
                                        << "guide-zh_CN.html";
    // Qt's built-in texts are already English, so there is no file to load and both names are
    // empty.
    QTest::newRow("English needs none") << 2 << ""
                                        << ""
                                        << "guide-en.html";
    QTest::newRow("Traditional Chinese") << 3 << "zh_TW"
                                         << "qtbase_zh_TW"
                                         << "guide-zh_TW.html";
    // Numbers just below and just above the range check that a bad value falls back to the English
    // guide instead of giving an empty name.
    QTest::newRow("no such language") << 0 << ""
                                      << ""
                                      << "guide-en.html";
    QTest::newRow("past the last language") << 4 << ""
                                            << ""
                                            << "guide-en.html";
  }
  void eachLanguageHasItsQtTranslation() {
    QFETCH(int, language);
    QFETCH(QString, locale);
    QFETCH(QString, fileName);
    QFETCH(QString, guide);
    QCOMPARE(qtTranslationLocale(language), locale);
    QCOMPARE(qtTranslationFileName(language), fileName);
    QCOMPARE(userGuideFileName(language), guide);
  }
};

QTEST_GUILESS_MAIN(QtTranslationTest)
#include "tst_QtTranslation.moc"
