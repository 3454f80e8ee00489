#pragma once

#include <QDateTime>
#include <QObject>
#include <atomic>
#include <functional>
#include <optional>

#include "protocol/ExchangeRun.h"
#include "protocol/LinkWorker.h"
#include "radio/RadioImage.h"
#include "session/BackupRestore.h"

namespace q5 {

class Session;
struct MessageTexts;
struct ServiceResult;

// What the read/write dialog tells the user when a command failed: a message box with its text
// and, under it, the detail; the dialog's status line shows `status`, which says the same.
// Nothing for a command that ended well.
struct ExchangeMessage {
  QString text;
  QString detail;
  QString status;
};
// A failure of the line (no port, no answer, a garbled reply) shows the language's link failure
// text with the reason, what the radio now holds and what to do under it. Any other failure
// has a headline of its own: a stop says what was stopped, a verify that the radio did not keep
// what was written, a refusal that nothing was sent; otherwise the reason itself. A read that
// failed adds that nothing on screen was changed.
std::optional<ExchangeMessage> exchangeMessage(const ExchangeResult& result,
                                               const MessageTexts& texts);
// Modify keeps the link failure text for every failure; the detail names the step.
std::optional<ExchangeMessage> modifyMessage(const ServiceResult& result,
                                             const MessageTexts& texts);

// One read or write of the radio, as the read/write dialog and q5ctl run it, on the session's
// serial link (the caller attaches and opens a port). start() takes what the exchange needs from
// the controls and runs it in a worker thread (runExchange), so the windows stay responsive and
// nothing runs inside it. Each block a read receives comes back through a queued signal; the
// read shows them in the controls only when it has read them all, so a read that fails leaves
// the grid, the settings and the device information as they were. What it read can then be
// shown at the user's asking (showPartialRead). A write shows the identification it reads in
// the device information as it arrives.
//
// While it runs, running() is true: a dialog disables its start button and refuses to close.
// finished() comes last, once the link is back in this thread and free for the next exchange.
//
// To the undo history an exchange is a batch: a whole read is one step, after which the data is
// the radio's (no file holds it) and clean, and so is a restore that went well; the data is clean
// after a write that went well.
class RadioExchange : public QObject {
  Q_OBJECT
 public:
  explicit RadioExchange(Session& session, QObject* parent = nullptr);
  ~RadioExchange() override;

  // Starts the exchange. A write whose values cannot all be stored, and any exchange while the
  // link is leased, is refused at once: finished() then carries the refusal too.
  void start(ExchangeKind kind);
  // Writes the backup file at `path`, loaded as `backup`, back to a radio of its model and band.
  // Another radio than the backup's (user name, factory date) is refused before the first write,
  // unless `options` agree to it. Once it went well, the controls show what the radio now holds.
  void startRestore(const QString& path, const Backup& backup, const RestoreOptions& options = {});
  // Asks a running exchange to stop after the current channel's pair of blocks (or the current
  // block elsewhere); it then sends the end frame and finishes as stopped.
  void stop() { stopRequested_ = true; }

  // How writes and restores keep the radio's data safe; on by default.
  void setWriteSafety(const WriteSafety& safety) { safety_ = safety; }
  const WriteSafety& writeSafety() const { return safety_; }
  // How a write's backup is saved (in the worker thread); without one, a write with a backup
  // fails before its first write frame.
  using BackupKeeper = std::function<Result<QString>(const RadioImage& radio, bool passwordSet)>;
  void setBackupKeeper(BackupKeeper keeper) { keeper_ = std::move(keeper); }

  bool running() const { return running_; }
  int progress() const { return progress_; }
  int progressMaximum() const { return progressMaximum_; }
  // The blocks the last exchange read, as far as it came.
  const RadioImage& image() const { return image_; }
  // Whether the last exchange was a read that failed after reading blocks it has not shown.
  bool hasPartialRead() const;
  // Shows what that read had read, as one step of the undo history named as incomplete, and
  // notes on each channel it did not read that it shows what was there before. Once only.
  void showPartialRead();

  // Where the date blocks take the current local date and time from (a fixed clock in tests).
  void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

 signals:
  void runningChanged(bool running);
  void progressChanged(int value, int maximum);
  void phaseChanged(q5::ExchangePhase phase);
  void finished(const q5::ExchangeResult& result);

  // From the worker thread, queued to this object's own thread.
  void workerProgress(int value, int maximum);
  void workerBlockStarting(quint16 address);
  void workerBlockRead(quint16 address, const QByteArray& data);

 private:
  class Events;

  // Finishes at once as busy while an exchange runs.
  bool refusedAsRunning();
  void run(ExchangePlan plan);
  void setRunning(bool running);
  void showProgress(int value, int maximum);
  void takeBlock(quint16 address, const QByteArray& data);
  // Shows a whole read in the controls; the data is then the radio's.
  void showRead();
  void markChannelsNotRead();
  void finish();
  void finishWith(const ExchangeResult& result);
  void endHistoryBatch(bool ok, const QString& restoredFrom = QString());
  // A restore that went well: the controls show what the radio now holds.
  void showRestoredRadio(ExchangeResult& result);
  void noteRadio(const ExchangeResult& result);

  Session& session_;
  std::function<QDateTime()> clock_;
  ExchangeKind kind_ = ExchangeKind::Read;
  // The history's batch is open from the start of the run to its end.
  bool inHistoryBatch_ = false;
  bool running_ = false;
  int progress_ = 0;
  int progressMaximum_;
  RadioImage image_;
  // The blocks of image_ in the order they arrived; a read not yet shown keeps them.
  QList<quint16> arrived_;
  bool readShown_ = false;
  QStringList notes_;
  WriteSafety safety_;
  BackupKeeper keeper_;
  std::atomic<bool> stopRequested_ = false;
  // Written by the worker; read here only after it has ended.
  ExchangeResult workerResult_;
  LinkWorker worker_;
};

}  // namespace q5
