/*
 * Triggers the main window's CSV import and export actions and checks the grid, the undo history
 * and the messages. A test calls start() for a fresh window with two filled channels, then queues
 * the answers to the coming dialogs before it triggers the action. Snapshots of the editable data
 * taken before and after show whether anything changed.
 */
#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QtTest>
#include <memory>

#include "DialogAnswers.h"
#include "EditableTexts.h"
#include "MainForm.h"
#include "MainWindowBench.h"
#include "TestFiles.h"

using namespace q5;

namespace {

// Channel 1 and 2 of the file replace the grid's; the AM row is refused.
const QByteArray kList =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power\r\n"
    "1,Club,433.500000,,0.000000,Tone,67.0,88.5,023,NN,023,Tone->Tone,NFM,5.00,S,0.5W\r\n"
    "2,,438.1234,-,7.600000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W\r\n"
    "3,Air,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,5.0W\r\n";

}  // namespace

// File > Import CSV and Export CSV in the main window, driven as a user would.
class CsvImportTest : public QObject {
  Q_OBJECT
 private:
  QTemporaryDir dir_;
  std::unique_ptr<test::MainWindowBench> bench_;

  Session& session() { return bench_->session(); }
  TMainForm& form() { return bench_->form(); }

  // Called by the tests themselves and not from an init(), because the band differs between data
  // rows. The band becomes the one entry of the list, selected by listnow=0. On false the window
  // is not usable, so callers wrap the call in QVERIFY.
  [[nodiscard]] bool start(const QByteArray& band = "400-470MHz") {
    bench_ = std::make_unique<test::MainWindowBench>('.', false);
    if (!bench_->start("[Open]\r\nlang=2\r\n[list]\r\nlistcount=1\r\ncombo0=" + band +
                       "\r\nlistnow=0\r\n"))
      return false;
    // Channel 2 exists before the import; channel 3 too, which the refused row leaves alone.
    const QStringList rest = {"OFF", "", "OFF", "High", "Wide", "ON", "OFF", "ON", "OFF", "OFF"};
    for (const auto& [row, frequency] : {std::pair{2, "450.00000"}, {3, "451.00000"}}) {
      // The frequency and the ten texts of rest make eleven, one for each of columns 1 to 11.
      // Index 2, left empty in rest, is column 3 and takes the same frequency, so the channel
      // sends where it receives.
      QStringList texts = QStringList{frequency} + rest;
      texts[2] = frequency;
      for (int column = 1; column <= 11; ++column)
        session().channels.setCell(column, row, texts[column - 1]);
    }
    // Drops whatever filling the cells recorded, so that canUndo() later tells of the import
    // alone.
    session().history.reset();
    return true;
  }

  // Covers more than the channels, so comparing two snapshots also catches a change to the
  // functions, the device information or the shell.
  QStringList dataTexts() {
    Session& s = session();
    return test::editableTexts(s.channels, s.functions, s.deviceInfo, s.shell, s.history);
  }

