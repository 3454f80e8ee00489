/*
 * Exercises the limits of three settings objects without widgets: a list index, a text length and
 * a stepped number. Each slot builds its own object, pushes it past a limit and reads the state
 * back.
 */
#include <QSignalSpy>
#include <QtTest>

#include "controls/ControlState.h"

using q5::ListSetting;
using q5::TextSetting;
using q5::UpDownSetting;

class ControlStateTest : public QObject {
  Q_OBJECT
 private slots:
  void listIndexOutsideTheListSelectsNothing_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("expected");
    QTest::newRow("first") << 0 << 0;
    QTest::newRow("last") << 2 << 2;
    QTest::newRow("past the end") << 3 << -1;
    QTest::newRow("negative") << -5 << -1;
  }
  void listIndexOutsideTheListSelectsNothing() {
    QFETCH(int, index);
    QFETCH(int, expected);
    ListSetting list({"a", "b", "c"}, 1);
    list.setIndex(index);
    QCOMPARE(list.index(), expected);
    // A list with nothing selected gives an empty text. The condition also keeps at() from being
    // called with -1, which is out of range.
    QCOMPARE(list.text(), expected < 0 ? QString() : list.entries().at(expected));
  }

  void rebuildingKeepsTheIndexWhereItStillExists() {
    ListSetting list({"a", "b", "c", "d", "e", "f"}, 5);
    list.setEntries({"A", "B", "C", "D", "E", "F", "G"});
    QCOMPARE(list.index(), 5);
    QCOMPARE(list.text(), QString("F"));
    // The spy is attached after the first rebuild, so it counts just the change from 5 to -1 when
    // the list shrinks to two entries.
    QSignalSpy spy(&list, &ListSetting::indexChanged);
    list.setEntries({"x", "y"});
    QCOMPARE(list.index(), -1);
    QCOMPARE(spy.count(), 1);
  }

  void textIsCutAtItsMaximumLength() {
    TextSetting text(QString(), 4);
    text.setText("123456");
    QCOMPARE(text.text(), QString("1234"));
  }

  void upDownStaysInItsRange() {
    UpDownSetting minutes(0, 50, 10, 0);
    minutes.stepDown();
    QCOMPARE(minutes.value(), 0);
    // Five steps of 10 reach 50; the other two must leave the value there, neither passing the
    // maximum nor wrapping to 0.
    for (int i = 0; i < 7; ++i) minutes.stepUp();
    QCOMPARE(minutes.value(), 50);
  }
};

QTEST_GUILESS_MAIN(ControlStateTest)
#include "tst_ControlState.moc"
