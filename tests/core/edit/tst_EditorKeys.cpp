#include <QSignalSpy>
#include <QtTest>

#include "ChannelEditorBench.h"
#include "cells/ToneList.h"

using namespace q5;
using q5::test::ChannelEditorBench;

namespace {
// The two decimal separators the bench is built with. The text editors take the one in force and
// refuse the other.
const QChar kPoint('.');
const QChar kComma(',');
const QChar kBackspace = ChannelEditor::kBackspace;
}  // namespace

class EditorKeysTest : public QObject {
  Q_OBJECT
 private slots:
  void frequencyKeyFilter_data() {
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<bool>("passes");
    QTest::newRow("digit") << kPoint << "" << QChar('4') << true;
    QTest::newRow("backspace") << kPoint << "435" << kBackspace << true;
    QTest::newRow("letter") << kPoint << "43" << QChar('a') << false;
    QTest::newRow("minus") << kPoint << "" << QChar('-') << false;
    QTest::newRow("separator after 43") << kPoint << "43" << kPoint << false;
    QTest::newRow("separator after 435") << kPoint << "435" << kPoint << true;
    QTest::newRow("second separator") << kPoint << "435.1" << kPoint << false;
    QTest::newRow("comma, point system") << kPoint << "435" << kComma << false;
    QTest::newRow("comma, comma system") << kComma << "435" << kComma << true;
    QTest::newRow("point, comma system") << kComma << "435" << kPoint << false;
    QTest::newRow("second comma") << kComma << "435,1" << kComma << false;
  }
  void frequencyKeyFilter() {
    QFETCH(QChar, separator);
    QFETCH(QString, before);
    QFETCH(QChar, key);
    QFETCH(bool, passes);
    ChannelEditorBench bench(separator);
    bench.editor.frequencyEditor.setText(before);
    const KeyVerdict verdict = bench.editor.frequencyKeyPressed(key);
    QCOMPARE(verdict.passes, passes);
    if (passes) QCOMPARE(verdict.character, key);
    QCOMPARE(bench.editor.frequencyEditor.text(), before);
  }

  void typedFrequencyIsCommittedByEnter_data() {
    QTest::addColumn<QChar>("separator");
    QTest::newRow("point") << kPoint;
    QTest::newRow("comma") << kComma;
  }
  void typedFrequencyIsCommittedByEnter() {
    QFETCH(QChar, separator);
    ChannelEditorBench bench(separator);
    QSignalSpy gridFocus(&bench.editor, &ChannelEditor::gridFocusRequested);
    bench.click(1, 5);
    QVERIFY(bench.editor.frequencyEditor.isShownOver(1, 5));
    bench.type(bench.editor.frequencyEditor, QString("43") + separator);
    QCOMPARE(bench.editor.frequencyEditor.text(), QString("43"));
    bench.type(bench.editor.frequencyEditor, QString("5") + separator + "0");
    QCOMPARE(bench.table.cell(1, 5), QString("435") + separator + "0");  // mirrored as typed
    bench.type(bench.editor.frequencyEditor, "06\r");
    const QString committed = QString("435") + separator + "00625";
    const QStringList expected = {committed, "Off", committed, "Off", "High", "Wide",
                                  "On",      "Off", "On",      "Off", "Off",  "Off"};
    QCOMPARE(bench.rowTexts(5), expected);
    QVERIFY(!bench.editor.frequencyEditor.isVisible());
    QCOMPARE(gridFocus.count(), 1);
  }

  // A key that goes up after Enter hid the frequency editor writes no cell.
  void aKeyUpAfterEnterKeepsTheCommittedFrequency() {
    ChannelEditorBench bench;
    bench.click(1, 5);
    bench.type(bench.editor.frequencyEditor, "440\r");
    bench.editor.frequencyKeyReleased();
    QCOMPARE(bench.table.cell(1, 5), QString("440.00000"));
  }

