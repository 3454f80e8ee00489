#pragma once

#include <memory>

// q5ctl's calls into the system, kept in Platform.cpp with StopSignals (StopSignals.h) behind
// the platform guard: POSIX terminals and signals, or the Windows console.
namespace q5::cli {

// Whether standard input, or standard error, is a terminal (a console on Windows).
bool stdinIsTerminal();
bool stderrIsTerminal();

// While it lives, what is typed on the terminal of standard input is not echoed, so that a
// password stays off the screen; the echo comes back when it is destroyed. Nothing changes when
// standard input is no terminal.
class HiddenTyping {
 public:
  HiddenTyping();
  ~HiddenTyping();
  HiddenTyping(const HiddenTyping&) = delete;
  HiddenTyping& operator=(const HiddenTyping&) = delete;

  // Whether the echo was turned off.
  bool active() const;

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

}  // namespace q5::cli