  // Column 1 is at index 0 of the result. Column 12 is included, though start() does not set it.
  QStringList row(int channel) {
    QStringList texts;
    for (int column = 1; column <= 12; ++column) texts << session().channels.cell(column, channel);
    return texts;
  }

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  // The list is shown and the user asked; Yes takes the rows as one step that undo takes back
  // and redo does again, No changes nothing.
  void importAsksAndIsOneStep_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
  }
  void importAsksAndIsOneStep() {
    QFETCH(bool, yes);
    QVERIFY(start());
    const QString path = dir_.filePath("club.csv");
    QVERIFY(test::writeFile(path, kList));
    const QStringList before = dataTexts();

    test::DialogAnswers answers;
    // Answers are queued in the order the dialogs appear. The file dialog is shown.value(0) and
    // the question shown.value(1), but the question's details are informative.value(0).
    answers.file(path);
    answers.button(yes ? QMessageBox::Yes : QMessageBox::No);
    form().importCsvItem->trigger();
    QCOMPARE(answers.shown.value(1), QString("Take these channels into the grid? The rows that "
                                             "are not taken change nothing."));
    const QStringList list = answers.informative.value(0).split('\n');
    QVERIFY2(list.contains("Line 4 is not taken: the radio has no mode AM; it has FM and NFM.") &&
                 list.contains("Line 3, channel 2: 438.1234 MHz was put on the channel raster "
                               "as 438.12500 MHz.") &&
                 list.contains("The radio has no channel names: the names in the file were "
                               "dropped."),
             qPrintable(answers.informative.value(0)));
    if (!yes) {
      QCOMPARE(dataTexts(), before);
      QVERIFY(!session().history.canUndo());
      return;
    }

    // With Tone set to "Tone", 67.0 from rToneFreq becomes the transmit tone in column 4 and the
    // receive tone stays OFF; the 88.5 is ignored. An empty Duplex makes both frequencies equal,
    // 0.5W gives Low and NFM gives Narrow.
    QCOMPARE(row(1), QStringList({"433.50000", "OFF", "433.50000", "67.0", "Low", "Narrow", "OFF",
                                  "OFF", "ON", "OFF", "OFF", "OFF"}));
    // The minus duplex subtracts the offset: 438.125 - 7.6 = 430.525. With Tone empty both tones
    // are OFF, although the file has 88.5 in its tone fields.
    QCOMPARE(row(2).mid(0, 4), QStringList({"438.12500", "OFF", "430.52500", "OFF"}));
    QCOMPARE(row(3).value(0), QString("451.00000"));
    QVERIFY(form().windowTitle().endsWith(" *"));
    QCOMPARE(form().UndoItem->text(), QString("Undo: import club.csv"));
    const QStringList imported = dataTexts();

    // One undo must restore the whole snapshot and leave nothing more to undo; that is what proves
    // the import to be a single step.
    form().UndoItem->trigger();
    QCOMPARE(dataTexts(), before);
    QVERIFY(!session().history.canUndo());
    form().RedoItem->trigger();
    QCOMPARE(dataTexts(), imported);
  }

  // A file that is no channel list is refused with the reason, and nothing changes.
  void importRefusesAFileThatIsNoList_data() {
    QTest::addColumn<QByteArray>("band");
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no list") << QByteArray("400-470MHz") << QByteArray("a,b\r\n1,2\r\n")
                             << "no Frequency column";
    // The file itself has a Frequency column; it is the band text, without two limits in MHz, that
    // stops the import.
    QTest::newRow("a band that is no band")
        << QByteArray("all") << QByteArray("Location,Frequency\r\n1,4102.205\r\n2,12.5\r\n")
        << "the selected band \"all\" is not a band of the form 400-470MHz";
    // The name starts with byte 0xBE, which cannot begin a UTF-8 sequence, so the file is
    // recognisably not UTF-8.
    QTest::newRow("GBK") << QByteArray("400-470MHz")
                         << QByteArray("Name,Frequency\r\n\xBE\xE3\xC0\xD6\xB2\xBF,440\r\n")
                         << "the file is written in GBK, not in UTF-8";
  }
  void importRefusesAFileThatIsNoList() {
    QFETCH(QByteArray, band);
    QFETCH(QByteArray, csv);
    QFETCH(QString, shown);
    QVERIFY(start(band));
    const QString path = dir_.filePath("other.csv");
    QVERIFY(test::writeFile(path, csv));
    const QStringList before = dataTexts();
    test::DialogAnswers answers;
    answers.file(path);
    answers.button(QMessageBox::Ok);
    form().importCsvItem->trigger();
    // value(1) yields an empty string when no message came, so the check then fails and prints the
    // dialogs that did appear.
    QVERIFY2(answers.shown.value(1).contains(shown), qPrintable(answers.shown.join('\n')));
    QCOMPARE(dataTexts(), before);
  }

  // Export writes the grid's channels; the data stays unchanged and clean.
  void exportWritesTheChannels() {
    QVERIFY(start());
    const QString path = dir_.filePath("grid.csv");
    test::DialogAnswers answers;
    answers.file(path);
    // A refused export would show its reason; answered, the test fails instead of waiting.
    answers.button(QMessageBox::Ok);
    form().exportCsvItem->trigger();
    // Exactly one dialog means that no message box followed and the queued Ok was not needed.
    QCOMPARE(answers.shown, QStringList{"file dialog"});
    const QList<QByteArray> lines = test::readFile(path).split('\n');
    QCOMPARE(lines.size(), 4);  // the header, two channels, and the end after the last CR LF
    QVERIFY(lines.at(0).startsWith("Location,Name,Frequency,"));
    // Location is the channel number, so the empty channel 1 is left out and the list begins at 2.
    // Equal frequencies give an empty Duplex and a zero offset, and 450.00000 is written with six
    // decimals.
    QVERIFY(lines.at(1).startsWith("2,,450.000000,,0.000000,"));
    QVERIFY(lines.at(2).startsWith("3,,451.000000,,0.000000,"));
    QVERIFY(!form().windowTitle().endsWith(" *"));
    QCOMPARE(form().StatusText->text(), QString("2 channels exported to grid.csv."));
  }
};

QTEST_MAIN(CsvImportTest)
#include "tst_CsvImport.moc"
