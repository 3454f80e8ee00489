#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace q5 {

// The state of a drop-down list: its entries and the selected entry number, -1 for none.
// The windows show it; reading the radio, the channel file and the language loader change it.
class ListSetting : public QObject {
  Q_OBJECT
 public:
  explicit ListSetting(QStringList entries = {}, int index = -1, QObject* parent = nullptr);

  const QStringList& entries() const { return entries_; }
  int count() const { return int(entries_.size()); }
  int index() const { return index_; }
  bool hasSelection() const { return index_ >= 0; }
  // The selected entry's text, or the empty text when nothing is selected.
  QString text() const;
  QString entry(int index) const;

  // An index outside the list leaves nothing selected.
  void setIndex(int index);
  // Replaces the entries and keeps the selected number where it still exists.
  void setEntries(const QStringList& entries);
  // Selects the first entry equal to text; returns false (and selects nothing) when none is.
  bool selectText(const QString& text);
  int append(const QString& entry);

 signals:
  void entriesChanged();
  void indexChanged(int index);

 private:
  QStringList entries_;
  int index_ = -1;
};

class CheckSetting : public QObject {
  Q_OBJECT
 public:
  explicit CheckSetting(bool checked = false, QObject* parent = nullptr);
  bool isChecked() const { return checked_; }
  void setChecked(bool checked);

 signals:
  void toggled(bool checked);

 private:
  bool checked_ = false;
};

// A text box's state: its text, never longer than its maximum length (0 for unlimited).
class TextSetting : public QObject {
  Q_OBJECT
 public:
  explicit TextSetting(QString text = {}, int maxLength = 0, QObject* parent = nullptr);
  const QString& text() const { return text_; }
  int maxLength() const { return maxLength_; }
  // A text longer than the maximum is cut to it, as a text box does.
  void setText(const QString& text);
  void setMaxLength(int maxLength);

 signals:
  void textChanged(const QString& text);
  void maxLengthChanged(int maxLength);

 private:
  QString text_;
  int maxLength_ = 0;
};

// An up-down control's position with its range and step; the position always lies in the range.
class UpDownSetting : public QObject {
  Q_OBJECT
 public:
  UpDownSetting(int minimum, int maximum, int step, int value, QObject* parent = nullptr);
  // Starting at its minimum.
  UpDownSetting(int minimum, int maximum, int step)
      : UpDownSetting(minimum, maximum, step, minimum) {}
  int value() const { return value_; }
  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  int step() const { return step_; }
  void setValue(int value);
  void stepUp() { setValue(value_ + step_); }
  void stepDown() { setValue(value_ - step_); }

 signals:
  void valueChanged(int value);

 private:
  int minimum_;
  int maximum_;
  int step_;
  int value_;
};

}  // namespace q5
