/*
 * Checks how a Problem joins its place, description and advice into one sentence line, how an
 * outer place is put before an inner one, and how Result and Done tell success from failure. The
 * text rows each build a Problem from three strings and compare its text(). The other slots build
 * their values directly and share no state.
 */
#include <QtTest>

#include "base/Result.h"

using namespace q5;

class tst_Result : public QObject {
  Q_OBJECT

 private slots:
  void problemText_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("advice");
    QTest::addColumn<QString>("text");
    // Empty place and advice leave neither a colon nor a trailing space; the missing full stop is
    // added.
    QTest::newRow("what alone") << "no reply"
                                << ""
                                << ""
                                << "no reply.";
    QTest::newRow("placed") << "not a number"
                            << "line 5"
                            << ""
                            << "line 5: not a number.";
    // Each sentence is ended on its own: the description already has its full stop and gets no
    // second one, while the advice lacks one and receives it.
    QTest::newRow("advice") << "The radio did not answer."
                            << ""
                            << "Check the cable"
                            << "The radio did not answer. Check the cable.";
    QTest::newRow("all three") << "no space left on device"
                               << "/tmp/a.tr19"
                               << "Free some space and save again."
                               << "/tmp/a.tr19: no space left on device. Free some space and save "
                                  "again.";
    // A Chinese sentence ends with the Chinese full stop, also after a full-width mark; one that
    // already ends with a mark of either language gets none.
    QTest::newRow("chinese") << QStringLiteral("\u6ca1\u6709\u56de\u7b54") << ""
                             << "" << QStringLiteral("\u6ca1\u6709\u56de\u7b54\u3002");
    // The closing bracket U+FF09 is full-width but ends no sentence, so U+3002 still follows it.
    // The colon after the place and the space before the advice stay ASCII.
    QTest::newRow("chinese, full-width bracket")
        << QStringLiteral("\u4fe1\u9053\uff085\uff09") << "line 3"
        << QStringLiteral("\u8bf7\u68c0\u67e5")
        << QStringLiteral("line 3: \u4fe1\u9053\uff085\uff09\u3002 \u8bf7\u68c0\u67e5\u3002");
    // Chinese characters earlier in the text do not decide the mark: after the ASCII digit 5 the
    // ASCII full stop is expected.
    QTest::newRow("chinese, ending in a number") << QStringLiteral("\u4fe1\u9053 5") << ""
                                                 << "" << QStringLiteral("\u4fe1\u9053 5.");
    QTest::newRow("chinese, already ended")
        << QStringLiteral("\u6ca1\u6709\u56de\u7b54\uff01") << ""
        << "" << QStringLiteral("\u6ca1\u6709\u56de\u7b54\uff01");
  }
  void problemText() {
    QFETCH(QString, what);
    QFETCH(QString, where);
    QFETCH(QString, advice);
    QFETCH(QString, text);
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping;
    // without them the commas in the initializer would split it into several macro arguments.
    QCOMPARE((Problem{what, where, advice}.text()), text);
  }

  void withinPutsTheOuterPlaceFirst() {
    const Problem inner{QStringLiteral("not a number"), QStringLiteral("column 3")};
    QCOMPARE(inner.within(QStringLiteral("line 5")).where, QStringLiteral("line 5, column 3"));
    // With no inner place the outer one stands alone, without a dangling comma and space.
    QCOMPARE(Problem{QStringLiteral("empty")}.within(QStringLiteral("a.tr19")).where,
             QStringLiteral("a.tr19"));
  }

  // A value or a Problem converts implicitly into a Result, so a function can return either
  // directly. The failed Result is asked for its problem and for a fallback through valueOr, not
  // for value().
  void resultHoldsAValueOrAProblem() {
    const Result<int> good = 7;
    QVERIFY(good.ok());
    QCOMPARE(good.value(), 7);
    const Result<int> bad = Problem(QStringLiteral("too large"));
    QVERIFY(!bad);
    QCOMPARE(bad.problem().what, QStringLiteral("too large"));
    QCOMPARE(bad.valueOr(-1), -1);
    // Done carries no value, so a default-constructed one means success; failure is built from a
    // Problem just as for Result.
    const Done done;
    QVERIFY(done.ok());
    const Done failed = Problem(QStringLiteral("busy"));
    QVERIFY(!failed.ok());
    QCOMPARE(failed.problem().text(), QStringLiteral("busy."));
  }
};

// No application object is created, so a slot added here cannot rely on an event loop.
QTEST_APPLESS_MAIN(tst_Result)
#include "tst_Result.moc"
