#include "Captions.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMultiHash>
#include <QWidget>
#include <utility>

#include "lang/Mnemonics.h"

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
  // The window's own controls by name, gathered once. A name can stand for more than one object
  // (a menu and its menu action).
  QMultiHash<QString, QObject*> controls;
  for (QObject* object : window->findChildren<QObject*>()) {
    if (!object->objectName().isEmpty() && !belongsToAnotherWindow(object, window))
      controls.insert(object->objectName(), object);
  }
  // A button that shows an action takes the action's text whenever that changes. Actions take
  // their captions first, so that a button with a caption of its own keeps it, whatever order
  // the captions come in.
  QList<std::pair<QObject*, QString>> afterActions;
  for (auto it = captions.cbegin(); it != captions.cend(); ++it) {
    if (!it.key().startsWith(prefix)) continue;
    const QString control = it.key().mid(prefix.size());
    if (control.isEmpty()) {
      window->setWindowTitle(it.value());
      continue;
    }
    const QString caption = captionWithMnemonic(it.key(), it.value());
    for (QObject* target : controls.values(control)) {
      if (qobject_cast<QAction*>(target))
        setCaption(target, caption);
      else
        afterActions.append({target, caption});
    }
  }
  for (const auto& [target, text] : afterActions) setCaption(target, text);
}

}  // namespace q5
