/*
 * Pasted text goes through q5::filterTypedText together with a key filter, and both the surviving
 * text and the moved cursor are compared with the expected ones. The _data slot fills a table, and
 * Qt Test then runs the slot of the same name once for each row. Cursor positions count UTF-16
 * units, so a character outside the basic plane moves the cursor by two.
 */
#include <QtTest>

#include "app/TypedText.h"
#include "edit/FunctionSettings.h"
#include "info/DeviceInfo.h"

using q5::KeyFilter;
using q5::TypedText;

// The table columns carry the filter in a QVariant, so its type has to be known to Qt's meta-type
// system before addColumn and QFETCH use it.
Q_DECLARE_METATYPE(KeyFilter)

class TypedTextTest : public QObject {
  Q_OBJECT
 private slots:
  void pastedTextPassesTheKeyFilter_data() {
    QTest::addColumn<KeyFilter>("filter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<int>("takenCursor");

    const KeyFilter password = q5::passwordKey;
    const KeyFilter dtmf = q5::dtmfCodeKey;
    const KeyFilter userName = q5::userNameKey;
    QTest::newRow("password keeps digits, star and hash") << password << "12*#" << 4 << "12*#" << 4;
    QTest::newRow("password drops letters") << password << "12ab34" << 6 << "1234" << 4;
    // The x at index 2 lies behind the cursor at 1, so dropping it moves nothing. In the row
    // above, both letters lie before the cursor, which goes from 6 to 4.
    QTest::newRow("cursor before a dropped letter stays") << password << "12x" << 1 << "12" << 1;
    QTest::newRow("backspace is no character") << password << QString("1\b2") << 3 << "12" << 2;
    QTest::newRow("DTMF turns a to d upper case") << dtmf << "a*d#" << 4 << "A*D#" << 4;
    QTest::newRow("DTMF drops E") << dtmf << "1E2" << 3 << "12" << 2;
    QTest::newRow("user name keeps ASCII") << userName << "Ann 7" << 5 << "Ann 7" << 5;
    // The cursor stands between the two Chinese characters: one dropped unit lies before it, so 3
    // becomes 2.
    QTest::newRow("user name drops Chinese") << userName << "ab中文cd" << 3 << "abcd" << 2;
    // The emoji takes two units, so the text is 4 units long. Dropping just one half would leave
    // an invalid string.
    QTest::newRow("user name drops both halves of a surrogate pair")
        << userName << QString("a") + QString::fromUcs4(U"\U0001F600") + "b" << 4 << "ab" << 2;
    QTest::newRow("empty") << password << "" << 0 << "" << 0;
  }
  void pastedTextPassesTheKeyFilter() {
    QFETCH(KeyFilter, filter);
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(QString, taken);
    QFETCH(int, takenCursor);
    const TypedText typed = q5::filterTypedText(text, cursor, filter);
    QCOMPARE(typed.text, taken);
    QCOMPARE(typed.cursor, takenCursor);
  }
};

QTEST_GUILESS_MAIN(TypedTextTest)
#include "tst_TypedText.moc"
