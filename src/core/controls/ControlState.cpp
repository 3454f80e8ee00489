/*
 * Holds the values behind a window's controls and announces their changes by signals. The value
 * setters first bring their input into range, where there is one, by deselecting, cutting or
 * clamping, and stay silent when the result equals the old value. A view and its setting can
 * therefore update each other without looping.
 */
#include "controls/ControlState.h"

#include <algorithm>
#include <utility>

namespace q5 {

ListSetting::ListSetting(QStringList entries, int index, QObject* parent)
    : QObject(parent), entries_(std::move(entries)) {
  index_ = (index >= 0 && index < count()) ? index : -1;
}

QString ListSetting::text() const {
  return entry(index_);
}

QString ListSetting::entry(int index) const {
  return (index >= 0 && index < count()) ? entries_.at(index) : QString();
}

void ListSetting::setIndex(int index) {
  const int newIndex = (index >= 0 && index < count()) ? index : -1;
  if (newIndex == index_) return;
  index_ = newIndex;
  emit indexChanged(index_);
}

void ListSetting::setEntries(const QStringList& entries) {
  // The selection is dropped before entriesChanged, so slots never pair the old number with the
  // new entries. A number that still exists is then announced again, since its text may differ.
  // One that no longer exists leaves setIndex silent, as index_ is already -1, so the last line
  // reports the loss.
  const int kept = index_;
  entries_ = entries;
  index_ = -1;
  emit entriesChanged();
  setIndex(kept);
  if (index_ == -1 && kept != -1) emit indexChanged(-1);
}

bool ListSetting::selectText(const QString& text) {
  const int found = int(entries_.indexOf(text));
  setIndex(found);
  return found >= 0;
}

int ListSetting::append(const QString& entry) {
  entries_.append(entry);
  emit entriesChanged();
  return count() - 1;
}

CheckSetting::CheckSetting(bool checked, QObject* parent) : QObject(parent), checked_(checked) {}

void CheckSetting::setChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  emit toggled(checked_);
}

TextSetting::TextSetting(QString text, int maxLength, QObject* parent)
    : QObject(parent), maxLength_(std::max(0, maxLength)) {
  setText(text);
}

void TextSetting::setText(const QString& text) {
  const QString cut = maxLength_ > 0 ? text.left(maxLength_) : text;
  if (cut == text_) return;
  text_ = cut;
  emit textChanged(text_);
}

void TextSetting::setMaxLength(int maxLength) {
  maxLength_ = std::max(0, maxLength);
  emit maxLengthChanged(maxLength_);
}

UpDownSetting::UpDownSetting(int minimum, int maximum, int step, int value, QObject* parent)
    : QObject(parent),
      minimum_(minimum),
      maximum_(maximum),
      step_(step),
      value_(std::clamp(value, minimum, maximum)) {}

void UpDownSetting::setValue(int value) {
  // std::clamp needs minimum_ <= maximum_. A step past the end stops on it: in a range of 0 to 10
  // with step 4, stepping up from 8 gives 10, and stepping down again gives 6.
  const int clamped = std::clamp(value, minimum_, maximum_);
  if (clamped == value_) return;
  value_ = clamped;
  emit valueChanged(value_);
}

}  // namespace q5
