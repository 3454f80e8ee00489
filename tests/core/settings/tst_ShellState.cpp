/*
 * Exercises ShellState on fresh objects: the tests drive it through its setters, its lists or
 * applySettings, then read the outcome from getters, signal spies or collectSettings. Selecting a
 * model takes two steps, an index set in modelList and then a call to modelSelected, which updates
 * the caption and asks for the language reload. Settings enter through applySettings and leave
 * through collectSettings, and two tests carry them on into an IniFile. Slots ending in _data
 * supply the rows that Qt Test feeds to the slot of the same name.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "controls/SystemLocale.h"
#include "settings/IniFile.h"
#include "settings/ShellSettings.h"
#include "settings/ShellState.h"

using q5::IniFile;
using q5::ShellSettings;
using q5::ShellState;

class ShellStateTest : public QObject {
  Q_OBJECT
 private slots:
  void modelIdentifiers_data() {
    QTest::addColumn<int>("modelIndex");
    QTest::addColumn<QString>("hex");
    QTest::newRow("model 0") << 0 << "54522D785A09FF06";
    QTest::newRow("model 1") << 1 << "54522D785A08FF06";
    // Both sides of the valid range, -1 and 2, give an empty text rather than the identifier of a
    // neighbouring model.
    QTest::newRow("no model") << -1 << "";
    QTest::newRow("model 2") << 2 << "";
  }
  void modelIdentifiers() {
    QFETCH(int, modelIndex);
    QFETCH(QString, hex);
    QCOMPARE(q5::modelIdHexFor(modelIndex), hex);
  }

  void selectingTheModelSetsItsIdentifierReloadsTheLanguageAndSetsTheCaption() {
    ShellState shell;
    shell.setLanguageNumber(3);
    QVERIFY(shell.ModelIdHex().isEmpty());
    QCOMPARE(shell.caption(), QString("Q5_TS"));
    // The spy is attached after setLanguageNumber, so the single signal counted below comes from
    // modelSelected; its argument is the language number set above.
    QSignalSpy reload(&shell, &ShellState::languageReloadRequested);
    shell.modelList.setIndex(0);
    shell.modelSelected();
    QCOMPARE(shell.ModelIdHex(), QString("54522D785A09FF06"));
    QCOMPARE(shell.caption(), QString("SKIF"));
    QCOMPARE(reload.count(), 1);
    QCOMPARE(reload.first().first().toInt(), 3);
  }

  void noModelSelectedLeavesTheIdentifierAndEmptiesTheCaption() {
    ShellState shell;
    shell.modelList.setIndex(0);
    shell.modelSelected();
    // Attached after the first selection, so the count of 1 shows that modelSelected asks for a
    // reload even when nothing is selected.
    QSignalSpy reload(&shell, &ShellState::languageReloadRequested);
    shell.modelList.setIndex(-1);
    shell.modelSelected();
    QCOMPARE(shell.ModelIdHex(), QString("54522D785A09FF06"));
    QCOMPARE(shell.caption(), QString());
    QCOMPARE(reload.count(), 1);
  }

  // The newest first, each once, eight at most; the list is kept at exit.
  void recentFiles() {
    ShellState shell;
    QSignalSpy changed(&shell, &ShellState::recentFilesChanged);
    for (int i = 1; i <= 9; ++i) shell.addRecentFile(QStringLiteral("/f%1.tr19").arg(i));
    shell.addRecentFile("/f5.tr19");
    QCOMPARE(shell.recentFiles(), QStringList({"/f5.tr19", "/f9.tr19", "/f8.tr19", "/f7.tr19",
                                               "/f6.tr19", "/f4.tr19", "/f3.tr19", "/f2.tr19"}));
    // Nine additions and the repeated /f5 each signal once, which makes ten. The ninth addition
    // pushed out /f1, and the repeat moved /f5 to the front without lengthening the list.
    QCOMPARE(changed.count(), 10);
    // Adding the file that is already first, or removing one that is not listed, leaves the list
    // as it was and must not signal.
    shell.addRecentFile("/f5.tr19");
    shell.removeRecentFile("/nowhere.tr19");
    QCOMPARE(changed.count(), 10);
    shell.removeRecentFile("/f9.tr19");
    QCOMPARE(shell.recentFiles().size(), 7);
    QCOMPARE(shell.collectSettings().recentFiles, shell.recentFiles());
    // A relative name is kept as the file it names.
    shell.addRecentFile("radio.tr19");
    QCOMPARE(shell.recentFiles().first(), QDir::current().absoluteFilePath("radio.tr19"));
  }

  void startUpTakesTheSettings() {
    ShellState shell;
    QSignalSpy port(&shell, &ShellState::portNumberChanged);
    ShellSettings settings;
    settings.port = 7;
    settings.singlePortModeCopy = 1;
    settings.language = 3;
    settings.bands = QStringList{"400-430MHz", "450-470MHz", "400-470MHz"};
    settings.bandIndex = 1;
    settings.handshakeWord = "PROGRA";
    settings.factory = true;
    settings.verify = false;
    settings.portDevices = {{7, "/dev/ttyUSB4"}};
    shell.applySettings(settings);
    QCOMPARE(shell.PortNumber(), 7);
    // Port 7 differs from the port 1 that a new ShellState starts with, so applying the settings
    // signals exactly once.
    QCOMPARE(port.count(), 1);
    QVERIFY(shell.SinglePortMode());
    // The test sets neither modelIndex nor backup, so this check and the one on backupBeforeWrite
    // rely on the defaults of ShellSettings.
    QCOMPARE(shell.modelList.index(), 0);
    QCOMPARE(shell.languageNumber(), 3);
    QCOMPARE(shell.bandList.entries(), settings.bands);
    QCOMPARE(shell.bandText(), QString("450-470MHz"));
    QCOMPARE(shell.HandshakeWord(), QString("PROGRA"));
    QVERIFY(shell.factoryEnabled());
    QVERIFY(shell.backupBeforeWrite());
    QVERIFY(!shell.verifyAfterWrite());
    // portDevice follows the current port: the entry for port 7 is found because port 7 was
    // applied too.
    QCOMPARE(shell.portDevice(), QString("/dev/ttyUSB4"));
  }

  void aSelectionThatDoesNotExistSelectsNothing_data() {
    QTest::addColumn<int>("modelIndex");
    QTest::addColumn<int>("bandIndex");
    // With two bands the valid indexes are 0 and 1, so 2 is the first one out of range.
    QTest::newRow("band index equal to the count") << 0 << 2;
    QTest::newRow("model index 5") << 5 << 0;
    QTest::newRow("both none") << -1 << -1;
  }
  void aSelectionThatDoesNotExistSelectsNothing() {
    QFETCH(int, modelIndex);
    QFETCH(int, bandIndex);
    ShellState shell;
    ShellSettings settings;
    settings.modelIndex = modelIndex;
    settings.bands = QStringList{"400-470MHz", "400-430MHz"};
    settings.bandIndex = bandIndex;
    shell.applySettings(settings);
    shell.modelSelected();
    // Comparing with 0 is enough for these rows, whose model indexes are 0, 5 and -1; a row with
    // model 1 would need a wider condition.
    const bool modelExists = modelIndex == 0;
    const bool bandExists = bandIndex >= 0 && bandIndex < 2;
    QCOMPARE(shell.modelList.hasSelection(), modelExists);
    QCOMPARE(shell.ModelIdHex().isEmpty(), !modelExists);
    QCOMPARE(shell.caption().isEmpty(), !modelExists);
    QCOMPARE(shell.bandList.hasSelection(), bandExists);
    QCOMPARE(shell.bandText().isEmpty(), !bandExists);

    // At exit "none" is written as -1.
    IniFile ini;
    q5::writeShellSettings(shell.collectSettings(), ini);
    QCOMPARE(ini.value("open", "M_type"), QString::number(modelExists ? modelIndex : -1));
    QCOMPARE(ini.value("list", "listnow"), QString::number(bandExists ? bandIndex : -1));
  }

  void theExitKeepsWhatChangedDuringTheRun() {
    ShellState shell;
    ShellSettings settings;
    settings.bands = QStringList{"400-470MHz"};
    shell.applySettings(settings);
    shell.setPortNumber(12);
    shell.setLanguageNumber(2);
    // append gives back the index of the new entry, here 1, which is selected at once and expected
    // in bandIndex below.
    shell.bandList.setIndex(shell.bandList.append("400-430MHz"));
    shell.portMap().setSavedDevice(12, "/dev/ttyS11");
    // A run device lasts for this run only: it must be absent from the collected portDevices,
    // which hold just the saved device of port 12.
    shell.portMap().setRunDevice(1, "/dev/pts/4");
    shell.setBackupBeforeWrite(false);
    const ShellSettings kept = shell.collectSettings();
    QVERIFY(!kept.backup);
    QVERIFY(kept.verify);
    QCOMPARE(kept.port, 12);
    QCOMPARE(kept.language, 2);
    QCOMPARE(kept.bands, QStringList({"400-470MHz", "400-430MHz"}));
    QCOMPARE(kept.bandIndex, 1);
    const QMap<int, QString> devices{{12, "/dev/ttyS11"}};
    QCOMPARE(kept.portDevices, devices);
  }

  void aStoredSinglePortModeOtherThanOneIsOffAndKept() {
    ShellState shell;
    QSignalSpy changed(&shell, &ShellState::singlePortModeChanged);
    ShellSettings settings;
    settings.singlePortModeCopy = 2;
    shell.applySettings(settings);
    QVERIFY(!shell.SinglePortMode());
    QCOMPARE(changed.count(), 0);
    // The check box echoing its cleared state changes nothing.
    shell.setSinglePortMode(false);
    // The stored 2 survives because the mode was already off; writing 0 here would alter a setting
    // the user never touched.
    QCOMPARE(shell.collectSettings().singlePortModeCopy, 2);
    // The user ticking and clearing it stores what the box shows.
    shell.setSinglePortMode(true);
    QCOMPARE(shell.collectSettings().singlePortModeCopy, 1);
    shell.setSinglePortMode(false);
    QCOMPARE(shell.collectSettings().singlePortModeCopy, 0);
    QCOMPARE(changed.count(), 2);
  }

  // A band that Open added to a long list is still there, and selected, at the next start.
  void aBandAddedToALongListSurvivesARestart() {
    ShellSettings settings;
    for (int i = 0; i < 64; ++i) settings.bands << QStringLiteral("%1-470MHz").arg(400 + i);
    ShellState before;
    before.applySettings(settings);
    // The 64 stored bands take indexes 0 to 63, so the added one is selected at index 64 and a
    // shorter limit on writing or reading would lose it.
    before.bandList.setIndex(before.bandList.append("410-420MHz"));
    IniFile ini;
    q5::writeShellSettings(before.collectSettings(), ini);
    ShellState after;
    after.applySettings(q5::readShellSettings(ini, q5::FixedLocale('.', true)).settings);
    QCOMPARE(after.bandList.count(), 65);
    QCOMPARE(after.bandText(), QString("410-420MHz"));
  }

  void numbersOutsideTheirRangeChangeNothing() {
    ShellState shell;
    shell.setPortNumber(17);
    shell.setLanguageNumber(4);
    // Both values stay at their initial 1, so a number out of range is ignored and not clamped to
    // the nearest valid one.
    QCOMPARE(shell.PortNumber(), 1);
    QCOMPARE(shell.languageNumber(), 1);
  }

  void anOpenedFileShowsItsBandInTheCaption() {
    ShellState shell;
    // No settings are applied here: a new ShellState already has 400-470MHz as its first band.
    shell.bandList.setIndex(0);
    shell.setFileCaption();
    QCOMPARE(shell.caption(), QString("SKIF   [400-470MHz]"));
  }
};

QTEST_GUILESS_MAIN(ShellStateTest)
#include "tst_ShellState.moc"
