#include "WindowWatch.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <utility>

namespace q5::test {

WindowWatch::WindowWatch(std::function<void(QWidget* modal)> look) : look_(std::move(look)) {
  qApp->installEventFilter(this);
  // A modal window that is up already is looked at too.
  lookSoon();
}

WindowWatch::~WindowWatch() {
  qApp->removeEventFilter(this);
}

bool WindowWatch::eventFilter(QObject* watched, QEvent* event) {
  const bool shownOrHidden = event->type() == QEvent::Show || event->type() == QEvent::Hide;
  if (shownOrHidden && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
    lookSoon();
  return false;
}

// One look for what happened until it runs; a window that `look` shows or closes asks again.
void WindowWatch::lookSoon() {
  if (pending_) return;
  pending_ = true;
  QTimer::singleShot(0, this, [this] {
    pending_ = false;
    look_(QApplication::activeModalWidget());
  });
}

}  // namespace q5::test
