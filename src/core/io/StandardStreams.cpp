/*
 * Reads standard input once into memory, writes whole byte arrays to standard output, and decides
 * when a path means these streams. The dash switch starts off, and the bytes of the first
 * successful read are kept for later calls, whatever limit those pass.
 */
#include "io/StandardStreams.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

#include "base/Wording.h"

namespace q5 {

namespace {

bool dashNamesStreams = false;
std::optional<QByteArray> inputRead;

Problem systemReason() {
  const QString reason = qt_error_string(errno);
  return Problem(reason.isEmpty() ? wording(Wording::SystemGaveNoReason) : reason);
}

}  // namespace

void letDashNameStandardStreams(bool on) {
  dashNamesStreams = on;
}

bool namesStandardStream(const QString& path) {
  return dashNamesStreams && path == QLatin1String("-");
}

QString shownPath(const QString& path, FileUse use, const QString& shown) {
  if (namesStandardStream(path))
    return wording(use == FileUse::Read ? Wording::StandardInputName : Wording::StandardOutputName);
  return shown.isEmpty() ? path : shown;
}

Result<QByteArray> readStandardInput(qint64 maxBytes) {
  if (inputRead) return *inputRead;
  QByteArray bytes;
  char chunk[65536];
  while (bytes.size() <= maxBytes) {
    // With maxBytes 100 the first request is for 101 bytes, so a result of 101 shows the input was
    // longer.
    const size_t wanted =
        size_t(std::min<qint64>(qint64(sizeof chunk), maxBytes + 1 - bytes.size()));
    const size_t got = std::fread(chunk, 1, wanted, stdin);
    bytes.append(chunk, qsizetype(got));
    if (got < wanted) break;
  }
  // A short count means end of input or an error; a failed read is not kept.
  if (std::ferror(stdin)) return systemReason();
  inputRead = bytes;
  return bytes;
}

Done writeStandardOutput(const QByteArray& bytes) {
  const size_t written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
  if (written != size_t(bytes.size()) || std::fflush(stdout) != 0) return systemReason();
  return Done();
}

}  // namespace q5
