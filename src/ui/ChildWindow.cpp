#include "ChildWindow.h"

#include <QCloseEvent>
#include <QIcon>
#include <QMdiArea>

#include "Resources.h"

namespace q5 {

ChildWindow::ChildWindow(QWidget* content, QWidget* parent) : QMdiSubWindow(parent) {
  setWidget(content);
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(content->windowTitle());
  setWindowIcon(programIcon());
  connect(content, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
  connect(this, &QMdiSubWindow::windowStateChanged, this,
          [this](Qt::WindowStates before, Qt::WindowStates now) {
            if ((before & Qt::WindowActive) && !(now & Qt::WindowActive)) emit deactivated();
          });
}

void ChildWindow::showInFront() {
  showNormal();
  show();
  raise();
  if (mdiArea()) mdiArea()->setActiveSubWindow(this);
  if (widget()) widget()->setFocus();
}

void ChildWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  setWindowState((windowState() & ~Qt::WindowActive) | Qt::WindowMinimized);
  hide();
}

}  // namespace q5
