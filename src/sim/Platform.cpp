/*
 * Turns Unix signals, or console control events on Windows, into LineSignal values handed to a
 * callback on the event loop. On Unix the signal handler only writes the signal's number to a
 * pipe, and a socket notifier reads it back and makes the call. On Windows the handler queues the
 * call to the owner object instead.
 */
#include "Platform.h"

#include <QObject>
#include <QSocketNotifier>
#include <csignal>

#ifdef Q_OS_UNIX
#include <unistd.h>
#include "base/SignalPipe.h"
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace q5::sim {

#ifdef Q_OS_UNIX

namespace {

// File-level because a signal handler is given only the signal number; it writes to end 1 and the
// notifier reads end 0.
int signalPipe[2] = {-1, -1};

// Runs in the signal's context: only async-signal-safe calls.
void onSignal(int signalNumber) {
  const char byte = char(signalNumber);
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

LineSignal lineSignal(int signalNumber) {
  switch (signalNumber) {
    case SIGUSR1:
      return LineSignal::Unplug;
    case SIGUSR2:
      return LineSignal::PlugIn;
  }
  // SIGINT and SIGTERM, the other two signals caught below, both end here.
  return LineSignal::Stop;
}

}  // namespace

bool catchLineSignals(QObject& owner, std::function<void(LineSignal)> handle) {
  if (!openSignalPipe(signalPipe)) return false;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &owner);
  QObject::connect(notifier, &QSocketNotifier::activated, &owner, [handle = std::move(handle)] {
    char byte = 0;
    while (::read(signalPipe[0], &byte, 1) > 0) handle(lineSignal(int(byte)));
  });
  // Handlers go in last, once the pipe and its reader exist to take what they write.
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signalNumber : {SIGINT, SIGTERM, SIGUSR1, SIGUSR2})
    if (sigaction(signalNumber, &action, nullptr) != 0) return false;
  return true;
}

#elif defined(Q_OS_WIN)

namespace {

// Set before the handler is installed; the handler runs on a thread the system starts for it.
QObject* stopReceiver = nullptr;
std::function<void(LineSignal)> stopHandler;

BOOL WINAPI onConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  // Queued, so that the handler runs in the receiver's thread and not in this one.
  QMetaObject::invokeMethod(
      stopReceiver, [] { stopHandler(LineSignal::Stop); }, Qt::QueuedConnection);
  return TRUE;
}

}  // namespace

bool catchLineSignals(QObject& owner, std::function<void(LineSignal)> handle) {
  stopReceiver = &owner;
  stopHandler = std::move(handle);
  return ::SetConsoleCtrlHandler(onConsoleControl, TRUE) != 0;
}

#else
#error "radiosim needs POSIX or Windows"
#endif

}  // namespace q5::sim
