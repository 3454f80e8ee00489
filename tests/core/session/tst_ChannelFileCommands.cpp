/*
 * Exercises saving, opening and clearing channel data on a started session, without a window. A
 * Program starts the session from chosen settings; the helpers fill it, alter fixture bytes line
 * by line, put them in a temporary folder, and flatten the session into string lists that can be
 * compared before and after. Open has three outcomes that the tests keep apart: applied, left
 * alone with a reason while the result is still ok, and failed with a problem. In the last two the
 * session must keep its data, though a frequency still being typed is committed first. A refused
 * or failed Save must leave the old file's bytes untouched.
 */
#include <QtTest>

#include "TestFiles.h"
#include "TestPaths.h"
#include "base/Wording.h"
#include "controls/SystemLocale.h"
#include "file/ChannelFile.h"
#include "lang/LanguageFile.h"
#include "session/ChannelFileCommands.h"
#include "session/Session.h"
#include "settings/ShellSettings.h"

using namespace q5;

namespace {

// A started program with the language files of the source tree.
struct Program {
  // The tests use language 1 for Chinese and 2 for English; the locale's second argument is false
  // for 2 alone. A modelIndex of -1 starts the session with no model selected.
  explicit Program(int language = 1, const QStringList& bands = {"400-470MHz"}, int codePage = 936,
                   int modelIndex = 0)
      : locale('.', language != 2) {
    // The settings passed to startUp() carry a language number, so the folders holding the
    // language files are named first.
    session.setLanguageDirs({test::sourceDir() + "/lang"});
    ShellSettings settings;
    settings.language = language;
    settings.bands = bands;
    settings.bandIndex = 0;
    settings.codePage = codePage;
    settings.modelIndex = modelIndex;
    session.startUp(settings);
  }

