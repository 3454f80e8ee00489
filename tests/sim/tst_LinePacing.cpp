#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include "DueTimer.h"
#include "RadioOnCable.h"

using namespace q5;
using namespace q5::sim;
using q5::test::RadioOnCable;

namespace {

// A byte on a 9600-baud line: 10 bits.
constexpr double ByteMs = 10.0 * 1000.0 / 9600.0;
constexpr int WaitLimitMs = 2000;

}  // namespace

// A paced radio never answers faster than a 9600-baud line and its turnaround allow, and the
// timer that paces it never fires early.
class LinePacingTest : public QObject {
  Q_OBJECT
 private slots:
  void dueTimerNeverFiresEarly_data() {
    QTest::addColumn<qint64>("waitNs");
    QTest::newRow("already due") << qint64(0);
    QTest::newRow("a third of a byte") << qint64(350000);
    QTest::newRow("one byte") << qint64(1041667);
    QTest::newRow("a twelve-byte reply") << qint64(12500000);
  }
  void dueTimerNeverFiresEarly() {
    QFETCH(qint64, waitNs);
    DueTimer timer;
    QSignalSpy fired(&timer, &DueTimer::timeout);
    QElapsedTimer clock;
    clock.start();
    timer.start(waitNs);
    QVERIFY(timer.isActive());
    QVERIFY(fired.wait(WaitLimitMs));
    QVERIFY2(clock.nsecsElapsed() >= waitNs, qPrintable(QString::number(clock.nsecsElapsed())));
    QVERIFY(!timer.isActive());
    // It does not fire again: a second firing would be due at once, so a short look is enough.
    QVERIFY(!fired.wait(20));
    QCOMPARE(fired.count(), 1);
  }

  void dueTimerRestartReplacesTheEarlierTime() {
    DueTimer timer;
    QSignalSpy fired(&timer, &DueTimer::timeout);
    timer.start(1000000);
    timer.start(30000000);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(fired.wait(WaitLimitMs));
    QVERIFY2(clock.elapsed() >= 29, qPrintable(QString::number(clock.elapsed())));
    // Once, not once for each start: another firing would be due within the later wait's
    // length, so a look a little longer than that is enough.
    QVERIFY(!fired.wait(40));
    QCOMPARE(fired.count(), 1);
  }

  void stoppedDueTimerStaysSilent() {
    DueTimer timer;
    QSignalSpy fired(&timer, &DueTimer::timeout);
    timer.start(1000000);
    timer.stop();
    QVERIFY(!timer.isActive());
    // It stays silent past the 1 ms it was started for, with time to spare for a late wake-up.
    QVERIFY(!fired.wait(20));
    QCOMPARE(fired.count(), 0);
  }

  // Byte k (from 1) of what comes back cannot arrive before the line has carried the
  // requests' first `leadBytes` bytes, the turnaround and k reply bytes.
  void repliesNeverBeatTheLine_data() {
    QTest::addColumn<QString>("frames");
    QTest::addColumn<int>("latency");
    QTest::addColumn<int>("leadBytes");
    QTest::addColumn<int>("replyBytes");
    QTest::newRow("read") << "52407008" << 0 << 4 << 12;
    QTest::newRow("read, 2 ms turnaround") << "52407008" << 2 << 4 << 12;
    QTest::newRow("write, 2 ms turnaround") << "574100084000000040000000" << 2 << 12 << 1;
    QTest::newRow("hand-shake") << "02544152564F53" << 2 << 7 << 7;
    // The second request is heard while the first reply is on the line; its reply follows.
    QTest::newRow("two reads in one write") << "5240700852407808" << 2 << 4 << 24;
  }
  void repliesNeverBeatTheLine() {
    QFETCH(QString, frames);
    QFETCH(int, latency);
    QFETCH(int, leadBytes);
    QFETCH(int, replyBytes);
    RadioOptions options;
    options.pace = true;
    options.latencyMs = latency;
    RadioOnCable cable(options);
    QList<qint64> arrivalNs;
    QElapsedTimer clock;
    connect(&cable.program, &SerialPortDevice::readyRead, this, [&] {
      // The cable's own handler has taken the bytes already: count them by what it holds.
      while (arrivalNs.size() < cable.received.size()) arrivalNs << clock.nsecsElapsed();
    });

    clock.start();
    // Taken as each byte comes: a wait that slept between looks would take them late, and could
    // hide a byte that came too early.
    cable.request(frames, replyBytes, WaitLimitMs);
    QCOMPARE(int(cable.received.size()), replyBytes);

    for (int k = 1; k <= replyBytes; ++k) {
      const double earliestMs = (leadBytes + k) * ByteMs + latency;
      const double arrivedMs = double(arrivalNs.at(k - 1)) / 1e6;
      QVERIFY2(arrivedMs >= earliestMs, qPrintable(QStringLiteral("byte %1 at %2 ms, before %3 ms")
                                                       .arg(k)
                                                       .arg(arrivedMs)
                                                       .arg(earliestMs)));
    }
  }
};

QTEST_GUILESS_MAIN(LinePacingTest)
#include "tst_LinePacing.moc"
