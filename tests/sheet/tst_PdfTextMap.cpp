#include <QFontDatabase>
#include <QtTest>

#include "PdfTextMap.h"

using namespace q5;

namespace {

// Code points as a CJK font's first code points name the glyphs of 用 and 户, and a tab the space.
char16_t testCharacter(char16_t code) {
  switch (code) {
    case 0x2F64:
      return 0x7528;
    case 0x2F3E:
      return 0x6237;
    case 0x0009:
      return 0x0020;
    default:
      return code;
  }
}

QByteArray streamOf(const QByteArray& body) {
  return "<< /Length " + QByteArray::number(body.size()) + " >>\nstream\n" + body + "\nendstream";
}

// A text map as Qt's PDF writer writes it, around the given blocks.
QByteArray textMapOf(const QByteArray& blocks) {
  return streamOf(
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
      blocks + "\nendcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
}

// A PDF laid out as Qt's writer lays it out: the objects, numbered from 1, then one
// cross-reference table that gives each object's offset.
QByteArray pdfOf(const QByteArrayList& objects) {
  QByteArray pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
  QList<qsizetype> offsets;
  for (qsizetype i = 0; i < objects.size(); ++i) {
    offsets << pdf.size();
    pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const qsizetype table = pdf.size();
  pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const qsizetype offset : offsets)
    pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
  pdf += "trailer\n<<\n/Size " + QByteArray::number(objects.size() + 1) +
         "\n/Root 1 0 R\n>>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
  return pdf;
}

// A page's objects around two text maps of the given blocks: the second map and the objects
// after the first stand where the first one's new length moves them.
QByteArray pageWithTextMaps(const QByteArray& blocks) {
  return pdfOf({"<< /Type /Catalog /Pages 2 0 R >>", textMapOf(blocks),
                streamOf("BT\n/F7 9.5 Tf\n<00010002> Tj\nET"), textMapOf(blocks),
                "<< /Type /Font /Subtype /Type0 /ToUnicode 2 0 R >>"});
}

// A run of `count` glyphs from glyph 1 that stand for A, B, C, ...
QByteArray longRun(int count) {
  return "1 beginbfrange\n<0001> <" +
         QByteArray::number(count, 16).toUpper().rightJustified(4, '0') + "> <0041>\nendbfrange";
}

QByteArray eachGlyph(int first, int count) {
  QByteArray entries;
  for (int glyph = first; glyph < first + count; ++glyph) {
    entries += '<' + QByteArray::number(glyph, 16).toUpper().rightJustified(4, '0') + "> <" +
               QByteArray::number(0x40 + glyph, 16).toUpper().rightJustified(4, '0') + ">\n";
  }
  return entries;
}

}  // namespace

class PdfTextMapTest : public QObject {
  Q_OBJECT
 private slots:
  // Each text map's code points become the characters they stand for; the file stays whole
  // around them: every object, length and offset where the table says.
  void mendsEveryTextMap_data() {
    QTest::addColumn<QByteArray>("blocks");
    QTest::addColumn<QByteArray>("mended");
    QTest::newRow("a radical in a list")
        << QByteArray(
               "2 beginbfrange\n<0000> <0000> <0000>\n"
               "<0001> <0003> [<0041> <2F64> <0009> ]\nendbfrange")
        << QByteArray(
               "4 beginbfchar\n<0000> <0000>\n<0001> <0041>\n<0002> <7528>\n"
               "<0003> <0020>\nendbfchar");
    QTest::newRow("a radical alone")
        << QByteArray("1 beginbfrange\n<0005> <0005> <2F3E>\nendbfrange")
        << QByteArray("1 beginbfchar\n<0005> <6237>\nendbfchar");
    QTest::newRow("a run across a radical")
        << QByteArray("1 beginbfrange\n<0001> <0003> <2F63>\nendbfrange")
        << QByteArray("3 beginbfchar\n<0001> <2F63>\n<0002> <7528>\n<0003> <2F65>\nendbfchar");
    QTest::newRow("characters and ranges, two units kept")
        << QByteArray(
               "2 beginbfchar\n<0007> <2F64>\n<0008> <D840DC00>\nendbfchar\n"
               "1 beginbfrange\n<0009> <0009> <0041>\nendbfrange")
        << QByteArray(
               "3 beginbfchar\n<0007> <7528>\n<0008> <D840DC00>\n<0009> <0041>\n"
               "endbfchar");
    QTest::newRow("more than a block holds")
        << QByteArray(longRun(0x23) + "\n1 beginbfrange\n<0100> <0100> <2F64>\nendbfrange")
        << QByteArray("36 beginbfchar\n" + eachGlyph(1, 0x23) + "<0100> <7528>\nendbfchar");
    QByteArray hundredAndOne = longRun(100) + "\n1 beginbfrange\n<0100> <0100> <2F64>\nendbfrange";
    QTest::newRow("blocks of a hundred")
        << hundredAndOne
        << QByteArray("100 beginbfchar\n" + eachGlyph(1, 100) + "endbfchar\n" +
                      "1 beginbfchar\n<0100> <7528>\nendbfchar");
  }
  void mendsEveryTextMap() {
    QFETCH(QByteArray, blocks);
    QFETCH(QByteArray, mended);
    QCOMPARE(withTextMapsMended(pageWithTextMaps(blocks), testCharacter), pageWithTextMaps(mended));
  }

