#include <QTemporaryDir>
#include <QtTest>

#include "EditableTexts.h"
#include "ExchangeBench.h"
#include "TestFiles.h"
#include "file/ChannelFile.h"
#include "history/StepWording.h"
#include "session/ChannelFileCommands.h"

using namespace q5;
using q5::test::ExchangeBench;

namespace {

// Everything Open, New and a read may change, as texts.
QStringList stateOf(const Session& s) {
  return test::editableTexts(s.channels, s.functions, s.deviceInfo, s.shell, s.history);
}

QString undoText(const Session& s) {
  return undoItemText(s.history, s.texts(), s.captions());
}

// The channel file fixture, in the GBK code page, for the band 410-420MHz that the band list
// does not hold yet; empty when the fixture is not a channel file.
QString fixtureFile(const QTemporaryDir& dir) {
  QList<QByteArray> lines = test::fixture("core/file/chinese-gbk.tr19").split('\n');
  if (lines.size() != kChannelFileLineCount + 1) return QString();
  lines[4] = "BAND 410-420MHz\r";
  const QString path = dir.filePath("radio.tr19");
  return test::writeFile(path, lines.join('\n')) ? path : QString();
}

// A change of the user's that the history takes as a step.
void changeSettings(Session& s) {
  s.functions.squelchLevel.setIndex(6);
  s.functions.endTone.setChecked(!s.functions.endTone.isChecked());
  s.history.settle();
}

// A click on a channel's power cell.
void togglePower(Session& s, int row) {
  s.channelEditor.gridSelectingCell();
  s.channelEditor.gridClicked(ChannelTable::PowerColumn, row);
}

// What the data model holds: the channels as values, the cells' notes, and every setting, the
// device information, the model, the band and the caption as the undo history restores them.
struct DataModel {
  Channels channels;
  QStringList notes;
  QStringList rest;

  bool operator==(const DataModel& other) const {
    return channels == other.channels && notes == other.notes && rest == other.rest;
  }
};

DataModel dataModelOf(const Session& s) {
  DataModel model{s.channels.channels(), {}, stateOf(s)};
  // The grid's cells and notes come first in the texts; the cells are shown in the language.
  constexpr int kGridTexts = 2 * ChannelTable::kChannels * ChannelTable::kLastColumn;
  for (int i = 0; i < kGridTexts; i += 2) model.notes << model.rest.at(i + 1);
  model.rest = model.rest.mid(kGridTexts);
  return model;
}

}  // namespace

// Open, New, Save, a read and a write of a session, and what the undo history makes of them.
class SessionHistoryTest : public QObject {
  Q_OBJECT
 private slots:
  // Undoing Open puts back everything it changed: grid, settings, band list and selection,
  // caption and file; redo opens it again.
  void openIsOneStep() {
    ExchangeBench bench;
    Session& s = bench.session;
    changeSettings(s);
    s.history.apart([&] { s.deviceInfo.storedUserName.setText("OLD"); });
    const QStringList before = stateOf(s);
    QCOMPARE(s.history.windowTitle(), QString("SKIF *"));

    QTemporaryDir dir;
    const QString path = fixtureFile(dir);
    const Result<OpenedChannelFile> opened = openChannelFile(s, path);
    QVERIFY(opened.ok() && opened->applied());
    const QStringList after = stateOf(s);
    QCOMPARE(s.shell.bandList.text(), QString("410-420MHz"));
    QCOMPARE(s.history.fileName(), path);
    QCOMPARE(s.history.windowTitle(), QString("SKIF   [410-420MHz] - radio.tr19"));
    QCOMPARE(undoText(s), QString("Undo: open radio.tr19"));
    QCOMPARE(s.shell.recentFiles(), QStringList{path});

    s.history.undo();
    QCOMPARE(stateOf(s), before);
    QCOMPARE(s.history.windowTitle(), QString("SKIF *"));
    s.history.redo();
    QCOMPARE(stateOf(s), after);
    QVERIFY(!s.history.isModified());
  }

  // New is one step; the data then has no file and nothing in it needs saving.
  void newIsOneStep() {
    ExchangeBench bench;
    Session& s = bench.session;
    QTemporaryDir dir;
    QVERIFY(openChannelFile(s, fixtureFile(dir)).ok());
    const QStringList opened = stateOf(s);
    newChannelData(s);
    QVERIFY(!s.channels.channelExists(1));
    QCOMPARE(s.history.windowTitle(), QString("SKIF"));
    QCOMPARE(undoText(s), QString("Undo: new channel data"));
    s.history.undo();
    QCOMPARE(stateOf(s), opened);
    QCOMPARE(s.history.windowTitle(), QString("SKIF   [410-420MHz] - radio.tr19 *"));
  }

