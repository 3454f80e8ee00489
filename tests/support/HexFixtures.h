#pragma once

#include <QByteArray>
#include <QString>

#include "RadioMemory.h"
#include "radio/Encoded.h"

namespace q5::test {

// Codec tests keep their fixtures as hex text, two digits a byte, which a reader can check
// against the memory map; the codecs themselves take and give bytes.

// The bytes of a fixture; spaces group bytes and are skipped.
inline QByteArray bytesOf(const QString& hex) {
  return sim::hexBytes(hex);
}

// The hex text of bytes, upper case.
inline QString hexOf(const QByteArray& bytes) {
  return sim::hexText(bytes);
}

// The hex text of an encoder's bytes; empty when it refused.
inline QString hexOf(const Encoded& encoded) {
  return encoded ? sim::hexText(encoded.value()) : QString();
}

// The words of an encoder's refusal; empty when it gave bytes.
inline QString refusalOf(const Encoded& encoded) {
  return encoded ? QString() : encoded.problem().what;
}

}  // namespace q5::test
