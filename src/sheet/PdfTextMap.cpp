#include "PdfTextMap.h"

#include <QMap>
#include <algorithm>
#include <optional>

namespace q5 {

namespace {

quint32 glyphOf(const QRawFont& font, char16_t character) {
  const QList<quint32> glyphs = font.glyphIndexesForString(QString(QChar(character)));
  return glyphs.size() == 1 ? glyphs.first() : 0;
}

}  // namespace

DrawnCharacters::DrawnCharacters(const QString& text, const QList<QRawFont>& fonts)
    : fonts_(fonts) {
  for (const QChar character : text) {
    if (!character.isSurrogate()) characters_.insert(character.unicode());
  }
  // From the lowest up, so that of two characters a font draws alike, the first is taken.
  QList<char16_t> ordered(characters_.cbegin(), characters_.cend());
  std::sort(ordered.begin(), ordered.end());
  for (const QRawFont& font : fonts_) {
    QHash<quint32, char16_t> glyphs;
    for (const char16_t character : ordered) {
      const quint32 glyph = glyphOf(font, character);
      if (glyph != 0 && !glyphs.contains(glyph)) glyphs.insert(glyph, character);
    }
    byGlyph_ << glyphs;
  }
}

char16_t DrawnCharacters::characterFor(char16_t codePoint) const {
  if (characters_.contains(codePoint)) return codePoint;
  for (qsizetype font = 0; font < fonts_.size(); ++font) {
    const quint32 glyph = glyphOf(fonts_[font], codePoint);
    const auto drawn = byGlyph_[font].constFind(glyph);
    if (glyph != 0 && drawn != byGlyph_[font].cend()) return *drawn;
  }
  return codePoint;
}

namespace {

using CharacterFor = std::function<char16_t(char16_t)>;

// ---- The text map (a CMap of type 2): glyph numbers to UTF-16 text.

// Each glyph number (CID) of a text map with the UTF-16 code units it stands for.
using TextMap = QMap<quint32, QList<char16_t>>;

struct Token {
  enum Kind { Hex, Open, Close, Word } kind;
  QByteArray text;
};

bool isPdfSpace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

std::optional<QList<Token>> tokensOf(const QByteArray& text) {
  QList<Token> tokens;
  qsizetype at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (isPdfSpace(c)) {
      ++at;
    } else if (c == '<') {
      const qsizetype end = text.indexOf('>', at);
      if (end < 0) return std::nullopt;
      tokens << Token{Token::Hex, text.mid(at + 1, end - at - 1)};
      at = end + 1;
    } else if (c == '[' || c == ']') {
      tokens << Token{c == '[' ? Token::Open : Token::Close, QByteArray(1, c)};
      ++at;
    } else {
      const qsizetype start = at;
      while (at < text.size() && !isPdfSpace(text[at]) && !QByteArray("<[]").contains(text[at]))
        ++at;
      tokens << Token{Token::Word, text.mid(start, at - start)};
    }
  }
  return tokens;
}

// The code units of a hex string of whole UTF-16 units ("7528", "D840DC00").
std::optional<QList<char16_t>> unitsOf(const Token& token) {
  const QByteArray& hex = token.text;
  if (token.kind != Token::Hex || hex.isEmpty() || hex.size() % 4 != 0) return std::nullopt;
  QList<char16_t> units;
  for (qsizetype at = 0; at < hex.size(); at += 4) {
    bool ok = false;
    units << char16_t(hex.mid(at, 4).toUShort(&ok, 16));
    if (!ok) return std::nullopt;
  }
  return units;
}

// A glyph number: two bytes, as the writer's code space <0000> <FFFF> has them.
std::optional<quint32> glyphNumberOf(const Token& token) {
  const std::optional<QList<char16_t>> units = unitsOf(token);
  if (!units || units->size() != 1) return std::nullopt;
  return units->first();
}

// Reads the "beginbfchar" and "beginbfrange" blocks of a text map.
class TextMapReader {
 public:
  explicit TextMapReader(const QList<Token>& tokens) : tokens_(tokens) {}