  // A save makes its file the data's file and the data clean; a failed one changes neither.
  void saveMarksTheDataClean() {
    ExchangeBench bench;
    Session& s = bench.session;
    changeSettings(s);
    QTemporaryDir dir;
    QVERIFY(!saveChannelFile(s, dir.path()).ok());
    QVERIFY(s.history.isModified());
    QVERIFY(s.history.fileName().isEmpty());
    const QString path = dir.filePath("saved.tr19");
    QVERIFY(saveChannelFile(s, path).ok());
    QCOMPARE(s.history.windowTitle(), QString("SKIF - saved.tr19"));
    QCOMPARE(s.shell.recentFiles(), QStringList{path});
    s.history.undo();
    QCOMPARE(s.history.windowTitle(), QString("SKIF - saved.tr19 *"));
  }

  // Undoing a read puts back the grid, the settings, the band and the device information as
  // they were before it. A read that failed part way changes nothing; what it read is shown only
  // at the user's asking, as a step of its own, and the data is then changed.
  void aReadIsOneStep_data() {
    QTest::addColumn<bool>("fails");
    QTest::newRow("whole read") << false;
    QTest::newRow("failed at channel 5, then shown") << true;
  }
  void aReadIsOneStep() {
    QFETCH(bool, fails);
    sim::RadioOptions options = ExchangeBench::sampleRadio();
    if (fails) {
      sim::InjectedFault fault;
      fault.address = sim::channelAddress(5);
      fault.kind = sim::InjectedFault::Kind::Garbage;
      options.fault = fault;
    }
    ExchangeBench bench(options);
    Session& s = bench.session;
    s.channels.setCell(1, 9, "460.00000");
    s.shell.bandList.setIndex(1);
    changeSettings(s);
    s.history.apart([&] { s.deviceInfo.storedUserName.setText("OLD"); });
    const QStringList before = stateOf(s);
    const QString undoBefore = undoText(s);

    const ExchangeResult result = bench.run(ExchangeKind::Read);
    QCOMPARE(result.ok, !fails);
    QCOMPARE(bench.exchange.hasPartialRead(), fails);
    if (fails) {
      QCOMPARE(stateOf(s), before);
      QCOMPARE(undoText(s), undoBefore);
      bench.exchange.showPartialRead();
      QVERIFY(!bench.exchange.hasPartialRead());
    }
    const QStringList after = stateOf(s);
    QVERIFY(after != before);
    // A read shown as far as it came stops before channel 9, which keeps what it held.
    QCOMPARE(s.channels.cell(1, 9) == "460.00000", fails);
    QCOMPARE(s.deviceInfo.storedUserName.text(), QString("DEMO"));
    QCOMPARE(undoText(s),
             fails ? QString("Undo: read the radio, incomplete") : QString("Undo: read the radio"));
    QCOMPARE(s.history.isModified(), fails);

    s.history.undo();
    QCOMPARE(stateOf(s), before);
    s.history.redo();
    QCOMPARE(stateOf(s), after);
  }

  // After a read the data is the radio's: no file holds it, the title names the radio, and the
  // question before it is thrown away says so. Undo gives the file back.
  void aReadTakesTheDataAwayFromItsFile() {
    QTemporaryDir dir;
    const QString path = fixtureFile(dir);
    ExchangeBench bench;
    Session& s = bench.session;
    QVERIFY(openChannelFile(s, path).ok());
    QCOMPARE(s.history.fileName(), path);

    QVERIFY(bench.run(ExchangeKind::Read).ok);
    QVERIFY(s.history.fileName().isEmpty());
    QVERIFY2(s.history.windowTitle().endsWith(" - read from the radio DEMO"),
             qPrintable(s.history.windowTitle()));
    togglePower(s, 1);
    QCOMPARE(saveChangesQuestion(s.history, s.messages()),
             QString("The channel data has changed. Save the data read from the radio?"));

    s.history.undo();
    s.history.undo();
    QCOMPARE(s.history.fileName(), path);
    QVERIFY2(s.history.windowTitle().contains(" - radio.tr19"),
             qPrintable(s.history.windowTitle()));
  }

