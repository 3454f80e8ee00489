// The service adjustment file (*.r17) in each code page the settings file may name: what reads
// writes back byte for byte and reads again as the same field texts.
#include <QStringList>

#include "FuzzSupport.h"
#include "service/ServiceFile.h"

using namespace q5;

namespace {

constexpr char kTarget[] = "fuzz_service_file";

// One key=value line for each entry, so a difference between two sets shows which key changed. The
// value goes in with the last arg call, so a %1 or %2 inside a text stays as it stands.
QString describe(const CalibrationTexts& texts) {
  QStringList parts;
  for (auto it = texts.cbegin(); it != texts.cend(); ++it)
    parts << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
  return parts.join(QLatin1Char('\n'));
}

void check(const QByteArray& input, int codePage) {
  const Result<CalibrationTexts> read = parseServiceFile(input, codePage);
  // Refusing the input is a proper outcome; only input that reads has to survive the round trip
  // below.
  if (!read.ok()) return;

  const Result<QByteArray> written = composeServiceFile(*read, codePage);
  if (!written.ok()) {
    q5fuzz::fail(kTarget,
                 QStringLiteral("texts read in code page %1 cannot be written in it: %2")
                     .arg(codePage)
                     .arg(written.problem().text()),
                 input);
  }
  const Result<CalibrationTexts> again = parseServiceFile(*written, codePage);
  if (!again.ok()) {
    q5fuzz::fail(kTarget,
                 QStringLiteral("a written file does not read back in code page %1: %2")
                     .arg(codePage)
                     .arg(again.problem().text()),
                 input);
  }
  q5fuzz::expectSame(
      kTarget,
      QStringLiteral("the texts change on their way through a file in code page %1").arg(codePage),
      describe(*read), describe(*again), input);
  // Compares the second written file with the first, not with the input, which may be laid out
  // differently from what the program writes. A second writing that fails counts as empty bytes
  // here.
  if (composeServiceFile(*again, codePage).valueOr({}) != *written) {
    q5fuzz::fail(kTarget,
                 QStringLiteral("a written file does not write back byte for byte in code page %1")
                     .arg(codePage),
                 input);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  q5fuzz::silenceQtMessages();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = q5fuzz::bytesOf(data, size);
  // Each input goes through all four: 936 (Simplified Chinese), 1252 (Western), 65001 (UTF-8) and
  // 1200 (UTF-16).
  for (int codePage : {936, 1252, 65001, 1200}) check(input, codePage);
  return 0;
}
