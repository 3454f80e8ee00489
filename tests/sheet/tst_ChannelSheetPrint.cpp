#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "ChannelSheetPrint.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "controls/SystemLocale.h"
#include "session/ChannelFileCommands.h"
#include "session/Session.h"
#include "settings/ShellSettings.h"

using namespace q5;

namespace {

// What a poppler tool prints for the file; empty when it fails.
QString popplerOutput(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return QString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

bool popplerInstalled() {
  return !QStandardPaths::findExecutable("pdftotext").isEmpty() &&
         !QStandardPaths::findExecutable("pdfinfo").isEmpty() &&
         !QStandardPaths::findExecutable("pdffonts").isEmpty();
}

constexpr char kNoPoppler[] =
    "poppler-utils (pdftotext, pdfinfo, pdffonts) is not installed: scripts/setup.sh";

// Makes `name` the program's locale until the end of the scope.
class DefaultLocale {
 public:
  explicit DefaultLocale(const QString& name) { QLocale::setDefault(QLocale(name)); }
  ~DefaultLocale() { QLocale::setDefault(QLocale::system()); }
};

// The receive frequency of channel `row` on the sheet: each one different.
QString frequencyOf(int row) {
  return QStringLiteral("%1").arg(430.0 + row * 1.0125, 0, 'f', 5);
}

}  // namespace

class ChannelSheetPrintTest : public QObject {
  Q_OBJECT
 private slots:
  // Letter where the locale measures in US units, A4 everywhere else.
  void paperFollowsTheMeasurementSystem_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("paper");
    QTest::newRow("United States") << "en_US" << int(QPageSize::Letter);
    QTest::newRow("United States, in Spanish") << "es_US" << int(QPageSize::Letter);
    QTest::newRow("United Kingdom") << "en_GB" << int(QPageSize::A4);
    QTest::newRow("Germany") << "de_DE" << int(QPageSize::A4);
    QTest::newRow("China") << "zh_CN" << int(QPageSize::A4);
    QTest::newRow("Taiwan") << "zh_TW" << int(QPageSize::A4);
    QTest::newRow("C") << "C" << int(QPageSize::A4);
  }
  void paperFollowsTheMeasurementSystem() {
    QFETCH(QString, locale);
    QFETCH(int, paper);
    QCOMPARE(int(channelSheetPaper(QLocale(locale))), paper);
  }

