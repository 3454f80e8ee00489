#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace q5::cli {

// The signals that end a run that talks to radios: SIGINT (Ctrl+C), SIGTERM, and SIGHUP (a closed
// terminal or ssh session). While a StopSignals lives, the first of them calls `onStop` from the
// event loop, so that the run can finish the block in progress and send the end frame; a second
// one ends q5ctl at once, as it would without a handler. The previous handlers come back when it
// is destroyed. Only one lives at a time. On Windows, Ctrl+C and Ctrl+Break stop a run as SIGINT
// does. Platform.cpp holds it with q5ctl's other calls into the system.
class StopSignals {
 public:
  explicit StopSignals(std::function<void()> onStop);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that asked to stop, or 0 when none came.
  int received() const;
  // Its name ("SIGINT"), for messages.
  QString receivedName() const;
  // The exit code of a run that the signal stopped: 128 and its number, as a shell gives for a
  // program the signal ended (130 for SIGINT, 143 for SIGTERM, 129 for SIGHUP).
  int exitCode() const;

 private:
  struct Handlers;
  std::unique_ptr<Handlers> handlers_;
};

// SIGPIPE (standard output piped into a program that ended, such as head) and SIGXFSZ (a file
// past the file size limit) would end q5ctl without a word, even between the frames of a write.
// Ignored, the write that hit them fails instead (EPIPE, EFBIG), and its caller says so.
void ignoreOutputSignals();

}  // namespace q5::cli
