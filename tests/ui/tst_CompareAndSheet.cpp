#include <QLabel>
#include <QPlainTextEdit>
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
    QCOMPARE(form().compareBox->windowTitle(), QString("与 b.tr19 的差异"));
    QCOMPARE(form().compareBox->differenceText->toPlainText(),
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

  // The same file: a line that says so, and no marks.
  void theSameFileSaysSo() {
    form().compareWith(dir_.filePath("a.tr19"));
    QCOMPARE(form().compareBox->differenceText->toPlainText(), QString("双方都有的内容没有差异。"));
    QCOMPARE(table().markCount(), 0);
  }

  // Export PDF writes the sheet and says where.
  void exportWritesThePdf() {
    const QString path = dir_.filePath("sheet.pdf");
    form().exportSheetTo(path);
    QVERIFY(test::readFile(path).startsWith("%PDF"));
    QVERIFY2(form().StatusText->text().contains("sheet.pdf"),
             qPrintable(form().StatusText->text()));
  }

 private:
  std::unique_ptr<test::MainWindowBench> bench_;
  std::unique_ptr<QtTexts> texts_;
  QTemporaryDir dir_;
  QByteArray base_;
};

QTEST_MAIN(CompareAndSheetTest)
#include "tst_CompareAndSheet.moc"
