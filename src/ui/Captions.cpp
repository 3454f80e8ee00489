#include "Captions.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMultiHash>
#include <QToolButton>
#include <QWidget>
#include <utility>

#include "lang/Mnemonics.h"

namespace q5 {

namespace {

constexpr char kWindowProperty[] = "q5Window";
constexpr char kNamedByProperty[] = "q5NamedBy";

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

QString captionOf(const QObject* control) {
  if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
  if (auto* group = qobject_cast<const QGroupBox*>(control)) return group->title();
  if (auto* widget = qobject_cast<const QWidget*>(control)) return widget->windowTitle();
  return QString();
}

// A screen reader names a field by its accessible name, and on Linux takes a list's shown entry
// for its name when it has none ("OFF"): each field takes the words of the label that is its
// buddy, or of the control it is named by; a toolbar button those of its command rather than
// its own caption.
void nameFields(QWidget* window, const QList<QObject*>& own,
                const QMultiHash<QString, QObject*>& controls) {
  for (QObject* object : own) {
    if (auto* label = qobject_cast<QLabel*>(object); label && label->buddy()) {
      // Qt leaves the "(B)" of "频段(&B)" in a label's own name.
      label->setAccessibleName(withoutMnemonic(label->text()));
      label->buddy()->setAccessibleName(label->accessibleName());
    }
    if (auto* button = qobject_cast<QToolButton*>(object); button && button->defaultAction())
      button->setAccessibleName(withoutMnemonic(button->defaultAction()->text()));
    auto* field = qobject_cast<QWidget*>(object);
    const QVariant namedBy = object->property(kNamedByProperty);
    if (!field || !namedBy.isValid()) continue;
    const QString by = namedBy.toString();
    const QObject* namer = by.isEmpty() ? window : controls.value(by);
    if (namer) field->setAccessibleName(withoutMnemonic(captionOf(namer)));
  }
}

}  // namespace

void nameByCaptionOf(QWidget* field, const QString& control) {
  field->setProperty(kNamedByProperty, control);
}

void markAsWindow(QWidget* window) {
  window->setProperty(kWindowProperty, true);
}

void applyCaptions(QWidget* window, const QHash<QString, QString>& captions) {
  const QString prefix = window->objectName() + QLatin1Char('/');
  // The window's own controls by name, gathered once. A name can stand for more than one object
  // (a menu and its menu action).
  QList<QObject*> own;
  QMultiHash<QString, QObject*> controls;
  for (QObject* object : window->findChildren<QObject*>()) {
    if (belongsToAnotherWindow(object, window)) continue;
    own.append(object);
    if (!object->objectName().isEmpty()) controls.insert(object->objectName(), object);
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
  nameFields(window, own, controls);
}

}  // namespace q5
