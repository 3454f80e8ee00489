/*
 * Turns the sheet's data into HTML, lays that out as a QTextDocument and paints it on a single
 * landscape page. A real printer is painted on directly. A PDF, whether exported or chosen in the
 * print dialog, goes through writePdfOnPaper, which paints into memory, mends the text maps and
 * only then saves. All of these paths share paintChannelSheet, so the layout rules live in one
 * place.
 */
#include "ChannelSheetPrint.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRawFont>
#include <QTextDocument>

#include "PdfTextMap.h"
#include "base/Wording.h"
#include "io/PathCheck.h"
#include "io/SafeFile.h"

namespace q5 {

namespace {

// The settings stand in this many (name, value) pairs a row.
constexpr int kSettingPairsPerRow = 3;
constexpr qreal kFontPoints = 9.5;
constexpr qreal kMarginMillimetres = 10;

// Escaping keeps a text such as "A<B" from being read as markup. Tag and text go into one arg
// call, so a "%1" inside the text is not taken for a placeholder.
QString cell(const QString& text, const char* tag = "td") {
  return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), text.toHtmlEscaped());
}

// Latin letters and digits from DejaVu Sans, Chinese from Noto Sans CJK: digits shaped in a
// Latin run of the CJK font do not come back as digits when the PDF's text is searched.
QStringList sheetFontFamilies(int language) {
  // The order matters: Qt tries the families in turn, so the CJK font is used only for characters
  // the first one lacks. A language other than 1 and 3 gets the first family alone.
  QStringList families{QStringLiteral("DejaVu Sans")};
  if (language == 1) families << QStringLiteral("Noto Sans CJK SC");
  if (language == 3) families << QStringLiteral("Noto Sans CJK TC");
  return families;
}

QFont sheetFont(int language) {
  QFont font;
  font.setFamilies(sheetFontFamilies(language));
  font.setPointSizeF(kFontPoints);
  return font;
}

// Every face the sheet is drawn in: each family, regular and bold (the headings).
QList<QRawFont> sheetFaces(int language) {
  QList<QRawFont> faces;
  for (const QString& family : sheetFontFamilies(language)) {
    for (const bool bold : {false, true}) {
      QFont font(family);
      font.setBold(bold);
      faces << QRawFont::fromFont(font);
    }
  }
  return faces;
}

// The PDF with the characters of the sheet in its text maps, where the writer named a glyph by
// another code point the font draws with it (a Kangxi radical for an ideograph).
QByteArray withSheetCharacters(const QByteArray& pdf, const ChannelSheetData& sheet) {
  // The document is built a second time for its text alone, which holds the characters as the
  // sheet gave them. The faces must match those of sheetFont, or the glyphs looked up would not be
  // the ones drawn.
  const DrawnCharacters drawn(channelSheetDocument(sheet)->toPlainText(),
                              sheetFaces(sheet.language));
  return withTextMapsMended(pdf, [&drawn](char16_t code) { return drawn.characterFor(code); });
}

QString sheetHtml(const ChannelSheetData& sheet) {
  QString html = QStringLiteral(
      "<html><head><style>"
      "table.grid { border-collapse: collapse; }"
      "table.grid td, table.grid th { border: 1px solid #555; padding: 2px 4px; }"
      "th { background-color: #e0e0e0; font-weight: normal; }"
      "td.name { color: #555; }"
      "</style></head><body>");
  html += QStringLiteral("<h2>%1</h2>").arg(sheet.title.toHtmlEscaped());

  html += QStringLiteral("<table cellpadding=\"3\"><tr>");
  for (const auto& [label, value] : sheet.head) {
    // The empty third cell is a gap that separates one pair from the next.
    html += QStringLiteral("<td class=\"name\">%1:</td><td>%2</td><td width=\"16\"></td>")
                .arg(label.toHtmlEscaped(), value.toHtmlEscaped());
  }
  html += QStringLiteral("</tr></table><br/>");

  html += QStringLiteral(
      "<table class=\"grid\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\"><tr>");
  for (const QString& title : sheet.columns) html += cell(title, "th");
  html += QStringLiteral("</tr>");
  for (const ChannelCells& channel : sheet.channels) {
    html += QStringLiteral("<tr>");
    for (const QString& text : channel) html += cell(text);
    html += QStringLiteral("</tr>");
  }
  html += QStringLiteral("</table>");

  html += QStringLiteral("<h3>%1</h3>").arg(sheet.settingsTitle.toHtmlEscaped());
  html += QStringLiteral("<table cellpadding=\"2\" width=\"100%\">");
  // Seven settings make rows of three, three and one pair. The check on k stops the last row from
  // reading past the end, and without settings the table has no rows.
  for (qsizetype i = 0; i < sheet.settings.size(); i += kSettingPairsPerRow) {
    html += QStringLiteral("<tr>");
    for (qsizetype k = i; k < i + kSettingPairsPerRow; ++k) {
      if (k < sheet.settings.size()) {
        html += QStringLiteral("<td class=\"name\">%1</td><td>%2</td>")
                    .arg(sheet.settings[k].first.toHtmlEscaped(),
                         sheet.settings[k].second.toHtmlEscaped());
      }
    }
    html += QStringLiteral("</tr>");
  }
  html += QStringLiteral("</table></body></html>");
  return html;
}

}  // namespace