  // What is not a text map of Qt's layout, or not one to mend, is left byte for byte.
  void leavesWhatItCannotMendAsItWas_data() {
    const QByteArray radical = "1 beginbfrange\n<0001> <0001> <2F64>\nendbfrange";
    QTest::addColumn<QByteArray>("pdf");
    QTest::newRow("nothing to mend")
        << pageWithTextMaps("1 beginbfrange\n<0001> <0002> [<0041> <7528> ]\nendbfrange");
    QTest::newRow("a list cut short")
        << pageWithTextMaps("1 beginbfrange\n<0001> <0002> [<2F64> ]\nendbfrange");
    QTest::newRow("a glyph number of one byte")
        << pageWithTextMaps("1 beginbfchar\n<01> <2F64>\nendbfchar");
    QTest::newRow("a word out of place") << pageWithTextMaps(
        "1 beginbfchar\n<0001> <2F64>\nendbfchar\nbfdone\n1 beginbfchar\n<0002> <0041>\nendbfchar");
    QTest::newRow("an odd number of hex digits")
        << pageWithTextMaps("1 beginbfchar\n<0001> <2F6>\nendbfchar");
    QTest::newRow("a compressed text map")
        << pdfOf({"<< /Type /Catalog >>",
                  "<< /Length 3 /Filter /FlateDecode >>\nstream\n" + radical + "\nendstream"});
    QByteArray updated = pageWithTextMaps(radical);
    updated.replace("/Root 1 0 R", "/Prev 9 /Root 1 0 R");
    QTest::newRow("an updated file") << updated;
    QByteArray misplaced = pageWithTextMaps(radical);
    misplaced.replace("startxref\n", "startxref\n1");
    QTest::newRow("no table where startxref points") << misplaced;
    QTest::newRow("no table at all") << QByteArray("%PDF-1.4\n" + textMapOf(radical));
  }
  void leavesWhatItCannotMendAsItWas() {
    QFETCH(QByteArray, pdf);
    QCOMPARE(withTextMapsMended(pdf, testCharacter), pdf);
  }

  // A code point names the character of the text that the font draws with the same glyph; one
  // the text holds, or that no font draws as a character of the text, names itself.
  void findsTheCharacterDrawn_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("character");
    QTest::newRow("Kangxi radical, Simplified") << "Noto Sans CJK SC"
                                                << "用户名" << 0x2F64 << 0x7528;
    QTest::newRow("the radical of 户, Simplified") << "Noto Sans CJK SC"
                                                   << "用户名" << 0x2F3E << 0x6237;
    QTest::newRow("the radical of 戶, Traditional") << "Noto Sans CJK TC"
                                                    << "用戶名" << 0x2F3E << 0x6236;
    QTest::newRow("supplement radical of 长") << "Noto Sans CJK SC"
                                              << "P1 长键" << 0x2ED3 << 0x957F;
    QTest::newRow("supplement radical of 長") << "Noto Sans CJK TC"
                                              << "P1 長按" << 0x2ED1 << 0x9577;
    QTest::newRow("a character of the text") << "Noto Sans CJK SC"
                                             << "⽤用" << 0x2F64 << 0x2F64;
    QTest::newRow("a glyph the text does not draw") << "Noto Sans CJK SC"
                                                    << "用户名" << 0x2F00 << 0x2F00;
    QTest::newRow("tab for the space") << "DejaVu Sans"
                                       << "a b" << 0x0009 << 0x0020;
  }
  void findsTheCharacterDrawn() {
    QFETCH(QString, family);
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(int, character);
    if (!QFontDatabase::hasFamily(family))
      QSKIP(qPrintable(family + " is not installed: scripts/setup.sh"));
    const DrawnCharacters drawn(text, {QRawFont::fromFont(QFont(family))});
    QCOMPARE(int(drawn.characterFor(char16_t(code))), character);
  }
};

QTEST_MAIN(PdfTextMapTest)
#include "tst_PdfTextMap.moc"