  // A start refused while a read runs leaves the read's step whole.
  void aStartRefusedDuringAReadLeavesItsStepWhole() {
    ExchangeBench bench;
    Session& s = bench.session;
    const QStringList before = stateOf(s);
    QList<ExchangeResult> results;
    connect(&bench.exchange, &RadioExchange::finished,
            [&results](const ExchangeResult& result) { results << result; });
    bench.exchange.start(ExchangeKind::Read);
    bench.exchange.start(ExchangeKind::Read);
    QVERIFY(test::waitUntil(&bench.exchange, &RadioExchange::finished, 60000,
                            [&results] { return results.size() == 2; }));
    QCOMPARE(results.first().step, ExchangeStep::Busy);
    QVERIFY(results.last().ok);
    QCOMPARE(undoText(s), QString("Undo: read the radio"));
    QVERIFY(!s.history.isModified());
    s.history.undo();
    QCOMPARE(stateOf(s), before);
  }

  // A write changes no data: it is no step, and the data is clean after it.
  void aWriteIsNoStep() {
    ExchangeBench bench;
    Session& s = bench.session;
    QVERIFY(bench.run(ExchangeKind::Read).ok);
    togglePower(s, 1);
    QVERIFY(s.history.isModified());
    const ExchangeResult written = bench.run(ExchangeKind::Write);
    QVERIFY2(written.ok, qPrintable(written.message));
    QVERIFY(!s.history.isModified());
    QCOMPARE(undoText(s), QString("Undo: change channel 1 Power"));
    s.history.undo();
    QVERIFY(s.history.isModified());
  }

  // A language switch is no step; a step undone after it puts its words back in the new
  // language.
  void aLanguageSwitchIsNoStep() {
    ExchangeBench bench;
    Session& s = bench.session;
    QVERIFY(bench.run(ExchangeKind::Read).ok);
    const QString power = s.channels.cell(ChannelTable::PowerColumn, 1);
    togglePower(s, 1);
    s.switchLanguage(1);
    QCOMPARE(undoText(s), QString("撤销：切换信道 1 的功率"));
    s.history.undo();
    QVERIFY(!s.history.isModified());
    const QHash<QString, QString> english{{"High", "高功率"}, {"Mid", "中功率"}, {"Low", "低功率"}};
    QCOMPARE(s.channels.cell(ChannelTable::PowerColumn, 1), english.value(power));
  }

  // A language switch only shows the same data in other words: three switches leave every
  // channel, setting and the device information as they were, texts the grid keeps as written
  // among them, and add no step.
  void threeLanguageSwitchesChangeNoData_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("switches");
    QTest::newRow("Chinese, English, Traditional, Chinese") << 1 << QList<int>{2, 3, 1};
    QTest::newRow("Chinese, Traditional, English, Traditional") << 1 << QList<int>{3, 2, 3};
    QTest::newRow("English, Chinese, Traditional, Chinese") << 2 << QList<int>{1, 3, 1};
  }
  void threeLanguageSwitchesChangeNoData() {
    QFETCH(int, start);
    QFETCH(QList<int>, switches);
    ExchangeBench bench;
    Session& s = bench.session;
    s.switchLanguage(start);
    QVERIFY(bench.run(ExchangeKind::Read).ok);
    s.history.apart([&] {
      s.channels.setCell(ChannelTable::RxFrequencyColumn, 16, "435,12500");
      s.channels.setCell(ChannelTable::PowerColumn, 16, "Max");
    });
    QVERIFY(!s.channels.channel(16).rxFrequency.text.isEmpty());
    const DataModel before = dataModelOf(s);
    const StepName step = s.history.undoName();
    const bool modified = s.history.isModified();
    const QStringList grid =
        test::editableTexts(s.channels, s.functions, s.deviceInfo, s.shell, s.history);

    for (const int language : switches) {
      s.switchLanguage(language);
      QCOMPARE(s.shell.languageNumber(), language);
    }

    QVERIFY(dataModelOf(s) == before);
    QCOMPARE(s.channels.cell(ChannelTable::RxFrequencyColumn, 16), QString("435,12500"));
    QCOMPARE(s.channels.cell(ChannelTable::PowerColumn, 16), QString("Max"));
    if (switches.last() == start) {
      QCOMPARE(test::editableTexts(s.channels, s.functions, s.deviceInfo, s.shell, s.history),
               grid);
    }
    QCOMPARE(s.history.isModified(), modified);
    QVERIFY(s.history.undoName() == step);
    s.history.undo();
    QVERIFY(!s.history.canUndo());
  }
};

QTEST_GUILESS_MAIN(SessionHistoryTest)
#include "tst_SessionHistory.moc"
