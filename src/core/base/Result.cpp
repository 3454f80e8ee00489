#include "base/Result.h"

namespace q5 {

namespace {

// Whether a sentence ending in this character is Chinese: a CJK ideograph, a CJK mark or a
// full-width form. Such a sentence ends with the full-width full stop.
bool isChineseEnding(char32_t c) {
  return (c >= 0x3000 && c <= 0x303F)        // CJK marks: 、「」
         || (c >= 0x3400 && c <= 0x4DBF)     // ideographs, extension A
         || (c >= 0x4E00 && c <= 0x9FFF)     // ideographs
         || (c >= 0xF900 && c <= 0xFAFF)     // compatibility ideographs
         || (c >= 0xFF01 && c <= 0xFF60)     // full-width forms: （）％
         || (c >= 0xFFE0 && c <= 0xFFE6)     // full-width signs
         || (c >= 0x20000 && c <= 0x3FFFF);  // ideographs, extensions B and later
}

QString withFullStop(const QString& sentence) {
  // The full stops and marks of English and of Chinese.
  static const QString kEnds = QStringLiteral(".?!:\u3002\uff1f\uff01\uff1a");
  if (sentence.isEmpty() || kEnds.contains(sentence.back())) return sentence;
  char32_t last = sentence.back().unicode();
  if (sentence.size() >= 2 && sentence.back().isLowSurrogate() &&
      sentence.at(sentence.size() - 2).isHighSurrogate())
    last = QChar::surrogateToUcs4(sentence.at(sentence.size() - 2), sentence.back());
  return sentence + (isChineseEnding(last) ? u'\u3002' : u'.');
}

// A place, or a head that reads as a sentence on its own ("The CSV file a.csv was not read."),
// without its full stop, as ", line 2" or ": what" follow it.
QString asPlace(const QString& head) {
  static const QString kStops = QStringLiteral(".\u3002");
  if (head.isEmpty() || !kStops.contains(head.back()) || head.endsWith(QStringLiteral("...")))
    return head;
  return head.chopped(1);
}

}  // namespace

QString joinSentences(const QStringList& sentences) {
  QStringList kept = sentences;
  kept.removeAll(QString());
  return kept.join(QLatin1Char(' '));
}

QString Problem::text() const {
  QString text = withFullStop(what);
  if (!where.isEmpty()) text = asPlace(where) + QStringLiteral(": ") + text;
  if (!advice.isEmpty()) text = joinSentences({text, withFullStop(advice)});
  return text;
}

QString Problem::placedWhat() const {
  if (where.isEmpty()) return what;
  return asPlace(where) + QStringLiteral(": ") + what;
}

Problem Problem::within(const QString& outer) const {
  Problem wider = *this;
  wider.where = where.isEmpty() ? outer : asPlace(outer) + QStringLiteral(", ") + where;
  return wider;
}

}  // namespace q5
