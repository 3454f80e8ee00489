#pragma once

#include <QWidget>

class QPushButton;
class QTableView;

namespace q5 {

class CommunicationLog;
class Session;

// The communication log: every frame of every exchange, with its time, direction, bytes and
// what it is. The log keeps recording while the window is hidden. It follows the newest frame
// while the view stands at the end.
class TCommLog : public QWidget {
  Q_OBJECT
 public:
  explicit TCommLog(Session& session, QWidget* parent = nullptr);

  // The column titles in the session's language.
  void applyLanguage();
  // Room for a whole frame's line and two dozen frames.
  QSize sizeHint() const override;

  QTableView* table;
  QPushButton* saveButton;
  QPushButton* clearButton;

 private:
  void saveLog();

  Session& session_;
  bool followEnd_ = true;
};

}  // namespace q5
