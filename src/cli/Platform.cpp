#include "Platform.h"

#include <QSocketNotifier>
#include <atomic>
#include <csignal>
#include <cstdio>

#include "StopSignals.h"

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#include "base/SignalPipe.h"
#elif defined(Q_OS_WIN)
#include <io.h>
#include <windows.h>
#endif

namespace q5::cli {

#ifdef Q_OS_UNIX

bool stdinIsTerminal() {
  return ::isatty(STDIN_FILENO) != 0;
}

bool stderrIsTerminal() {
  return ::isatty(STDERR_FILENO) != 0;
}

struct HiddenTyping::Saved {
  termios settings{};
  bool active = false;
};

HiddenTyping::HiddenTyping() : saved_(std::make_unique<Saved>()) {
  if (!stdinIsTerminal() || ::tcgetattr(STDIN_FILENO, &saved_->settings) != 0) return;
  termios silent = saved_->settings;
  silent.c_lflag &= ~tcflag_t(ECHO);
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
  saved_->active = true;
}

HiddenTyping::~HiddenTyping() {
  if (saved_->active) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_->settings);
}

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
  if (stopPipe[0] < 0 && !openSignalPipe(stopPipe)) return;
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

void ignoreOutputSignals() {
  struct sigaction ignored {};
  ignored.sa_handler = SIG_IGN;
  sigemptyset(&ignored.sa_mask);
  sigaction(SIGPIPE, &ignored, nullptr);
  sigaction(SIGXFSZ, &ignored, nullptr);
}

#elif defined(Q_OS_WIN)

bool stdinIsTerminal() {
  return ::_isatty(::_fileno(stdin)) != 0;
}

bool stderrIsTerminal() {
  return ::_isatty(::_fileno(stderr)) != 0;
}

struct HiddenTyping::Saved {
  HANDLE input = nullptr;
  DWORD mode = 0;
  bool active = false;
};

HiddenTyping::HiddenTyping() : saved_(std::make_unique<Saved>()) {
  saved_->input = ::GetStdHandle(STD_INPUT_HANDLE);
  if (!stdinIsTerminal() || !::GetConsoleMode(saved_->input, &saved_->mode)) return;
  saved_->active = ::SetConsoleMode(saved_->input, saved_->mode & ~DWORD(ENABLE_ECHO_INPUT)) != 0;
}

HiddenTyping::~HiddenTyping() {
  if (saved_->active) ::SetConsoleMode(saved_->input, saved_->mode);
}

namespace {

std::atomic<int> stopSignal{0};
// Set before the handler is installed and cleared after it is removed.
QObject* stopReceiver = nullptr;
std::function<void()> stopAction;

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI onConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  int none = 0;
  // The second Ctrl+C goes on to the default handler, which ends q5ctl at once.
  if (!stopSignal.compare_exchange_strong(none, SIGINT)) return FALSE;
  QMetaObject::invokeMethod(
      stopReceiver, [] { stopAction(); }, Qt::QueuedConnection);
  return TRUE;
}

}  // namespace

// Ctrl+C and Ctrl+Break stop the run as SIGINT does elsewhere.
struct StopSignals::Handlers {
  QObject receiver;
  bool installed = false;
};

StopSignals::StopSignals(std::function<void()> onStop) : handlers_(std::make_unique<Handlers>()) {
  stopSignal.store(0);
  stopReceiver = &handlers_->receiver;
  stopAction = std::move(onStop);
  handlers_->installed = ::SetConsoleCtrlHandler(onConsoleControl, TRUE) != 0;
}

StopSignals::~StopSignals() {
  if (handlers_->installed) ::SetConsoleCtrlHandler(onConsoleControl, FALSE);
  stopReceiver = nullptr;
}

int StopSignals::received() const {
  return handlers_->installed ? stopSignal.load() : 0;
}

// Windows has no SIGPIPE or SIGXFSZ: such a write fails on its own.
void ignoreOutputSignals() {}

#else
#error "q5ctl needs POSIX or Windows"
#endif

bool HiddenTyping::active() const {
  return saved_->active;
}

QString StopSignals::receivedName() const {
  switch (received()) {
    case SIGINT:
      return QStringLiteral("SIGINT");
    case SIGTERM:
      return QStringLiteral("SIGTERM");
#ifdef SIGHUP
    case SIGHUP:
      return QStringLiteral("SIGHUP");
#endif
  }
  return QString();
}

int StopSignals::exitCode() const {
  return received() == 0 ? 0 : 128 + received();
}

}  // namespace q5::cli
