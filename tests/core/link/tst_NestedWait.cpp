#include <QElapsedTimer>
#include <QtTest>

#include "link/MemoryPort.h"
#include "link/SerialLink.h"

using q5::MemoryPort;
using q5::SerialLink;

namespace {

constexpr int LongLimit = 5000;  // never reached when all is well
constexpr int ReplyAfterMs = 20;

}  // namespace

// A window event that runs during a reply wait may run a wait of its own (a dialog's pause).
// The arrivals it takes still count for the wait it interrupted.
class NestedWaitTest : public QObject {
  Q_OBJECT
 private slots:
  void enclosingWaitEndsWithItsReply_data() {
    QTest::addColumn<bool>("singlePort");
    QTest::newRow("plain cable") << false;
    QTest::newRow("single-port cable") << true;
  }
  void enclosingWaitEndsWithItsReply() {
    QFETCH(bool, singlePort);
    MemoryPort radio(QStringLiteral("radio"));
    radio.setAlwaysOpen(true);
    MemoryPort cable(QStringLiteral("cable"));
    MemoryPort::connectPair(cable, radio);
    connect(&radio, &MemoryPort::readyRead, &radio, [&] {
      const QByteArray heard = radio.readAll();
      if (singlePort) radio.write(heard);
    });
    SerialLink link;
    link.attachPort(&cable);
    QVERIFY(link.openPort());
    link.setSinglePortMode(singlePort);

    bool innerDone = false;
    QTimer::singleShot(ReplyAfterMs, this, [&] {
      radio.write(QByteArray("\x57\x40\x60\x08", 4));
      link.WaitReply(8, LongLimit);
      innerDone = true;
    });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(link.SendRequest("52406008", 8, LongLimit));

    QVERIFY(innerDone);
    QCOMPARE(link.RxHex(), QString("57406008"));
    QVERIFY2(clock.elapsed() < LongLimit, qPrintable(QString::number(clock.elapsed())));
  }
};

QTEST_GUILESS_MAIN(NestedWaitTest)
#include "tst_NestedWait.moc"