  void toneKeyFilter_data() {
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QChar>("character");
    QTest::addColumn<QString>("after");  // the editor's text once the filter has run
    QTest::addColumn<int>("limit");
    const QChar none;
    QTest::newRow("d starts a DCS code")
        << kPoint << "67" << QChar('d') << true << QChar('D') << "" << 5;
    QTest::newRow("8 after D") << kPoint << "D" << QChar('8') << false << none << "D" << 5;
    QTest::newRow("9 after D0") << kPoint << "D0" << QChar('9') << false << none << "D0" << 5;
    QTest::newRow("7 after D02") << kPoint << "D02" << QChar('7') << true << QChar('7') << "D02"
                                 << 5;
    QTest::newRow("fourth DCS digit")
        << kPoint << "D023" << QChar('1') << false << none << "D023" << 5;
    QTest::newRow("n after three digits")
        << kPoint << "D023" << QChar('n') << true << QChar('N') << "D023" << 5;
    QTest::newRow("I after three digits")
        << kPoint << "D754" << QChar('I') << true << QChar('I') << "D754" << 5;
    QTest::newRow("I after two digits")
        << kPoint << "D02" << QChar('I') << false << none << "D02" << 5;
    QTest::newRow("N without D") << kPoint << "1234" << QChar('N') << false << none << "1234" << 5;
    QTest::newRow("8 in a CTCSS value")
        << kPoint << "12" << QChar('8') << true << QChar('8') << "12" << 5;
    QTest::newRow("separator after 67") << kPoint << "67" << kPoint << true << kPoint << "67" << 4;
    QTest::newRow("separator after 123")
        << kPoint << "123" << kPoint << true << kPoint << "123" << 5;
    QTest::newRow("separator after 6") << kPoint << "6" << kPoint << false << none << "6" << 5;
    QTest::newRow("second separator") << kPoint << "67.0" << kPoint << false << none << "67.0" << 5;
    QTest::newRow("separator in a DCS code")
        << kPoint << "D02" << kPoint << false << none << "D02" << 5;
    QTest::newRow("comma, point system") << kPoint << "67" << kComma << false << none << "67" << 5;
    QTest::newRow("comma, comma system") << kComma << "67" << kComma << true << kComma << "67" << 4;
    QTest::newRow("point, comma system") << kComma << "67" << kPoint << false << none << "67" << 5;
    QTest::newRow("backspace on the off word")
        << kPoint << "Off" << kBackspace << true << kBackspace << "" << 5;
    QTest::newRow("backspace on a tone")
        << kPoint << "67.0" << kBackspace << true << kBackspace << "67.0" << 5;
    QTest::newRow("letter") << kPoint << "67" << QChar('x') << false << none << "67" << 5;
  }
  void toneKeyFilter() {
    QFETCH(QChar, separator);
    QFETCH(QString, before);
    QFETCH(QChar, key);
    QFETCH(bool, passes);
    QFETCH(QChar, character);
    QFETCH(QString, after);
    QFETCH(int, limit);
    ChannelEditorBench bench(separator);
    bench.editor.toneEditor.setText(before);
    const KeyVerdict verdict = bench.editor.toneKeyPressed(key);
    QCOMPARE(verdict.passes, passes);
    if (passes) QCOMPARE(verdict.character, character);
    QCOMPARE(bench.editor.toneEditor.text(), after);
    QCOMPARE(bench.editor.toneEditor.maxLength(), limit);
  }

