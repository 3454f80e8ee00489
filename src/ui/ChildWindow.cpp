#include "ChildWindow.h"

#include <QCloseEvent>
#include <QIcon>
#include <QLayout>
#include <QMdiArea>
#include <QScrollBar>

#include "Resources.h"

namespace q5 {

ChildWindow::ChildWindow(QWidget* content, QWidget* parent) : QMdiSubWindow(parent) {
  setWidget(content);
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(content->windowTitle());
  setWindowIcon(programIcon());
  // The workspace measures its hidden windows too. Until a window is first shown, no other font
  // stands in for a character the usual one lacks, so that the design's Chinese of a window
  // that is never opened loads no Chinese font (a large one).
  QFont unmerged = font();
  unmerged.setStyleStrategy(QFont::NoFontMerging);
  setFont(unmerged);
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

void ChildWindow::fitToContents() {
  if (isMaximized()) return;
  if (isHidden() || isMinimized()) {
    fitPending_ = true;
    return;
  }
  fitPending_ = false;
  // The layouts take the sizes of the captions set since they were last laid out.
  if (widget() && widget()->layout()) widget()->layout()->activate();
  if (layout()) layout()->activate();
  QSize size = sizeHint();
  QPoint at = pos();
  if (const QMdiArea* area = mdiArea()) {
    // Within the workspace, unless the contents cannot be shown in less: the workspace then
    // scrolls. The room beside and under the workspace's scroll bars is left whether they show
    // or not: they come and go with the other windows.
    const QSize room =
        area->contentsRect().size() - QSize(area->verticalScrollBar()->sizeHint().width(),
                                            area->horizontalScrollBar()->sizeHint().height());
    size = size.boundedTo(room).expandedTo(minimumSizeHint());
    at.setX(std::max(0, std::min(at.x(), room.width() - size.width())));
    at.setY(std::max(0, std::min(at.y(), room.height() - size.height())));
  }
  resize(size);
  move(at);
}

void ChildWindow::showEvent(QShowEvent* event) {
  if (!shownOnce_) {
    shownOnce_ = true;
    setFont(QFont());
  }
  QMdiSubWindow::showEvent(event);
  if (fitPending_) fitToContents();
}

void ChildWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  // A hidden window is closed already; minimizing it would show it for a moment.
  if (isHidden()) return;
  setWindowState((windowState() & ~Qt::WindowActive) | Qt::WindowMinimized);
  hide();
}

}  // namespace q5
