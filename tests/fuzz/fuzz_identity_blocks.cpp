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
// The last of the sixteen nibbles in an eight-byte block; the password digits and their F filler
// lie in nibbles 0 to 14.
constexpr int kCountNibble = 15;

// The results are dropped: the calls only have to return for whatever bytes and length they get.
// The password entry is cut from the block itself, so it varies with the input.
void decodeAll(const QByteArray& block) {
  nameFromBlock(block);
  dateFromBlock(block);
  passwordMatches(block, QString::fromLatin1(block.left(PasswordMaxLength)));
  bandTextFromBlock(block);
  modelIndexFromBlock(block);
}

// A name block as the program writes it: a character count of at most seven and FF after the
// characters.
bool canonicalName(const QByteArray& block) {
  const int count = blockbytes::byteOr(block, 7);
  if (count > NameMaxLength) return false;
  // With a count of 5, bytes 5 and 6 must be FF; a count equal to NameMaxLength leaves nothing to
  // test.
  for (int i = count; i < NameMaxLength; ++i) {
    if (blockbytes::byteOr(block, i) != 0xFF) return false;
  }
  return true;
}

// The name from any block must encode and decode again unchanged. The bytes are compared only for
// a canonical block, since others can hold bytes that the name does not carry.
void checkName(const QByteArray& block, const QByteArray& input) {
  const QString name = nameFromBlock(block);
  const Encoded encoded = nameBlock(name);
  if (!encoded) {
    q5fuzz::fail(kTarget,
                 QStringLiteral("a name read from the radio cannot be written back: %1")
                     .arg(encoded.problem().what),
                 input);
  }
  q5fuzz::expectSame(kTarget, QStringLiteral("the name changes on its way through"), name,
                     nameFromBlock(encoded.value()), input);
  if (canonicalName(block)) {
    q5fuzz::expectSameBytes(kTarget, QStringLiteral("the name block does not write back as read"),
                            block, encoded.value(), input);
  }
}

// A password block holds its digits, F up to the count nibble, and the count.
void checkPassword(const QByteArray& block, const QByteArray& input) {
  const int count = blockbytes::nibbleAt(block, kCountNibble);
  // A count nibble of F marks a radio without a password, so it is handled before the count serves
  // as a number of digits.
  if (count == 0xF) {
    if (!passwordMatches(block, QStringLiteral("0000")))
      q5fuzz::fail(kTarget, QStringLiteral("a radio without password refuses an entry"), input);
    return;
  }
  if (count > PasswordMaxLength) return;
  const QString password = blockbytes::nibbleDigits(block, 0, count);
  // This runs before the decimal test below, so stored nibbles A to F must match as well.
  if (!passwordMatches(block, password))
    q5fuzz::fail(kTarget, QStringLiteral("the block's own password does not match it"), input);
  // A count of 0 gives an empty password, which goes on to the write-back comparison.
  if (!blocktext::isDecimal(password) && !password.isEmpty()) return;
  // For a count of 4, nibbles 4 to 14 must be eleven Fs.
  const int erased = kCountNibble - count;
  if (blockbytes::nibbleDigits(block, count, erased) != QString(erased, QLatin1Char('F'))) return;
  const Encoded encoded = passwordBlock(password);
  if (!encoded) {
    q5fuzz::fail(
        kTarget,
        QStringLiteral("a stored password cannot be set again: %1").arg(encoded.problem().what),
        input);
  }
  q5fuzz::expectSameBytes(kTarget, QStringLiteral("the password block does not write back as read"),
                          block, encoded.value(), input);
}

// A band block holds the nibbles HHH0LLL0 twice.
void checkBand(const QByteArray& block, const QByteArray& input) {
  const QString text = bandTextFromBlock(block);
  // Encoded before the canonical test, so that bandBlock also runs on the text of malformed
  // blocks.
  const Encoded encoded = bandBlock(text);
  const QString edges = blockbytes::nibbleDigits(block, 0, 8);
  // Bytes 47 00 40 00, held twice, give the edges 47004000: 470 and 400, with zeros at positions 3
  // and 7.
  const bool canonical = blocktext::isDecimal(edges.left(3)) && edges.at(3) == QLatin1Char('0') &&
                         blocktext::isDecimal(edges.mid(4, 3)) && edges.at(7) == QLatin1Char('0') &&
                         block.left(4) == block.mid(4);
  if (!canonical) return;
  if (!encoded) {
    q5fuzz::fail(
        kTarget,
        QStringLiteral("a band read from the radio has no block: %1").arg(encoded.problem().what),
        input);
  }
  q5fuzz::expectSameBytes(kTarget, QStringLiteral("the band block does not write back as read"),
                          block, encoded.value(), input);
}

// A negative index means no model was recognised, and nothing is compared. Otherwise all eight
// bytes must equal the identifier built for that index.
void checkModel(const QByteArray& block, const QByteArray& input) {
  const int index = modelIndexFromBlock(block);
  if (index >= 0) {
    q5fuzz::expectSameBytes(kTarget, QStringLiteral("the model identifier does not name its model"),
                            block, modelIdBlock(index), input);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  q5fuzz::silenceQtMessages();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = q5fuzz::bytesOf(data, size);
  // The raw input goes in first, at its own length; the checks below work on a block of
  // kBlockBytes and take the input only for their failure reports.
  decodeAll(input);

  const QByteArray block = q5fuzz::blockOf(input, kBlockBytes);
  decodeAll(block);
  checkName(block, input);
  checkPassword(block, input);
  checkBand(block, input);
  checkModel(block, input);
  return 0;
}
