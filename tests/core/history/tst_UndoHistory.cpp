#include <QtTest>
#include <memory>

#include "EditableTexts.h"
#include "TestPaths.h"
#include "controls/SystemLocale.h"
#include "edit/ChannelEditor.h"
#include "edit/ChannelTable.h"
#include "edit/FunctionSettings.h"
#include "history/StepWording.h"
#include "history/UndoHistory.h"
#include "info/DeviceInfo.h"
#include "lang/CaptionTable.h"
#include "lang/ChannelWords.h"
#include "settings/ShellState.h"

using namespace q5;

namespace {

LanguageTable language(const QString& baseName) {
  return loadLanguageFile(baseName, {test::sourceDir() + "/lang"}).value_or(LanguageTable());
}

const LanguageTable& english() {
  static const LanguageTable table = language("eng_dll");
  return table;
}

// The models a session holds, in English, with channels 2 and 3 and the history starting there.
struct Models {
  Models() {
    editor.setDisplayWords(displayWordsFrom(english()));
    editor.setBandText("400-470MHz");
    putChannel(2, "435.12500");
    putChannel(3, "440.00000");
    history.reset();
  }

  void putChannel(int row, const QString& frequency) {
    const QStringList texts = {frequency, "OFF", frequency, "OFF", "High", "Wide",
                               "ON",      "OFF", "ON",      "OFF", "OFF",  "OFF"};
    for (int column = 1; column <= 12; ++column) channels.setCell(column, row, texts[column - 1]);
  }

  // A click on a cell: the grid asks before it selects, then reports the selection.
  void click(int column, int row) {
    editor.gridSelectingCell();
    editor.gridClicked(column, row);
  }

  // Keys typed into the frequency editor or the tone editor, as their widgets pass them on;
  // Enter ends with the editor's own handling.
  void type(InPlaceEditor& box, const QString& keys) {
    for (const QChar key : keys) {
      const KeyVerdict verdict = &box == &editor.frequencyEditor ? editor.frequencyKeyPressed(key)
                                                                 : editor.toneKeyPressed(key);
      if (key == ChannelEditor::kEnter) continue;
      if (verdict.passes) box.setText(box.text() + verdict.character);
      &box == &editor.frequencyEditor ? editor.frequencyKeyReleased() : editor.toneKeyReleased();
    }
  }

  // Everything a step may change, as texts.
  QStringList state() const {
    return test::editableTexts(channels, functions, info, shell, history);
  }

  QString undoText() const { return undoItemText(history, english(), captions); }
  QString redoText() const { return redoItemText(history, english(), captions); }

  FixedLocale locale{u'.', false};
  ChannelTable channels;
  ChannelEditor editor{channels};
  FunctionSettings functions{locale};
  DeviceInfo info;
  ShellState shell;
  UndoHistory history{channels, editor, functions, info, shell};
  const QHash<QString, QString> captions = composeAllCaptions(english());
};

// What the user does in one step.
enum class Action {
  TypeFrequency,
  TypeTone,
  Toggle,
  DeleteKey,
  DeleteChannel,
  DeleteAll,
  MoveUp,
  MoveDown,
  ListSetting,
  CheckSetting,
  TextSetting,
  NumberSetting,
  Password,
  UserName,
  WriteUserName,
  Band,
};

void perform(Models& m, Action action) {
  switch (action) {
    case Action::TypeFrequency:
      m.click(1, 4);
      return m.type(m.editor.frequencyEditor, "435.1\r");
    case Action::TypeTone:
      m.click(2, 2);
      return m.type(m.editor.toneEditor, "D023N\r");
    case Action::Toggle:
      return m.click(5, 2);
    case Action::DeleteKey:
      m.click(1, 3);
      return m.editor.gridKeyDown(Qt::Key_Delete);
    case Action::DeleteChannel:
      m.editor.setCurrentCell(1, 3);
      return m.editor.deleteChannel();
    case Action::DeleteAll:
      return m.editor.deleteAll();
    case Action::MoveUp:
      m.editor.setCurrentCell(1, 3);
      return m.editor.moveChannelUp();
    case Action::MoveDown:
      m.editor.setCurrentCell(1, 3);
      return m.editor.moveChannelDown();
    case Action::ListSetting:
      return m.functions.squelchLevel.setIndex(7);
    case Action::CheckSetting:
      return m.functions.powerOnTone.setChecked(!m.functions.powerOnTone.isChecked());
    case Action::TextSetting:
      return m.functions.dtmfCode.setText("9A");
    case Action::NumberSetting:
      return m.functions.rentalHours.setValue(5);
    case Action::Password:
      return m.functions.newPassword.setText("1234");
    case Action::UserName:
      return m.info.userNameToWrite.setText("BOB");
    case Action::WriteUserName:
      return m.info.writeUserName.setChecked(true);
    case Action::Band:
      return m.shell.bandList.setIndex(m.shell.bandList.append("400-430MHz"));
  }
}

}  // namespace

