#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>
#include <memory>

#include "ChannelForm.h"
#include "CompareBox.h"
#include "MainForm.h"
#include "MainWindowBench.h"
#include "QtTexts.h"
#include "TestFiles.h"
#include "session/ChannelFileCommands.h"

using namespace q5;

// The lines of a document as its layout wraps them, without their trailing blanks.
static QStringList visualLines(const QTextDocument& document) {
  QStringList lines;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QTextLayout& layout = *block.layout();
    for (int i = 0; i < layout.lineCount(); ++i) {
      const QTextLine line = layout.lineAt(i);
      lines << block.text().mid(line.textStart(), line.textLength()).trimmed();
    }
  }
  return lines;
}

// File > Compare with and Export PDF in the main window.
class CompareAndSheetTest : public QObject {
  Q_OBJECT

  Session& session() { return bench_->session(); }
  TMainForm& form() { return bench_->form(); }
  ChannelTable& table() { return session().channels; }

  // The fixture open in the window, and a copy of it with channel 1's TX tone and busy lock and
  // the squelch level changed.
  void openFixtureAndChangedCopy() {
    base_ = test::fixture("core/file/chinese-utf8.tr19");
    QByteArray changed = base_;
    changed
        .replace("| 67.0 | 高功率 | 宽带 | 启用 | 禁用 |", "| 88.5 | 高功率 | 宽带 | 启用 | 启用 |")
        .replace("\r\n5 5\r\n", "\r\n3 3\r\n");
    QVERIFY(changed != base_);
    QVERIFY(test::writeFile(dir_.filePath("a.tr19"), base_));
    QVERIFY(test::writeFile(dir_.filePath("b.tr19"), changed));
    QVERIFY(openChannelFile(session(), dir_.filePath("a.tr19")).ok());
  }

 private slots:
  void init() {
    bench_ = std::make_unique<test::MainWindowBench>('.', true);
    QVERIFY(bench_->start(
        "[OPEN]\r\nCOM=3\r\nlang=1\r\n"
        "[List]\r\nlistcount=2\r\ncombo0=400-470MHz\r\ncombo1=400-430MHz\r\nlistnow=0\r\n"));
    // The windows' messages in the window's language, as the program installs them.
    texts_ =
        std::make_unique<QtTexts>(session(), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    openFixtureAndChangedCopy();
  }
  void cleanup() {
    texts_.reset();
    bench_.reset();
  }

  // The list names what differs in the window's language, the differing cells are marked in
  // the grid, and the next change of a channel takes the marks away.
  void compareListsAndMarksTheDifferences() {
    form().compareWith(dir_.filePath("b.tr19"));
    QVERIFY(form().compareBox);
    QVERIFY(form().compareBox->isVisible());
    QCOMPARE(form().compareBox->windowTitle(), QString("屏幕上的数据与 b.tr19 的比较"));
    QCOMPARE(form().compareBox->sidesLabel->text(), QString("屏幕上的数据 -> b.tr19"));
    QCOMPARE(form().compareBox->shownDifferences(),
             QString("信道 1：发射亚音 67.0 -> 88.5; 繁忙锁定 禁用 -> 启用\n静噪等级：5 -> 3"));

    QCOMPARE(table().markCount(), 2);
    QVERIFY(table().isMarked(ChannelColumns::TxToneColumn, 1));
    QVERIFY(table().isMarked(ChannelColumns::FirstOptionColumn + 1, 1));
    const QModelIndex marked = table().indexOfCell(ChannelColumns::TxToneColumn, 1);
    QCOMPARE(marked.data(ChannelTable::DifferenceRole).toBool(), true);
    QCOMPARE(table().indexOfCell(1, 1).data(ChannelTable::DifferenceRole).toBool(), false);

    // Painting the grid with its marks goes through the window's delegate.
    form().channel->StringGrid1->viewport()->repaint();

    table().setCell(ChannelColumns::RxFrequencyColumn, 5, "440.00000");
    QCOMPARE(table().markCount(), 0);
  }

  // The same file, or one that differs only in column 12, which the grid does not show: a line
  // that says so, and no marks.
  void theSameFileSaysSo_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("the same") << base_;
    QByteArray otherCompander = base_;
    otherCompander.replace("| 压扩 |", "| 扰频 |").replace("| 扰频 | \r\nCH004", "|  | \r\nCH004");
    QVERIFY(otherCompander != base_);
    QTest::newRow("only column 12") << otherCompander;
  }
  void theSameFileSaysSo() {
    QFETCH(QByteArray, file);
    QVERIFY(test::writeFile(dir_.filePath("c.tr19"), file));
    form().compareWith(dir_.filePath("c.tr19"));
    QCOMPARE(form().compareBox->shownDifferences(), QString("双方都有的内容没有差异。"));
    QCOMPARE(table().markCount(), 0);
  }

  // A long line wraps at the window's width, never inside an arrow, and copies as it was given.
  void wrapsLongLinesAndCopiesThem() {
    QByteArray channel1Emptied = base_;
    const qsizetype start = channel1Emptied.indexOf("CH001");
    channel1Emptied.replace(start, channel1Emptied.indexOf("\r\n", start) - start,
                            "CH001 |  |  |  |  |  |  |  |  |  |  |  |  | ");
    QVERIFY(test::writeFile(dir_.filePath("c.tr19"), channel1Emptied));
    form().compareWith(dir_.filePath("c.tr19"));
    TCompareBox& box = *form().compareBox;
    box.resize(300, 300);
    QTextDocument& document = *box.differenceText->document();
    QTRY_VERIFY(visualLines(document).size() > document.blockCount());
    QCOMPARE(box.differenceText->horizontalScrollBar()->maximum(), 0);
    for (const QString& line : visualLines(document))
      QVERIFY2(!line.endsWith('-'), qPrintable(line));

    box.differenceText->selectAll();
    box.differenceText->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), box.shownDifferences());
    QVERIFY(box.shownDifferences().startsWith("信道 1：接收频率 435.12500 -> （空）; "));
  }

 private:
  std::unique_ptr<test::MainWindowBench> bench_;
  std::unique_ptr<QtTexts> texts_;
  QTemporaryDir dir_;
  QByteArray base_;
};

QTEST_MAIN(CompareAndSheetTest)
#include "tst_CompareAndSheet.moc"
