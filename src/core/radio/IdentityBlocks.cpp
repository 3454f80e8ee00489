#include "radio/IdentityBlocks.h"

#include "base/ShownText.h"
#include "base/Wording.h"
#include "radio/BlockText.h"
#include "radio/MemoryMap.h"

namespace q5 {

namespace {

constexpr int CountPosition = memorymap::BlockHexLength - 1;  // the last nibble of a block
constexpr int ErasedCount = 0xF;
constexpr int ErasedByte = 0xFF;

const QString ModelPrefix = QStringLiteral("54522D785A");  // "TR-xZ"
const QString ModelSuffix0 = QStringLiteral("09FF06");
const QString ModelSuffix1 = QStringLiteral("08FF06");

}  // namespace

QString nameFromBlock(const QString& blockHex) {
  int count = blocktext::nibbleAt(blockHex, CountPosition);
  if (count < 0 || count > NameMaxLength) count = NameMaxLength;
  QString name;
  for (int i = 0; i < count; ++i) {
    const int byte = blocktext::byteAt(blockHex, i);
    name += QChar(byte < 0 ? ErasedByte : byte);
  }
  return name;
}

EncodedHex nameBlock(const QString& name) {
  const QString kept = name.left(NameMaxLength);
  QString block;
  for (QChar c : kept) {
    if (c.unicode() > 0xFF) {
      return EncodedHex::refused(wording(Wording::NameRefused).arg(withControlsEscaped(name), c));
    }
    block += blocktext::byteText(c.unicode());
  }
  for (int i = kept.size(); i < NameMaxLength; ++i) block += blocktext::byteText(ErasedByte);
  return EncodedHex::of(block + blocktext::byteText(kept.size()));
}

QString dateFromBlock(const QString& blockHex) {
  return blockHex.mid(0, 4) + QLatin1Char('-') + blockHex.mid(4, 2) + QLatin1Char('-') +
         blockHex.mid(6, 2) + QStringLiteral("  ") + blockHex.mid(8, 2) + QLatin1Char(':') +
         blockHex.mid(10, 2) + QLatin1Char(':') + blockHex.mid(12, 2);
}

QString dateBlockFrom(const QDateTime& when) {
  return when.toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral("FF");
}

bool passwordMatches(const QString& blockHex, const QString& entry) {
  const int count = blocktext::nibbleAt(blockHex, CountPosition);
  if (count == ErasedCount) return true;
  if (count < 0) return false;
  return entry == blockHex.left(count);
}

EncodedHex passwordBlock(const QString& password) {
  if (password.size() > PasswordMaxLength) {
    return EncodedHex::refused(wording(Wording::PasswordTooLong).arg(PasswordMaxLength));
  }
  for (const QChar digit : password) {
    if (digit < QLatin1Char('0') || digit > QLatin1Char('9')) {
      return EncodedHex::refused(wording(Wording::PasswordCharacterRefused).arg(digit));
    }
  }
  return EncodedHex::of(password + QString(CountPosition - password.size(), QLatin1Char('F')) +
                     blocktext::nibbleText(password.size()));
}

QString bandTextFromBlock(const QString& blockHex) {
  return blockHex.mid(4, 3) + QLatin1Char('-') + blockHex.mid(0, 3) + QStringLiteral("MHz");
}

EncodedHex bandBlock(const QString& bandText) {
  const QString low = bandText.mid(0, 3);
  const QString high = bandText.mid(4, 3);
  if (bandText.size() != 10 || bandText.at(3) != QLatin1Char('-') || !blocktext::isDecimal(low) ||
      !blocktext::isDecimal(high) || bandText.mid(7) != QStringLiteral("MHz")) {
    return EncodedHex::refused(wording(Wording::BandRefused).arg(bandText));
  }
  const QString edges = high + QLatin1Char('0') + low + QLatin1Char('0');
  return EncodedHex::of(edges + edges);
}

QString modelIdHex(int modelIndex) {
  switch (modelIndex) {
    case 0:
      return ModelPrefix + ModelSuffix0;
    case 1:
      return ModelPrefix + ModelSuffix1;
    default:
      return QString();
  }
}

int modelIndexFromBlock(const QString& blockHex) {
  const QString block = blockHex.toUpper();
  for (int index : {0, 1}) {
    if (block == modelIdHex(index)) return index;
  }
  return -1;
}

}  // namespace q5
