/*
 * Holds the language files in the source tree to what the program expects of them. Each file is
 * loaded with loadLanguageFile and compared with the numbers in use, the English wordings in the
 * code, and words written out here. A number added to the code therefore has to be added to all
 * three files before these tests pass. The slots are independent, except that one installs
 * wordings that outlast the call and has to take them back.
 */
#include <QtTest>

#include "TestPaths.h"
#include "base/Wording.h"
#include "lang/CaptionTable.h"
#include "lang/LanguageFile.h"
#include "lang/StringNumbers.h"

using q5::LanguageTable;

// The three language files shipped with the program.
class LanguageFilesTest : public QObject {
  Q_OBJECT
 private:
  // A file that cannot be loaded gives an empty table, so the callers fail on the empty texts they
  // then read.
  static LanguageTable load(const QString& baseName) {
    const std::optional<LanguageTable> table =
        q5::loadLanguageFile(baseName, {q5::test::sourceDir() + "/lang"});
    if (!table) return {};
    return *table;
  }

  // The blanks a text has to fill: "%1", "%2", ... in ascending order, each once.
  static QStringList blanks(const QString& text) {
    QStringList found;
    QRegularExpressionMatchIterator it = QRegularExpression("%[1-9]").globalMatch(text);
    while (it.hasNext()) found << it.next().captured();
    // Sorting lets a translation use its blanks in another order: "%2 on %1" and "%1 on %2" both
    // give %1, %2.
    found.sort();
    found.removeDuplicates();
    return found;
  }

  // Shared by the slots that run once per language file.
  static void addLanguageRows() {
    QTest::addColumn<QString>("baseName");
    QTest::newRow("simplified chinese") << "cha_dll";
    QTest::newRow("english") << "eng_dll";
    QTest::newRow("traditional chinese") << "ty";
  }

 private slots:
  void holdsATextForEveryNumberInUse_data() { addLanguageRows(); }
  void holdsATextForEveryNumberInUse() {
    QFETCH(QString, baseName);
    // Loads directly and not through load(), so that a missing file is told apart from an empty
    // one.
    const std::optional<LanguageTable> table =
        q5::loadLanguageFile(baseName, {q5::test::sourceDir() + "/lang"});
    QVERIFY2(table.has_value(), qPrintable(baseName));
    QCOMPARE(table->problems(), QStringList());
    // The same numbers in every file, and none that no window uses.
    QCOMPARE(table->numbers(), q5::usedStringNumbers());
    // A line such as "5=" puts its number on the list without giving it a text, so equal numbers
    // alone do not prove this.
    for (int number : q5::usedStringNumbers()) {
      QVERIFY2(!table->text(number).isEmpty(), qPrintable(QString::number(number)));
    }
  }

  // Every message of the program reads in each language with the same blanks to fill; the
  // English file holds the words the program falls back to.
  void messagesReadInEveryLanguage_data() { addLanguageRows(); }
  void messagesReadInEveryLanguage() {
    QFETCH(QString, baseName);
    const LanguageTable table = load(baseName);
    const QMap<int, QString>& english = q5::englishWordings();
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
      const QString text = table.text(it.key());
      const QByteArray where = QByteArray::number(it.key());
      QVERIFY2(!text.isEmpty(), where);
      // A blank missing from a translation would lose its value when the message is filled in, and
      // an extra one would stay visible.
      QVERIFY2(blanks(text) == blanks(it.value()), where + ": " + text.toUtf8());
      // The English words exist in the code and in the file, so a change to one must be made in
      // the other.
      if (baseName == "eng_dll") QCOMPARE(text, it.value());
    }
  }

  void installedMessagesReadInTheirLanguage() {
    const LanguageTable chinese = load("cha_dll");
    // wording() is given only an id, so it reads what was installed last for the whole program.
    q5::installWordings(q5::wordingsFrom(chinese));
    QCOMPARE(q5::wording(q5::Wording::PortInUse), chinese.text(int(q5::Wording::PortInUse)));
    // Installing an empty set brings back the English words, and keeps the Chinese ones from
    // reaching later slots.
    q5::installWordings({});
    QCOMPARE(q5::wording(q5::Wording::PortInUse),
             q5::englishWordings().value(int(q5::Wording::PortInUse)));
  }

  void displayWordsAreTheFixedWords_data() {
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("word");
    // The order matches the word lists below, position by position: 24 is the fourth number and
    // "Mid" the fourth English word.
    const QList<int> numbers = {34, 35, 36, 24, 37, 74, 75, 78, 79};
    const QList<std::pair<QString, QStringList>> languages = {
        {"cha_dll", {"禁用", "启用", "高功率", "中功率", "低功率", "宽带", "窄带", "压扩", "扰频"}},
        {"eng_dll", {"OFF", "ON", "High", "Mid", "Low", "Wide", "Narrow", "Comp", "scrambler"}},
        {"ty", {"禁用", "啟用", "高功率", "中功率", "低功率", "寬帶", "窄帶", "壓擴", "擾頻"}},
    };
    for (const auto& [baseName, words] : languages) {
      for (int i = 0; i < numbers.size(); ++i) {
        // Number and file name together make each row's name unique, for example "eng_dll 34".
        QTest::addRow("%s %d", qPrintable(baseName), numbers.at(i))
            << baseName << numbers.at(i) << words.at(i);
      }
    }
  }
  void displayWordsAreTheFixedWords() {
    QFETCH(QString, baseName);
    QFETCH(int, number);
    QFETCH(QString, word);
    QCOMPARE(load(baseName).text(number), word);
  }

  void chineseMessagesReadAsTheRadioToolSaysThem() {
    const q5::MessageTexts messages = q5::messageTextsFrom(load("cha_dll"));
    QCOMPARE(messages.caption, QString("系统提示"));
    QCOMPARE(messages.portFailed, QString("通信连接失败!请选择别的通信端口!"));
    // The message begins with eight blanks and contains two real carriage returns, so it also
    // depends on the parser keeping blanks and resolving escapes.
    QCOMPARE(messages.linkFailed,
             QString("        通信连接失败!\r\r请检查连接是否正确或对讲机电源是否打开!"));
  }

  // The top key's labels join text 248 and the press text without a blank of their own.
  void sideKeyLabelsReadAsWords_data() {
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QString>("topLong");
    QTest::addColumn<QString>("p1Short");
    QTest::newRow("simplified chinese") << "cha_dll"
                                        << "顶键长键"
                                        << "P1 短键";
    // In English, text 248 itself has to end in a blank; the Chinese texts are joined without one.
    // The blank after "P1" is fixed and appears in all three languages.
    QTest::newRow("english") << "eng_dll"
                             << "Top long press"
                             << "P1 short press";
    QTest::newRow("traditional chinese") << "ty"
                                         << "頂鍵長鍵"
                                         << "P1 短鍵";
  }
  void sideKeyLabelsReadAsWords() {
    QFETCH(QString, baseName);
    QFETCH(QString, topLong);
    QFETCH(QString, p1Short);
    const QHash<QString, QString> captions = q5::composeAllCaptions(load(baseName));
    QCOMPARE(captions.value("Tfunc/Label14"), topLong);
    QCOMPARE(captions.value("Tfunc/Label9"), p1Short);
  }
};

QTEST_GUILESS_MAIN(LanguageFilesTest)
#include "tst_LanguageFiles.moc"
