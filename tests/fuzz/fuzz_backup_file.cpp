// The backup file (*.q5backup): reading never fails unsoundly, and what reads as a backup writes
// back, reads again as the same header and blocks with a digest that matches them, and writes
// again byte for byte.
#include "FuzzSupport.h"
#include "file/BackupFile.h"

using namespace q5;

namespace {

constexpr char kTarget[] = "fuzz_backup_file";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  q5fuzz::silenceQtMessages();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = q5fuzz::bytesOf(data, size);
  const Result<Backup> read = parseBackup(input);
  if (!read) return 0;

  const Result<QByteArray> written = composeBackup(read.value());
  if (!written)
    q5fuzz::fail(kTarget, "a backup that reads cannot be written: " + written.problem().text(),
                 input);
  const Result<Backup> again = parseBackup(written.value());
  if (!again)
    q5fuzz::fail(kTarget, "a written backup does not read back: " + again.problem().text(), input);
  if (again->header != read->header || again->image != read->image)
    q5fuzz::fail(kTarget, QStringLiteral("the backup changes on its way through a file"), input);
  if (again->digest != BlockDigest::Matches)
    q5fuzz::fail(kTarget, QStringLiteral("a written backup does not match its own digest"), input);
  const Result<QByteArray> rewritten = composeBackup(again.value());
  q5fuzz::expectSameBytes(kTarget,
                          QStringLiteral("a written backup does not write back byte for byte"),
                          written.value(), rewritten.valueOr(QByteArray()), input);
  return 0;
}
