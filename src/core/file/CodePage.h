#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace q5 {

// Text files of the program (the channel file) are written in a Windows code page, the one
// named by the number in the settings file: 936 (GBK) on Chinese Windows systems, 1252 on
// Western ones, 65001 for UTF-8.

// The name under which Qt converts a code page ("GBK" for 936, "windows-1252" for 1252,
// "UTF-8" for 65001); empty when Qt has no converter for it.
QByteArray codePageName(int codePage);

// The text of bytes written in the named encoding, only when every byte belongs to it: a byte
// sequence the encoding does not have gives nothing, where a converter would drop or replace it.
// A byte-order mark at the start stays in the text as U+FEFF.
std::optional<QString> decodeExactly(const QByteArray& bytes, const QByteArray& encodingName);

// The bytes of a text in the named encoding, only when the encoding holds every character.
std::optional<QByteArray> encodeExactly(const QString& text, const QByteArray& encodingName);

// Whether the named encoding writes ASCII text, line ends included, as the same bytes. Text files
// are cut into lines at their line-end bytes, so only such an encoding can hold one; UTF-16, for
// one, cannot.
bool writesAsciiAsIs(const QByteArray& encodingName);

// Whether bytes are UTF-8 throughout (empty bytes are).
bool isUtf8(const QByteArray& bytes);

}  // namespace q5
