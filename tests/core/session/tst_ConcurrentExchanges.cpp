#include <QtTest>

#include "ExchangeBench.h"
#include "session/ServiceProcedures.h"

using namespace q5;
using namespace q5::test;

// Exchanges run in worker threads: two on two cables run at once, and a second user of one link
// is refused while the first holds it.
class ConcurrentExchangesTest : public QObject {
  Q_OBJECT
 private slots:
  void twoReadsOnTwoCablesRunAtOnce() {
    // A sample radio and one that was never programmed, so each read shows its own radio.
    ExchangeBench first;
    ExchangeBench second(sim::RadioOptions{});
    QList<ExchangeResult> results;
    for (ExchangeBench* bench : {&first, &second}) {
      connect(&bench->exchange, &RadioExchange::finished,
              [&results](const ExchangeResult& result) { results << result; });
      bench->exchange.start(ExchangeKind::Read);
    }
    QVERIFY(first.exchange.running() && second.exchange.running());
    for (ExchangeBench* bench : {&first, &second}) {
      QVERIFY(waitUntil(&bench->exchange, &RadioExchange::finished, 60000,
                        [bench] { return !bench->exchange.running(); }));
    }
    QCOMPARE(results.size(), 2);

    for (const ExchangeResult& result : results) QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(first.sent, readFrames());
    QCOMPARE(second.sent, readFrames());
    QCOMPARE(first.session.deviceInfo.storedUserName.text(), QString("DEMO"));
    QCOMPARE(first.session.channels.cell(4, 7), QString("100.0"));
    QCOMPARE(second.session.channels.cell(4, 7), QString());
  }

  void aSecondUserOfTheLinkIsRefusedAsBusy() {
    ExchangeBench bench;
    ServiceResult modify;
    connect(&bench.session.service(), &ServiceProcedures::finished,
            [&modify](const ServiceResult& result) { modify = result; });
    bench.exchange.start(ExchangeKind::Read);
    bench.session.service().modify(1);
    QCOMPARE(modify.outcome, ServiceResult::Outcome::Busy);
    QVERIFY2(modify.detail().startsWith("A read of the radio is talking to the radio"),
             qPrintable(modify.detail()));

    // The read goes on undisturbed, and the link is free again afterwards.
    QVERIFY(waitUntil(&bench.exchange, &RadioExchange::runningChanged, 60000,
                      [&] { return !bench.exchange.running(); }));
    QCOMPARE(bench.sent, readFrames());
    QVERIFY(!bench.session.link.isLeased());
  }
};

QTEST_GUILESS_MAIN(ConcurrentExchangesTest)
#include "tst_ConcurrentExchanges.moc"
