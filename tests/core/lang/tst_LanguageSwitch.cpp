/*
 * Drives a Session without windows through its language loads and checks what each leaves in the
 * channel grid, the chooser lists and the status texts. makeSession points it either at the source
 * tree's language files or at a folder that does not exist, so the same calls can be compared with
 * and without a file. fillChineseRow and rowTexts write and read one grid row, which lets a test
 * keep the words from before a switch and compare them afterwards. Language 1 is Simplified
 * Chinese, 2 English and 3 Traditional Chinese.
 */
#include <QtTest>

#include "TestPaths.h"
#include "controls/SystemLocale.h"
#include "lang/CaptionTable.h"
#include "session/Session.h"
#include "settings/ShellSettings.h"

using namespace q5;

namespace {

// The tests declare their locale before the session made here, so the locale is destroyed after
// it.
std::unique_ptr<Session> makeSession(const SystemLocale& locale, bool withLanguageFiles = true) {
  auto session = std::make_unique<Session>(locale, std::make_unique<MemoryPortFactory>());
  session->setLanguageDirs(withLanguageFiles ? QStringList{test::sourceDir() + "/lang"}
                                             : QStringList{QStringLiteral("/nonexistent")});
  return session;
}

// Writes columns 1 to 12 and leaves column 0 alone, which holds the row's number. The list must
// have twelve cells, because column 12 reads cells.at(11).
void fillChineseRow(ChannelTable& table, int row) {
  const QStringList cells = {"435.12500", "禁用", "435.12500", "67.0", "高功率", "窄带",
                             "启用",      "禁用", "启用",      "禁用", "禁用",   "压扩"};
  for (int column = 1; column <= 12; ++column) table.setCell(column, row, cells.at(column - 1));
}

QStringList rowTexts(const ChannelTable& table, int row) {
  QStringList cells;
  for (int column = 1; column <= 12; ++column) cells << table.cell(column, row);
  return cells;
}

}  // namespace

class LanguageSwitchTest : public QObject {
  Q_OBJECT
 private slots:
  void switchingConvertsTheGridWordsAndLeavesFrequencies() {
    FixedLocale locale('.', true);
    auto session = makeSession(locale);
    QVERIFY(session->LoadLanguage(1));
    fillChineseRow(session->channels, 3);
    const QStringList chinese = rowTexts(session->channels, 3);

    // The grid now holds Simplified words and has to come out in English, while the frequencies
    // and the tone 67.0 stay as they are.
    session->switchLanguage(2);
    QCOMPARE(rowTexts(session->channels, 3),
             QStringList({"435.12500", "OFF", "435.12500", "67.0", "High", "Narrow", "ON", "OFF",
                          "ON", "OFF", "OFF", "Comp"}));
    // Here the words to convert are English ones, so this step checks English to Traditional and
    // not Simplified to Traditional.
    session->switchLanguage(3);
    QCOMPARE(session->channels.cell(7, 3), QString("啟用"));
    QCOMPARE(session->channels.cell(12, 3), QString("壓擴"));
    QCOMPARE(session->channels.cell(6, 3), QString("窄帶"));

    session->switchLanguage(2);
    session->switchLanguage(1);
    // After four switches the row must equal the copy taken at the start, so no word may be lost
    // or merged with another on the way.
    QCOMPARE(rowTexts(session->channels, 3), chinese);
  }

  void loadingTwiceChangesNothingFurther() {
    FixedLocale locale('.', false);
    auto session = makeSession(locale);
    session->LoadLanguage(2);
    // Chinese words go in after English was loaded, so the next load finds cells that are not in
    // its own language. What it makes of them is the state that the third load must not alter.
    fillChineseRow(session->channels, 1);
    session->LoadLanguage(2);
    const QStringList once = rowTexts(session->channels, 1);
    const QStringList entries = session->functions.autoPowerOff.entries();
    session->LoadLanguage(2);
    QCOMPARE(rowTexts(session->channels, 1), once);
    QCOMPARE(session->functions.autoPowerOff.entries(), entries);
  }

  void aSideKeyListKeepsItsPositionAcrossSwitches() {
    FixedLocale locale('.', true);
    auto session = makeSession(locale);
    session->LoadLanguage(1);
    // Position 5 is within the 8 entries of the loaded list, so it can survive the list being
    // filled with another language's texts.
    session->functions.p1LongPress.setIndex(5);
    session->switchLanguage(2);
    QCOMPARE(session->functions.p1LongPress.index(), 5);
    QCOMPARE(session->functions.p1LongPress.count(), 8);
    session->switchLanguage(3);
    QCOMPARE(session->functions.p1LongPress.index(), 5);
  }

