#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QSet>
#include <QString>
#include <functional>

namespace q5 {

// A PDF tells a reader which character each drawn glyph stands for in a text map (ToUnicode) per
// font. Qt's PDF writer fills it with the first code point, from U+0000 up, that the font draws
// with the glyph. A CJK font draws the Kangxi radical ⽤ (U+2F64) with the glyph of 用 (U+7528),
// and the radical comes first, so text copied or searched in the PDF comes back as radicals and
// "用户名" is not found. These two give each glyph the character it was drawn for.

// The character a reader should get for a code point of a text map: the character of `text`
// that one of `fonts` draws with the same glyph, or the code point itself where `text` holds it
// or no font draws it so.
class DrawnCharacters {
 public:
  DrawnCharacters(const QString& text, const QList<QRawFont>& fonts);
  char16_t characterFor(char16_t codePoint) const;

 private:
  QSet<char16_t> characters_;
  QList<QRawFont> fonts_;
  // Per font, the glyph of each character of the text that the font draws.
  QList<QHash<quint32, char16_t>> byGlyph_;
};

// The PDF with each code point of its text maps passed through `characterFor`, and its
// cross-reference table moved to match. A PDF that is not laid out as Qt's PDF writer lays it out
// (one cross-reference table, the text maps as plain streams) comes back as it was.
QByteArray withTextMapsMended(const QByteArray& pdf,
                              const std::function<char16_t(char16_t)>& characterFor);

}  // namespace q5
