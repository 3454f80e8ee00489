#include "MainForm.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace q5 {

namespace {

// The desktop theme's picture where there is one, our own otherwise, so that no button is
// ever empty.
QIcon toolIcon(const QString& ownName, const QString& themeName) {
  const QIcon own(QStringLiteral(":/q5/icons/%1.svg").arg(ownName));
  return themeName.isEmpty() ? own : QIcon::fromTheme(themeName, own);
}

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("TMainForm"));
  setWindowTitle(QStringLiteral("Q5_TS"));
  setWindowIcon(QIcon(QStringLiteral(":/q5/q5.svg")));

  mdiArea = new QMdiArea(this);
  mdiArea->setObjectName(QStringLiteral("mdiArea"));
  mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdiArea);

  createMenus();
  createToolBar();

  StatusText = new QLabel(this);
  StatusText->setObjectName(QStringLiteral("StatusText"));
  statusBar()->addWidget(StatusText, 1);
}

QAction* TMainForm::addMenuAction(QMenu* menu, const char* name, const QString& caption,
                                  const QString& iconName, const QString& themeIcon) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QLatin1String(name));
  if (!iconName.isEmpty()) action->setIcon(toolIcon(iconName, themeIcon));
  return action;
}

void TMainForm::createMenus() {
  File1 = menuBar()->addMenu(QStringLiteral("文件"));
  File1->setObjectName(QStringLiteral("File1"));
  FileNewItem = addMenuAction(File1, "FileNewItem", QStringLiteral("新建"), "new", "document-new");
  FileNewItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  FileOpenItem =
      addMenuAction(File1, "FileOpenItem", QStringLiteral("打开"), "open", "document-open");
  FileOpenItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  FileCloseItem =
      addMenuAction(File1, "FileCloseItem", QStringLiteral("保存"), "save", "document-save");
  FileCloseItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  File1->addSeparator();
  FileExitItem = addMenuAction(File1, "FileExitItem", QStringLiteral("退出"));
  connect(FileExitItem, &QAction::triggered, this, &QWidget::close);

  Edit1 = menuBar()->addMenu(QStringLiteral("编程"));
  Edit1->setObjectName(QStringLiteral("Edit1"));
  CutItem = addMenuAction(Edit1, "CutItem", QStringLiteral("读频"), "read");
  CopyItem = addMenuAction(Edit1, "CopyItem", QStringLiteral("写频"), "write");
  Edit1->addSeparator();
  ChannelInformation1 =
      addMenuAction(Edit1, "ChannelInformation1", QStringLiteral("信道编辑"), "channels");
  OptionalFeatures1 = addMenuAction(Edit1, "OptionalFeatures1", QStringLiteral("可选功能"),
                                    "functions", "preferences-other");
  Edit1->addSeparator();
  N4 = addMenuAction(Edit1, "N4", QStringLiteral("本机信息"), "info", "dialog-information");

  Window1 = menuBar()->addMenu(QStringLiteral("工具"));
  Window1->setObjectName(QStringLiteral("Window1"));
  WindowCascadeItem = addMenuAction(Window1, "WindowCascadeItem", QStringLiteral("通信端口"), "port");
  N2 = Window1->addMenu(QStringLiteral("语言"));
  N2->setObjectName(QStringLiteral("N2"));
  N5 = addMenuAction(N2, "N5", QStringLiteral("中文"));
  N6 = addMenuAction(N2, "N6", QStringLiteral("英文"));
  N7 = addMenuAction(N2, "N7", QStringLiteral("中文(繁體)"));
  auto* languages = new QActionGroup(this);
  for (QAction* item : {N5, N6, N7}) {
    item->setCheckable(true);
    languages->addAction(item);
  }

  Help1 = menuBar()->addMenu(QStringLiteral("帮助"));
  Help1->setObjectName(QStringLiteral("Help1"));
  HelpAboutItem = addMenuAction(Help1, "HelpAboutItem", QStringLiteral("帮助"));
  About1 = addMenuAction(Help1, "About1", QStringLiteral("关于..."));

  factoryWindowAction = new QAction(toolIcon("factory", {}), QStringLiteral("调试"), this);
  factoryWindowAction->setObjectName(QStringLiteral("factoryWindowAction"));
}

QToolButton* TMainForm::addToolButton(const char* name, QAction* action) {
  auto* button = new QToolButton(ToolBar1);
  button->setObjectName(QLatin1String(name));
  button->setDefaultAction(action);
  button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  button->setAutoRaise(true);
  ToolBar1->addWidget(button);
  return button;
}

void TMainForm::createToolBar() {
  ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setMovable(false);
  ToolBar1->setIconSize(QSize(24, 24));
  ToolButton9 = addToolButton("ToolButton9", FileNewItem);
  ToolButton1 = addToolButton("ToolButton1", FileOpenItem);
  ToolButton2 = addToolButton("ToolButton2", FileCloseItem);
  ToolBar1->addSeparator();
  ToolButton4 = addToolButton("ToolButton4", CutItem);
  ToolButton6 = addToolButton("ToolButton6", WindowCascadeItem);
  ToolButton5 = addToolButton("ToolButton5", CopyItem);
  ToolBar1->addSeparator();
  ToolButton8 = addToolButton("ToolButton8", ChannelInformation1);
  ToolButton10 = addToolButton("ToolButton10", OptionalFeatures1);
  ToolButton11 = addToolButton("ToolButton11", N4);
  ToolBar1->addSeparator();
  ToolButton12 = addToolButton("ToolButton12", factoryWindowAction);
  ToolButton12->setVisible(false);
  ToolBar1->addSeparator();

  auto* panel = new QWidget(ToolBar1);
  panel->setObjectName(QStringLiteral("Panel1"));
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(6, 0, 6, 0);
  Label85 = new QLabel(QStringLiteral("频段："), panel);
  Label85->setObjectName(QStringLiteral("Label85"));
  ComboBand = new QComboBox(panel);
  ComboBand->setObjectName(QStringLiteral("ComboBand"));
  ComboBand->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  ComboBand->setMinimumContentsLength(10);
  Label2 = new QLabel(QStringLiteral("型号："), panel);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setVisible(false);
  ComboBox11 = new QComboBox(panel);
  ComboBox11->setObjectName(QStringLiteral("ComboBox11"));
  ComboBox11->setVisible(false);
  layout->addWidget(Label85);
  layout->addWidget(ComboBand);
  layout->addWidget(Label2);
  layout->addWidget(ComboBox11);
  ToolBar1->addWidget(panel);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  emit closing();
  event->accept();
}

}  // namespace q5