  // Declared before session because members are built in this order and session is constructed
  // from locale; swapping the two would hand over an object that does not exist yet.
  FixedLocale locale;
  Session session{locale, std::make_unique<MemoryPortFactory>()};
};

// Gives 25 entries in a fixed order: 15 list indexes, 9 check boxes as "on" or "off", then the
// DTMF code. Expected lists in the tests are written out by position, so a setting added or moved
// here shifts them. The fan switch is not included and has to be checked separately.
QStringList settingStates(const FunctionSettings& f) {
  QStringList states;
  for (const ListSetting* list :
       {&f.autoPowerOff, &f.squelchLevel, &f.scanResume, &f.txTimeout, &f.voicePrompt,
        &f.batterySaveRatio, &f.p1LongPress, &f.p1ShortPress, &f.topLongPress, &f.topShortPress,
        &f.p2LongPress, &f.p2ShortPress, &f.voxSensitivity, &f.voxDelay, &f.dtmfTiming}) {
    states << QString::number(list->index());
  }
  for (const CheckSetting* check :
       {&f.powerOnTone, &f.endTone, &f.batterySave, &f.keyTone, &f.txInhibit, &f.lowVoltageTone,
        &f.fanOffOnTx, &f.rentalFunction, &f.voxInhibitOnRx}) {
    states << (check->isChecked() ? "on" : "off");
  }
  states << f.dtmfCode.text();
  return states;
}

// Every setting away from its start value.
void changeEverySetting(FunctionSettings& f) {
  // Each index differs from the one newChannelData() sets for the same list, for example
  // squelchLevel 7 against 2, so a setting that a reset or a load skips shows up in a comparison.
  const std::pair<ListSetting*, int> lists[] = {
      {&f.autoPowerOff, 5},   {&f.squelchLevel, 7},     {&f.scanResume, 0},  {&f.txTimeout, 9},
      {&f.voicePrompt, 2},    {&f.batterySaveRatio, 0}, {&f.p1LongPress, 3}, {&f.p1ShortPress, 4},
      {&f.topLongPress, 6},   {&f.topShortPress, 2},    {&f.p2LongPress, 7}, {&f.p2ShortPress, 5},
      {&f.voxSensitivity, 7}, {&f.voxDelay, 3},         {&f.dtmfTiming, 10}};
  for (const auto& [list, index] : lists) list->setIndex(index);
  for (CheckSetting* check :
       {&f.powerOnTone, &f.endTone, &f.batterySave, &f.keyTone, &f.txInhibit, &f.lowVoltageTone,
        &f.fanOffOnTx, &f.rentalFunction, &f.voxInhibitOnRx}) {
    // Flips the box instead of setting a fixed value, so a second call on the same settings would
    // bring the check boxes back to where they were.
    check->setChecked(!check->isChecked());
  }
  f.dtmfCode.setText("*9D#");
}

// Column 0 holds the channel number and is left alone. A list shorter than 12 cells fills the rest
// of the row with empty text, because value() returns an empty string past the end.
void putRow(ChannelTable& table, int row, const QStringList& cells) {
  for (int column = 1; column <= 12; ++column) table.setCell(column, row, cells.value(column - 1));
}

// Reads the same columns that putRow() writes, so the two can be compared directly.
QStringList rowOf(const ChannelTable& table, int row) {
  QStringList cells;
  for (int column = 1; column <= 12; ++column) cells << table.cell(column, row);
  return cells;
}

// Everything Open may change.
QStringList stateOf(const Session& session) {
  // Model, band list and caption come first, then the settings and all 16 rows. The band entries
  // are joined as well as the selected index, so a band appended without being selected is noticed
  // too.
  QStringList state{QString::number(session.shell.modelList.index()), session.shell.ModelIdHex(),
                    session.shell.bandList.entries().join('/'),
                    QString::number(session.shell.bandList.index()), session.shell.caption()};
  state += settingStates(session.functions);
  for (int row = 1; row <= 16; ++row) state += rowOf(session.channels, row);
  return state;
}

// One cell for each of columns 1 to 12. The Chinese words matter to the code page tests: they can
// be written in GBK and UTF-8 but not in code page 1252.
const QStringList kChineseChannel = {"435.12500", "禁用", "435.12500", "67.0", "高功率", "窄带",
                                     "启用",      "禁用", "启用",      "禁用", "禁用",   "压扩"};
const QStringList kEmptyRow = QStringList(12, QString());

// The channel file fixture in the GBK code page.
QByteArray gbkFixture() {
  return test::fixture("core/file/chinese-gbk.tr19");
}

// The GBK fixture with one line replaced, or cut after `line` lines when replacement is null;
// empty when the fixture does not have that line.
QByteArray gbkFixtureWith(int line, const QByteArray& replacement) {
  QList<QByteArray> lines = gbkFixture().split('\n');
  if (line < 1 || line > lines.size()) return QByteArray();
  // Null and empty differ here: QByteArray() cuts the file, while QByteArray("") would put in an
  // empty line.
  if (replacement.isNull()) {
    // The last line kept retains its CR but loses its LF, since join() puts LF between lines and
    // not after them.
    lines = lines.mid(0, line);
  } else {
    // Splitting at LF leaves the CR at the end of the other lines, so the replacement needs one as
    // well to match them.
    lines[line - 1] = replacement + '\r';
  }
  return lines.join('\n');
}

// The bytes as the file "file.tr19" in dir: its path, or an empty path when it cannot be written.
QString fileHolding(const QTemporaryDir& dir, const QByteArray& bytes) {
  const QString path = dir.filePath("file.tr19");
  return test::writeFile(path, bytes) ? path : QString();
}

// Puts the frequency editor over an empty channel with a frequency typed into it.
void typeFrequency(ChannelEditor& editor, int row, const QString& typed) {
  editor.gridSelectingCell();
  editor.gridClicked(1, row);
  editor.frequencyEditor.setText(typed);
  editor.frequencyKeyReleased();
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test it is named after. QFETCH needs the same name and type as the addColumn() call. A failing
// QVERIFY or QCOMPARE returns from the slot at once, so anything that must be undone has to be
// undone before the check.
class ChannelFileCommandsTest : public QObject {
  Q_OBJECT
 private slots:
  void saveThenOpenRestoresTheScreen() {
    QTemporaryDir dir;
    const QString path = dir.filePath("all.tr19");
    Program saved;
    Session& s = saved.session;
    changeEverySetting(s.functions);
    putRow(s.channels, 1, kChineseChannel);
    // Differs from row 1 in every column and leaves the third one empty, so swapped columns or a
    // wrongly filled gap would show after the round trip.
    putRow(s.channels, 2,
           {"440.00000", "D023N", "", "D754I", "低功率", "宽带", "禁用", "启用", "禁用", "启用",
            "启用", "扰频"});
    putRow(s.channels, 16, kChineseChannel);
    // A row with a word in the last column but no frequency. It does not survive the round trip:
    // the opened session shows channel 7 as fully empty.
    putRow(s.channels, 7, {"", "", "", "", "", "", "", "", "", "", "", "压扩"});
    const Done save = saveChannelFile(s, path);
    QVERIFY2(save.ok(), qPrintable(save.problem().text()));

    // A second, fresh session, so that whatever matches afterwards came from the file and not from
    // values still in memory.
    Program opened;
    const Result<OpenedChannelFile> open = openChannelFile(opened.session, path);
    QVERIFY2(open.ok(), qPrintable(open.problem().text()));
    QVERIFY(open->applied());
    QCOMPARE(settingStates(opened.session.functions), settingStates(s.functions));
    for (int row : {1, 2, 16})
      QCOMPARE(rowOf(opened.session.channels, row), rowOf(s.channels, row));
    QCOMPARE(rowOf(opened.session.channels, 7), kEmptyRow);
    QCOMPARE(opened.session.shell.bandText(), QString("400-470MHz"));
    QCOMPARE(opened.session.shell.modelList.index(), 0);
  }

  // Covers a band listed twice, where index 1 wins over the equal entry at 2; a band not in the
  // list, which is appended and selected; and an empty band, which is not appended and leaves the
  // selection at -1.
  void openSelectsTheBand_data() {
    QTest::addColumn<QStringList>("bands");
    QTest::addColumn<QByteArray>("bandLine");
    QTest::addColumn<QStringList>("bandsAfter");
    QTest::addColumn<int>("selected");
    QTest::newRow("first equal entry")
        << QStringList{"400-470MHz", "400-430MHz", "400-430MHz"} << QByteArray("BAND 400-430MHz")
        << QStringList{"400-470MHz", "400-430MHz", "400-430MHz"} << 1;
    QTest::newRow("missing band appended")
        << QStringList{"400-470MHz"} << QByteArray("BAND 400-430MHz")
        << QStringList{"400-470MHz", "400-430MHz"} << 1;
    QTest::newRow("empty band selects nothing")
        << QStringList{"400-470MHz"} << QByteArray("BAND ") << QStringList{"400-470MHz"} << -1;
  }
  void openSelectsTheBand() {
    QFETCH(QStringList, bands);
    QFETCH(QByteArray, bandLine);
    QFETCH(QStringList, bandsAfter);
    QFETCH(int, selected);
    QTemporaryDir dir;
    Program program(1, bands);
    const Result<OpenedChannelFile> open =
        openChannelFile(program.session, fileHolding(dir, gbkFixtureWith(5, bandLine)));
    QVERIFY2(open.ok(), qPrintable(open.problem().text()));
    QVERIFY(open->applied());
    QCOMPARE(program.session.shell.bandList.entries(), bandsAfter);
    QCOMPARE(program.session.shell.bandList.index(), selected);
  }

  void openRunsTheModelSelectionAndSetsTheCaption() {
    QTemporaryDir dir;
    // Starting with no model gives an empty model id, so the id checked after Open can come from
    // nothing but the selection that Open makes.
    Program program(1, {"400-470MHz"}, 936, -1);
    QVERIFY(program.session.shell.ModelIdHex().isEmpty());
    const Result<OpenedChannelFile> open =
        openChannelFile(program.session, fileHolding(dir, gbkFixture()));
    QVERIFY2(open.ok(), qPrintable(open.problem().text()));
    QVERIFY(open->applied());
    QCOMPARE(program.session.shell.modelList.index(), 0);
    QCOMPARE(program.session.shell.ModelIdHex(), modelIdHexFor(0));
    // The fixture's band, 400-430MHz, is not in the program's list, yet the caption shows it: it
    // follows the file and not the band selected at start.
    QCOMPARE(program.session.shell.caption(), QString("SKIF   [400-430MHz]"));
  }

  void chineseFilesOpen_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("GBK") << "chinese-gbk.tr19";
    QTest::newRow("UTF-8") << "chinese-utf8.tr19";
  }
  // Both programs run with code page 936, so the UTF-8 file has to be read correctly although the
  // settings name another code page. Both files hold the same data and share one set of expected
  // values.
  void chineseFilesOpen() {
    QFETCH(QString, name);
    Program program;
    const Result<OpenedChannelFile> open =
        openChannelFile(program.session, test::sourceDir() + "/tests/core/file/" + name);
    QVERIFY2(open.ok(), qPrintable(open.problem().text()));
    QVERIFY(open->applied());
    const Session& s = program.session;
    // The sixth cell is 宽带 here and 窄带 in kChineseChannel, so that constant cannot stand in for
    // this row.
    QCOMPARE(rowOf(s.channels, 1),
             QStringList({"435.12500", "禁用", "435.12500", "67.0", "高功率", "宽带", "启用",
                          "禁用", "启用", "禁用", "禁用", "压扩"}));
    QCOMPARE(rowOf(s.channels, 2), kEmptyRow);
    QCOMPARE(s.channels.cell(2, 3), QString("D023N"));
    QCOMPARE(s.channels.cell(0, 3), QString("03"));
    QCOMPARE(
        settingStates(s.functions),
        QStringList({"3", "5", "0",   "4",  "2",   "1",  "2",   "3",  "4",  "5",  "6",   "7",  "5",
                     "1", "8", "off", "on", "off", "on", "off", "on", "on", "on", "off", "2A#"}));
  }

  void openShowsTheFileWordsInTheCurrentLanguage() {
    QTemporaryDir dir;
    const QString path = dir.filePath("english.tr19");
    Program english(2);
    putRow(english.session.channels, 4,
           {"435.12500", "OFF", "435.12500", "OFF", "High", "Wide", "ON", "OFF", "ON", "OFF", "OFF",
            "Comp"});
    QVERIFY(saveChannelFile(english.session, path).ok());

    Program chinese(1);
    const Result<OpenedChannelFile> open = openChannelFile(chinese.session, path);
    QVERIFY2(open.ok(), qPrintable(open.problem().text()));
    QVERIFY(open->applied());
    QCOMPARE(rowOf(chinese.session.channels, 4),
             QStringList({"435.12500", "禁用", "435.12500", "禁用", "高功率", "宽带", "启用",
                          "禁用", "启用", "禁用", "禁用", "压扩"}));
    // The row has 12 cells, of which two are frequencies; the other 10 are words that had to be
    // translated, and repeated words such as OFF count each time.
    QVERIFY2(open->note.startsWith("10 words of another language"), qPrintable(open->note));
    // Translated words are valid in the new language, so they must not be marked as values the
    // radio cannot take.
    QCOMPARE(chinese.session.channels.noteCount(), 0);
  }

  // Values the grid would never produce are loaded as they are, and marked.
  void openMarksWhatTheRadioCannotTake() {
    QTemporaryDir dir;
    Program program(2);
    QByteArray bytes = gbkFixtureWith(
        33,
        "CH003 | 999.00000 | 300.0 | 435.1 | 67.5 | Max | Wide | MAYBE | ON | ON | ON | OFF "
        "| OFF | ");
    // Channel 1 of the fixture is at 435.125 MHz, outside 400-430MHz. With the wider band it is
    // valid, and 999 MHz is still outside, so the marks counted below all belong to channel 3.
    bytes.replace("BAND 400-430MHz", "BAND 400-470MHz");
    const Result<OpenedChannelFile> open =
        openChannelFile(program.session, fileHolding(dir, bytes));
    QVERIFY2(open.ok(), qPrintable(open.problem().text()));
    QVERIFY(open->applied());
    const ChannelTable& table = program.session.channels;
    QCOMPARE(rowOf(table, 3), QStringList({"999.00000", "300.0", "435.1", "67.5", "Max", "Wide",
                                           "MAYBE", "ON", "ON", "ON", "OFF", "OFF"}));
    // Expected tooltips for columns 1 to 7; an empty entry means that the cell must have no
    // tooltip at all.
    const QStringList expected = {"outside the selected band",
                                  "outside 55.0 to 255.0 Hz",
                                  "not a frequency",
                                  "",
                                  "not one of the column's words",
                                  "",
                                  "not one of the column's words"};
    for (int column = 1; column <= 7; ++column) {
      const QString tip = table.data(table.indexOfCell(column, 3), Qt::ToolTipRole).toString();
      QVERIFY2(expected[column - 1].isEmpty() ? tip.isEmpty() : tip.contains(expected[column - 1]),
               qPrintable(QString("column %1: %2").arg(column).arg(tip)));
    }
    // Covers the whole table, so an unwanted mark in columns 8 to 12 or in another row would fail
    // here too.
    QCOMPARE(table.noteCount(), 5);
    QVERIFY2(open->note.contains("5 cells hold values the radio cannot take"),
             qPrintable(open->note));
  }

  // A note moves with its text when rows are swapped, and goes away when the cell gets a new text,
  // since the reason no longer fits.
  void aCellNoteFollowsItsText() {
    ChannelTable table;
    table.setCell(5, 2, "Max");
    table.setCellNote(5, 2, "why");
    table.swapRows(2, 3);
    QCOMPARE(table.cellNote(5, 3), QString("why"));
    QCOMPARE(table.cellNote(5, 2), QString());
    table.setCell(5, 3, "High");
    QCOMPARE(table.cellNote(5, 3), QString());
    QCOMPARE(table.noteCount(), 0);
  }

  void aMalformedFileChangesNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("says");
    QTest::newRow("cut short") << gbkFixtureWith(17, QByteArray()) << "Line 18";
    QTest::newRow("setting line not a number") << gbkFixtureWith(8, "x CO") << "Line 8";
    // A negative position makes the line malformed, whereas a position that is merely past the
    // model list, like TYPE3 in anotherFileIsLeftAlone_data(), counts as another model.
    QTest::newRow("model line -1") << gbkFixtureWith(4, "TYPE-1 ") << "Line 4";
    QTest::newRow("binary garbage")
        << gbkFixtureWith(20, QByteArray::fromHex("8101feff007f80ff0d0a00")) << "Line 20";
    // The size limit refuses this one, so the message speaks of the size and the row expects no
    // line number.
    QTest::newRow("10 MB line") << gbkFixtureWith(31, QByteArray(10 * 1024 * 1024, 'x'))
                                << "larger than";
    QTest::newRow("channel line not in the code page")
        << gbkFixtureWith(40, "CH010 | \x81\x20 | ") << "Line 40";
    QTest::newRow("cut off in a channel line")
        << gbkFixture().left(gbkFixture().indexOf("CH002") + 12) << "Line 32";
  }
  void aMalformedFileChangesNothing() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    QTemporaryDir dir;
    Program program;
    // Moves the session away from its start values first; otherwise an Open that reset the data
    // before failing could go unnoticed.
    changeEverySetting(program.session.functions);
    putRow(program.session.channels, 2, kChineseChannel);
    const QStringList before = stateOf(program.session);
    const QString path = fileHolding(dir, bytes);

