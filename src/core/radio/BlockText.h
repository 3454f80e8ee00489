#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace q5 {

// Small helpers for reading and composing the bytes of the radio's blocks. A block's nibble
// 2k is the high half of its byte k, nibble 2k + 1 the low half.
namespace blockbytes {

constexpr int ErasedByte = 0xFF;

// The byte at an index, or ErasedByte when the bytes end before it: erased memory, as the
// decoders read a missing byte.
int byteOr(const QByteArray& bytes, int index, int missing = ErasedByte);
// The nibble at a nibble position, or -1 when the bytes end before it.
int nibbleAt(const QByteArray& bytes, int position);
// `count` nibbles from a nibble position as the digits 0-9 and A-F, as far as the bytes go.
QString nibbleDigits(const QByteArray& bytes, int position, int count);
// The bytes of nibbles given two by two, high first; each value is taken modulo 16 and an odd
// last nibble is dropped.
QByteArray bytesOfNibbles(const QList<int>& nibbles);
// The values of digits 0-9 as nibbles; the text must hold only such digits.
QList<int> decimalNibbles(const QString& digits);

}  // namespace blockbytes

// Checks of the texts that a block's fields are written from.
namespace blocktext {

// True when every character is a decimal digit 0-9 (and the text is not empty).
bool isDecimal(const QString& text);

}  // namespace blocktext

}  // namespace q5