  // Keys typed into the tone editor over a receive tone of "Off", then the focus leaves it.
  void toneCheckWhenLeaving_data() {
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("tone");
    QTest::addColumn<QString>("editorText");
    QTest::addColumn<QString>("reported");  // "typed -> tone" when the check changed the value
    const QString b(kBackspace);
    QTest::newRow("5 to 55.0") << kPoint << b + "5"
                               << "55.0"
                               << "55"
                               << "5 -> 55.0";
    QTest::newRow("300 to 255.0") << kPoint << b + "300"
                                  << "255.0"
                                  << "255"
                                  << "300 -> 255.0";
    QTest::newRow("55") << kPoint << b + "55"
                        << "55.0"
                        << "55"
                        << "";
    QTest::newRow("255") << kPoint << b + "255"
                         << "255.0"
                         << "255"
                         << "";
    QTest::newRow("67.5") << kPoint << b + "67.5"
                          << "67.5"
                          << "67.5"
                          << "";
    QTest::newRow("67,5") << kComma << b + "67,5"
                          << "67,5"
                          << "67,5"
                          << "";
    QTest::newRow("one decimal only") << kPoint << b + "67.55"
                                      << "67.5"
                                      << "67.5"
                                      << "";
    QTest::newRow("D12 to off") << kPoint << "D12"
                                << "Off"
                                << "D12"
                                << "D12 -> Off";
    QTest::newRow("D023N") << kPoint << "D023n"
                           << "D023N"
                           << "D023N"
                           << "";
    QTest::newRow("d023i") << kPoint << "d023i"
                           << "D023I"
                           << "D023I"
                           << "";
    QTest::newRow("8 and 9 refused after D") << kPoint << "D89023N"
                                             << "D023N"
                                             << "D023N"
                                             << "";
    QTest::newRow("fourth digit refused") << kPoint << "D0234N"
                                          << "D023N"
                                          << "D023N"
                                          << "";
    QTest::newRow("N only after three digits") << kPoint << "D02N3N"
                                               << "D023N"
                                               << "D023N"
                                               << "";
    QTest::newRow("D after a CTCSS value") << kPoint << b + "67D754I"
                                           << "D754I"
                                           << "D754I"
                                           << "";
    QTest::newRow("emptied") << kPoint << b << "Off"
                             << ""
                             << "";
    QTest::newRow("left as it was") << kPoint << ""
                                    << "Off"
                                    << "Off"
                                    << "";
  }
  void toneCheckWhenLeaving() {
    QFETCH(QChar, separator);
    QFETCH(QString, keys);
    QFETCH(QString, tone);
    QFETCH(QString, editorText);
    QFETCH(QString, reported);
    ChannelEditorBench bench(separator);
    bench.putChannel(1);
    bench.click(2, 1);
    QVERIFY(bench.editor.toneEditor.isShownOver(2, 1));
    bench.type(bench.editor.toneEditor, keys);
    QSignalSpy corrections(&bench.editor, &ChannelEditor::valueCorrected);
    bench.editor.toneEditorLeft();
    QCOMPARE(bench.table.cell(2, 1), tone);
    QCOMPARE(bench.editor.toneEditor.text(), editorText);
    QCOMPARE(bench.table.cell(4, 1), QString("Off"));
    QStringList said;
    for (const QList<QVariant>& signal : corrections) {
      const auto correction = signal.at(0).value<ValueCorrection>();
      said << correction.typed + " -> " + correction.result;
    }
    QCOMPARE(said.join(" | "), reported);
  }

  // Digits typed after the off word without clearing it first make no tone.
  void toneThatIsNoToneIsSwitchedOffAndReported() {
    ChannelEditorBench bench;
    bench.putChannel(6);
    bench.click(4, 6);
    QSignalSpy messages(&bench.editor, &ChannelEditor::messageRaised);
    bench.type(bench.editor.toneEditor, "67");
    QCOMPARE(bench.table.cell(4, 6), QString("Off67"));
    QSignalSpy corrections(&bench.editor, &ChannelEditor::valueCorrected);
    bench.editor.toneEditorLeft();
    // The warning says it; the status bar does not say it again.
    QCOMPARE(corrections.count(), 0);
    QCOMPARE(bench.table.cell(4, 6), QString("Off"));
    QCOMPARE(messages.count(), 1);
    const auto message = messages.at(0).at(0).value<EditorMessage>();
    QCOMPARE(message.id, EditorMessage::Id::UnreadableTone);
    QCOMPARE(message.column, 4);
    QCOMPARE(message.row, 6);
    QVERIFY(message.englishText().contains("\"Off67\""));
  }

  void enterInTheToneEditorChecksAndHidesIt() {
    ChannelEditorBench bench;
    bench.putChannel(2);
    bench.click(4, 2);
    QSignalSpy gridFocus(&bench.editor, &ChannelEditor::gridFocusRequested);
    bench.type(bench.editor.toneEditor, QString(kBackspace) + "5\r");
    QCOMPARE(bench.table.cell(4, 2), QString("55.0"));
    QVERIFY(!bench.editor.toneEditor.isVisible());
    QCOMPARE(gridFocus.count(), 1);
    bench.editor.toneEditorLeft();  // the focus leaving the hidden editor changes nothing more
    QCOMPARE(bench.table.cell(4, 2), QString("55.0"));
  }

