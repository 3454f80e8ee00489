// Waits that end as soon as what they wait for has happened. They run the test thread's event
// loop without pausing: QTest::qWait and QTRY_VERIFY sleep up to 10 ms between looks, which holds
// up a simulated radio that answers in the test's thread.
#pragma once

#include <QEventLoop>
#include <QObject>
#include <QTimer>

namespace q5::test {

// Runs the event loop until `holds()` is true, looking again each time `sender` emits `signal`;
// false when `limitMs` passed first.
template <typename Sender, typename Signal, typename Predicate>
bool waitUntil(const Sender* sender, Signal signal, int limitMs, Predicate holds) {
  if (holds()) return true;
  QEventLoop loop;
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  QObject::connect(sender, signal, &loop, [&] {
    if (holds()) loop.quit();
  });
  limit.start(limitMs);
  loop.exec();
  return holds();
}

}  // namespace q5::test
