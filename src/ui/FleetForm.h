#pragma once

#include <QDialog>

#include "fleet/FleetBoard.h"

class QLabel;
class QPushButton;
class QTableView;

namespace q5 {

class FleetTableModel;
class Session;

// The fleet window: a row per port that can be opened, with its radio, the user name it is to
// get, a progress bar and how its last search or write went. "Find radios" asks every ticked
// port's radio who it is; "Write all" writes the current channels and settings to every ticked
// port at once, backed up and verified as the Program menu says; "Retry failed" writes again only
// the rows that failed; "Save report..." adds every write's record to a CSV report, and the line
// under the status says which report that is. Each showing probes the ports again. While radios are
// searched or written only Stop works, and the window refuses to close, saying why.
class TFleetForm : public QDialog {
  Q_OBJECT
 public:
  explicit TFleetForm(Session& session, QWidget* parent = nullptr);
  ~TFleetForm() override;

  FleetBoard& board() { return board_; }

  QTableView* fleetTable;
  QPushButton* findButton;
  QPushButton* writeButton;
  QPushButton* retryButton;
  QPushButton* stopButton;
  QPushButton* reportButton;
  QPushButton* closeButton;
  QLabel* statusText;
  QLabel* reportText;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void findRadios();
  void writeAll();
  void retryFailed();
  void saveReport();
  void showRefusal(const Done& started);
  void showRunning(bool running);
  void showButtons();
  void showReportFile();
  void showTexts();
  // Sizes the columns to their contents and the window to the table, within the screen; `place`
  // centres it on the main window, else it only grows where it stands.
  void fitToContents(bool place);

  Session& session_;
  FleetBoard board_;
  FleetTableModel* model_;
  QString reportPath_;
  bool fitPending_ = false;
};

}  // namespace q5
