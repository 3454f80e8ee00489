// The identity blocks as the radio replies them: names, dates, the password, the band limits and
// the model identifier. Each decoder reads the same eight bytes; what the program writes back
// must be the bytes the radio holds.
#include "FuzzSupport.h"
#include "radio/BlockText.h"
#include "radio/IdentityBlocks.h"

using namespace q5;

namespace {

constexpr char kTarget[] = "fuzz_identity_blocks";
constexpr int kBlockBytes = 8;

void decodeAll(const QString& block) {
  nameFromBlock(block);
  dateFromBlock(block);
  passwordMatches(block, block.left(PasswordMaxLength));
  bandTextFromBlock(block);
  modelIndexFromBlock(block);
}

// A name block as the program writes it: a character count of at most seven and FF after the
// characters.
bool canonicalName(const QString& block) {
  const int count = blocktext::byteAt(block, 7);
  if (count > NameMaxLength) return false;
  for (int i = count; i < NameMaxLength; ++i) {
    if (blocktext::byteAt(block, i) != 0xFF) return false;
  }
  return true;
}

void checkName(const QString& block, const QByteArray& input) {
  const QString name = nameFromBlock(block);
  const EncodedHex encoded = nameBlock(name);
  if (!encoded.ok()) {
    q5fuzz::fail(kTarget,
                 QStringLiteral("a name read from the radio cannot be written back: %1")
                     .arg(encoded.problem),
                 input);
  }
  q5fuzz::expectSame(kTarget, QStringLiteral("the name changes on its way through"), name,
                     nameFromBlock(encoded.hex), input);
  if (canonicalName(block)) {
    q5fuzz::expectSame(kTarget, QStringLiteral("the name block does not write back as read"), block,
                       encoded.hex, input);
  }
}

// A password block holds its digits, F up to the count nibble, and the count.
void checkPassword(const QString& block, const QByteArray& input) {
  const int count = blocktext::nibbleAt(block, 15);
  if (count == 0xF) {
    if (!passwordMatches(block, QStringLiteral("0000")))
      q5fuzz::fail(kTarget, QStringLiteral("a radio without password refuses an entry"), input);
    return;
  }
  if (count > PasswordMaxLength) return;
  const QString password = block.left(count);
  if (!passwordMatches(block, password))
    q5fuzz::fail(kTarget, QStringLiteral("the block's own password does not match it"), input);
  if (!blocktext::isDecimal(password) && !password.isEmpty()) return;
  if (block.mid(count, 15 - count) != QString(15 - count, QLatin1Char('F'))) return;
  const EncodedHex encoded = passwordBlock(password);
  if (!encoded.ok()) {
    q5fuzz::fail(kTarget,
                 QStringLiteral("a stored password cannot be set again: %1").arg(encoded.problem),
                 input);
  }
  q5fuzz::expectSame(kTarget, QStringLiteral("the password block does not write back as read"),
                     block, encoded.hex, input);
}

// A band block holds "HHH0LLL0" twice.
void checkBand(const QString& block, const QByteArray& input) {
  const QString text = bandTextFromBlock(block);
  const EncodedHex encoded = bandBlock(text);
  const bool canonical = blocktext::isDecimal(block.left(3)) && block.at(3) == QLatin1Char('0') &&
                         blocktext::isDecimal(block.mid(4, 3)) && block.at(7) == QLatin1Char('0') &&
                         block.left(8) == block.mid(8);
  if (!canonical) return;
  if (!encoded.ok()) {
    q5fuzz::fail(kTarget,
                 QStringLiteral("a band read from the radio has no block: %1").arg(encoded.problem),
                 input);
  }
  q5fuzz::expectSame(kTarget, QStringLiteral("the band block does not write back as read"), block,
                     encoded.hex, input);
}

void checkModel(const QString& block, const QByteArray& input) {
  const int index = modelIndexFromBlock(block);
  if (index >= 0) {
    q5fuzz::expectSame(kTarget, QStringLiteral("the model identifier does not name its model"),
                       block, modelIdHex(index), input);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  q5fuzz::silenceQtMessages();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = q5fuzz::bytesOf(data, size);
  decodeAll(QString::fromLatin1(input));

  const QString block = q5fuzz::hexOf(input, kBlockBytes).leftJustified(16, QLatin1Char('F'));
  decodeAll(block);
  checkName(block, input);
  checkPassword(block, input);
  checkBand(block, input);
  checkModel(block, input);
  return 0;
}