QPageSize::PageSizeId channelSheetPaper(const QLocale& locale) {
  // Only the US system gives Letter; a locale with the British imperial system gets A4.
  return locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                 : QPageSize::A4;
}

std::unique_ptr<QTextDocument> channelSheetDocument(const ChannelSheetData& sheet) {
  auto document = std::make_unique<QTextDocument>();
  document->setDefaultFont(sheetFont(sheet.language));
  document->setHtml(sheetHtml(sheet));
  return document;
}

bool paintChannelSheet(const ChannelSheetData& sheet, QPagedPaintDevice& device) {
  // Comes before the page rectangle is read and the painter begins; otherwise the sheet would be
  // laid out to the width of the old orientation.
  device.setPageOrientation(QPageLayout::Landscape);
  // The area inside the margins, in device pixels: A4 in landscape with 10 mm margins is 277 mm
  // wide, about 13,100 pixels at 1200 dpi.
  const QRectF page = device.pageLayout().paintRectPixels(device.logicalDpiX());
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const std::unique_ptr<QTextDocument> document = channelSheetDocument(sheet);
  // Laid out with the device's own font metrics, across the page's width.
  document->documentLayout()->setPaintDevice(&device);
  document->setPageSize(QSizeF(page.width(), 1e9));
  document->setTextWidth(page.width());
  // The layout has no page height to break at, so this is the size of the whole sheet. It can be
  // wider than the page when the table cannot shrink enough.
  const QSizeF size = document->documentLayout()->documentSize();
  // One factor serves both directions, so the proportions stay. A page of 2000 by 1000 and a sheet
  // of 2000 by 1250 give the smallest of 1, 1 and 0.8, so the sheet is drawn at 1600 by 1000. The
  // limit of 1 keeps a small sheet from being enlarged.
  const qreal scale = std::min({1.0, page.width() / size.width(), page.height() / size.height()});
  painter.scale(scale, scale);
  document->drawContents(&painter);
  return painter.end();
}

namespace {

Done writePdfOnPaper(const ChannelSheetData& sheet, const QString& path, const QPageSize& paper) {
  const QString head = wording(Wording::SheetNotWritten).arg(QDir::toNativeSeparators(path));
  // Checked first, so a path that cannot be written is reported before any painting is done.
  const Done writable = checkOutputFile(path);
  if (!writable) return writable.problem().within(head);

  // The PDF is collected in memory because its text maps are changed before anything is saved.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    // The inner block destroys the writer before the buffer is read, so the writer has finished
    // with it by then.
    QPdfWriter writer(&buffer);
    writer.setTitle(sheet.title);
    writer.setCreator(QStringLiteral("Q5"));
    writer.setPageSize(paper);
    // The four margins are equal, so they stay the same when paintChannelSheet turns the page to
    // landscape.
    writer.setPageMargins(
        QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
        QPageLayout::Millimeter);
    // Returns before the save, so a failed painting leaves the file at path alone.
    if (!paintChannelSheet(sheet, writer)) return Problem(head);
  }
  const Done saved = saveFileSafely(path, withSheetCharacters(buffer.data(), sheet));
  if (!saved) return saved.problem().within(head);
  return {};
}

}  // namespace

Done writeChannelSheetPdf(const ChannelSheetData& sheet, const QString& path) {
  return writePdfOnPaper(sheet, path, QPageSize(channelSheetPaper()));
}

namespace {

// Both conditions are needed: PDF output without a file name has no path to save to and is handled
// like any other printer.
bool printsToPdfFile(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

}  // namespace

Done printChannelSheet(const ChannelSheetData& sheet, QPrinter& printer) {
  // The printer itself is not painted on here; only its file name and paper size are taken. The
  // margins set in the dialog give way to the fixed ones, and the page is landscape.
  if (printsToPdfFile(printer))
    return writePdfOnPaper(sheet, printer.outputFileName(), printer.pageLayout().pageSize());
  if (!paintChannelSheet(sheet, printer))
    return Problem(wording(Wording::SheetNotWritten).arg(printer.printerName()));
  return {};
}

QString sheetPrintedText(const QPrinter& printer) {
  // The same test as in printChannelSheet, so the text matches the way taken. It does not know
  // whether printing succeeded; call it only after a success.
  if (!printsToPdfFile(printer)) return wording(Wording::SheetPrinted);
  return wording(Wording::SheetSaved).arg(QDir::toNativeSeparators(printer.outputFileName()));
}

}  // namespace q5
