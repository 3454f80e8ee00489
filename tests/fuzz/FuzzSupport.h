#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// Shared pieces of the fuzz targets: each target feeds the bytes libFuzzer gives it to one
// reader or decoder of the program, and stops the run with fail() when what was read does not
// come back as it was.
namespace q5fuzz {

// The bytes libFuzzer passes, as a byte array that does not copy them.
QByteArray bytesOf(const uint8_t* data, size_t size);

// Up to maxBytes of the input as upper-case hex text, two digits per byte: the form in which
// the radio's replies reach the decoders.
QString hexOf(const QByteArray& bytes, int maxBytes);

// The first `size` bytes of the input, erased memory (FF) after its end: a block or record as
// the radio holds it.
QByteArray blockOf(const QByteArray& bytes, int size);

// Log output of the readers would flood the run; only fail() speaks.
void silenceQtMessages();

// Prints what did not hold, with the input, and aborts so that libFuzzer keeps the input.
[[noreturn]] void fail(const char* target, const QString& what, const QByteArray& input);

// fail() when two byte arrays differ, showing where.
void expectSameBytes(const char* target, const QString& what, const QByteArray& left,
                     const QByteArray& right, const QByteArray& input);

// fail() when two values differ; describe says what they are, left and right as text.
inline void expectSame(const char* target, const QString& what, const QString& left,
                       const QString& right, const QByteArray& input) {
  if (left != right) {
    fail(target, QStringLiteral("%1:\n  first:  \"%2\"\n  second: \"%3\"").arg(what, left, right),
         input);
  }
}

}  // namespace q5fuzz