  void listsKeepTheirDesignedEntriesOnlyWhileNoFileWasLoaded() {
    FixedLocale locale('.', true);
    auto missing = makeSession(locale, false);
    QVERIFY(!missing->LoadLanguage(2));
    // These counts belong to the design's own lists. A loaded file replaces them: p1LongPress has
    // 22 entries here and 8 after a load.
    QCOMPARE(missing->functions.topLongPress.count(), 25);
    QCOMPARE(missing->functions.p1LongPress.count(), 22);
    QCOMPARE(missing->functions.txTimeout.entries(), designedTransmitTimeoutEntries());
    QVERIFY(missing->channels.cell(1, 0).isEmpty());
    // The tone chooser is filled even though the load failed, and its first entry is then the
    // Simplified word.
    QCOMPARE(missing->channelEditor.toneChooser.entries().size(), 273);
    QCOMPARE(missing->channelEditor.toneChooser.entries().first(), QString("禁用"));
    QCOMPARE(missing->channelEditor.companderChooser.entries(),
             QStringList({"禁用", "压扩", "扰频"}));

    auto loaded = makeSession(locale);
    loaded->LoadLanguage(1);
    // The second session loses its language folder after a good load. The failed load must leave
    // the texts of language 1 in place, so p1LongPress stays at 8 entries and does not go back to
    // the designed 22.
    loaded->setLanguageDirs({QStringLiteral("/nonexistent")});
    QVERIFY(!loaded->LoadLanguage(2));
    QCOMPARE(loaded->functions.p1LongPress.count(), 8);
    QCOMPARE(loaded->words().off, QString("禁用"));
    QCOMPARE(loaded->channelEditor.companderChooser.entries().first(), QString("禁用"));
  }

  void theLanguageNumberChangesEvenWhenTheFileIsMissing() {
    FixedLocale locale('.', true);
    auto session = makeSession(locale, false);
    // The number is set whether or not a file is found, so it tells which language was asked for
    // and not which texts are shown.
    session->switchLanguage(3);
    QCOMPARE(session->shell.languageNumber(), 3);
  }

  void aCommaLocaleFillsTheToneChooserWithCommaEntries() {
    FixedLocale locale(',', false);
    auto session = makeSession(locale);
    session->LoadLanguage(2);
    const QStringList entries = session->channelEditor.toneChooser.entries();
    QCOMPARE(entries.size(), 273);
    QCOMPARE(entries.at(0), QString("OFF"));
    // Both checks are needed: the first shows that comma entries exist, the second that the dot
    // form was not left beside them.
    QVERIFY(entries.contains("67,0"));
    QVERIFY(!entries.contains("67.0"));
  }

  void startUpFollowsTheSettingsAndNumbersTheRows() {
    FixedLocale locale('.', false);
    auto session = makeSession(locale);
    ShellSettings settings;
    settings.language = 2;
    settings.bands = {"400-470MHz", "400-430MHz"};
    // The index counts from 0, so 1 picks the second band, 400-430MHz.
    settings.bandIndex = 1;
    session->startUp(settings);
    QCOMPARE(session->channels.cell(0, 1), QString("01"));
    QCOMPARE(session->channels.cell(0, 16), QString("16"));
    QCOMPARE(session->shell.bandText(), QString("400-430MHz"));
    QCOMPARE(session->shell.caption(), QString("SKIF"));
    QCOMPARE(session->functions.longPressTimeText.text(), QString("1.5"));
    // No test code loads a language here, so the English word shows that startUp loaded the one
    // named in the settings.
    QCOMPARE(session->words().off, QString("OFF"));
    QVERIFY(session->deviceInfo.statusText().endsWith(QString("：user")));
    QVERIFY(!session->shell.ModelIdHex().isEmpty());
  }

  // The device information's administrator line follows each switch, and keeps the design's
  // label when no language file is found at start-up.
  void theAdministratorLineFollowsTheLanguage() {
    FixedLocale locale('.', false);
    auto session = makeSession(locale);
    ShellSettings settings;
    settings.language = 3;
    session->startUp(settings);
    QCOMPARE(session->deviceInfo.statusText(), QString("  管理員：user"));
    session->switchLanguage(2);
    QCOMPARE(session->deviceInfo.statusText(), QString("  Administrator：user"));
    session->switchLanguage(1);
    QCOMPARE(session->deviceInfo.statusText(), QString("  管理员：user"));

    auto missing = makeSession(locale, false);
    // The settings still ask for Traditional Chinese, but without a file the label stays in
    // Simplified.
    missing->startUp(settings);
    QCOMPARE(missing->deviceInfo.statusText(), QString("  管理员：user"));
  }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(LanguageSwitchTest)
#include "tst_LanguageSwitch.moc"
