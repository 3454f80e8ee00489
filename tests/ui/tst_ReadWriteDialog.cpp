/*
 * Drives the read, write, restore and modify commands of the main window through their modal
 * dialog, against a simulated radio behind an in-memory port. Each test calls startWith() with the
 * radio's options, then triggers a menu action, which returns only when the dialog is left.
 * Everything to be done meanwhile is therefore set up beforehand: a queued click on the start
 * button, connections to the exchange's signals, and a WindowWatch that answers the windows as
 * they open. Afterwards the tests compare the grid, the title, the status line, and the frames and
 * memory of the radio.
 */
#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "EventWaits.h"
#include "MainForm.h"
#include "RWForm.h"
#include "RadioBackup.h"
#include "SimulatedRadio.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "WindowWatch.h"
#include "controls/SystemLocale.h"
#include "link/MemoryPort.h"
#include "link/PortFactory.h"
#include "radio/MemoryMap.h"
#include "session/ChannelFileCommands.h"

#include "session/RadioExchange.h"
#include "session/Session.h"

using namespace q5;
using namespace q5::sim;

// The read and write commands of the main window, driven as a user does, against a simulated
// radio on COM1's device. Backups of writes go to a temporary data folder.
class ReadWriteDialogTest : public QObject {
  Q_OBJECT
 private:
  // Lives as long as the test object, so files and backups of one test are still there in the
  // next; only sysini.ini is written anew by startWith().
  QTemporaryDir dir_;
  FixedLocale locale_{'.', false};
  // The port factory gets this port as a plain pointer, so it has to outlive the session that owns
  // the factory. The order of these members, destroyed from the last to the first, sees to that.
  std::unique_ptr<MemoryPort> radioEnd_;
  std::unique_ptr<SimulatedRadio> radio_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<TMainForm> form_;

  // Starts the main window over a simulated radio; false when it did not come up.
  [[nodiscard]] bool startWith(const RadioOptions& options) {
    radioEnd_ = std::make_unique<MemoryPort>("radio");
    radioEnd_->setAlwaysOpen(true);
    radio_ = std::make_unique<SimulatedRadio>(options);
    radio_->attach(*radioEnd_);
    auto ports = std::make_unique<MemoryPortFactory>();
    ports->addDevice("/dev/ttyUSB0", radioEnd_.get());
    session_ = std::make_unique<Session>(locale_, std::move(ports));
    session_->setLanguageDirs({test::sourceDir() + "/lang"});
    // The settings file has to exist before the form is made, as the form is given its path.
    if (!test::writeFile(dir_.filePath("sysini.ini"),
                         "[list]\nlistcount=1\ncombo0=400-470MHz\nlistnow=0\n"))
      return false;
    form_ = std::make_unique<TMainForm>(*session_, dir_.filePath("sysini.ini"));
    form_->show();
    // An exposed window is not enough: the row headers are filled in later, so the test also waits
    // up to 20 seconds for the header of channel 1 to read "01".
    return QTest::qWaitForWindowExposed(form_.get()) &&
           test::waitUntil(&session_->channels, &QAbstractItemModel::headerDataChanged, 20000,
                           [this] { return session_->channels.cell(0, 1) == "01"; });
  }

  // Column 0 is the row header and is left out; the texts of columns 1 to 12 are what a failed
  // read must leave alone.
  QStringList rowTexts(int row) const {
    QStringList texts;
    for (int column = 1; column <= 12; ++column) texts << session_->channels.cell(column, row);
    return texts;
  }

