/*
 * Edits of a text box are checked through q5::filterEdit, which gets the text before and after the
 * edit, the cursor after it, a key filter and a maximum length. The added characters are filtered
 * and then cut to the room left, while text the box already held is not judged again. Each row
 * gives the text and cursor that should remain.
 */
#include <QtTest>

#include "controls/TypedText.h"
#include "edit/FunctionSettings.h"
#include "info/DeviceInfo.h"

using q5::KeyFilter;
using q5::TypedText;

// Qt must know this type as a meta-type for the filter to travel through the test table.
Q_DECLARE_METATYPE(KeyFilter)

class TypedTextTest : public QObject {
  Q_OBJECT
 private slots:
  void addedCharactersPassTheKeyFilter_data() {
    QTest::addColumn<KeyFilter>("filter");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<int>("takenCursor");

    const KeyFilter password = q5::passwordKey;
    const KeyFilter dtmf = q5::dtmfCodeKey;
    const KeyFilter userName = q5::userNameKey;
    QTest::newRow("password takes digits, star and hash") << password << 12 << "1"
                                                          << "12*#" << 4 << "12*#" << 4;
    QTest::newRow("password drops pasted letters") << password << 12 << ""
                                                   << "12ab34" << 6 << "1234" << 4;
    // The x was typed between 1 and 2, leaving the cursor at 2. Once it is dropped, the cursor
    // returns to 1, where it was before the key.
    QTest::newRow("a letter typed in the middle") << password << 12 << "12"
                                                  << "1x2" << 2 << "12" << 1;
    QTest::newRow("backspace is no character")
        << password << 12 << "" << QString("1\b2") << 3 << "12" << 2;
    QTest::newRow("DTMF turns a to d upper case") << dtmf << 4 << ""
                                                  << "a*d#" << 4 << "A*D#" << 4;
    QTest::newRow("DTMF drops E") << dtmf << 4 << "1"
                                  << "1E" << 2 << "1" << 1;
    // The D passes the filter, but four characters are already held, so the new one is lost and
    // the cursor falls back from 5 to 4.
    QTest::newRow("a fifth DTMF character is cut") << dtmf << 4 << "1234"
                                                   << "1234D" << 5 << "1234" << 4;
    // Filtering comes before cutting: e and X go, and 1, A and # fit into four places. Cutting to
    // four characters first would have lost the #.
    QTest::newRow("dropped characters make room in a paste") << dtmf << 4 << ""
                                                             << "1eaX#" << 5 << "1A#" << 3;
    // The box holds 2 of 4 characters, so two of the three pasted letters fit. The c is cut and
    // the old 2 behind the cursor survives; the cursor ends after AB, at 3.
    QTest::newRow("a paste is cut to the room left") << dtmf << 4 << "12"
                                                     << "1abc2" << 4 << "1AB2" << 3;
    // The selected 34 was replaced by ab9. The letters go and the 9 stays, so 12 and 5 enclose it
    // and the cursor moves from 5 to 3.
    QTest::newRow("a paste replaces a selection") << password << 12 << "12345"
                                                  << "12ab95" << 5 << "1295" << 3;
    // The filter would refuse this e if it were typed, but it was there before. Filtering the
    // whole text would silently change a value the user did not touch.
    QTest::newRow("what the box held stays as it is") << dtmf << 4 << "1e"
                                                      << "1e2" << 3 << "1e2" << 3;
    // The text became shorter and nothing was added, so there is nothing to filter and the cursor
    // stays where the deletion left it.
    QTest::newRow("deleting takes nothing away but the deleted") << dtmf << 4 << "1e2"
                                                                 << "12" << 1 << "12" << 1;
    QTest::newRow("user name keeps ASCII") << userName << 7 << ""
                                           << "Ann 7" << 5 << "Ann 7" << 5;
    QTest::newRow("user name drops Chinese") << userName << 7 << "ab"
                                             << "ab中文cd" << 6 << "abcd" << 4;
    QTest::newRow("user name drops both halves of a surrogate pair")
        << userName << 7 << "" << QString("a") + QString::fromUcs4(U"\U0001F600") + "b" << 4 << "ab"
        << 2;
    // A maximum length of 0 means unlimited, not that nothing may be typed.
    QTest::newRow("no limit") << userName << 0 << ""
                              << "abcdefghij" << 10 << "abcdefghij" << 10;
  }
  void addedCharactersPassTheKeyFilter() {
    QFETCH(KeyFilter, filter);
    QFETCH(int, maxLength);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, cursor);
    QFETCH(QString, taken);
    QFETCH(int, takenCursor);
    const TypedText typed = q5::filterEdit(before, after, cursor, filter, maxLength);
    QCOMPARE(typed.text, taken);
    QCOMPARE(typed.cursor, takenCursor);
  }
};

QTEST_GUILESS_MAIN(TypedTextTest)
#include "tst_TypedText.moc"
