/*
 * Builds message boxes in a running main window and checks that Qt's own button texts, and the
 * program's messages, come out in the chosen language. A bench supplies the session and the
 * window, and a QtTexts object bound to that session installs Qt's translation file. The language
 * arrives in two ways: from the lang entry of the settings at the start, and later from the
 * Language menu actions. A last test points QtTexts at a folder that does not exist and expects
 * English.
 */
#include <QAbstractButton>
#include <QMessageBox>
#include <QtTest>
#include <memory>

#include "MainWindowBench.h"
#include "QtTexts.h"
#include "lang/QtTranslation.h"
#include "protocol/ExchangeRun.h"

using namespace q5;

namespace {

// The texts of a message box's Yes and Cancel buttons, as a box shown now has them.
QStringList standardButtonTexts() {
  // The box is built afresh on each call, so its button texts come from the translation installed
  // at that moment.
  QMessageBox box(QMessageBox::Question, QString(), QString(),
                  QMessageBox::Yes | QMessageBox::Cancel);
  return {box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::Cancel)->text()};
}

// The numbers are those of the tests below: 1 is Simplified Chinese, 2 English and 3 Traditional
// Chinese.
QByteArray settingsIn(int language) {
  return QStringLiteral("[Open]\r\nlang=%1\r\n[list]\r\nlistcount=1\r\ncombo0=400-470MHz\r\n")
      .arg(language)
      .toUtf8();
}

const QStringList kEnglish = {"&Yes", "Cancel"};
const QStringList kSimplified = {"是(&Y)", "取消"};
// These two buttons read the same in both Chinese scripts, so the texts alone cannot tell the two
// apart; the menu test therefore compares installedFile() as well.
const QStringList kTraditional = {"是(&Y)", "取消"};

}  // namespace

// Qt's own texts in the program's language, from the translations Debian installs with Qt.
class QtTextsTest : public QObject {
  Q_OBJECT
 private:
  std::unique_ptr<test::MainWindowBench> bench_;
  // Bound to the session inside bench_, so it has to go before the bench does.
  std::unique_ptr<QtTexts> qtTexts_;

  // Starts the main window in the language, with Qt's texts taken from dir.
  [[nodiscard]] bool start(int language, const QString& dir = QtTexts::defaultDir()) {
    bench_ = std::make_unique<test::MainWindowBench>('.', language != 2);
    // Created before the bench starts, so that it is already there when the settings bring in the
    // start language.
    qtTexts_ = std::make_unique<QtTexts>(bench_->session(), dir);
    return bench_->start(settingsIn(language));
  }

 private slots:
  void init() {
    // English needs no file, so only 1 and 3 are looked for; a machine without them skips the
    // tests instead of failing them.
    for (int language : {1, 3}) {
      const QString file = qtTranslationFileName(language) + QStringLiteral(".qm");
      if (!QFileInfo::exists(QtTexts::defaultDir() + QLatin1Char('/') + file))
        QSKIP(qPrintable(file + " is not installed (Debian package qt6-translations-l10n)"));
    }
  }
  void cleanup() {
    qtTexts_.reset();
    bench_.reset();
  }

  void theButtonsSpeakTheStartLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("Simplified Chinese") << 1 << kSimplified;
    QTest::newRow("English") << 2 << kEnglish;
    QTest::newRow("Traditional Chinese") << 3 << kTraditional;
  }
  void theButtonsSpeakTheStartLanguage() {
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    QVERIFY(start(language));
    QCOMPARE(standardButtonTexts(), texts);
  }

  void theLanguageMenuSwitchesThem() {
    QVERIFY(start(2));
    bench_->form().N5->trigger();
    QCOMPARE(standardButtonTexts(), kSimplified);
    QCOMPARE(qtTexts_->installedFile(), QString("qtbase_zh_CN"));
    bench_->form().N7->trigger();
    QCOMPARE(standardButtonTexts(), kTraditional);
    QCOMPARE(qtTexts_->installedFile(), QString("qtbase_zh_TW"));
    bench_->form().N6->trigger();
    QCOMPARE(standardButtonTexts(), kEnglish);
    // In English no translation file is installed, hence the empty name.
    QVERIFY(qtTexts_->installedFile().isEmpty());
  }

  // The program's own messages, worded in its core, follow the Language menu too.
  void theProgramsMessagesFollowTheLanguage() {
    QVERIFY(start(2));
    QCOMPARE(describeWritten({}), QString("Nothing was written to the radio."));
    bench_->form().N5->trigger();
    QCOMPARE(describeWritten({}), QString("未向对讲机写入任何数据。"));
    bench_->form().N7->trigger();
    QCOMPARE(describeWritten({}), QString("未向對講機寫入任何資料。"));
    bench_->form().N6->trigger();
    QCOMPARE(describeWritten({}), QString("Nothing was written to the radio."));
  }

  // Without Qt's translations the program runs on, with Qt's texts in English.
  void aMissingTranslationLeavesThemInEnglish() {
    // The expected warning has to be announced before the call that causes it; QTest also fails
    // the test if it never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("qtbase_zh_CN.qm could not be loaded"));
    QVERIFY(start(1, QStringLiteral("/nonexistent")));
    // The program itself still runs in Simplified Chinese; only Qt's texts fall back.
    QCOMPARE(bench_->session().shell.languageNumber(), 1);
    QCOMPARE(standardButtonTexts(), kEnglish);
    QVERIFY(qtTexts_->installedFile().isEmpty());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("qtbase_zh_TW.qm could not be loaded"));
    QVERIFY(!qtTexts_->apply(3));
  }
};

QTEST_MAIN(QtTextsTest)
#include "tst_QtTexts.moc"
