/*
 * Turns SIGINT and SIGTERM on Unix into an ordinary close of the window: the handler writes a byte
 * into a pipe, and a notifier closes the window from the event loop, outside the signal's context.
 */
#include "Platform.h"

#include <QSocketNotifier>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <unistd.h>
#include <csignal>
#include "base/SignalPipe.h"
#endif

namespace q5 {

#ifdef Q_OS_UNIX

namespace {

int signalPipe[2] = {-1, -1};

// Runs in the signal's context: only async-signal-safe calls.
void forwardSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

}  // namespace

void closeOnTerminationSignals(QWidget& window) {
  if (!openSignalPipe(signalPipe)) return;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &window);
  QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
    char byte;
    // Several waiting signals give one close; the loop ends once a read finds nothing.
    while (::read(signalPipe[0], &byte, 1) > 0) {
    }
    window.close();
  });
  // Installed last, when the pipe is open.
  struct sigaction action = {};
  action.sa_handler = forwardSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

#else

void closeOnTerminationSignals(QWidget&) {}

#endif

}  // namespace q5