  // The entries of every block, or nothing when a token is out of place.
  std::optional<TextMap> read() {
    while (at_ < tokens_.size()) {
      const Token& token = tokens_[at_++];
      if (token.kind != Token::Word) return std::nullopt;
      bool read = false;
      if (token.text == "beginbfchar") {
        read = readCharacters();
      } else if (token.text == "beginbfrange") {
        read = readRanges();
      } else {
        token.text.toUInt(&read);  // the count of entries before a block
      }
      if (!read) return std::nullopt;
    }
    return map_;
  }

 private:
  bool atWord(const char* word) const {
    return at_ < tokens_.size() && tokens_[at_].kind == Token::Word && tokens_[at_].text == word;
  }

  bool readCharacters() {
    while (!atWord("endbfchar")) {
      if (at_ + 1 >= tokens_.size()) return false;
      const std::optional<quint32> glyph = glyphNumberOf(tokens_[at_]);
      const std::optional<QList<char16_t>> units = unitsOf(tokens_[at_ + 1]);
      if (!glyph || !units) return false;
      map_.insert(*glyph, *units);
      at_ += 2;
    }
    ++at_;
    return true;
  }

  bool readRanges() {
    while (!atWord("endbfrange")) {
      if (at_ + 2 >= tokens_.size()) return false;
      const std::optional<quint32> first = glyphNumberOf(tokens_[at_]);
      const std::optional<quint32> last = glyphNumberOf(tokens_[at_ + 1]);
      at_ += 2;
      if (!first || !last || *last < *first) return false;
      if (!(tokens_[at_].kind == Token::Open ? readRangeList(*first, *last)
                                             : readRangeRun(*first, *last)))
        return false;
    }
    ++at_;
    return true;
  }

  // "<first> <last> <units>": the glyphs stand for units, units + 1, ... in the last unit.
  bool readRangeRun(quint32 first, quint32 last) {
    const std::optional<QList<char16_t>> units = unitsOf(tokens_[at_++]);
    if (!units) return false;
    for (quint32 glyph = first; glyph <= last; ++glyph) {
      QList<char16_t> text = *units;
      text.last() = char16_t(text.last() + (glyph - first));
      map_.insert(glyph, text);
    }
    return true;
  }

  // "<first> <last> [<units> <units> ...]": one entry for each glyph.
  bool readRangeList(quint32 first, quint32 last) {
    ++at_;
    for (quint32 glyph = first; glyph <= last; ++glyph) {
      if (at_ >= tokens_.size()) return false;
      const std::optional<QList<char16_t>> units = unitsOf(tokens_[at_++]);
      if (!units) return false;
      map_.insert(glyph, *units);
    }
    return at_ < tokens_.size() && tokens_[at_++].kind == Token::Close;
  }

