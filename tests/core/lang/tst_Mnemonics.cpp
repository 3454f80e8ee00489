/*
 * Checks how captions get their access keys and that the chosen letters do not clash. withMnemonic
 * marks a given letter in a caption and withoutMnemonic takes the mark away again, while
 * mnemonicLetterOf looks the letter up by a key made of form and control name. captionWithMnemonic
 * joins the lookup and the marking. The later tests hold the letters against captionTargets and
 * against groups of controls that are reachable at the same time.
 */
#include <QSet>
#include <QtTest>

#include "lang/CaptionTable.h"
#include "lang/Mnemonics.h"

using namespace q5;

// The access keys the windows add to their captions in every language.
class MnemonicsTest : public QObject {
  Q_OBJECT
 private slots:
  // A letter found in the caption gets the ampersand in place. One that is not found is added in
  // brackets as a capital, which is how Chinese captions get their keys.
  void marksTheLetter_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<QString>("marked");
    QTest::newRow("first letter") << "File" << QChar('F') << "&File";
    // The search ignores case but the caption keeps its own: N finds the small n at the end of
    // "down".
    QTest::newRow("any case, first occurrence") << "Move down" << QChar('N') << "Move dow&n";
    QTest::newRow("inside the words") << "Delete all" << QChar('A') << "Delete &all";
    QTest::newRow("Simplified") << "文件" << QChar('F') << "文件(&F)";
    QTest::newRow("Traditional") << "說明" << QChar('H') << "說明(&H)";
    // A closing ellipsis or full-width colon stays last, so the bracketed letter goes in front of
    // it.
    QTest::newRow("before an ellipsis") << "打开..." << QChar('O') << "打开(&O)...";
    QTest::newRow("before a full-width colon")
        << "其他串口设备：" << QChar('O') << "其他串口设备(&O)：";
    QTest::newRow("not in the ellipsis' dots") << "Print..." << QChar('P') << "&Print...";
    QTest::newRow("letter missing from English words") << "Exit" << QChar('Q') << "Exit(&Q)";
    QTest::newRow("a lower-case letter is shown upper") << "工具" << QChar('t') << "工具(&T)";
    // An ampersand that belongs to the text is doubled so that it shows as itself. "R&D" first
    // becomes "R&&D", then the D gets its own mark, which makes three in a row.
    QTest::newRow("an ampersand of the caption") << "R&D" << QChar('D') << "R&&&D";
    // A null letter returns the caption untouched, without doubling its ampersand.
    QTest::newRow("no letter") << "A&B" << QChar() << "A&B";
    QTest::newRow("empty caption") << "" << QChar('F') << "(&F)";
  }
  void marksTheLetter() {
    QFETCH(QString, caption);
    QFETCH(QChar, letter);
    QFETCH(QString, marked);
    QCOMPARE(withMnemonic(caption, letter), marked);
    // Removing the mark must give back the exact caption, including a single ampersand that had
    // been doubled. Rows with a null letter are left out because nothing was marked or doubled
    // there.
    if (!letter.isNull()) QCOMPARE(withoutMnemonic(marked), caption);
  }

  void keysCarryTheirLetters() {
    // The letter hangs on the key and not on the text, so the same control keeps its letter when
    // its caption changes language.
    QCOMPARE(captionWithMnemonic("TMainForm/File1", "文件"), QString("文件(&F)"));
    QCOMPARE(captionWithMnemonic("TMainForm/CutItem", "Read"), QString("&Read"));
    // A key without a letter gives the caption back as it is.
    QCOMPARE(captionWithMnemonic("TMainForm/ToolButton4", "Read"), QString("Read"));
    QVERIFY(mnemonicLetterOf("Tfunc/").isNull());
  }

  // Each key of the table is a caption the windows install.
  void everyKeyIsACaption() {
    QSet<QString> captions;
    for (const CaptionTarget& target : captionTargets()) captions.insert(target.key());
    // A sample of keys from several forms. Each must name a real caption target and also have a
    // letter, so a misspelt key fails here.
    const QStringList keys = {"TMainForm/File1", "TMainForm/Label85", "Tchannel/Button2",
                              "Tcommuny/Label1", "TFleetForm/reportButton"};
    for (const QString& key : keys) {
      QVERIFY2(captions.contains(key), qPrintable(key));
      QVERIFY2(!mnemonicLetterOf(key).isNull(), qPrintable(key));
    }
    for (const CaptionTarget& target : captionTargets()) {
      const QChar letter = mnemonicLetterOf(target.key());
      // Being upper case is not enough, since letters outside ASCII can be so too. The bound of
      // 0x80 narrows it to A to Z.
      QVERIFY2(letter.isNull() || (letter.isUpper() && letter.unicode() < 0x80),
               qPrintable(target.key()));
    }
  }

  // Keys that one key press reaches together have different letters: the menu bar with the
  // main window's child windows and toolbar, each menu's items, each dialog.
  void lettersAreUniqueWhereTheyMeet_data() {
    QTest::addColumn<QStringList>("controls");
    // Uniqueness is checked within a row only. Two rows may use the same letter, because their
    // controls are not reached by one key press.
    QTest::newRow("main window") << QStringList{
        "TMainForm/File1",     "TMainForm/UndoMenu", "TMainForm/Edit1",       "TMainForm/Window1",
        "TMainForm/Help1",     "TMainForm/Label85",  "Tchannel/Button2",      "Tchannel/Button3",
        "Tchannel/Button4",    "Tchannel/Button5",   "Taddmessage/CheckBox2", "TCommLog/saveButton",
        "TCommLog/clearButton"};
    QTest::newRow("File") << QStringList{"TMainForm/FileNewItem",   "TMainForm/FileOpenItem",
                                         "TMainForm/FileCloseItem", "TMainForm/recentMenu",
                                         "TMainForm/importCsvItem", "TMainForm/exportCsvItem",
                                         "TMainForm/compareItem",   "TMainForm/printItem",
                                         "TMainForm/exportPdfItem", "TMainForm/FileExitItem"};
    QTest::newRow("Program") << QStringList{
        "TMainForm/CutItem",           "TMainForm/CopyItem",    "TMainForm/ChannelInformation1",
        "TMainForm/OptionalFeatures1", "TMainForm/N4",          "TMainForm/backupItem",
        "TMainForm/verifyItem",        "TMainForm/restoreItem", "TMainForm/fleetItem"};
    QTest::newRow("Tools") << QStringList{"TMainForm/WindowCascadeItem", "TMainForm/commLogItem",
                                          "TMainForm/N2"};
    QTest::newRow("Help") << QStringList{"TMainForm/HelpAboutItem", "TMainForm/About1"};
    QTest::newRow("fleet") << QStringList{"TFleetForm/findButton",   "TFleetForm/writeButton",
                                          "TFleetForm/retryButton",  "TFleetForm/stopButton",
                                          "TFleetForm/reportButton", "TFleetForm/closeButton"};
  }
  void lettersAreUniqueWhereTheyMeet() {
    QFETCH(QStringList, controls);
    QSet<QChar> letters;
    for (const QString& key : controls) {
      const QChar letter = mnemonicLetterOf(key);
      // The null check comes first so that a key without a letter is reported as such, and not as
      // a clash between two null letters.
      QVERIFY2(!letter.isNull(), qPrintable(key));
      QVERIFY2(!letters.contains(letter), qPrintable(key));
      letters.insert(letter);
    }
  }
};

QTEST_MAIN(MnemonicsTest)
#include "tst_Mnemonics.moc"
