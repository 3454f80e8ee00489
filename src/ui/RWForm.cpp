#include "RWForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <utility>

#include "base/Wording.h"
#include "file/BackupFile.h"
#include "lang/Texts.h"
#include "service/ServiceFrames.h"
#include "session/BackupKeeping.h"
#include "session/BackupRestore.h"
#include "session/ChannelFileCommands.h"
#include "session/RadioExchange.h"
#include "session/ServiceProcedures.h"
#include "session/Session.h"

namespace q5 {

TRWForm::TRWForm(Session& session, QWidget* parent)
    : QDialog(parent), session_(session), exchange_(new RadioExchange(session, this)) {
  setObjectName(QStringLiteral("TRWForm"));
  setWindowTitle(QStringLiteral("读频"));
  setModal(true);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Button1 = new QPushButton(QStringLiteral("读频"), Panel1);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button2 = new QPushButton(QStringLiteral("退 出"), Panel1);
  Button2->setObjectName(QStringLiteral("Button2"));
  ProgressBar1 = new QProgressBar(Panel1);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setMinimumWidth(300);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addSpacing(24);
  buttons->addWidget(Button2);
  buttons->addStretch();
  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->setContentsMargins(16, 20, 16, 20);
  panelLayout->setSpacing(20);
  panelLayout->addWidget(ProgressBar1);
  panelLayout->addLayout(buttons);

  // The service command lies below the panel's visible area: never drawn, yet in the Tab order.
  Panel2 = new QWidget(Panel1);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Button5 = new QPushButton(QStringLiteral("修改"), Panel2);
  Button5->setObjectName(QStringLiteral("Button5"));
  ComboBox1 = new QComboBox(Panel2);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setEditable(true);
  auto* serviceLayout = new QHBoxLayout(Panel2);
  serviceLayout->addWidget(Button5);
  serviceLayout->addWidget(ComboBox1);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  StatusText = new QLabel(StatusBar1);
  StatusText->setObjectName(QStringLiteral("StatusText"));
  // A failure's explanation can be long: it wraps within the dialog's width.
  StatusText->setWordWrap(true);
  StatusBar1->addWidget(StatusText, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 0);
  layout->addWidget(Panel1);
  layout->addWidget(StatusBar1);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  setTabOrder(Button1, Button2);
  setTabOrder(Button2, Button5);
  setTabOrder(Button5, ComboBox1);
  connect(Button2, &QPushButton::clicked, this, &TRWForm::exitOrStop);

  connect(Button1, &QPushButton::clicked, this, &TRWForm::startExchange);
  connect(Button5, &QPushButton::clicked, this, &TRWForm::startModify);
  connect(exchange_, &RadioExchange::runningChanged, this, &TRWForm::setRunning);
  connect(exchange_, &RadioExchange::runningChanged, this, &TRWForm::showStop);
  connect(exchange_, &RadioExchange::phaseChanged, this, &TRWForm::showPhase);
  connect(exchange_, &RadioExchange::progressChanged, this, [this](int value, int maximum) {
    ProgressBar1->setRange(0, maximum);
    ProgressBar1->setValue(value);
  });
  connect(exchange_, &RadioExchange::finished, this, &TRWForm::showEnd);
  ServiceProcedures& procedures = session_.service();
  connect(&procedures, &ServiceProcedures::finished, this, [this](const ServiceResult& result) {
    if (!std::exchange(awaitingModify_, false)) return;
    setRunning(false);
    if (const auto message = modifyMessage(result, session_.messages())) {
      showFailure(*message);
      return;
    }
    ProgressBar1->setValue(ProgressBar1->maximum());
  });
}

void TRWForm::runFor(ExchangeKind kind, const QString& title, const QString& startCaption) {
  kind_ = kind;
  restorePath_.clear();
  restoring_.reset();
  setWindowTitle(title);
  Button1->setText(startCaption.isEmpty() ? title : startCaption);
  ProgressBar1->setValue(0);
  StatusText->setText(session_.caption(objectName(), QStringLiteral("StatusText")));
  exec();
}

void TRWForm::runRestoreOf(const QString& path, const QString& title) {
  kind_ = ExchangeKind::Write;
  restorePath_ = path;
  setWindowTitle(title);
  Button1->setText(title);
  ProgressBar1->setValue(0);
  StatusText->setText(QDir::toNativeSeparators(path));
  exec();
  restorePath_.clear();
  restoring_.reset();
}

// The dialog holds the port open while it is shown; the exchange closes and reopens it.
void TRWForm::openPort() {
  session_.link.adoptPort(session_.ports().create(session_.shell.portDevice()));
  if (Done opened = session_.link.openPort(); !opened) StatusText->setText(opened.problem().what);
}

void TRWForm::startExchange() {
  if (running_) return;
  if (!restorePath_.isEmpty()) return restoreBackup(restorePath_);
  commitFrequencyEditor(session_);
  applyWriteSafety();
  exchange_->start(kind_);
}

// The Program menu's check items, taken afresh before each exchange.
void TRWForm::applyWriteSafety() {
  WriteSafety safety;
  safety.backup = session_.shell.backupBeforeWrite();
  safety.verify = session_.shell.verifyAfterWrite();
  exchange_->setWriteSafety(safety);
  exchange_->setBackupKeeper(backupKeeper(session_, defaultBackupDir()));
}

void TRWForm::restoreBackup(const QString& path) {
  const Result<BackupToRestore> loaded = loadBackupToRestore(path, false);
  if (!loaded.ok()) {
    const Problem& problem = loaded.problem();
    QString detail = problem.where;
    if (!problem.advice.isEmpty()) detail += QLatin1Char('\n') + problem.advice;
    showFailure({problem.what, detail, problem.what});
    return;
  }
  restoring_ = LoadedBackup{path, loaded->backup, loaded->warning};
  startRestore({});
}

void TRWForm::startRestore(const RestoreOptions& options) {
  applyWriteSafety();
  exchange_->startRestore(restoring_->path, restoring_->backup, options);
}

// Another radio's backup would give this radio other channels, and with the identification its
// name and dates too: the question names both radios, and Cancel is its default.
void TRWForm::askAboutOtherRadio(const ExchangeResult& refused) {
  StatusText->setText(wording(Wording::NothingWritten));
  QMessageBox box(QMessageBox::Question, windowTitle(),
                  otherRadioQuestion(restoring_->path, restoring_->backup.header, refused),
                  QMessageBox::Cancel, this);
  box.setObjectName(QStringLiteral("otherRadioQuestion"));
  box.button(QMessageBox::Cancel)->setText(textOr(session_.messages().cancel, "Cancel"));
  QPushButton* restore =
      box.addButton(wording(Wording::RestoreOntoThisRadio), QMessageBox::AcceptRole);
  box.setDefaultButton(QMessageBox::Cancel);
  box.setEscapeButton(QMessageBox::Cancel);
  auto* identity = new QCheckBox(wording(Wording::RestoreIdentityToo), &box);
  identity->setObjectName(QStringLiteral("restoreIdentityBox"));
  box.setCheckBox(identity);
  box.exec();
  if (box.clickedButton() == restore)
    startRestore(agreeingToRadioOf(refused, identity->isChecked()));
}

void TRWForm::exitOrStop() {
  if (exchange_->running()) return exchange_->stop();
  close();
}

// The exit button's own caption comes back when the exchange ends.
void TRWForm::showStop(bool running) {
  if (running) {
    exitCaption_ = Button2->text();
    Button2->setText(textOr(session_.messages().stop, "Stop"));
  } else {
    Button2->setText(exitCaption_);
  }
}

void TRWForm::showPhase(ExchangePhase phase) {
  const MessageTexts& texts = session_.messages();
  switch (phase) {
    case ExchangePhase::Backup:
      return StatusText->setText(textOr(texts.backupPhase, "Backing up the radio..."));
    case ExchangePhase::Write:
      return StatusText->setText(textOr(texts.writePhase, "Writing..."));
    case ExchangePhase::Verify:
      return StatusText->setText(textOr(texts.verifyPhase, "Verifying..."));
  }
}

// A read says it is complete; a write or restore how many blocks it changed and whether they
// were read back. Anything else ends with a message: a read that failed offers to show what it
// read, and a write that may have stored something after taking a backup offers to write that
// backup back.
void TRWForm::showEnd(const ExchangeResult& result) {
  if (result.step == ExchangeStep::OtherRadio && restoring_) return askAboutOtherRadio(result);
  const MessageTexts& texts = session_.messages();
  if (result.ok) return showSuccess(result);
  const auto message = exchangeMessage(result, texts);
  if (!message) return;
  if (exchange_->hasPartialRead()) {
    if (showFailure(*message, wording(Wording::ShowPartRead))) return;
    exchange_->showPartialRead();
    StatusText->setText(wording(Wording::PartReadShown));
    return;
  }
  const bool offerRestore = result.mayHaveStored && !result.backupPath.isEmpty();
  if (!offerRestore) {
    showFailure(*message);
    return;
  }
  if (showFailure(*message, textOr(texts.restoreBackup, "Restore the backup"))) return;
  restoreBackup(result.backupPath);
}

void TRWForm::showSuccess(const ExchangeResult& result) {
  const MessageTexts& texts = session_.messages();
  if (kind_ == ExchangeKind::Read) {
    StatusText->setText(textOr(texts.readComplete, "Read complete"));
    return;
  }
  const QString format = result.verified
                             ? textOr(texts.writtenVerified, "Written: %1 blocks changed, verified")
                             : textOr(texts.written, "Written: %1 blocks changed");
  StatusText->setText(withRestoreWarning(format.arg(result.written.size())));
}

QString TRWForm::withRestoreWarning(const QString& status) const {
  if (!restoring_ || restoring_->warning.isEmpty()) return status;
  return status + QLatin1Char('\n') + restoring_->warning;
}

// Modify on the port the dialog holds open; a class typed into the list that is none of its
// entries is refused by the procedure.
void TRWForm::startModify() {
  if (running_) return;
  const int classIndex = serviceframes::dutyClasses().indexOf(ComboBox1->currentText());
  setRunning(true);
  ProgressBar1->setValue(0);
  awaitingModify_ = true;
  session_.service().modify(classIndex);
}

// The one message of a failed command, with the step that failed under it and in the status bar.
// With an offer, the message has a button for it too; false when the user chose it.
bool TRWForm::showFailure(const ExchangeMessage& message, const QString& offer) {
  StatusText->setText(withRestoreWarning(message.status));
  QMessageBox box(QMessageBox::Warning, session_.messages().caption, message.text, QMessageBox::Ok,
                  this);
  if (!message.detail.isEmpty()) box.setInformativeText(message.detail);
  QPushButton* offered = offer.isEmpty() ? nullptr : box.addButton(offer, QMessageBox::ActionRole);
  box.exec();
  return offered == nullptr || box.clickedButton() != offered;
}

void TRWForm::setRunning(bool running) {
  running_ = running;
  Button1->setEnabled(!running);
}

void TRWForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Filled and sized here, for the captions of the language now in use: measured before, they
  // would load fonts that the start never needs.
  if (ComboBox1->count() == 0) {
    ComboBox1->addItems(serviceframes::dutyClasses());
    ComboBox1->setCurrentIndex(0);
  }
  StatusText->setMaximumWidth(Panel1->sizeHint().width());
  Panel2->adjustSize();
  Panel2->move(16, Panel1->height() + 8);
  Button1->setFocus();
  openPort();
}

void TRWForm::closeEvent(QCloseEvent* event) {
  if (running_) return event->ignore();
  QDialog::closeEvent(event);
}

// Every way of closing (exit button, frame, Escape) ends here, and is refused during an exchange.
void TRWForm::done(int result) {
  if (running_) return;
  QDialog::done(result);
  session_.link.closePort();
}

}  // namespace q5