    const Result<OpenedChannelFile> open = openChannelFile(program.session, path);
    QVERIFY(!open.ok());
    QVERIFY2(open.problem().text().contains(says), qPrintable(open.problem().text()));
    // The message has to name the file as well as the place in it.
    QVERIFY2(open.problem().text().contains(path), qPrintable(open.problem().text()));
    QCOMPARE(stateOf(program.session), before);
  }

  // Open changes nothing for such a file, and carries why it left it alone, at its line, and
  // the file's model when that is the reason: the window says so.
  void anotherFileIsLeftAlone_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("says");
    QTest::addColumn<QString>("model");  // empty: no channel file
    QTest::newRow("wrong first line") << gbkFixtureWith(1, "TARVOS MEMORY CHANNEL 2") << "line 1"
                                      << "not a channel file"
                                      << "";
    QTest::newRow("empty file") << QByteArray("") << "line 1"
                                << "not a channel file"
                                << "";
    // The length is given because the data contains a zero byte, at which the constructor without
    // a length would stop.
    QTest::newRow("random bytes") << QByteArray("\x8f\x00\xc3\xff\x12\r\n\x01\x02", 9) << "line 1"
                                  << "not a channel file"
                                  << "";
    QTest::newRow("other model") << gbkFixtureWith(4, "TYPE0 TR-OTHER") << "line 4"
                                 << "the model \"TR-OTHER\" at position 0 is not a model"
                                 << "TR-OTHER";
    // The name alone is not enough: SKIF is a known model at position 0, but position 3 has no
    // entry, so the file is treated as made for another model.
    QTest::newRow("model position without entry")
        << gbkFixtureWith(4, "TYPE3 SKIF") << "line 4"
        << "the model \"SKIF\" at position 3 is not a model"
        << "SKIF";
    QTest::newRow("other model, damaged later")
        <<
        [] {
          QByteArray bytes = gbkFixtureWith(4, "TYPE0 TR-OTHER");
          return bytes.replace("\r\n5 5\r\n", "\r\nx\r\n");
        }()
        << "line 4"
        << "the model \"TR-OTHER\" at position 0 is not a model"
        << "TR-OTHER";
  }
  void anotherFileIsLeftAlone() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, where);
    QFETCH(QString, says);
    QFETCH(QString, model);
    QTemporaryDir dir;
    Program program;
    changeEverySetting(program.session.functions);
    program.session.history.settle();
    const QStringList before = stateOf(program.session);
    const Result<OpenedChannelFile> open =
        openChannelFile(program.session, fileHolding(dir, bytes));
    // Being left alone is not a failure: the result is ok and applied() tells the difference.
    QVERIFY2(open.ok(), qPrintable(open.problem().text()));
    QVERIFY(!open->applied());
    QVERIFY(open->note.isEmpty());
    QCOMPARE(open->leftAlone->where, where);
    QVERIFY2(open->leftAlone->what.contains(says), qPrintable(open->leftAlone->what));
    QCOMPARE(open->left, model.isEmpty() ? OpenedChannelFile::Left::NotChannelFile
                                         : OpenedChannelFile::Left::OtherModel);
    QCOMPARE(open->model, model);
    QCOMPARE(stateOf(program.session), before);
    // Nothing was opened: the data keeps its changes and has no file.
    QVERIFY(program.session.history.isModified());
    QVERIFY(program.session.history.fileName().isEmpty());
  }

  // A window in Chinese says why in Chinese: the reason, its line and the file's name.
  void aMalformedFileIsReportedInTheInstalledLanguage() {
    const std::optional<LanguageTable> chinese =
        loadLanguageFile("cha_dll", {test::sourceDir() + "/lang"});
    QVERIFY(chinese.has_value());
    QTemporaryDir dir;
    Program program;
    const QString path = fileHolding(dir, gbkFixtureWith(4, "TYPEx "));
    // The wordings are installed for the program as a whole and not for one session, so they have
    // to be taken out again for the tests that follow.
    installWordings(wordingsFrom(*chinese));
    const Result<OpenedChannelFile> open = openChannelFile(program.session, path);
    // Done before the first check, because a failing QVERIFY would return and leave the Chinese
    // wordings in place. The text read below must be Chinese even so, which means that it is
    // worded when the problem arises and not when it is read.
    installWordings({});
    QVERIFY(!open.ok());
    const QString text = open.problem().text();
    QVERIFY2(text.contains(QString("未打开信道文件 \"%1\"").arg(path)), qPrintable(text));
    QVERIFY2(text.contains("第 4 行"), qPrintable(text));
    QVERIFY2(text.contains("型号位置应为"), qPrintable(text));
  }

  void aMissingFileIsReported() {
    Program program;
    const Result<OpenedChannelFile> open =
        openChannelFile(program.session, "/nonexistent/q5/none.tr19");
    QVERIFY(!open.ok());
    QVERIFY2(open.problem().text().contains("/nonexistent/q5/none.tr19"),
             qPrintable(open.problem().text()));
  }

  void openCommitsTheTypedFrequency() {
    Program program;
    Session& s = program.session;
    typeFrequency(s.channelEditor, 5, "435.125");
    QVERIFY(s.channelEditor.frequencyEditor.isVisible());
    QTemporaryDir dir;
    // A file that is left alone keeps the grid from being overwritten, so what is in row 5
    // afterwards comes from the commit.
    const Result<OpenedChannelFile> open =
        openChannelFile(s, fileHolding(dir, "not a channel file\r\n"));
    QVERIFY(open.ok() && !open->applied());
    QVERIFY(!s.channelEditor.frequencyEditor.isVisible());
    // The commit pads 435.125 to five decimals and puts the word for "off" in column 2 of the
    // channel, which was empty before.
    QCOMPARE(s.channels.cell(1, 5), QString("435.12500"));
    QCOMPARE(s.channels.cell(2, 5), s.words().off);
  }

  void saveCommitsTheTypedFrequency() {
    Program program;
    Session& s = program.session;
    typeFrequency(s.channelEditor, 5, "435.125");
    QTemporaryDir dir;
    const QString path = dir.filePath("typed.tr19");
    QVERIFY(saveChannelFile(s, path).ok());
    QVERIFY(!s.channelEditor.frequencyEditor.isVisible());
    const QList<QByteArray> lines = test::readFile(path).split('\n');
    // The LF after the last line makes split() return one more, empty, element.
    QCOMPARE(lines.size(), kChannelFileLineCount + 1);  // each line ends in CR LF
    QVERIFY2(lines.at(34).startsWith("CH005 | 435.12500 | "), lines.at(34).constData());
  }

  void saveWritesTheSettingsCodePage_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QByteArray>("encoded");
    // Both rows expect the same word, 禁用 in column 2 of channel 1, as 4 bytes in GBK and 6 in
    // UTF-8.
    QTest::newRow("GBK") << 936 << QByteArray("\xBD\xFB\xD3\xC3");
    QTest::newRow("UTF-8") << 65001 << QString("禁用").toUtf8();
  }
  void saveWritesTheSettingsCodePage() {
    QFETCH(int, codePage);
    QFETCH(QByteArray, encoded);
    Program program(1, {"400-470MHz"}, codePage);
    putRow(program.session.channels, 1, kChineseChannel);
    QTemporaryDir dir;
    const QString path = dir.filePath("coded.tr19");
    QVERIFY(saveChannelFile(program.session, path).ok());
    const QByteArray bytes = test::readFile(path);
    QVERIFY(bytes.contains("CH001 | 435.12500 | " + encoded + " | "));
    QCOMPARE(bytes.count("\r\n"), 46);
    // Equal to the number of CR LF pairs, so no line ends in a bare LF.
    QCOMPARE(bytes.count('\n'), 46);
  }

  void saveReplacesAnExistingFile() {
    QTemporaryDir dir;
    const QString path = fileHolding(dir, "old contents\r\n");
    Program program;
    QVERIFY(saveChannelFile(program.session, path).ok());
    QVERIFY(test::readFile(path).startsWith("TARVOS MEMORY CHANNEL\r\n"));
  }

  void aRefusedSaveLeavesTheFileAsItWas_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("says");
    QTest::newRow("code page without converter") << 99999 << "99999";
    QTest::newRow("Chinese words in a Western code page") << 1252 << "line 31";
  }
  void aRefusedSaveLeavesTheFileAsItWas() {
    QFETCH(int, codePage);
    QFETCH(QString, says);
    QTemporaryDir dir;
    const QString path = fileHolding(dir, "old contents\r\n");
    Program program(1, {"400-470MHz"}, codePage);
    putRow(program.session.channels, 1, kChineseChannel);
    const Done save = saveChannelFile(program.session, path);
    QVERIFY(!save.ok());
    QVERIFY2(save.problem().text().contains(says), qPrintable(save.problem().text()));
    QCOMPARE(test::readFile(path), QByteArray("old contents\r\n"));
    // No temporary or half-written file may stay behind next to the old one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"file.tr19"});
  }

  void startUpNoticesACodePageThatChannelFilesCannotUse_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("notice");
    const QString advice =
        " Set \"codepage\" in the [Open] section of the settings file to 936, "
        "1252 or 65001.";
    QTest::newRow("GBK") << 936 << "";
    QTest::newRow("Western") << 1252 << "";
    QTest::newRow("UTF-8") << 65001 << "";
    QTest::newRow("no converter")
        << 99999
        << "Channel files cannot be opened or saved: code page 99999 (the \"codepage\" setting) "
           "cannot be converted on this system." +
               advice;
    // Unlike 99999 this code page has a name and is known, but UTF-16 does not store a line as
    // plain single bytes, so it is refused with its own reason.
    QTest::newRow("UTF-16")
        << 1200
        << "Channel files cannot be opened or saved: code page 1200 (windows-1200) "
           "does not write plain text lines." +
               advice;
  }
  void startUpNoticesACodePageThatChannelFilesCannotUse() {
    QFETCH(int, codePage);
    QFETCH(QString, notice);
    // English, because the expected notices are compared word for word. An empty notice means that
    // the code page can be used.
    Program program(2, {"400-470MHz"}, codePage);
    QCOMPARE(channelFileCodePageNotice(program.session), notice);
  }

  void aFailedWriteNamesTheReasonAndKeepsTheFile() {
    QTemporaryDir dir;
    const QString path = fileHolding(dir, "old contents\r\n");
    // Takes away write permission on the folder and not on the file, so files can no longer be
    // created or replaced in it while the old file itself keeps its permissions.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    QFile probe(dir.filePath("probe"));
    // Root may write in spite of the permissions. The probe finds that out by trying, and the test
    // is skipped because its failure cannot be brought about.
    if (probe.open(QIODevice::WriteOnly)) {
      probe.remove();
      QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      QSKIP("The folder stays writable for this user (root), so no write can fail here.");
    }
    Program program;
    const Done save = saveChannelFile(program.session, path);
    // Restored before the checks: a failing one returns at once, and QTemporaryDir could not
    // delete the contents of a folder that is not writable.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!save.ok());
    QVERIFY2(save.problem().text().contains(path), qPrintable(save.problem().text()));
    QCOMPARE(test::readFile(path), QByteArray("old contents\r\n"));
  }

  void saveIntoAMissingFolderIsReported() {
    Program program;
    const Done save = saveChannelFile(program.session, "/nonexistent/q5/new.tr19");
    QVERIFY(!save.ok());
    QVERIFY2(save.problem().text().contains("/nonexistent/q5/new.tr19"),
             qPrintable(save.problem().text()));
  }

  void newResetsTheSettingsAndEmptiesTheGrid() {
    Program program(1, {"400-470MHz", "400-430MHz"});
    Session& s = program.session;
    // Moves band, fan switch and rental function off their start values, so that leaving them
    // alone can be told apart from resetting them.
    s.shell.bandList.setIndex(1);
    changeEverySetting(s.functions);
    s.functions.fanSwitch.setChecked(true);
    putRow(s.channels, 1, kChineseChannel);
    putRow(s.channels, 16, kChineseChannel);
    typeFrequency(s.channelEditor, 5, "435.125");

    newChannelData(s);
    QVERIFY(!s.channelEditor.frequencyEditor.isVisible());
    for (int row = 1; row <= 16; ++row) QCOMPARE(rowOf(s.channels, row), kEmptyRow);
    // Emptying the rows must not remove the channel numbers in column 0.
    QCOMPARE(s.channels.cell(0, 16), QString("16"));
    // The lists in the order settingStates() gives them, then the check boxes and the code.
    QCOMPARE(
        settingStates(s.functions),
        QStringList({"0", "2", "1",  "3",   "1",  "3",  "0",   "0",  "7",   "1",  "0",  "0",  "2",
                     "2", "5", "on", "off", "on", "on", "off", "on", "off", "on", "on", "123"}));
    // Not reset by New: the rental function (flipped above), the fan switch, model and band.
    QVERIFY(s.functions.fanSwitch.isChecked());
    QCOMPARE(s.shell.modelList.index(), 0);
    QCOMPARE(s.shell.bandList.index(), 1);
    // The caption has no band part, unlike after Open, where it reads "SKIF   [400-430MHz]".
    QCOMPARE(s.shell.caption(), QString("SKIF"));
    // Resetting selects another entry; the list itself must still have its 8 entries.
    QCOMPARE(s.functions.p1LongPress.count(), 8);
  }

  // A name without an extension gets .tr19, and a trailing dot is not doubled. A dot in a folder
  // name does not count as an extension, and one the user typed is kept even when it is a
  // different one.
  void namesGetTheChannelFileExtension_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("path");
    QTest::newRow("no extension") << "/home/u/radio"
                                  << "/home/u/radio.tr19";
    QTest::newRow("trailing dot") << "/home/u/radio."
                                  << "/home/u/radio.tr19";
    QTest::newRow("dot in a folder only") << "/home/u.v/radio"
                                          << "/home/u.v/radio.tr19";
    QTest::newRow("channel file extension") << "/home/u/radio.tr19"
                                            << "/home/u/radio.tr19";
    QTest::newRow("another extension kept") << "/home/u/radio.txt"
                                            << "/home/u/radio.txt";
  }
  void namesGetTheChannelFileExtension() {
    QFETCH(QString, typed);
    QFETCH(QString, path);
    QCOMPARE(withChannelFileExtension(typed), path);
  }
};

// Runs with a QCoreApplication, so the tests need no display and nothing here may create a widget.
// The moc file is included after the class because Q_OBJECT is used in a .cpp file and the
// generated code needs the full definition.
QTEST_GUILESS_MAIN(ChannelFileCommandsTest)
#include "tst_ChannelFileCommands.moc"
