#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace q5 {

// The state of one of the channel grid's in-place editors: whether it is shown, the cell it
// covers, its text, how long typing may make that text and, for the tone chooser, its entries.
// The window mirrors it with a widget placed over the cell's rectangle, reports what the user
// types through setText(), and follows the focus and caret requests.
class InPlaceEditor : public QObject {
  Q_OBJECT
 public:
  InPlaceEditor(const QString& name, int maxLength);

  bool isVisible() const { return visible_; }
  // The cell the editor was last placed over.
  int column() const { return column_; }
  int row() const { return row_; }
  bool isShownOver(int column, int row) const;
  const QString& text() const { return text_; }
  // The limit applies to typing only, as in a text box: a text that the editor is given (a
  // cell's text, for example) is never cut.
  int maxLength() const { return maxLength_; }
  const QStringList& entries() const { return entries_; }

  void setText(const QString& text);
  void setMaxLength(int maxLength);
  void setEntries(const QStringList& entries);
  // Places the editor over the cell and shows it; showing does not give it the focus.
  void showOver(int column, int row);
  void hide();
  void requestFocus() { emit focusRequested(); }
  void requestCursorPosition(int position);

 signals:
  void visibilityChanged(bool visible);
  void placed(int column, int row);
  void textChanged(const QString& text);
  void maxLengthChanged(int maxLength);
  void entriesChanged(const QStringList& entries);
  void focusRequested();
  void cursorPositionRequested(int position);

 private:
  bool visible_ = false;
  int column_ = 0;
  int row_ = 0;
  QString text_;
  int maxLength_;
  QStringList entries_;
};

}  // namespace q5
