/*
 * Checks how window captions and drop-down lists are put together from a table of numbered
 * language texts. A small fixture table and a few display words go into composeAllCaptions and
 * composeAllLists, which return hashes keyed by "form/control", and each data row looks up one
 * key. The same compositions run on an empty table to show which parts are fixed. The structural
 * tests walk captionTargets and usedStringNumbers, so that the targets and the list of used
 * numbers stay in step. The designed lists are what the drop-downs hold before a language file is
 * applied.
 */
#include <QSet>
#include <QtTest>

#include "base/ProgramVersion.h"
#include "lang/CaptionTable.h"
#include "lang/StringNumbers.h"

using q5::LanguageTable;

namespace {

// Each text is short and differs from the others, so a caption built from a wrong number shows up
// as a wrong word. A number left out here reads as empty.
LanguageTable fixtureTable() {
  LanguageTable table;
  table.setText(1, "About");
  table.setText(3, "Q5 V");
  table.setText(4, "Version");
  table.setText(12, "Help");
  table.setText(30, "Power");
  table.setText(31, "Scan add");
  table.setText(33, "VOX");
  table.setText(51, "Chinese");
  table.setText(52, "English");
  table.setText(61, "Ready");
  table.setText(73, "Bandwidth");
  table.setText(77, "Comp/Scr");
  table.setText(157, "Model");
  table.setText(162, "long");
  table.setText(163, "short");
  table.setText(165, "Monitor");
  table.setText(166, "Scan");
  table.setText(170, "Alarm");
  // The trailing blank belongs to the text: "Top " and "long" join to "Top long", and with an
  // empty table the same caption is "" and not " ". "P1 " and "P2 " are fixed parts instead and
  // bring their own blank.
  table.setText(248, "Top ");
  return table;
}

// Just the words that the rebuilt lists show are set; the other fields stay empty.
q5::DisplayWords fixtureWords() {
  q5::DisplayWords words;
  words.off = "OFF";
  words.compander = "Comp";
  words.scrambler = "scrambler";
  return words;
}

}  // namespace

