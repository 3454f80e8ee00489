/*
 * Translates the identity blocks, which hold names, dates, a password, a band and a model, to
 * shown values and back. Apart from names and the model they are strings of nibbles, high nibble
 * first, and names and passwords keep their length in the last nibble. The encoders refuse text
 * that does not fit the form, with a Problem saying why, while the decoders of names, dates and
 * bands show whatever nibbles or bytes they find.
 */
#include "radio/IdentityBlocks.h"

#include "base/ShownText.h"
#include "base/Wording.h"
#include "base/HexText.h"
#include "radio/BlockText.h"
#include "radio/MemoryMap.h"

namespace q5 {

namespace {

using namespace blockbytes;

constexpr int CountPosition = 2 * memorymap::BlockSize - 1;  // the last nibble of a block
constexpr int ErasedCount = 0xF;
constexpr int ErasedNibble = 0xF;
constexpr int CountByte = memorymap::BlockSize - 1;

// The band's edges: three decimal digits of megahertz and a 0 nibble each.
constexpr int BandDigits = 3;
constexpr int LowEdgePosition = 4;

const QByteArray ModelPrefix("TR-xZ");
const QByteArray ModelSuffix0("\x09\xFF\x06", 3);
const QByteArray ModelSuffix1("\x08\xFF\x06", 3);

const QString DateDigitsForm = QStringLiteral("yyyyMMddhhmmss");

}  // namespace

QString nameFromBlock(const QByteArray& block) {
  // A count that is missing or too large, such as the 15 of an erased block, is read as the full
  // length.
  int count = nibbleAt(block, CountPosition);
  if (count < 0 || count > NameMaxLength) count = NameMaxLength;
  QString name;
  for (int i = 0; i < count; ++i) name += QChar(byteOr(block, i));
  return name;
}

Encoded nameBlock(const QString& name) {
  // The name is cut before its characters are checked, so one beyond the limit is dropped and
  // cannot cause a refusal.
  const QString kept = name.left(NameMaxLength);
  QByteArray block(memorymap::BlockSize, char(ErasedByte));
  for (int i = 0; i < kept.size(); ++i) {
    const QChar c = kept.at(i);
    // Each character takes one byte: é (E9) fits, but € (20AC) does not.
    if (c.unicode() > 0xFF)
      return Problem(wording(Wording::NameRefused).arg(withControlsEscaped(name), c));
    block[i] = char(c.unicode());
  }
  block[CountByte] = char(kept.size());
  return block;
}

// Fourteen digits are shown and the last two nibbles ignored; nibbles 8 to 13 holding 093000 read
// as 09:30:00.
QString dateFromBlock(const QByteArray& block) {
  const QString digits = nibbleDigits(block, 0, 2 * memorymap::BlockSize);
  return digits.mid(0, 4) + QLatin1Char('-') + digits.mid(4, 2) + QLatin1Char('-') +
         digits.mid(6, 2) + QStringLiteral("  ") + digits.mid(8, 2) + QLatin1Char(':') +
         digits.mid(10, 2) + QLatin1Char(':') + digits.mid(12, 2);
}

QByteArray dateBlockFrom(const QDateTime& when) {
  const QString digits = when.toString(DateDigitsForm);
  // An invalid date and time formats to an empty text, so the result is an empty array instead of
  // a block.
  if (digits.size() != DateDigitsForm.size() || !blocktext::isDecimal(digits)) return QByteArray();
  return bytesOfNibbles(decimalNibbles(digits) << ErasedNibble << ErasedNibble);
}

Encoded dateBlockOf(const QString& shownDate) {
  // Decoding a zero block yields the shown form itself, where a 0 marks a digit place and other
  // characters must match exactly. A change to dateFromBlock's separators is thus followed here.
  const QString form = dateFromBlock(QByteArray(memorymap::BlockSize, '\0'));
  QList<int> nibbles;
  bool shaped = shownDate.size() == form.size();
  for (int i = 0; shaped && i < form.size(); ++i) {
    const int digit = hexDigitValue(shownDate.at(i));
    if (form.at(i) != QLatin1Char('0')) {
      shaped = shownDate.at(i) == form.at(i);
    } else {
      // Capital A to F are accepted because an erased or damaged date is shown with them and must
      // go back to the same nibbles.
      shaped = digit >= 0 && !shownDate.at(i).isLower();
      nibbles << digit;
    }
  }
  if (!shaped) return Problem(wording(Wording::DateRefused).arg(withControlsEscaped(shownDate)));
  return bytesOfNibbles(nibbles << ErasedNibble << ErasedNibble);
}

bool passwordMatches(const QByteArray& block, const QString& entry) {
  const int count = nibbleAt(block, CountPosition);
  // An erased count means that no password is stored, so any entry matches. A count of 0 is
  // different: it matches only an empty entry.
  if (count == ErasedCount) return true;
  if (count < 0) return false;
  return entry == nibbleDigits(block, 0, count);
}

Encoded passwordBlock(const QString& password) {
  if (password.size() > PasswordMaxLength)
    return Problem(wording(Wording::PasswordTooLong).arg(PasswordMaxLength));
  for (const QChar digit : password) {
    if (digit < QLatin1Char('0') || digit > QLatin1Char('9'))
      return Problem(wording(Wording::PasswordCharacterRefused).arg(digit));
  }
  QList<int> nibbles = decimalNibbles(password);
  while (nibbles.size() < CountPosition) nibbles << ErasedNibble;
  // The fill stops at nibble 14, leaving the last for the length: three digits are followed by
  // twelve F nibbles and a 3.
  return bytesOfNibbles(nibbles << int(password.size()));
}

QString bandTextFromBlock(const QByteArray& block) {
  return nibbleDigits(block, LowEdgePosition, BandDigits) + QLatin1Char('-') +
         nibbleDigits(block, 0, BandDigits) + QStringLiteral("MHz");
}

Encoded bandBlock(const QString& bandText) {
  const QString low = bandText.mid(0, BandDigits);
  const QString high = bandText.mid(4, BandDigits);
  // The size is tested first, which keeps the access to the fourth character in range.
  if (bandText.size() != 10 || bandText.at(3) != QLatin1Char('-') || !blocktext::isDecimal(low) ||
      !blocktext::isDecimal(high) || bandText.mid(7) != QStringLiteral("MHz")) {
    return Problem(wording(Wording::BandRefused).arg(bandText));
  }
  // The upper edge comes first and the pair is written twice: 400-470MHz becomes 47 00 40 00 47 00
  // 40 00. bandTextFromBlock reads the first pair only.
  const QList<int> edges = decimalNibbles(high) << 0 << decimalNibbles(low) << 0;
  return bytesOfNibbles(edges + edges);
}

QByteArray modelIdBlock(int modelIndex) {
  switch (modelIndex) {
    case 0:
      return ModelPrefix + ModelSuffix0;
    case 1:
      return ModelPrefix + ModelSuffix1;
    default:
      return QByteArray();
  }
}

// Whole blocks are compared with what modelIdBlock builds, so a new model needs its index in this
// loop as well as a case there.
int modelIndexFromBlock(const QByteArray& block) {
  for (int index : {0, 1}) {
    if (block == modelIdBlock(index)) return index;
  }
  return -1;
}

}  // namespace q5