  void toneChooserKeyFilter_data() {
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QChar>("character");
    QTest::addColumn<QString>("after");
    const QChar none;
    QTest::newRow("backspace on the off word")
        << kPoint << "Off" << kBackspace << true << kBackspace << "";
    QTest::newRow("backspace on a tone")
        << kPoint << "67.0" << kBackspace << true << kBackspace << "67.0";
    QTest::newRow("d") << kPoint << "" << QChar('d') << true << QChar('D') << "";
    QTest::newRow("n") << kPoint << "D023" << QChar('n') << true << QChar('N') << "D023";
    QTest::newRow("i") << kPoint << "D023" << QChar('i') << true << QChar('I') << "D023";
    QTest::newRow("N") << kPoint << "D023" << QChar('N') << true << QChar('N') << "D023";
    QTest::newRow("digit") << kPoint << "6" << QChar('7') << true << QChar('7') << "6";
    QTest::newRow("point, comma system") << kComma << "67" << kPoint << true << kPoint << "67";
    QTest::newRow("comma, comma system") << kComma << "67" << kComma << false << none << "67";
    QTest::newRow("letter") << kPoint << "" << QChar('x') << false << none << "";
  }
  void toneChooserKeyFilter() {
    QFETCH(QChar, separator);
    QFETCH(QString, before);
    QFETCH(QChar, key);
    QFETCH(bool, passes);
    QFETCH(QChar, character);
    QFETCH(QString, after);
    ChannelEditorBench bench(separator);
    bench.editor.toneChooser.setText(before);
    const KeyVerdict verdict = bench.editor.toneChooserKeyPressed(key);
    QCOMPARE(verdict.passes, passes);
    if (passes) QCOMPARE(verdict.character, character);
    QCOMPARE(bench.editor.toneChooser.text(), after);
  }

  void toneChooserOpensOnTheCellsTone_data() {
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("tone");
    QTest::addColumn<QString>("chooserText");
    QTest::newRow("listed CTCSS") << kPoint << "67.0"
                                  << "67.0";
    QTest::newRow("listed CTCSS, comma") << kComma << "67,0"
                                         << "67,0";
    QTest::newRow("listed DCS") << kPoint << "D754I"
                                << "D754I";
    QTest::newRow("off") << kPoint << "Off"
                         << "Off";
    QTest::newRow("unlisted CTCSS") << kPoint << "67.5"
                                    << "earlier";
  }
  void toneChooserOpensOnTheCellsTone() {
    QFETCH(QChar, separator);
    QFETCH(QString, tone);
    QFETCH(QString, chooserText);
    ChannelEditorBench bench(separator);
    bench.putChannel(3);
    bench.table.setCell(2, 3, tone);
    bench.editor.toneChooser.setText("earlier");
    bench.click(2, 3);
    bench.editor.toneEditorDoubleClicked();
    QVERIFY(bench.editor.toneChooser.isShownOver(2, 3));
    QCOMPARE(bench.editor.toneChooser.text(), chooserText);
    QCOMPARE(bench.table.cell(2, 3), tone);
  }

  void toneChooserStoresOnlyListedTones() {
    ChannelEditorBench bench;
    bench.putChannel(3);
    bench.click(4, 3);
    bench.editor.toneEditorDoubleClicked();
    InPlaceEditor& chooser = bench.editor.toneChooser;

    chooser.setText("100.0");  // chosen from the list
    bench.editor.toneChosen();
    QCOMPARE(bench.table.cell(4, 3), QString("100.0"));

    // Emptied, the chooser shows the off word; Backspace clears that for a typed code.
    bench.type(chooser, QString(kBackspace).repeated(5));
    QCOMPARE(chooser.text(), QString("Off"));
    QCOMPARE(bench.table.cell(4, 3), QString("Off"));
    bench.type(chooser, QString(kBackspace) + "d02");
    QCOMPARE(bench.table.cell(4, 3), QString("Off"));  // until the text matches an entry
    bench.type(chooser, "3n");
    QCOMPARE(bench.table.cell(4, 3), QString("D023N"));

    bench.type(chooser, "\r");
    QVERIFY(!chooser.isVisible());
  }

  void toneChooserFollowsLanguageAndSeparator() {
    ChannelEditorBench bench;
    QCOMPARE(bench.editor.toneChooser.entries(), pointToneList("Off"));
    DisplayWords chinese = q5::test::englishWords();
    chinese.off = "关";
    bench.editor.setDisplayWords(chinese);
    bench.editor.setDecimalSeparator(kComma);
    QCOMPARE(bench.editor.toneChooser.entries(), commaToneList("关"));
  }
};

// The tests need no display: focus and caret moves are observed as signals, so a core application
// is enough.
QTEST_GUILESS_MAIN(EditorKeysTest)
#include "tst_EditorKeys.moc"