  const QList<Token>& tokens_;
  qsizetype at_ = 0;
  TextMap map_;
};

QByteArray hex4(quint32 value) {
  return QByteArray::number(value, 16).toUpper().rightJustified(4, '0');
}

// The map as "beginbfchar" blocks of at most 100 entries, as a CMap may hold.
QByteArray textMapBlocks(const TextMap& map) {
  constexpr int kEntriesPerBlock = 100;
  QByteArrayList blocks;
  for (auto entry = map.cbegin(); entry != map.cend();) {
    QByteArray block;
    int entries = 0;
    for (; entry != map.cend() && entries < kEntriesPerBlock; ++entry, ++entries) {
      block += '<' + hex4(entry.key()) + "> <";
      for (const char16_t unit : entry.value()) block += hex4(unit);
      block += ">\n";
    }
    blocks << QByteArray::number(entries) + " beginbfchar\n" + block + "endbfchar";
  }
  return blocks.join('\n');
}

// Where the last `keyword` of the text ends; -1 when it holds none.
qsizetype endOfLast(const QByteArray& text, const QByteArray& keyword) {
  const qsizetype at = text.lastIndexOf(keyword);
  return at < 0 ? -1 : at + keyword.size();
}

// The text map's body with its code points passed through characterFor, or nothing when it is
// not a text map, cannot be read or keeps every code point.
std::optional<QByteArray> mendedTextMap(const QByteArray& body, const CharacterFor& characterFor) {
  if (!body.contains("begincmap") || !body.contains("/CMapType 2")) return std::nullopt;
  const qsizetype chars = body.indexOf("beginbfchar");
  const qsizetype ranges = body.indexOf("beginbfrange");
  const qsizetype firstBlock = chars < 0 ? ranges : ranges < 0 ? chars : std::min(chars, ranges);
  const qsizetype end = std::max(endOfLast(body, "endbfchar"), endOfLast(body, "endbfrange"));
  if (firstBlock < 0 || end < firstBlock) return std::nullopt;
  const qsizetype start = body.lastIndexOf('\n', firstBlock) + 1;  // where its count stands

  const std::optional<QList<Token>> tokens = tokensOf(body.mid(start, end - start));
  if (!tokens) return std::nullopt;
  std::optional<TextMap> map = TextMapReader(*tokens).read();
  if (!map) return std::nullopt;
  bool changed = false;
  for (QList<char16_t>& units : *map) {
    if (units.size() != 1 || QChar::isSurrogate(units.first())) continue;
    const char16_t character = characterFor(units.first());
    changed = changed || character != units.first();
    units.first() = character;
  }
  if (!changed) return std::nullopt;
  return body.left(start) + textMapBlocks(*map) + body.mid(end);
}

// ---- The file around the text maps: objects found through the cross-reference table.

std::optional<qint64> numberAt(const QByteArray& pdf, qsizetype at, qsizetype digits) {
  if (at < 0 || at + digits > pdf.size() || digits == 0) return std::nullopt;
  bool ok = false;
  const qint64 number = pdf.mid(at, digits).toLongLong(&ok);
  if (!ok || !std::all_of(pdf.cbegin() + at, pdf.cbegin() + at + digits,
                          [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return number;
}

qsizetype digitsFrom(const QByteArray& pdf, qsizetype at) {
  qsizetype end = at;
  while (end < pdf.size() && pdf[end] >= '0' && pdf[end] <= '9') ++end;
  return end - at;
}

qsizetype afterLineEnd(const QByteArray& pdf, qsizetype at) {
  while (at < pdf.size() && (pdf[at] == '\r' || pdf[at] == '\n')) ++at;
  return at;
}

// An object in use, as the table gives it.
struct TableEntry {
  qsizetype digitsAt;  // where the ten digits of its offset stand
  qsizetype offset;
};

struct CrossReference {
  qsizetype tableAt = 0;      // where "xref" stands
  qsizetype startAt = 0;      // where the number after "startxref" stands
  qsizetype startDigits = 0;  // and how long it is
  QList<TableEntry> objects;
};

// Reads the subsections of the table ("first count" and 20-byte entries) up to "trailer".
bool readSubsections(const QByteArray& pdf, qsizetype at, CrossReference& table) {
  constexpr qsizetype kEntryBytes = 20;
  while (!pdf.mid(at, 7).startsWith("trailer")) {
    const qsizetype firstDigits = digitsFrom(pdf, at);
    const qsizetype countAt = at + firstDigits + 1;
    const qsizetype countDigits = digitsFrom(pdf, countAt);
    const std::optional<qint64> count = numberAt(pdf, countAt, countDigits);
    if (firstDigits == 0 || !count) return false;
    at = afterLineEnd(pdf, countAt + countDigits);
    for (qint64 entry = 0; entry < *count; ++entry, at += kEntryBytes) {
      const std::optional<qint64> offset = numberAt(pdf, at, 10);
      if (!offset || at + kEntryBytes > pdf.size() || pdf[at + 10] != ' ') return false;
      const char kind = pdf[at + 17];  // n in use, f free
      if (kind != 'n' && kind != 'f') return false;
      if (kind == 'n') table.objects.append({at, qsizetype(*offset)});
    }
  }
  return true;
}

std::optional<CrossReference> crossReferenceOf(const QByteArray& pdf) {
  CrossReference table;
  const qsizetype keyword = pdf.lastIndexOf("startxref");
  if (keyword < 0) return std::nullopt;
  table.startAt = afterLineEnd(pdf, keyword + qsizetype(sizeof("startxref") - 1));
  table.startDigits = digitsFrom(pdf, table.startAt);
  const std::optional<qint64> tableAt = numberAt(pdf, table.startAt, table.startDigits);
  if (!tableAt || *tableAt >= keyword || !pdf.mid(*tableAt, 4).startsWith("xref"))
    return std::nullopt;
  table.tableAt = *tableAt;
  if (!readSubsections(pdf, afterLineEnd(pdf, table.tableAt + 4), table)) return std::nullopt;
  // An updated file has more tables than this one.
  const qsizetype trailer = pdf.indexOf("trailer", table.tableAt);
  if (pdf.mid(trailer, keyword - trailer).contains("/Prev")) return std::nullopt;
  return table;
}

// A stream object as the writer puts a text map: "N 0 obj\n<< /Length L >>\nstream\n", L bytes
// and "\nendstream".
struct PlainStream {
  QByteArray objectLine;  // "N 0 obj\n"
  qsizetype bodyAt = 0;
  qsizetype bodyLength = 0;
};

std::optional<PlainStream> plainStreamAt(const QByteArray& pdf, qsizetype at) {
  const qsizetype lineEnd = pdf.indexOf('\n', at);
  if (lineEnd < 0 || !pdf.mid(at, lineEnd - at).endsWith(" 0 obj")) return std::nullopt;
  const QByteArray lengthKey = "<< /Length ";
  const QByteArray streamKey = " >>\nstream\n";
  const qsizetype lengthAt = lineEnd + 1 + lengthKey.size();
  const qsizetype lengthDigits = digitsFrom(pdf, lengthAt);
  const std::optional<qint64> length = numberAt(pdf, lengthAt, lengthDigits);
  if (pdf.mid(lineEnd + 1, lengthKey.size()) != lengthKey || !length ||
      pdf.mid(lengthAt + lengthDigits, streamKey.size()) != streamKey)
    return std::nullopt;
  PlainStream stream{pdf.mid(at, lineEnd + 1 - at), lengthAt + lengthDigits + streamKey.size(),
                     qsizetype(*length)};
  if (pdf.mid(stream.bodyAt + stream.bodyLength, 10) != "\nendstream") return std::nullopt;
  return stream;
}

// One object replaced: the bytes from start to end by text.
struct Edit {
  qsizetype start;
  qsizetype end;
  QByteArray text;
};

// Where a byte of the file stands once the edits are made.
qsizetype movedBy(const QList<Edit>& edits, qsizetype at) {
  qsizetype moved = at;
  for (const Edit& edit : edits) {
    if (edit.start < at) moved += edit.text.size() - (edit.end - edit.start);
  }
  return moved;
}

QByteArray edited(const QByteArray& pdf, const QList<Edit>& edits, const CrossReference& table) {
  QByteArray result;
  qsizetype from = 0;
  for (const Edit& edit : edits) {
    result += pdf.mid(from, edit.start - from) + edit.text;
    from = edit.end;
  }
  result += pdf.mid(from);
  for (const TableEntry& object : table.objects) {
    result.replace(movedBy(edits, object.digitsAt), 10,
                   QByteArray::number(movedBy(edits, object.offset)).rightJustified(10, '0'));
  }
  result.replace(movedBy(edits, table.startAt), table.startDigits,
                 QByteArray::number(movedBy(edits, table.tableAt)));
  return result;
}

}  // namespace

QByteArray withTextMapsMended(const QByteArray& pdf, const CharacterFor& characterFor) {
  const std::optional<CrossReference> table = crossReferenceOf(pdf);
  if (!table) return pdf;
  QList<Edit> edits;
  for (const TableEntry& object : table->objects) {
    const std::optional<PlainStream> stream = plainStreamAt(pdf, object.offset);
    if (!stream) continue;
    const std::optional<QByteArray> body =
        mendedTextMap(pdf.mid(stream->bodyAt, stream->bodyLength), characterFor);
    if (!body) continue;
    edits << Edit{object.offset, stream->bodyAt + stream->bodyLength,
                  stream->objectLine + "<< /Length " + QByteArray::number(body->size()) +
                      " >>\nstream\n" + *body};
  }
  std::sort(edits.begin(), edits.end(),
            [](const Edit& a, const Edit& b) { return a.start < b.start; });
  // The writer puts every object before the table, each apart from the others.
  for (qsizetype i = 0; i < edits.size(); ++i) {
    if (edits[i].end > table->tableAt || (i > 0 && edits[i].start < edits[i - 1].end)) return pdf;
  }
  return edits.isEmpty() ? pdf : edited(pdf, edits, *table);
}

}  // namespace q5
