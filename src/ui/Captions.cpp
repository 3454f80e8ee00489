#include "Captions.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace q5 {

namespace {

constexpr char kWindowProperty[] = "q5Window";

void setCaption(QObject* target, const QString& text) {
  if (auto* label = qobject_cast<QLabel*>(target)) return label->setText(text);
  if (auto* button = qobject_cast<QAbstractButton*>(target)) return button->setText(text);
  if (auto* group = qobject_cast<QGroupBox*>(target)) return group->setTitle(text);
  if (auto* menu = qobject_cast<QMenu*>(target)) return menu->setTitle(text);
  if (auto* action = qobject_cast<QAction*>(target)) return action->setText(text);
}

// True when the object belongs to a window other than this one (a child window or dialog
// that the window parents), whose controls may carry the same names.
bool belongsToAnotherWindow(const QObject* target, const QWidget* window) {
  for (const QObject* at = target->parent(); at && at != window; at = at->parent()) {
    if (at->property(kWindowProperty).toBool()) return true;
  }
  return false;
}

}  // namespace

void markAsWindow(QWidget* window) {
  window->setProperty(kWindowProperty, true);
}

void applyCaptions(QWidget* window, const QHash<QString, QString>& captions) {
  const QString prefix = window->objectName() + QLatin1Char('/');
  for (auto it = captions.cbegin(); it != captions.cend(); ++it) {
    if (!it.key().startsWith(prefix)) continue;
    const QString control = it.key().mid(prefix.size());
    if (control.isEmpty()) {
      window->setWindowTitle(it.value());
      continue;
    }
    // A control name can stand for more than one object (a menu and its menu action).
    const QList<QObject*> targets = window->findChildren<QObject*>(control);
    for (QObject* target : targets) {
      if (!belongsToAnotherWindow(target, window)) setCaption(target, it.value());
    }
  }
}

}  // namespace q5
