#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "MainForm.h"
#include "RWForm.h"
#include "RadioBackup.h"
#include "SimulatedRadio.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "controls/SystemLocale.h"
#include "link/MemoryPort.h"
#include "link/PortFactory.h"
#include "radio/MemoryMap.h"
#include "session/RadioExchange.h"
#include "session/Session.h"

using namespace q5;
using namespace q5::sim;

// The read and write commands of the main window, driven as a user does, against a simulated
// radio on COM1's device. Backups of writes go to a temporary data folder.
class ReadWriteDialogTest : public QObject {
  Q_OBJECT
 private:
  QTemporaryDir dir_;
  FixedLocale locale_{'.', false};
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
    if (!test::writeFile(dir_.filePath("sysini.ini"),
                         "[list]\nlistcount=1\ncombo0=400-470MHz\nlistnow=0\n"))
      return false;
    form_ = std::make_unique<TMainForm>(*session_, dir_.filePath("sysini.ini"));
    form_->show();
    return QTest::qWaitForWindowExposed(form_.get()) &&
           QTest::qWaitFor([this] { return session_->channels.cell(0, 1) == "01"; });
  }

  // Runs the dialog of a command: presses its start button, lets the exchange run, tries to
  // close the dialog while it runs, answers a failure message, and leaves.
  void runDialog(QAction* command, bool* closedWhileRunning) {
    TRWForm* dialog = form_->RWForm();
    QTimer::singleShot(0, dialog, [this, dialog, closedWhileRunning] {
      QTimer::singleShot(50, dialog, [dialog, closedWhileRunning] {
        dialog->close();
        *closedWhileRunning = !dialog->isVisible();
      });
      QTimer::singleShot(0, dialog, [dialog] { dialog->Button1->click(); });
    });
    // A failure message, if any, is answered; then the dialog is left.
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [dialog] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        box->accept();
      } else if (!dialog->isRunning() && dialog->Button1->isEnabled() && dialog->isVisible()) {
        dialog->Button2->click();
      }
    });
    answer.start(400);
    command->trigger();
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    qputenv("XDG_DATA_HOME", dir_.filePath("data").toUtf8());
  }

  void cleanup() {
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
    QCOMPARE(session_->deviceInfo.Edit9.text(), QString("DEMO"));
    QCOMPARE(form_->RWForm()->ProgressBar1->value(), form_->RWForm()->ProgressBar1->maximum());
    QVERIFY(radio_->receivedFrames().last() == "646F");
    QCOMPARE(form_->RWForm()->StatusText->text(), QString("Read complete"));
  }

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
    connect(&form_->RWForm()->exchange(), &RadioExchange::phaseChanged, this,
            [this, &phases] { phases << form_->RWForm()->StatusText->text(); });
    bool closedWhileRunning = true;
    runDialog(form_->CopyItem, &closedWhileRunning);
    const QString status = form_->RWForm()->StatusText->text();
    const QRegularExpression written(QStringLiteral("^Written: ([0-9]+) %1$").arg(ending));
    const QRegularExpressionMatch match = written.match(status);
    QVERIFY2(match.hasMatch(), qPrintable(status));
    QCOMPARE(match.captured(1).toInt(), radio_->writeRequests().size());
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
    const QByteArray before = radio_->memory();
    TRWForm* dialog = form_->RWForm();
    QString stopCaption;
    connect(&dialog->exchange(), &RadioExchange::phaseChanged, this,
            [dialog, &stopCaption](ExchangePhase phase) {
              if (phase != ExchangePhase::Write || !stopCaption.isEmpty()) return;
              stopCaption = dialog->Button2->text();
              dialog->Button2->click();
            });
    QVector<ExchangeResult> results;
    connect(&dialog->exchange(), &RadioExchange::finished, this,
            [&results](const ExchangeResult& result) { results << result; });
    bool offered = false;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [dialog, &offered] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        for (QAbstractButton* button : box->buttons()) {
          if (!offered && button->text() == "Restore the backup") {
            offered = true;
            return button->click();
          }
        }
        box->accept();
      } else if (!dialog->isRunning() && dialog->isVisible()) {
        dialog->Button2->click();
      }
    });
    answer.start(200);
    QTimer::singleShot(0, dialog, [dialog] { dialog->Button1->click(); });
    form_->CopyItem->trigger();

    QCOMPARE(stopCaption, QString("Stop"));
    QCOMPARE(dialog->Button2->text(), QString("OK"));
    QVERIFY(offered);
    QCOMPARE(results.size(), 2);
    QCOMPARE(results.at(0).step, ExchangeStep::Stopped);
    QVERIFY(!results.at(0).backupPath.isEmpty());
    QVERIFY(results.at(1).ok);
    QVERIFY(radio_->receivedFrames().last() == "646F");
    QVERIFY(radio_->memory() == before);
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
    Backup own = test::backupOfMemory(memory);
    Backup other = test::asOtherRadios(own);
    // Another radio's channel 1 holds what this one holds in channel 2; its backup is newer.
    other.image.setBytes(channel1, memory.mid(memorymap::channelAddress(2), 8));
    other.header.taken = own.header.taken.addDays(1);
    QVERIFY(saveBackup(backupDir + "/own.q5backup", own));
    QVERIFY(saveBackup(backupDir + "/other.q5backup", other));
    const QString secondChannel = session_->channels.cell(ChannelTable::RxFrequencyColumn, 2);
    QVERIFY(session_->channels.cell(ChannelTable::RxFrequencyColumn, 1) != secondChannel);

    TRWForm* dialog = form_->RWForm();
    QStringList listed;
    QStringList questions;
    QList<bool> cancelIsDefault;
    QList<int> writesWhenAsked;
    int starts = 0;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* input = qobject_cast<QInputDialog*>(modal)) {
        listed = input->comboBoxItems();
        input->setTextValue(listed.last());
        return input->accept();
      }
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        if (box->objectName() != "otherRadioQuestion") return box->accept();
        questions << box->text();
        cancelIsDefault << (box->defaultButton() == box->button(QMessageBox::Cancel));
        writesWhenAsked << radio_->writeRequests().size();
        if (questions.size() == 1) return box->defaultButton()->click();
        QVERIFY(box->checkBox() != nullptr && !box->checkBox()->isChecked());
        for (QAbstractButton* button : box->buttons())
          if (button->text() == "Restore onto this radio") return button->click();
        return;
      }
      if (modal != dialog || dialog->isRunning()) return;
      if (starts++ < 2) return dialog->Button1->click();
      dialog->Button2->click();
    });
    answer.start(200);
    form_->restoreItem->trigger();

    QCOMPARE(listed.size(), 2);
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
    QCOMPARE(writesWhenAsked, QList<int>({0, 0}));
    QCOMPARE(radio_->block(channel1), other.image.bytes(channel1));
    QCOMPARE(session_->channels.cell(ChannelTable::RxFrequencyColumn, 1), secondChannel);
    QCOMPARE(session_->deviceInfo.Edit9.text(), QString("DEMO"));
    QVERIFY(!session_->history.isModified());
  }

  void theStartButtonComesBackAfterAFailure() {
    RadioOptions options;
    options.handshakeWord = "OTHERS";
    QVERIFY(startWith(options));
    bool closedWhileRunning = true;
    runDialog(form_->CopyItem, &closedWhileRunning);
    QVERIFY(!closedWhileRunning);
    QVERIFY(form_->RWForm()->Button1->isEnabled());
    QVERIFY(!form_->RWForm()->StatusText->text().isEmpty());
    QCOMPARE(radio_->writeRequests().size(), 0);
  }

  void modifyNamesTheFailingStepInTheStatusBar() {
    RadioOptions options;
    options.handshakeWord = "OTHERS";
    QVERIFY(startWith(options));
    TRWForm* dialog = form_->RWForm();
    QString status;
    QTimer::singleShot(0, dialog, [dialog] { dialog->Button5->click(); });
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [dialog, &status] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        status = dialog->StatusText->text();
        box->accept();
      } else if (!dialog->isRunning() && !status.isEmpty() && dialog->isVisible()) {
        dialog->Button2->click();
      }
    });
    answer.start(200);
    form_->CutItem->trigger();
    QVERIFY2(status.startsWith("The radio did not answer the service hand-shake"),
             qPrintable(status));
  }
};

QTEST_MAIN(ReadWriteDialogTest)
#include "tst_ReadWriteDialog.moc"
