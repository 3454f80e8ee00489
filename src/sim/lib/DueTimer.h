#pragma once

#include <QObject>
#include <QTimer>

class QSocketNotifier;

namespace q5::sim {

// A single-shot timer that fires a given number of nanoseconds from now, for a radio that puts
// each byte on the line when a 9600-baud line would have delivered it. A QTimer counts whole
// milliseconds, and the event loop rounds its wait up to a whole millisecond once more, so a
// byte due 1.04 ms from now would leave up to two milliseconds late. On Linux a timer file
// descriptor on the monotonic clock wakes the event loop within microseconds instead; elsewhere
// the wait is rounded up to a precise QTimer's whole milliseconds, never down: the timer never
// fires before its time.
class DueTimer : public QObject {
  Q_OBJECT
 public:
  explicit DueTimer(QObject* parent = nullptr);
  ~DueTimer() override;

  // Fires once after waitNs nanoseconds (as soon as the event loop runs for 0 or less),
  // replacing any earlier start.
  void start(qint64 waitNs);
  void stop();
  bool isActive() const { return active_; }

 signals:
  void timeout();

 private:
  // Arms the timer descriptor (0 disarms it); false when there is none to arm.
  bool arm(qint64 waitNs);
  // The descriptor became readable: the time is up unless it was re-armed meanwhile.
  void expired();
  void fire();

  bool active_ = false;
  int fd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
  QTimer fallback_;
};

}  // namespace q5::sim
