#include "DueTimer.h"

#include <QSocketNotifier>
#include <algorithm>

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace q5::sim {

namespace {

constexpr qint64 NsPerMs = 1000000;
constexpr qint64 NsPerSecond = 1000000000;

}  // namespace

DueTimer::DueTimer(QObject* parent) : QObject(parent) {
#ifdef Q_OS_LINUX
  fd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (fd_ >= 0) {
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &DueTimer::expired);
  }
#endif
  // Without a timer descriptor a QTimer stands in.
  fallback_.setSingleShot(true);
  fallback_.setTimerType(Qt::PreciseTimer);
  connect(&fallback_, &QTimer::timeout, this, &DueTimer::fire);
}

DueTimer::~DueTimer() {
  delete notifier_;
#ifdef Q_OS_LINUX
  if (fd_ >= 0) ::close(fd_);
#endif
}

void DueTimer::start(qint64 waitNs) {
  active_ = true;
  fallback_.stop();
  if (arm(std::max<qint64>(1, waitNs))) return;
  fallback_.start(int((std::max<qint64>(0, waitNs) + NsPerMs - 1) / NsPerMs));
}

void DueTimer::stop() {
  active_ = false;
  fallback_.stop();
  arm(0);
}

bool DueTimer::arm(qint64 waitNs) {
#ifdef Q_OS_LINUX
  // A zero expiry disarms the descriptor; arming it afresh also forgets an expiry not yet
  // taken, whose wake-up then finds nothing to read.
  if (fd_ < 0) return false;
  itimerspec due{};
  due.it_value.tv_sec = time_t(waitNs / NsPerSecond);
  due.it_value.tv_nsec = long(waitNs % NsPerSecond);
  return ::timerfd_settime(fd_, 0, &due, nullptr) == 0;
#else
  Q_UNUSED(waitNs);
  return false;
#endif
}

void DueTimer::expired() {
#ifdef Q_OS_LINUX
  quint64 expiries = 0;
  if (::read(fd_, &expiries, sizeof expiries) != ssize_t(sizeof expiries)) return;
#endif
  fire();
}

void DueTimer::fire() {
  if (!active_) return;
  active_ = false;
  emit timeout();
}

}  // namespace q5::sim
