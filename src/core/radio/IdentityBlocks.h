#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "radio/Encoded.h"

namespace q5 {

// The blocks that tell who and what a radio is: names, dates, the communication password, the
// band limits and the model identifier. Each block is 8 bytes.

// Name block (user at 4048, administrator at 4068): up to seven characters, one byte each, then
// FF bytes, then the character count. Characters are stored in Latin-1, so every byte that a
// radio holds reads back as one character and writes back unchanged.
constexpr int NameMaxLength = 7;
// The name shown for a name block. A count above 7 is taken as 7, so an erased block shows seven
// characters of code FF ("ÿ").
QString nameFromBlock(const QByteArray& block);
// The block of a name; a name longer than seven characters keeps its first seven. A character
// outside Latin-1 has no byte in the radio and refuses the name.
Encoded nameBlock(const QString& name);

// Date block (factory date at 4040, sales date at 4060): the 14 digits of "yyyyMMddhhmmss", one
// per nibble, then FF.
// "yyyy-MM-dd  hh:mm:ss" made of the block's nibbles as they stand (an erased block shows F).
QString dateFromBlock(const QByteArray& block);
// The block of a time; empty for a time that has no such digits (an invalid one).
QByteArray dateBlockFrom(const QDateTime& when);
// The block of a date as dateFromBlock shows it, its digits (and F) as they stand. Any other
// text has no block.
Encoded dateBlockOf(const QString& shownDate);

// Password block (4050): the password's digits one per nibble, F up to the fifteenth nibble, and
// the digit count in the last nibble; a count of F means no password is set.
constexpr int PasswordMaxLength = 12;
// True when the radio lets a password entry through: no password is set, or the entry equals
// the block's first `count` nibbles as digits exactly (a count of 0 takes only an empty entry).
bool passwordMatches(const QByteArray& block, const QString& entry);
// The block that sets a new password. Only the digits 0 to 9 can be stored: "*" and "#" (which
// the entry admits) have no nibble, and a letter could never be typed to match it again. The
// refusal does not repeat the password.
Encoded passwordBlock(const QString& password);

// Band block (4078): upper band edge then lower edge, four decimal digits each of which the first
// three are megahertz; bytes 4 to 7 are not read.
// The band text of the block, "400-470MHz"; an erased block gives "FFF-FFFMHz".
QString bandTextFromBlock(const QByteArray& block);
inline const QString UnprogrammedBand = QStringLiteral("FFF-FFFMHz");
// The block of a band text "LLL-HHHMHz": the nibbles HHH0LLL0 written twice.
Encoded bandBlock(const QString& bandText);

// Model identifier (4070): "TR-xZ" and 09 FF 06 for model 0, 08 FF 06 for model 1.
// The identifier block of a model index, empty for any other index.
QByteArray modelIdBlock(int modelIndex);
// The model index that a block names, or -1 for any other content. An index is served only where
// the model list has an entry for it (the exchange checks the list).
int modelIndexFromBlock(const QByteArray& block);

}  // namespace q5