  // The PDF is written on the paper of the program's locale, in landscape.
  void pdfIsOnThePaperOfTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("pageSize");
    QTest::newRow("United States") << "en_US"
                                   << "792 x 612 pts (letter)";
    QTest::newRow("Germany") << "de_DE"
                             << "842 x 595 pts (A4)";
  }
  void pdfIsOnThePaperOfTheLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, pageSize);
    if (!popplerInstalled()) QSKIP(kNoPoppler);
    const DefaultLocale inLocale(locale);
    ChannelSheetData sheet;
    sheet.language = 2;
    sheet.title = QStringLiteral("Channel sheet");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sheet.pdf");
    const Done written = writeChannelSheetPdf(sheet, pdf);
    QVERIFY2(written.ok(), qPrintable(written.problem().text()));
    const QString info = popplerOutput("pdfinfo", {pdf});
    QVERIFY2(
        info.contains(QRegularExpression("Page size:\\s+" + QRegularExpression::escape(pageSize))),
        qPrintable(info));
  }

  // One page in each language, holding the 16 frequencies, the title, settings and the file's
  // name as text in fonts the PDF carries. Copied or searched, Chinese comes back as the
  // characters drawn, never as the Kangxi radicals a CJK font draws alike.
  void onePageWithEveryChannel_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("Simplified Chinese")
        << 1 << "长风club.tr19"
        << QStringList{"信道表", "静噪等级", "用户名", "接收亚音", "长风club.tr19"};
    QTest::newRow("English") << 2 << "club.tr19"
                             << QStringList{"Channel sheet", "Squelch level", "User name"};
    QTest::newRow("Traditional Chinese")
        << 3 << "長風club.tr19"
        << QStringList{"信道表", "靜噪等級", "用戶名", "接收亞音", "長風club.tr19"};
  }
  void onePageWithEveryChannel() {
    QFETCH(int, language);
    QFETCH(QString, fileName);
    QFETCH(QStringList, words);
    if (!popplerInstalled()) QSKIP(kNoPoppler);
    FixedLocale locale('.', language != 2);
    Session session(locale, std::make_unique<MemoryPortFactory>());
    session.setLanguageDirs({test::sourceDir() + "/lang"});
    ShellSettings settings;
    settings.language = language;
    settings.bands = {"400-470MHz"};
    session.startUp(settings);
    QTemporaryDir dir;
    const QString file = dir.filePath(fileName);
    QVERIFY(test::writeFile(file, test::fixture("core/file/chinese-utf8.tr19")));
    QVERIFY(openChannelFile(session, file).ok());
    for (int row = 1; row <= kChannelCount; ++row) {
      session.channels.setCell(ChannelColumns::RxFrequencyColumn, row, frequencyOf(row));
      session.channels.setCell(ChannelColumns::TxFrequencyColumn, row, frequencyOf(row));
    }

    const ChannelSheetData sheet =
        channelSheetOf(session, QDateTime(QDate(2026, 12, 16), QTime(9, 30)));
    const QString pdf = dir.filePath("sheet.pdf");
    const Done written = writeChannelSheetPdf(sheet, pdf);
    QVERIFY2(written.ok(), qPrintable(written.problem().text()));

    const QString info = popplerOutput("pdfinfo", {pdf});
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
    const QString text = popplerOutput("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    for (int row = 1; row <= kChannelCount; ++row)
      QVERIFY2(text.contains(frequencyOf(row)), qPrintable(frequencyOf(row) + "\n" + text));
    for (const QString& word : words) QVERIFY2(text.contains(word), qPrintable(word + "\n" + text));
    const QRegularExpression radical("[\\x{2E80}-\\x{2FDF}]");
    QVERIFY2(!text.contains(radical), qPrintable(radical.match(text).captured() + "\n" + text));
    // Digits beside letters come back as digits too, in every language.
    for (const char* value : {"club.tr19", "400-430MHz", "D023N", "2026-12-16 09:30"})
      QVERIFY2(text.contains(value), qPrintable(value + ("\n" + text)));
    // Every font is embedded: the sheet reads the same on a machine without Noto CJK.
    const QStringList fonts = popplerOutput("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts);
    QVERIFY2(fonts.size() > 2, qPrintable(fonts.join('\n')));
    for (const QString& font : fonts.mid(2)) {
      const QStringList columns = font.split(' ', Qt::SkipEmptyParts);
      QVERIFY2(columns.size() > 4 && columns.at(columns.size() - 5) == "yes", qPrintable(font));
    }
  }

  // Printed to a PDF file from the print dialog, the sheet is the PDF Export PDF writes, on the
  // paper chosen there.
  void printsToAPdfFileAsItExports() {
    if (!popplerInstalled()) QSKIP(kNoPoppler);
    ChannelSheetData sheet;
    sheet.language = 1;
    sheet.title = QStringLiteral("信道表");
    sheet.head = {{QStringLiteral("用户名"), QStringLiteral("长风")}};
    QTemporaryDir dir;
    const QString pdf = dir.filePath("printed.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A5));
    const Done printed = printChannelSheet(sheet, printer);
    QVERIFY2(printed.ok(), qPrintable(printed.problem().text()));
    const QString info = popplerOutput("pdfinfo", {pdf});
    QVERIFY2(info.contains(QRegularExpression("Page size:\\s+595 x 420 pts \\(A5\\)")),
             qPrintable(info));
    const QString text = popplerOutput("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    QVERIFY2(text.contains("用户名") && text.contains("长风"), qPrintable(text));
  }

  // The status bar names the file a print to a PDF file saved, and otherwise the printer.
  void sayingWhereThePrintWent() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/tmp/printed.pdf"));
    QCOMPARE(sheetPrintedText(printer),
             "Channel sheet saved as " + QDir::toNativeSeparators("/tmp/printed.pdf"));
    printer.setOutputFileName(QString());
    QCOMPARE(sheetPrintedText(printer),
             QStringLiteral("The channel sheet was sent to the printer."));
  }

  // A path that cannot take the sheet is refused with the file named; nothing is written.
  void refusesAPathThatTakesNoFile() {
    QTemporaryDir dir;
    const Done written = writeChannelSheetPdf(ChannelSheetData(), dir.path());
    QVERIFY(!written.ok());
    QVERIFY2(written.problem().text().startsWith("The channel sheet was not written to " +
                                                 QDir::toNativeSeparators(dir.path()) + ": "),
             qPrintable(written.problem().text()));
  }
};

QTEST_MAIN(ChannelSheetPrintTest)
#include "tst_ChannelSheetPrint.moc"
