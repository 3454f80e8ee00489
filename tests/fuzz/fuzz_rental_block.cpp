// The rental and DTMF block as the radio replies it: decoding gives the values, and they must
// encode back to the bytes the radio holds.
#include "FuzzSupport.h"
#include "radio/BlockText.h"
#include "radio/RentalBlock.h"

using namespace q5;

namespace {

constexpr char kTarget[] = "fuzz_rental_block";
constexpr int kBlockBytes = 8;

QString describe(const RentalDtmfValues& v) {
  return QStringLiteral("%1 days %2 h %3 min, timing %4, code \"%5\"")
      .arg(v.days)
      .arg(v.hours)
      .arg(v.minutes)
      .arg(v.dtmfTiming)
      .arg(v.dtmfCode);
}

// A block as the program writes it: a timing byte that is a list entry's, a digit count of at
// most four, digit bytes 00 to 0F and zero bytes after the digits. The decoder reads only the
// low nibble of a digit byte and rounds the timing byte down to an entry.
bool canonical(const QByteArray& block) {
  const auto byte = [&block](int index) { return blockbytes::byteOr(block, index); };
  const int timing = byte(2) - 20;
  if (timing < 0 || timing % 4 != 0 || timing / 4 >= DtmfTimingEntries) return false;
  const int count = byte(3);
  if (count > DtmfCodeMaxLength) return false;
  for (int i = 0; i < DtmfCodeMaxLength; ++i) {
    if (byte(4 + i) > (i < count ? 0x0F : 0x00)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  q5fuzz::silenceQtMessages();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = q5fuzz::bytesOf(data, size);

  decodeRentalDtmf(input);
  dtmfCodeBytes(QString::fromLatin1(input));
  dtmfDigitsOf(input);

  const QByteArray block = q5fuzz::blockOf(input, kBlockBytes);
  const RentalDtmfValues values = decodeRentalDtmf(block);
  const Encoded encoded = encodeRentalDtmf(values);
  if (!encoded) {
    q5fuzz::fail(kTarget,
                 QStringLiteral("a rental block read from the radio cannot be written back: %1 "
                                "(block %2)")
                     .arg(encoded.problem().what, QString::fromLatin1(block.toHex(' '))),
                 input);
  }
  const RentalDtmfValues again = decodeRentalDtmf(encoded.value());
  const Encoded twice = encodeRentalDtmf(again);
  q5fuzz::expectSameBytes(kTarget, QStringLiteral("a written block does not write back the same"),
                          encoded.value(), twice.valueOr(QByteArray()), input);
  if (canonical(block)) {
    q5fuzz::expectSame(kTarget, QStringLiteral("the values change on their way through"),
                       describe(values), describe(again), input);
    q5fuzz::expectSameBytes(kTarget, QStringLiteral("the block does not write back as it was read"),
                            block, encoded.value(), input);
  }
  return 0;
}