  // Runs the dialog of a command: presses its start button, lets the exchange run, tries to
  // close the dialog while it runs, answers a failure message, and leaves.
  void runDialog(QAction* command, bool* closedWhileRunning) {
    // The callers set closedWhileRunning to true beforehand. Only an exchange that really ran and
    // a dialog that stayed visible turn it to false, so a run that never started fails the check
    // too.
    TRWForm* dialog = form_->RWForm();
    RadioExchange& exchange = dialog->exchange();
    const QMetaObject::Connection tryToClose =
        connect(&exchange, &RadioExchange::runningChanged, dialog, [dialog, closedWhileRunning] {
          // The signal comes at the start and at the end of a run; only the start is of interest
          // here.
          if (!dialog->isRunning()) return;
          dialog->close();
          *closedWhileRunning = !dialog->isVisible();
        });
    // A failure message, if any, is answered; then the dialog is left.
    bool ended = false;
    const QMetaObject::Connection heard =
        connect(&exchange, &RadioExchange::finished, this, [&ended] { ended = true; });
    // A message box lies over the dialog and is answered first. The dialog itself is left only
    // when the exchange has ended and the start button is enabled again, since an earlier click on
    // Button2 would mean Stop.
    test::WindowWatch watch([dialog, &ended](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) return box->accept();
      if (ended && modal == dialog && !dialog->isRunning() && dialog->Button1->isEnabled())
        dialog->Button2->click();
    });
    // The dialog is already open when the exchange ends, so the end of the exchange has to prompt
    // another look at it.
    watch.alsoOn(&exchange, &RadioExchange::finished);
    // Queued before the command is triggered, because trigger() does not return while the dialog
    // is open; the click is delivered by the dialog's own event loop.
    QTimer::singleShot(0, dialog, [dialog] { dialog->Button1->click(); });
    command->trigger();
    // Both connections write to variables of this call or its caller, while the dialog lives on in
    // the form; left in place, a second run would write to variables that are gone.
    disconnect(tryToClose);
    disconnect(heard);
  }

  // Runs a command's dialog: presses its start button, answers each message box with its
  // offer (a button of that text) or OK, keeping the box's texts and the status line it left,
  // and leaves the dialog once the exchange has ended.
  struct Ending {
    // Each box adds two entries, so a size of 2 means that exactly one box appeared.
    QStringList boxes;  // text, then informative text, of each message box
    QString status;
  };
  // With an empty offer every box is accepted. With an offer, a box that has no button of that
  // text is accepted as well, so the callers have to check the outcome to know that the offer was
  // made.
  Ending runToTheEnd(QAction* command, const QString& offer = {}) {
    TRWForm* dialog = form_->RWForm();
    Ending ending;
    bool answered = false;
    const QMetaObject::Connection ended = connect(&dialog->exchange(), &RadioExchange::finished,
                                                  this, [&answered] { answered = true; });
    test::WindowWatch watch([&](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        ending.boxes << box->text() << box->informativeText();
        // Read while the box is still open, before answering it can start anything that changes
        // the line.
        ending.status = dialog->StatusText->text();
        for (QAbstractButton* button : box->buttons()) {
          // Leaves the handler at once, so the box is not accepted on top of the click.
          if (!offer.isEmpty() && button->text() == offer) return button->click();
        }
        return box->accept();
      }
      if (answered && modal == dialog && !dialog->isRunning()) dialog->Button2->click();
    });
    watch.alsoOn(&dialog->exchange(), &RadioExchange::finished);
    QTimer::singleShot(0, dialog, [dialog] { dialog->Button1->click(); });
    command->trigger();
    disconnect(ended);
    return ending;
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // Set before the first session exists, so that the backups land under data/Q5/backups in the
    // temporary folder and not in the user's own data.
    qputenv("XDG_DATA_HOME", dir_.filePath("data").toUtf8());
  }

  void cleanup() {
    // Users go before what they use: the form refers to the session, the session's port factory to
    // radioEnd_, and the radio is attached to that same port.
    form_.reset();
    session_.reset();
    radio_.reset();
    radioEnd_.reset();
  }

  void aReadFillsTheWindowsAndTheDialogRefusesToCloseMeanwhile() {
    RadioOptions options;
    options.sample = true;
    QVERIFY(startWith(options));
    bool closedWhileRunning = true;
    runDialog(form_->CutItem, &closedWhileRunning);
    QVERIFY(!closedWhileRunning);
    QVERIFY(!session_->channels.cell(1, 1).isEmpty());
    QCOMPARE(session_->deviceInfo.storedUserName.text(), QString("DEMO"));
    QCOMPARE(form_->RWForm()->ProgressBar1->value(), form_->RWForm()->ProgressBar1->maximum());
    // The end frame has to be the last thing sent, which shows that the read was closed properly.
    QVERIFY(radio_->receivedFrames().last() == "646F");
    QCOMPARE(form_->RWForm()->StatusText->text(), QString("Read complete"));
  }

  // The ending is matched up to the end of the status line. "Written: 12 blocks changed, verified"
  // fits the first row only: without verify, the line has to stop after "changed".
  void aWriteSaysWhatItChanged_data() {
    QTest::addColumn<bool>("verify");
    QTest::addColumn<QString>("ending");
    QTest::newRow("verified") << true << "blocks changed, verified";
    QTest::newRow("without verify") << false << "blocks changed";
  }
  void aWriteSaysWhatItChanged() {
    QFETCH(bool, verify);
    QFETCH(QString, ending);
    RadioOptions options;
    options.sample = true;
    QVERIFY(startWith(options));
    form_->verifyItem->setChecked(verify);
    QCOMPARE(session_->shell.verifyAfterWrite(), verify);
    QStringList phases;
    // The label is read inside the signal, so the phase texts are collected in the order in which
    // they are shown, one entry for each phase.
    connect(&form_->RWForm()->exchange(), &RadioExchange::phaseChanged, this,
            [this, &phases] { phases << form_->RWForm()->StatusText->text(); });
    bool closedWhileRunning = true;
    runDialog(form_->CopyItem, &closedWhileRunning);
    const QString status = form_->RWForm()->StatusText->text();
    const QRegularExpression written(QStringLiteral("^Written: ([0-9]+) %1$").arg(ending));
    const QRegularExpressionMatch match = written.match(status);
    QVERIFY2(match.hasMatch(), qPrintable(status));
    // The number in the status line counts write requests that reached the radio, so a block that
    // is unchanged and not sent must not be counted.
    QCOMPARE(match.captured(1).toInt(), radio_->writeRequests().size());
    // The backup comes before the first write, and the verify phase appears only when the menu
    // item is checked.
    QStringList expected{"Backing up the radio...", "Writing..."};
    if (verify) expected << "Verifying...";
    QCOMPARE(phases, expected);
  }

  // Stop ends the write with the end frame; the message then offers the backup taken before it,
  // and choosing it brings the radio back to what it held.
  void stopEndsAWriteAndTheBackupRestoresTheRadio() {
    RadioOptions options;
    options.sample = true;
    QVERIFY(startWith(options));
    // Kept to compare the whole memory after the restore, not just the channel that was changed.
    const QByteArray before = radio_->memory();
    TRWForm* dialog = form_->RWForm();
    // Stopped once the first channel has been written, so that the radio holds new data.
    QString stopCaption;
    // Progress is also reported while the backup is being read; this flag keeps the test from
    // stopping there, when nothing has been written yet.
    bool writing = false;
    connect(&dialog->exchange(), &RadioExchange::phaseChanged, this,
            [&writing](ExchangePhase phase) { writing = phase == ExchangePhase::Write; });
    connect(&dialog->exchange(), &RadioExchange::progressChanged, this,
            [dialog, &writing, &stopCaption] {
              // The caption doubles as the mark that Stop was pressed: once it is filled, further
              // progress does not press the button again.
              if (!writing || !stopCaption.isEmpty()) return;
              stopCaption = dialog->Button2->text();
              dialog->Button2->click();
            });
    // Collects both exchanges of this one dialog: the stopped write first, then the restore that
    // the message box offers.
    QVector<ExchangeResult> results;
    connect(&dialog->exchange(), &RadioExchange::finished, this,
            [&results](const ExchangeResult& result) { results << result; });
    bool offered = false;
    test::WindowWatch watch([dialog, &offered, &results](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        for (QAbstractButton* button : box->buttons()) {
          // The offer is taken once. The box that follows the restore is accepted, even if it
          // should have a button of the same text.
          if (!offered && button->text() == "Restore the backup") {
            offered = true;
            return button->click();
          }
        }
        box->accept();
      } else if (!results.isEmpty() && modal == dialog && !dialog->isRunning()) {
        dialog->Button2->click();
      }
    });
    watch.alsoOn(&dialog->exchange(), &RadioExchange::finished);
    QTimer::singleShot(0, dialog, [dialog] { dialog->Button1->click(); });
    form_->CopyItem->trigger();

    QCOMPARE(stopCaption, QString("Stop"));
    // The same button is Stop during an exchange and OK outside one.
    QCOMPARE(dialog->Button2->text(), QString("OK"));
    QVERIFY(offered);
    // One result for the stopped write, which names its backup, and one for the successful
    // restore. A missing second result would mean that the offer was clicked but nothing was run.
    QCOMPARE(results.size(), 2);
    QCOMPARE(results.at(0).step, ExchangeStep::Stopped);
    QVERIFY(!results.at(0).backupPath.isEmpty());
    QVERIFY(results.at(1).ok);
    QVERIFY(radio_->receivedFrames().last() == "646F");
    QVERIFY(radio_->memory() == before);
  }

  // Every exchange that does not succeed ends with a message box that gives the reason under a
  // headline that fits, and the status line says the same; a failed read changes nothing on
  // screen.
  void everyFailureEndsWithAMessage_data() {
    // The failure texts also steer the test body: "no radio" and "stop" are matched at the start,
    // "write" at the end, and the others as a whole. Changing a text here changes what is set up.
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("headline");  // the start of the box's text
    QTest::addColumn<QString>("reason");    // the start of its informative text
    QTest::newRow("read, no radio") << "no radio"
                                    << "        Communication failed!"
                                    << "The radio did not answer the hand-shake after 4 attempts";
    QTest::newRow("write, no radio") << "no radio, write"
                                     << "        Communication failed!"
                                     << "The radio did not answer the hand-shake after 4 attempts";
    QTest::newRow("read cut off at channel 5") << "channel 5"
                                               << "        Communication failed!"
                                               << "The radio did not answer the read of channel 5";
    QTest::newRow("write refused") << "out of band"
                                   << "Nothing was sent to the radio."
                                   << "The radio was not written, because";
    QTest::newRow("read stopped") << "stop"
                                  << "The read was stopped."
                                  << "Nothing on screen was changed.";
    QTest::newRow("write stopped") << "stop, write"
                                   << "The write was stopped."
                                   << "Nothing was written to the radio.";
    QTest::newRow("a lying radio") << "lie"
                                   << "The radio did not keep what was written."
                                   << "The radio does not hold what was written: channel 1";
  }
  void everyFailureEndsWithAMessage() {
    QFETCH(QString, failure);
    QFETCH(QString, headline);
    QFETCH(QString, reason);
    RadioOptions options;
    options.sample = true;
    // A radio that expects another hand-shake word does not answer this one, which looks the same
    // as no radio at all.
    if (failure.startsWith("no radio")) options.handshakeWord = "OTHERS";
    if (failure == "channel 5" || failure == "lie") {
      // "channel 5" keeps the fault's default kind, which leaves the read of that address
      // unanswered; "lie" sets the fault on channel 1 and makes the radio answer but not keep what
      // was written.
      InjectedFault fault;
      fault.address = memorymap::channelAddress(failure == "lie" ? 1 : 5);
      if (failure == "lie") fault.kind = InjectedFault::Kind::Lie;
      options.fault = fault;
    }
    QVERIFY(startWith(options));
    form_->backupItem->setChecked(false);
    // Four rows write: "no radio, write", "stop, write", "out of band" and "lie". The other three
    // read.
    const bool writes = failure.endsWith("write") || failure == "out of band" || failure == "lie";
    // A channel the read would change, or the write refuse in the band 400-430MHz.
    if (!writes || failure == "out of band") session_->channels.setCell(1, 2, "465.00000");
    // 465 MHz in channel 2 lies outside 400-430MHz, so the write has to be refused.
    if (failure == "out of band") session_->shell.bandList.setEntries({"400-430MHz"});
    // The edit above is not to count as a change, so that the title taken below is that of
    // unchanged data.
    session_->history.markClean();
    // Button2 is Stop while the exchange runs, so the first progress report already ends it.
    if (failure.startsWith("stop")) {
      connect(&form_->RWForm()->exchange(), &RadioExchange::progressChanged, this,
              [this] { form_->RWForm()->Button2->click(); });
    }
    const QStringList gridBefore = rowTexts(2);
    const QString titleBefore = form_->windowTitle();

    const Ending ending = runToTheEnd(writes ? form_->CopyItem : form_->CutItem);
    // One box with its text and informative text: a failure must be told once, not twice.
    QCOMPARE(ending.boxes.size(), 2);
    QVERIFY2(ending.boxes.at(0).startsWith(headline), qPrintable(ending.boxes.at(0)));
    QVERIFY2(ending.boxes.at(1).startsWith(reason), qPrintable(ending.boxes.at(1)));
    QVERIFY2(ending.status.contains(reason), qPrintable(ending.status));
    if (!writes) {
      QVERIFY(ending.boxes.at(1).contains("Nothing on screen was changed."));
      QCOMPARE(rowTexts(2), gridBefore);
      QCOMPARE(form_->windowTitle(), titleBefore);
    }
    // The check of the channels comes before any contact, so not even the hand-shake may have gone
    // out.
    if (failure == "out of band") QVERIFY(radio_->receivedFrames().isEmpty());
  }

  // A read cut off part way shows what it read at the user's asking: one undo step, named as
  // incomplete, with the channels it did not read noted, and the data changed.
  void theReadPartCanBeShown() {
    RadioOptions options;
    options.sample = true;
    InjectedFault fault;
    // Channels 1 to 4 are read before the radio falls silent at channel 5, so channel 9 is never
    // reached.
    fault.address = memorymap::channelAddress(5);
    options.fault = fault;
    QVERIFY(startWith(options));
    // A value of the user's own in a channel that is not read; it has to survive when the read
    // part is shown.
    session_->channels.setCell(1, 9, "465.00000");
    session_->history.markClean();

    const Ending ending = runToTheEnd(form_->CutItem, "Show the part that was read");
    QCOMPARE(ending.boxes.size(), 2);
    // Channel 1 now holds the radio's value and channel 9 still the user's. Channel 4, the last
    // one read, has no note, while channel 9 is marked as not read.
    QCOMPARE(session_->channels.cell(1, 1), QString("409.75000"));
    QCOMPARE(session_->channels.cell(1, 9), QString("465.00000"));
    QVERIFY(session_->channels.cellNote(1, 9).startsWith("Not read from the radio"));
    QVERIFY(session_->channels.cellNote(1, 4).isEmpty());
    QCOMPARE(form_->UndoItem->text(), QString("Undo: read the radio, incomplete"));
    QVERIFY(form_->windowTitle().endsWith(" *"));
  }

  // Open, then Read: the data is the radio's, so the question before New offers to save the
  // data read from the radio, and its Save asks for a name instead of overwriting the file.
  void aReadTakesTheDataAwayFromTheOpenedFile() {
    RadioOptions options;
    options.sample = true;
    QVERIFY(startWith(options));
    const QString path = dir_.filePath("ch1.tr19");
    QVERIFY(saveChannelFile(*session_, path).ok());
    // The file's bytes before the read, to prove at the end that Save did not touch it.
    const QByteArray saved = test::readFile(path);
    QVERIFY(openChannelFile(*session_, path).ok());
    QVERIFY(form_->windowTitle().contains("ch1.tr19"));

    runToTheEnd(form_->CutItem);
    QVERIFY2(!form_->windowTitle().contains("ch1.tr19"), qPrintable(form_->windowTitle()));
    QVERIFY2(form_->windowTitle().contains("read from the radio DEMO"),
             qPrintable(form_->windowTitle()));
    // A change after the read makes New ask its question; without one there would be nothing to
    // save.
    session_->channels.setCell(1, 1, "401.00000");
    session_->history.settle();

    QStringList shown;
    test::WindowWatch watch([&shown](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        shown << box->text();
        // Enter: the default button.
        return box->defaultButton()->click();
      }
      // The watch can also call with no modal window open. Closing the file dialog cancels the
      // save, so nothing is written under a new name either.
      if (modal) {
        shown << modal->metaObject()->className();
        modal->close();
      }
    });
    form_->FileNewItem->trigger();
    // The order matters: first the question, which names the radio as the source, then a file
    // dialog, since the data no longer belongs to ch1.tr19.
    QCOMPARE(shown, QStringList({"The channel data has changed. Save the data read from the radio?",
                                 "QFileDialog"}));
    QCOMPARE(test::readFile(path), saved);
  }

  // The list puts the backups of the radio just read first; another radio's backup is written
  // only once the question, whose default is Cancel, is answered; the grid then shows what the
  // radio holds.
  void anotherRadiosBackupIsRestoredOnlyWhenAgreedTo() {
    RadioOptions options;
    options.sample = true;
    QVERIFY(startWith(options));
    bool closedWhileRunning = true;
    runDialog(form_->CutItem, &closedWhileRunning);
    const QString backupDir = dir_.filePath("data/Q5/backups");
    QVERIFY(QDir(backupDir).removeRecursively());  // those of the writes before
    const QByteArray memory = radio_->memory();
    const quint16 channel1 = memorymap::channelAddress(1);
    // Built from the memory of the simulated radio, so this backup's identity matches the radio on
    // the port.
    Backup own = test::backupOfMemory(memory);
    Backup other = test::asOtherRadios(own);
    // Another radio's channel 1 holds what this one holds in channel 2; its backup is newer.
    other.image.setBytes(channel1, memory.mid(memorymap::channelAddress(2), 8));
    // Newer by a day, so a list sorted by date alone would put it first; the test expects the
    // radio's own backup there all the same.
    other.header.taken = own.header.taken.addDays(1);
    QVERIFY(saveBackup(backupDir + "/own.q5backup", own));
    QVERIFY(saveBackup(backupDir + "/other.q5backup", other));
    const QString secondChannel = session_->channels.cell(ChannelTable::RxFrequencyColumn, 2);
    // If both channels held the same frequency, the restore would leave no visible trace in the
    // grid.
    QVERIFY(session_->channels.cell(ChannelTable::RxFrequencyColumn, 1) != secondChannel);

    TRWForm* dialog = form_->RWForm();
    QStringList listed;
    QStringList questions;
    QList<bool> cancelIsDefault;
    QList<int> writesWhenAsked;
    int starts = 0;
    test::WindowWatch watch([&](QWidget* modal) {
      if (auto* input = qobject_cast<QInputDialog*>(modal)) {
        listed = input->comboBoxItems();
        // The last entry is the other radio's backup, which makes the question appear.
        input->setTextValue(listed.last());
        return input->accept();
      }
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        // Boxes other than the question, such as a closing message, are simply accepted.
        if (box->objectName() != "otherRadioQuestion") return box->accept();
        questions << box->text();
        cancelIsDefault << (box->defaultButton() == box->button(QMessageBox::Cancel));
        writesWhenAsked << radio_->writeRequests().size();
        // The first time the default button is pressed, which is Cancel; nothing may be written
        // and the dialog stays open for a second try.
        if (questions.size() == 1) return box->defaultButton()->click();
        // The second time the box has to carry a check box that is not ticked in advance, and the
        // restore is agreed to by its own button.
        QVERIFY(box->checkBox() != nullptr && !box->checkBox()->isChecked());
        for (QAbstractButton* button : box->buttons())
          if (button->text() == "Restore onto this radio") return button->click();
        return;
      }
      if (modal != dialog || dialog->isRunning()) return;
      // The dialog is met three times while idle. With starts at 0 and 1 the start button is
      // pressed, for the refused and the agreed attempt; at 2 the dialog is left.
      if (starts++ < 2) return dialog->Button1->click();
      dialog->Button2->click();
    });
    watch.alsoOn(&dialog->exchange(), &RadioExchange::finished);
    form_->restoreItem->trigger();

    QCOMPARE(listed.size(), 2);
    // The star marks the backup of the radio that was just read.
    QVERIFY2(listed.first().startsWith("\u2605 ") && listed.first().contains("DEMO (factory date "),
             qPrintable(listed.first()));
    QVERIFY2(listed.last().contains("OTHER (factory date 2015-01-01  00:00:00)") &&
                 listed.last().endsWith("other.q5backup"),
             qPrintable(listed.last()));
    QCOMPARE(questions.size(), 2);
    QCOMPARE(questions.first(),
             QString("The backup other.q5backup is of the radio OTHER (factory date 2015-01-01  "
                     "00:00:00), but the radio on the port is DEMO (factory date 2016-03-02  "
                     "09:15:00).\n\nWrite the backup's channels and settings to this radio?"));
    QCOMPARE(cancelIsDefault, QList<bool>({true, true}));
    // No write request had reached the radio at either question, so the identity is checked before
    // the first write, and Cancel the first time left the radio as it was.
    QCOMPARE(writesWhenAsked, QList<int>({0, 0}));
    QCOMPARE(radio_->block(channel1), other.image.bytes(channel1));
    QCOMPARE(session_->channels.cell(ChannelTable::RxFrequencyColumn, 1), secondChannel);
    // The restore brings over channels and settings but not the identity, so the radio is still
    // DEMO.
    QCOMPARE(session_->deviceInfo.storedUserName.text(), QString("DEMO"));
    // The grid shows what the radio holds, so there is no unsaved change, and no file name that
    // Save could overwrite.
    QVERIFY(!session_->history.isModified());
    QVERIFY2(form_->windowTitle().endsWith(" - restored from other.q5backup"),
             qPrintable(form_->windowTitle()));
    QVERIFY(session_->history.fileName().isEmpty());
  }

  void theStartButtonComesBackAfterAFailure() {
    RadioOptions options;
    options.handshakeWord = "OTHERS";
    QVERIFY(startWith(options));
    bool closedWhileRunning = true;
    runDialog(form_->CopyItem, &closedWhileRunning);
    // False also proves that the exchange really started before it failed.
    QVERIFY(!closedWhileRunning);
    QVERIFY(form_->RWForm()->Button1->isEnabled());
    QVERIFY(!form_->RWForm()->StatusText->text().isEmpty());
    // The failure lies in the hand-shake, so no write request may have gone out.
    QCOMPARE(radio_->writeRequests().size(), 0);
  }

  void modifyNamesTheFailingStepInTheStatusBar() {
    RadioOptions options;
    options.handshakeWord = "OTHERS";
    QVERIFY(startWith(options));
    TRWForm* dialog = form_->RWForm();
    // Filled when the message box appears, and so also the sign that the dialog may now be left.
    QString status;
    // Button5 starts the modify step instead of the read; CutItem merely opens the dialog, and
    // Button1 is not pressed here.
    QTimer::singleShot(0, dialog, [dialog] { dialog->Button5->click(); });
    test::WindowWatch watch([dialog, &status](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        status = dialog->StatusText->text();
        box->accept();
      } else if (!status.isEmpty() && modal == dialog && !dialog->isRunning()) {
        dialog->Button2->click();
      }
    });
    form_->CutItem->trigger();
    QVERIFY2(status.startsWith("The radio did not answer the service hand-shake"),
             qPrintable(status));
  }
};

QTEST_MAIN(ReadWriteDialogTest)
#include "tst_ReadWriteDialog.moc"
