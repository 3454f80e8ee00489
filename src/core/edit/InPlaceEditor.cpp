/*
 * Keeps an editor's state and announces changes by signals, storing each new value before
 * emitting, so that a slot reading the editor back sees it. The setters ignore an equal value, so
 * a widget that echoes textChanged through setText() starts no loop.
 */
#include "edit/InPlaceEditor.h"

#include <algorithm>

namespace q5 {

InPlaceEditor::InPlaceEditor(const QString& name, int maxLength) : maxLength_(maxLength) {
  setObjectName(name);
}

bool InPlaceEditor::isShownOver(int column, int row) const {
  return visible_ && column_ == column && row_ == row;
}

void InPlaceEditor::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  emit textChanged(text_);
}

void InPlaceEditor::setMaxLength(int maxLength) {
  if (maxLength == maxLength_) return;
  maxLength_ = maxLength;
  emit maxLengthChanged(maxLength_);
}

void InPlaceEditor::setEntries(const QStringList& entries) {
  if (entries == entries_) return;
  entries_ = entries;
  emit entriesChanged(entries_);
}

void InPlaceEditor::showOver(int column, int row) {
  // Announced on every showing: the cell's rectangle may have moved since the last one.
  column_ = column;
  row_ = row;
  // Goes out before visibilityChanged, so a hidden widget can be positioned before it appears.
  emit placed(column_, row_);
  if (!visible_) {
    visible_ = true;
    emit visibilityChanged(true);
  }
}

void InPlaceEditor::hide() {
  if (!visible_) return;
  visible_ = false;
  emit visibilityChanged(false);
}

void InPlaceEditor::requestCursorPosition(int position) {
  // With a text of 3 characters, 7 becomes 3.
  emit cursorPositionRequested(std::clamp(position, 0, int(text_.size())));
}

}  // namespace q5
