#pragma once

#include <QByteArray>
#include <QString>

namespace q5 {

// Every frame to and from the radio is handled as hex text: two hexadecimal digits per byte,
// most significant first, bytes in the order they travel, no separators.

// The value of one hexadecimal digit (either case), or -1. Only the ASCII digits and letters
// count: a full-width digit or any other character that Unicode calls a digit is not one.
int hexDigitValue(QChar c);

// Byte i is read from characters 2i and 2i+1 (counting from 0); a trailing odd digit is
// dropped. Lower-case digits are accepted ("Fc" is FC). A pair that is not two hexadecimal
// digits makes *ok false and the result empty: such a frame must never be put on the wire.
QByteArray HexToBytes(const QString& hex, bool* ok = nullptr);

// The position (counting from 0) of the first character of the first pair that is not two
// hexadecimal digits, or -1 when every pair is.
qsizetype firstBadHexPair(const QString& hex);

// Two upper-case hexadecimal digits per byte.
QString BytesToHex(const QByteArray& bytes);

// How many hex characters of a reply a message quotes.
constexpr qsizetype QuotedHexLength = 64;

// Hex text as a message quotes it: whole when it is short, else its first QuotedHexLength
// characters followed by "… (N bytes)". A line flooded with noise stays one readable line.
QString quotedHex(const QString& hex);

}  // namespace q5
