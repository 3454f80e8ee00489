#pragma once

#include <QLocale>
#include <QPageSize>
#include <QString>
#include <memory>

#include "base/Result.h"
#include "session/ChannelSheet.h"

class QPagedPaintDevice;
class QPrinter;
class QTextDocument;

namespace q5 {

// The channel sheet as a document: the title, the head (model, band, user name, file, date), a
// table of the 16 channels with every column, and the settings in three columns. Its font is
// one that holds the sheet's language (Noto Sans CJK for Chinese). Needs a QGuiApplication.
std::unique_ptr<QTextDocument> channelSheetDocument(const ChannelSheetData& sheet);

// The paper the sheet is printed and written on: Letter where the locale measures in US units,
// A4 everywhere else. Print, Export PDF and q5ctl export all take it from here.
QPageSize::PageSizeId channelSheetPaper(const QLocale& locale = QLocale());

// Paints the sheet on the device's current page, in landscape, scaled down when it would not
// fit: the sheet is always one page. False when the device cannot be painted on.
bool paintChannelSheet(const ChannelSheetData& sheet, QPagedPaintDevice& device);

// The sheet as a one-page PDF at path, on channelSheetPaper(), the fonts embedded. Saved through
// saveFileSafely: a failure leaves an existing file as it was, and says why, naming the file. Needs
// a QGuiApplication (q5ctl runs one on the offscreen platform).
Done writeChannelSheetPdf(const ChannelSheetData& sheet, const QString& path);

// Prints the sheet as the print dialog set the printer up. Where the dialog chose to print to a
// PDF file, the file is written as writeChannelSheetPdf writes it, on the paper chosen.
Done printChannelSheet(const ChannelSheetData& sheet, QPrinter& printer);
// What the status bar says once printChannelSheet has printed: where the file went, when the
// dialog printed to a PDF file, else that the sheet went to the printer.
QString sheetPrintedText(const QPrinter& printer);

}  // namespace q5