Q_DECLARE_METATYPE(Action)

namespace {

// Lets a change of a control settle as a step, as the event loop does after the event.
void settleEvents() {
  QCoreApplication::processEvents();
}

}  // namespace

class UndoHistoryTest : public QObject {
  Q_OBJECT
 private slots:
  // Each kind of step is undone and redone as a whole, and the Edit menu names it.
  void eachStepIsUndoneAndRedone_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("name");
    QTest::newRow("typed frequency") << Action::TypeFrequency << "edit channel 4 RX freq";
    QTest::newRow("typed tone") << Action::TypeTone << "edit channel 2 RX tone";
    QTest::newRow("toggle") << Action::Toggle << "change channel 2 Power";
    QTest::newRow("delete key") << Action::DeleteKey << "delete channel 3";
    QTest::newRow("delete channel") << Action::DeleteChannel << "delete channel 3";
    QTest::newRow("delete all") << Action::DeleteAll << "delete all channels";
    QTest::newRow("move up") << Action::MoveUp << "move channel 3 up";
    QTest::newRow("move down") << Action::MoveDown << "move channel 3 down";
    QTest::newRow("list") << Action::ListSetting << "change \"Squelch level\"";
    QTest::newRow("check box") << Action::CheckSetting << "change \"Power-on tone\"";
    QTest::newRow("text box") << Action::TextSetting << "change \"TX end code\"";
    QTest::newRow("number box") << Action::NumberSetting << "change \"Rental Hours\"";
    QTest::newRow("password") << Action::Password << "change \"New password\"";
    QTest::newRow("user name") << Action::UserName << "change \"User\"";
    QTest::newRow("write user name") << Action::WriteUserName << "change \"Write user name\"";
    QTest::newRow("band") << Action::Band << "change \"Band\"";
  }
  void eachStepIsUndoneAndRedone() {
    QFETCH(Action, action);
    QFETCH(QString, name);
    Models m;
    QCOMPARE(m.undoText(), QString("Undo"));
    QVERIFY(!m.history.canUndo());
    const QStringList before = m.state();

    perform(m, action);
    settleEvents();
    const QStringList after = m.state();
    QVERIFY(after != before);
    QVERIFY(m.history.canUndo() && !m.history.canRedo());
    QCOMPARE(m.undoText(), "Undo: " + name);
    QVERIFY(m.history.isModified());

    m.history.undo();
    QCOMPARE(m.state(), before);
    QVERIFY(!m.history.canUndo());
    QCOMPARE(m.redoText(), "Redo: " + name);
    QVERIFY(!m.history.isModified());

    m.history.redo();
    QCOMPARE(m.state(), after);
    QCOMPARE(m.undoText(), "Undo: " + name);
    QCOMPARE(m.redoText(), QString("Redo"));
    QVERIFY(m.history.isModified());
  }

  // A value and the values that follow from it in the same event are one step.
  void oneEventIsOneStep() {
    Models m;
    const QStringList before = m.state();
    m.functions.longPressTimeTenths.setValue(22);
    m.functions.longPressStepped();
    QCOMPARE(m.functions.longPressTimeText.text(), QString("2.2"));
    settleEvents();
    QCOMPARE(m.undoText(), QString("Undo: change \"Long press (s)\""));
    m.history.undo();
    QCOMPARE(m.state(), before);
    QVERIFY(!m.history.canUndo());
  }

  // Typing on in one box is one step; typing it back to what it was leaves no step.
  void typingOnInOneBoxAddsToTheStep() {
    Models m;
    const QString start = m.functions.dtmfCode.text();
    for (const QString text : {"1", "12", "12A"}) {
      m.functions.dtmfCode.setText(text);
      settleEvents();
    }
    m.functions.currentPassword.setText("5");
    settleEvents();
    m.history.undo();
    QCOMPARE(m.undoText(), QString("Undo: change \"TX end code\""));
    m.history.undo();
    QCOMPARE(m.functions.dtmfCode.text(), start);
    QVERIFY(!m.history.canUndo());

    m.history.redo();
    m.history.redo();
    QCOMPARE(m.functions.currentPassword.text(), QString("5"));
    m.functions.currentPassword.setText("");
    settleEvents();
    QCOMPARE(m.undoText(), QString("Undo: change \"TX end code\""));
  }

  // Ctrl+Z while a frequency is being typed takes the typing back, and the editor goes.
  void undoWhileTypingTakesTheTypingBack() {
    Models m;
    m.click(1, 5);
    m.type(m.editor.frequencyEditor, "43");
    QCOMPARE(m.channels.cell(1, 5), QString("43"));
    QVERIFY(!m.history.canUndo());
    m.history.undo();
    QVERIFY(m.channels.cell(1, 5).isEmpty());
    QVERIFY(!m.editor.frequencyEditor.isVisible());
    QCOMPARE(m.redoText(), QString("Redo: edit channel 5 RX freq"));
  }

  // Before a row operation, what was typed is a step of its own.
  void aRowOperationAfterTypingIsASecondStep() {
    Models m;
    m.click(1, 3);
    m.editor.frequencyEditor.setText("");
    m.type(m.editor.frequencyEditor, "450");
    m.editor.deleteChannel();
    QCOMPARE(m.undoText(), QString("Undo: delete channel 3"));
    m.history.undo();
    QCOMPARE(m.channels.cell(1, 3), QString("450"));
    QCOMPARE(m.undoText(), QString("Undo: edit channel 3 RX freq"));
  }

  // The data is clean where it was last clean, whichever way the steps lead there, and the
  // title says so.
  void cleanIsWhereTheDataWasLastClean() {
    Models m;
    m.history.apart([&] { m.shell.setCaption("SKIF   [400-470MHz]"); });
    QCOMPARE(m.history.windowTitle(), QString("SKIF   [400-470MHz]"));
    m.click(5, 2);
    QCOMPARE(m.history.windowTitle(), QString("SKIF   [400-470MHz] *"));
    m.history.markSaved("/data/radio.tr19");
    QCOMPARE(m.history.windowTitle(), QString("SKIF   [400-470MHz] - radio.tr19"));
    m.click(6, 2);
    QVERIFY(m.history.isModified());
    m.history.undo();
    QCOMPARE(m.history.windowTitle(), QString("SKIF   [400-470MHz] - radio.tr19"));
    m.history.undo();
    QCOMPARE(m.history.windowTitle(), QString("SKIF   [400-470MHz] - radio.tr19 *"));
    m.history.redo();
    QVERIFY(!m.history.isModified());
    // A saved file stays the data's file when a step before the save is undone.
    QCOMPARE(m.history.fileName(), QString("/data/radio.tr19"));
  }

  // Whether the data needs saving after the user's steps: "toggle:C" clicks column C of
  // channel 2, "text:T" types the TX end code box to T, "save", "undo" and "redo" do so. Data
  // changed after the save needs saving, whether by a new step in the place of the saved one or
  // by typing on in the box whose step was saved.
  void unsavedAfterSteps_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("unsaved");
    QTest::newRow("save") << "toggle:5 save" << false;
    QTest::newRow("undo past the save, redo") << "toggle:5 save undo redo" << false;
    QTest::newRow("undo past the save, another edit") << "toggle:5 save undo toggle:6" << true;
    QTest::newRow("two back, another edit") << "toggle:5 toggle:6 save undo undo toggle:7" << true;
    QTest::newRow("type, save, type on") << "text:1 save text:12" << true;
    // Typing on after a save is a step of its own: one undo is back at the saved text.
    QTest::newRow("type, save, type on, undo") << "text:1 save text:12 undo" << false;
    QTest::newRow("type, save, type on, undo twice") << "text:1 save text:12 undo undo" << true;
    QTest::newRow("type, save, type on, undo, redo") << "text:1 save text:12 undo redo" << true;
    QTest::newRow("type, save, another box") << "text:1 save toggle:5" << true;
  }
  void unsavedAfterSteps() {
    QFETCH(QString, steps);
    QFETCH(bool, unsaved);
    Models m;
    for (const QString& step : steps.split(' ')) {
      const QString argument = step.section(':', 1);
      if (step.startsWith("toggle:")) {
        m.click(argument.toInt(), 2);
      } else if (step.startsWith("text:")) {
        m.functions.dtmfCode.setText(argument);
        settleEvents();
      } else if (step == "save") {
        m.history.markSaved("/data/radio.tr19");
      } else {
        step == "undo" ? m.history.undo() : m.history.redo();
      }
    }
    QCOMPARE(m.history.isModified(), unsaved);
    QCOMPARE(m.history.windowTitle().endsWith(" *"), unsaved);
  }

  // A new step drops the steps that could be redone; a clean mark among them cannot come back.
  void aNewStepDropsWhatCouldBeRedone() {
    Models m;
    m.click(5, 2);
    m.click(6, 2);
    m.history.markClean();
    m.history.undo();
    m.history.undo();
    m.click(7, 3);
    QVERIFY(!m.history.canRedo());
    QVERIFY(m.history.isModified());
    m.history.undo();
    QVERIFY(m.history.isModified());
    QVERIFY(!m.history.canUndo());
  }

  void theOldestStepsGo() {
    Models m;
    for (int i = 0; i < UndoHistory::kMaxSteps + 5; ++i) m.click(6, 2);
    int undone = 0;
    while (m.history.canUndo()) {
      m.history.undo();
      ++undone;
    }
    QCOMPARE(undone, UndoHistory::kMaxSteps);
    QVERIFY(m.history.isModified());
  }

  // A batch is one step, also across nested batches; a batch without a name and a change apart
  // are none, and undo keeps what they changed.
  void batchesAndChangesApart() {
    Models m;
    const QString user = m.info.storedUserName.text();
    m.history.beginBatch();
    m.functions.squelchLevel.setIndex(1);
    m.history.beginBatch();
    m.channels.setCell(1, 6, "445.00000");
    m.history.endBatch(StepName(StepName::Kind::Read));
    m.info.storedUserName.setText("RADIO");
    QVERIFY(!m.history.canUndo());
    m.history.endBatch(StepName(StepName::Kind::Read));
    settleEvents();
    QCOMPARE(m.undoText(), QString("Undo: read the radio"));

    m.history.beginBatch();
    m.info.productionDate.setText("2024-01-02 09:15:00");
    m.history.endBatch(std::nullopt);
    m.history.apart([&] { m.channels.setCell(2, 6, "OFF"); });
    QCOMPARE(m.undoText(), QString("Undo: read the radio"));
    m.history.undo();
    QVERIFY(m.channels.cell(1, 6).isEmpty());
    QCOMPARE(m.info.storedUserName.text(), user);
    QCOMPARE(m.functions.squelchLevel.index(), 2);
    QCOMPARE(m.info.productionDate.text(), QString("2024-01-02 09:15:00"));
    QCOMPARE(m.channels.cell(2, 6), QString("OFF"));
  }

  // What the user changed before a change apart is a step of its own, not lost in it.
  void aChangeApartSettlesTheUsersChangeFirst() {
    Models m;
    m.functions.squelchLevel.setIndex(4);
    m.history.apart([&] { m.functions.txTimeout.setIndex(2); });
    QCOMPARE(m.undoText(), QString("Undo: change \"Squelch level\""));
    m.history.undo();
    QCOMPARE(m.functions.squelchLevel.index(), 2);
    QCOMPARE(m.functions.txTimeout.index(), 2);
  }

  // Undo puts back the notes of cells and settings that the step changed, and redo takes them.
  void undoPutsTheNotesBack() {
    Models m;
    m.history.beginBatch();
    m.channels.setCellNote(1, 2, "outside the band");
    m.functions.noteUnheldValue(m.functions.squelchLevel, "position 12 in the file");
    m.history.endBatch(StepName(StepName::Kind::Read));
    m.functions.squelchLevel.setIndex(3);
    m.channels.setCell(1, 2, "436.00000");
    m.history.settle();
    QVERIFY(m.functions.unheldValues().isEmpty());
    QVERIFY(m.channels.cellNote(1, 2).isEmpty());
    m.history.undo();
    QCOMPARE(m.channels.cellNote(1, 2), QString("outside the band"));
    QCOMPARE(m.functions.unheldValues(), QStringList{"position 12 in the file"});
    m.history.redo();
    QVERIFY(m.functions.unheldValues().isEmpty());
    QVERIFY(m.channels.cellNote(1, 2).isEmpty());
  }

  // Every control the user changes is named in each language.
  void everyControlHasAName_data() {
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QString>("control");
    const QStringList shownOnly = {"shell/model",
                                   "deviceInfo/model",
                                   "deviceInfo/band",
                                   "deviceInfo/administrator",
                                   "deviceInfo/saleDate",
                                   "deviceInfo/productionDate",
                                   "deviceInfo/storedUserName"};
    Models m;
    for (const QString baseName : {"cha_dll", "eng_dll", "ty"}) {
      for (const QString& control : m.history.controlKeys()) {
        if (!shownOnly.contains(control))
          QTest::addRow("%s %s", qPrintable(baseName), qPrintable(control)) << baseName << control;
      }
    }
  }
  void everyControlHasAName() {
    QFETCH(QString, baseName);
    QFETCH(QString, control);
    const QString name = controlCaption(control, composeAllCaptions(language(baseName)));
    QVERIFY(!name.isEmpty());
    QVERIFY(!name.endsWith(':') && !name.endsWith(QChar(0xFF1A)));
  }

  // Without a language file the steps read in English, a setting by its control's name.
  void withoutALanguageTheStepsReadInEnglish() {
    Models m;
    m.functions.squelchLevel.setIndex(1);
    settleEvents();
    QCOMPARE(undoItemText(m.history, LanguageTable(), {}), QString("Undo: change \"ComboBox2\""));
    const StepName cell(StepName::Kind::Cell, 3, 5);
    QCOMPARE(stepText(cell, LanguageTable(), {}), QString("edit channel 5 3"));
  }
};

QTEST_GUILESS_MAIN(UndoHistoryTest)
#include "tst_UndoHistory.moc"
