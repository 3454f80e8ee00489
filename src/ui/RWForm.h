#pragma once

#include <QDialog>
#include <optional>

#include "file/BackupFile.h"
#include "protocol/ExchangeRun.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace q5 {

class RadioExchange;
class Session;
struct ExchangeMessage;
struct RestoreOptions;
struct ServiceResult;

// The read/write dialog: a start button, an exit button, a progress bar and a status bar.
// Its kind tells the start button what to do: read or write the radio. While the dialog is
// shown it holds the port open. While an exchange runs the start button is disabled and the
// dialog refuses to close; a failure shows a message, and its reason in the status bar. A panel
// below the visible area holds the service command Modify, reachable with the Tab key from the
// exit button.
//
// A write backs the radio up and verifies it as the Program menu's check items say. Its status
// line names each phase, and the end of an exchange that went well. While an exchange runs the
// exit button reads "Stop" and stops it. After a write that failed, was stopped or did not
// verify, the message offers to write back the backup taken before it, in this dialog. A restore
// that finds another radio than the backup's asks before it writes anything.
class TRWForm : public QDialog {
  Q_OBJECT
 public:
  explicit TRWForm(Session& session, QWidget* parent = nullptr);

  QWidget* Panel1;
  QPushButton* Button1;
  QPushButton* Button2;
  QProgressBar* ProgressBar1;
  QStatusBar* StatusBar1;
  QLabel* StatusText;
  QWidget* Panel2;
  QPushButton* Button5;
  QComboBox* ComboBox1;

  // Shows the dialog for a read or a write and returns when it is closed.
  void runFor(ExchangeKind kind, const QString& title, const QString& startCaption);
  // Shows the dialog for writing the backup at path back to the radio; the start button starts
  // it. Returns when the dialog is closed.
  void runRestoreOf(const QString& path, const QString& title);
  ExchangeKind kind() const { return kind_; }
  RadioExchange& exchange() { return *exchange_; }

  bool isRunning() const { return running_; }
  void setRunning(bool running);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private:
  void openPort();
  void startExchange();
  void startModify();
  void applyWriteSafety();
  bool showFailure(const ExchangeMessage& message, const QString& offer = {});
  void showEnd(const ExchangeResult& result);
  void showSuccess(const ExchangeResult& result);
  void showPhase(ExchangePhase phase);
  void showStop(bool running);
  void exitOrStop();
  // Writes the backup at path back to the radio; a backup that cannot be loaded is shown.
  void restoreBackup(const QString& path);
  void startRestore(const RestoreOptions& options);
  // A status line, with the warning of the backup being restored under it.
  QString withRestoreWarning(const QString& status) const;
  // The restore found another radio than the backup's: asks whether to write it there anyway.
  void askAboutOtherRadio(const ExchangeResult& refused);

  Session& session_;
  RadioExchange* exchange_;
  ExchangeKind kind_ = ExchangeKind::Read;
  bool running_ = false;
  // Modify was started here and has not finished yet.
  bool awaitingModify_ = false;
  // The backup the start button writes back; empty for a plain read or write.
  QString restorePath_;
  // The backup being restored, once loaded.
  struct LoadedBackup {
    QString path;
    Backup backup;
    QString warning;  // shown in the status line with the restore's end
  };
  std::optional<LoadedBackup> restoring_;
  // The exit button's caption while it reads "Stop".
  QString exitCaption_;
};

}  // namespace q5
