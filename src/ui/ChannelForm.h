#pragma once

#include <QTableView>
#include <QWidget>

#include "lang/LanguageFile.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace q5 {

class ChannelEditor;
class ChannelTable;
class InPlaceEditor;
struct EditorMessage;

// The channel grid. It tells the editor about a selection before the grid makes it, and turns
// keys and the wheel into the editor's grid events.
class ChannelGrid : public QTableView {
  Q_OBJECT
 public:
  ChannelGrid(ChannelEditor& editor, QWidget* parent = nullptr);

  // Selects a cell the way start-up does: no click action runs.
  void selectQuietly(const QModelIndex& index);
  // The widget that Ctrl+Tab moves the focus on to.
  void setFocusAfter(QWidget* widget) { focusAfter_ = widget; }
  // Room for every column and all 16 rows.
  QSize sizeHint() const override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  void clickCurrentCell();
  static bool leavesTheGrid(const QKeyEvent* event);

  ChannelEditor& editor_;
  QWidget* focusAfter_ = nullptr;
  bool mouseSelecting_ = false;
};

// The channel editor window: the grid of the 16 channels with its in-place editors, and the
// four row-operation buttons under it.
class Tchannel : public QWidget {
  Q_OBJECT
 public:
  Tchannel(ChannelTable& table, ChannelEditor& editor, QWidget* parent = nullptr);

  ChannelGrid* StringGrid1;
  QLineEdit* Edit1;
  QLineEdit* Edit3;
  QComboBox* ComboBox1;
  QPushButton* Button2;
  QPushButton* Button3;
  QPushButton* Button4;
  QPushButton* Button5;

  // The window lost activation: editors are hidden without committing.
  void FormDeactivate();
  // The language whose wording the editor's messages take.
  void setMessageTexts(const LanguageTable& texts);

 signals:
  void statusMessage(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildGrid(ChannelTable& table);
  void buildEditors();
  void buildButtons();
  void mirror(QWidget* widget, InPlaceEditor& state);
  void place(QWidget* widget, int column, int row);
  void selectCurrentCell(int column, int row);
  bool filterKey(QObject* watched, QKeyEvent* event);
  void showMessage(const EditorMessage& message);
  QString messageText(const EditorMessage& message) const;
  void confirmDeleteAll();
  void updateCorner();
  QStringList typicalTexts(int column) const;

  ChannelTable& table_;
  ChannelEditor& editor_;
  QLabel* corner_ = nullptr;
  LanguageTable messageTexts_;
};

}  // namespace q5
