#include "StopSignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#include <atomic>
#include <csignal>
#endif

namespace q5::cli {

#ifdef Q_OS_UNIX

namespace {

constexpr int StopSignalNumbers[] = {SIGINT, SIGTERM, SIGHUP};

int stopPipe[2] = {-1, -1};
// Two signals can reach two threads at the same moment: the first is the one that sets it.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler needs a lock-free flag");

// Runs in the signal's context: only async-signal-safe calls.
void onStopSignal(int signalNumber) {
  int none = 0;
  if (!stopSignal.compare_exchange_strong(none, signalNumber)) {
    // The second signal ends q5ctl with its default action once this handler returns.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signalNumber, &fallback, nullptr);
    raise(signalNumber);
    return;
  }
  const char byte = char(signalNumber);
  [[maybe_unused]] const ssize_t written = ::write(stopPipe[1], &byte, 1);
}

}  // namespace

// The pipe carries a signal from its handler to the event loop.
struct StopSignals::Handlers {
  std::unique_ptr<QSocketNotifier> notifier;
  struct sigaction saved[std::size(StopSignalNumbers)]{};
};

StopSignals::StopSignals(std::function<void()> onStop) : handlers_(std::make_unique<Handlers>()) {
  stopSignal.store(0);
  if (stopPipe[0] < 0 && ::pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  handlers_->notifier = std::make_unique<QSocketNotifier>(stopPipe[0], QSocketNotifier::Read);
  QObject::connect(handlers_->notifier.get(), &QSocketNotifier::activated,
                   [onStop = std::move(onStop)] {
                     char byte = 0;
                     while (::read(stopPipe[0], &byte, 1) > 0) {
                     }
                     onStop();
                   });
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(StopSignalNumbers); ++i)
    sigaction(StopSignalNumbers[i], &action, &handlers_->saved[i]);
}

StopSignals::~StopSignals() {
  if (!handlers_->notifier) return;
  for (std::size_t i = 0; i < std::size(StopSignalNumbers); ++i)
    sigaction(StopSignalNumbers[i], &handlers_->saved[i], nullptr);
}

int StopSignals::received() const {
  return handlers_->notifier ? stopSignal.load() : 0;
}

QString StopSignals::receivedName() const {
  switch (received()) {
    case SIGINT:
      return QStringLiteral("SIGINT");
    case SIGTERM:
      return QStringLiteral("SIGTERM");
    case SIGHUP:
      return QStringLiteral("SIGHUP");
  }
  return QString();
}

void ignoreOutputSignals() {
  struct sigaction ignored {};
  ignored.sa_handler = SIG_IGN;
  sigemptyset(&ignored.sa_mask);
  sigaction(SIGPIPE, &ignored, nullptr);
  sigaction(SIGXFSZ, &ignored, nullptr);
}

#else

// Without POSIX signals a run ends as the system ends it.
struct StopSignals::Handlers {};

StopSignals::StopSignals(std::function<void()>) : handlers_(std::make_unique<Handlers>()) {}
StopSignals::~StopSignals() = default;
int StopSignals::received() const {
  return 0;
}
QString StopSignals::receivedName() const {
  return QString();
}
void ignoreOutputSignals() {}

#endif

int StopSignals::exitCode() const {
  return received() == 0 ? 0 : 128 + received();
}

}  // namespace q5::cli