class CaptionTableTest : public QObject {
  Q_OBJECT
 private slots:
  // The key is the form's name, a slash and the control's name. Nothing after the slash means the
  // caption of the form itself, and "header:5" means column 5 of a grid's header.
  void composesEachTarget_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("about caption") << "TAboutBox/"
                                   << "About...";
    QTest::newRow("about menu item takes the about caption") << "TMainForm/About1"
                                                             << "About...";
    // The build's version: "1.0.0" gives "V1" and "Version 1.0.0".
    const QString version = q5::programVersion();
    QTest::newRow("about first line") << "TAboutBox/Label1"
                                      << "Q5 V" + version.section('.', 0, 0);
    // Text 4 is "Version" without a blank at its end, so the composition has to supply the one
    // before the number.
    QTest::newRow("about version line") << "TAboutBox/Label2"
                                        << "Version " + version;
    QTest::newRow("help menu") << "TMainForm/Help1"
                               << "Help";
    QTest::newRow("help item") << "TMainForm/HelpAboutItem"
                               << "Help";
    // The five leading blanks are a fixed part, which stays when text 61 is missing.
    QTest::newRow("main status bar") << "TMainForm/StatusText"
                                     << "     Ready";
    QTest::newRow("read/write status bar") << "TRWForm/StatusText"
                                           << "     Ready";
    QTest::newRow("hidden model label") << "TMainForm/Label2"
                                        << "Model";
    QTest::newRow("P1 long") << "Tfunc/Label8"
                             << "P1 long";
    QTest::newRow("P2 long") << "Tfunc/Label12"
                             << "P2 long";
    QTest::newRow("top long") << "Tfunc/Label14"
                              << "Top long";
    QTest::newRow("P1 short") << "Tfunc/Label9"
                              << "P1 short";
    QTest::newRow("P2 short") << "Tfunc/Label13"
                              << "P2 short";
    QTest::newRow("top short") << "Tfunc/Label15"
                               << "Top short";
    QTest::newRow("header power") << "Tchannel/header:5"
                                  << "Power";
    QTest::newRow("header bandwidth") << "Tchannel/header:6"
                                      << "Bandwidth";
    QTest::newRow("header column 10") << "Tchannel/header:10"
                                      << "VOX";
    // No text of the fixture holds "PTT ID", so this header can't depend on the language.
    QTest::newRow("header PTT ID is fixed") << "Tchannel/header:11"
                                            << "PTT ID";
    QTest::newRow("header column 12") << "Tchannel/header:12"
                                      << "Comp/Scr";
  }
  void composesEachTarget() {
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const QHash<QString, QString> captions = q5::composeAllCaptions(fixtureTable());
    // QHash::value gives an empty string for an absent key, so the key is looked for first and a
    // failure names it.
    QVERIFY2(captions.contains(key), qPrintable(key));
    QCOMPARE(captions.value(key), expected);
  }

  // A number that isn't in the table reads as empty, so a caption shrinks to its fixed parts:
  // "About..." becomes "...", "P2 short" becomes "P2 ", and a caption made of texts alone becomes
  // "".
  void missingTextsLeaveOnlyTheFixedParts_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("about caption") << "TAboutBox/"
                                   << "...";
    QTest::newRow("status bar") << "TMainForm/StatusText"
                                << "     ";
    QTest::newRow("P2 short") << "Tfunc/Label13"
                              << "P2 ";
    QTest::newRow("top long") << "Tfunc/Label14"
                              << "";
    QTest::newRow("PTT ID") << "Tchannel/header:11"
                            << "PTT ID";
    QTest::newRow("port dialog caption") << "Tcommuny/"
                                         << "";
  }
  void missingTextsLeaveOnlyTheFixedParts() {
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(q5::composeAllCaptions(LanguageTable()).value(key), expected);
  }

  // composeAllCaptions returns a hash, which holds one caption per key, so a second target for the
  // same control would silently replace the first.
  void eachControlIsSetOnce() {
    QSet<QString> keys;
    for (const q5::CaptionTarget& target : q5::captionTargets()) {
      QVERIFY2(!keys.contains(target.key()), qPrintable(target.key()));
      keys.insert(target.key());
    }
    // The grid's columns run from 0 to 12, and each of the thirteen headers needs a target of its
    // own.
    for (int column = 0; column <= 12; ++column) {
      QVERIFY(keys.contains(QString("Tchannel/header:%1").arg(column)));
    }
  }

  // The list of numbers in use is what the language files are checked against, so every
  // number that a caption or list reads must be on it.
  void everyNumberReadIsListedAsUsed() {
    const QList<int>& used = q5::usedStringNumbers();
    for (const q5::CaptionTarget& target : q5::captionTargets()) {
      for (const q5::CaptionPart& part : target.parts) {
        // A fixed part carries its own text and reads no number from the table.
        if (part.isFixed()) continue;
        QVERIFY2(used.contains(part.number),
                 qPrintable(QString("%1 reads %2").arg(target.key()).arg(part.number)));
      }
    }
    // These numbers are read by the lists and not through the caption targets, so the loop above
    // can't be relied on for them: 51 and 52 are the voice prompt's languages, the other six the
    // side-key functions in the order in which their list shows them.
    for (int number : {51, 52, 165, 166, 170, 31, 30, 33}) QVERIFY(used.contains(number));
    QVERIFY(std::is_sorted(used.begin(), used.end()));
  }

  void rebuildsTheLanguageLists_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("voice prompt") << "Tfunc/ComboBox24" << QStringList{"OFF", "Chinese", "English"};
    // "OFF" comes from the display words, the next six from texts 165, 166, 170, 31, 30 and 33,
    // and "fan" is in neither fixture, so it is a fixed entry.
    QTest::newRow("side key") << "Tfunc/ComboBox27"
                              << QStringList{"OFF",      "Monitor", "Scan", "Alarm",
                                             "Scan add", "Power",   "VOX",  "fan"};
    QTest::newRow("compander") << "Tchannel/ComboBox2" << QStringList{"OFF", "Comp", "scrambler"};
    QTest::newRow("auto power-off")
        << "Tfunc/ComboBox1" << QStringList{"OFF", "10M", "20M", "30M", "40M", "50M", "60M", "90M",
                                            "2H",  "4H",  "6H",  "8H",  "10H", "12H", "14H", "16H"};
    // Thirteen entries, "OFF" and then 10 to 120 in steps of ten, replace the eight of the
    // designed list, so rebuilding can change a list's length as well as its words.
    QTest::newRow("transmit time-out")
        << "Tfunc/ComboBox5" << QStringList{"OFF", "10", "20", "30",  "40",  "50", "60",
                                            "70",  "80", "90", "100", "110", "120"};
  }
  void rebuildsTheLanguageLists() {
    QFETCH(QString, key);
    QFETCH(QStringList, expected);
    QCOMPARE(q5::composeAllLists(fixtureTable(), fixtureWords()).value(key), expected);
  }

  // The "side key" row above pins the entries themselves; here the six lists are held against the
  // function that makes them. A name absent from the hash would give an empty list and fail.
  void allSixSideKeyListsAreRebuiltAlike() {
    const QHash<QString, QStringList> lists = q5::composeAllLists(fixtureTable(), fixtureWords());
    const QStringList expected = q5::keyFunctionEntries(fixtureTable(), fixtureWords());
    for (const char* name :
         {"ComboBox27", "ComboBox11", "ComboBox13", "ComboBox119", "ComboBox26", "ComboBox14"}) {
      QCOMPARE(lists.value(QString("Tfunc/") + name), expected);
    }
  }

  // The designed lists come in two forms. Those of P1 long, top short and P2 short have 22
  // entries, starting with one that ends in two tabs; those of P1 short, top long and P2 long have
  // 25, with "EMG" second. The tabs are part of the entries and are compared too.
  void designedSideKeyLists_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("P1 long") << "ComboBox27" << 22 << "无\t\t"
                             << "静噪\t";
    QTest::newRow("P1 short") << "ComboBox11" << 25 << "无\t"
                              << "EMG\t";
    QTest::newRow("top long") << "ComboBox13" << 25 << "无\t"
                              << "EMG\t";
    QTest::newRow("top short") << "ComboBox119" << 22 << "无\t\t"
                               << "静噪\t";
    QTest::newRow("P2 long") << "ComboBox26" << 25 << "无\t"
                             << "EMG\t";
    QTest::newRow("P2 short") << "ComboBox14" << 22 << "无\t\t"
                              << "静噪\t";
  }
  void designedSideKeyLists() {
    QFETCH(QString, name);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, second);
    const QStringList entries = q5::designedKeyFunctionEntries(name);
    QCOMPARE(entries.size(), count);
    QCOMPARE(entries.at(0), first);
    QCOMPARE(entries.at(1), second);
    QCOMPARE(entries.last(), QString("静音\t"));
    // The first entry is left out because it ends in two tabs in the 22-entry lists; those after
    // it must end in exactly one.
    for (const QString& entry : entries.mid(1)) {
      QVERIFY2(entry.endsWith('\t') && !entry.endsWith("\t\t"), qPrintable(entry));
    }
  }

  // ComboBox24 is the voice prompt, not a side key, so the answer is an empty list.
  void noDesignedEntriesForOtherLists() {
    QCOMPARE(q5::designedKeyFunctionEntries("ComboBox24"), QStringList());
  }

  // These are the same keys as in rebuildsTheLanguageLists, with other entries: the designed auto
  // power-off list counts from 1 to 15 where the rebuilt one shows times from 10M to 16H, though
  // both have sixteen entries.
  void designedListsBeforeAnyLanguageFile_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("auto power-off")
        << "Tfunc/ComboBox1" << QStringList{"OFF", "1", "2",  "3",  "4",  "5",  "6",  "7",
                                            "8",   "9", "10", "11", "12", "13", "14", "15"};
    QTest::newRow("transmit time-out")
        << "Tfunc/ComboBox5"
        << QStringList{"禁止", "1分钟", "2分钟", "3分钟", "4分钟", "5分钟", "6分钟", "7分钟"};
    QTest::newRow("voice prompt") << "Tfunc/ComboBox24" << QStringList{"OFF", "中", "英"};
    QTest::newRow("compander") << "Tchannel/ComboBox2" << QStringList{"禁用", "压扩", "扰频"};
  }
  void designedListsBeforeAnyLanguageFile() {
    QFETCH(QString, key);
    QFETCH(QStringList, expected);
    QCOMPARE(q5::designedLists().value(key), expected);
  }
};

QTEST_GUILESS_MAIN(CaptionTableTest)
#include "tst_CaptionTable.moc"
