/*
 * Checks that the search for a control character and the escaping agree on the same texts: where
 * the position is 0, the text comes out unchanged.
 */
#include <QtTest>

#include "base/ShownText.h"

using namespace q5;

// A name read from a radio may hold any byte: shown, its control characters are escapes, and
// every other character stays.
class ShownTextTest : public QObject {
  Q_OBJECT
 private slots:
  void controlCharactersAreEscaped_data() {
    QTest::addColumn<QString>("text");
    // Counted from 1, with 0 for none: in "AB\tC" the tab is at 3. Of several controls the first
    // counts, so "A\r\nB" gives 2.
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "DEMO 1~" << 0 << "DEMO 1~";
    QTest::newRow("empty") << "" << 0 << "";
    QTest::newRow("Latin-1 letters and the erased byte") << "\u00E9\u00FF" << 0 << "\u00E9\u00FF";
    QTest::newRow("backslash stays") << "A\\B" << 0 << "A\\B";
    QTest::newRow("tab") << "AB\tC" << 3 << "AB\\tC";
    QTest::newRow("line ends") << "A\r\nB" << 2 << "A\\r\\nB";
    QTest::newRow("escape sequence") << "\x1B[31mX" << 1 << "\\x1B[31mX";
    // The zero character is joined on as a QChar, since a literal holding it would end there.
    QTest::newRow("NUL") << QString("AB") + QChar(0) + "C" << 3 << "AB\\x00C";
    QTest::newRow("DEL") << "A\x7F" << 2 << "A\\x7F";
    QTest::newRow("C1 control") << "A\u0085B" << 2 << "A\\x85B";
  }
  void controlCharactersAreEscaped() {
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(QString, shown);
    QCOMPARE(controlCharacterPosition(text), position);
    QCOMPARE(withControlsEscaped(text), shown);
  }
};

QTEST_APPLESS_MAIN(ShownTextTest)
#include "tst_ShownText.moc"
