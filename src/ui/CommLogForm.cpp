/*
 * Puts the session's communication log on screen: the log itself is the table's model, so the
 * widget holds no frames of its own. New rows arrive through the model's insert signals, the clear
 * button acts on the log directly, and saving asks for a path and lets the log write the file.
 * Column titles go the other way, from the session's captions into the log, at the end of
 * construction and on each later applyLanguage().
 */
#include "CommLogForm.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "lang/Mnemonics.h"
#include "session/CommunicationLog.h"
#include "session/Session.h"

namespace q5 {

TCommLog::TCommLog(Session& session, QWidget* parent) : QWidget(parent), session_(session) {
  // applyLanguage() looks the titles up under this name, so it has to be set before that call.
  setObjectName(QStringLiteral("TCommLog"));
  setWindowTitle(QStringLiteral("通信记录"));

  table = new QTableView(this);
  table->setObjectName(QStringLiteral("table"));
  table->setModel(&session.communicationLog);
  table->verticalHeader()->hide();
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setWordWrap(false);
  QHeaderView* header = table->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  header->setStretchLastSection(true);
  // A whole write's bytes fit without resizing to every new row.
  const QFontMetrics metrics = table->fontMetrics();
  // Has to follow the call that sets the mode of every section, which would otherwise overwrite
  // this one.
  header->setSectionResizeMode(CommunicationLog::BytesColumn, QHeaderView::Interactive);
  header->resizeSection(CommunicationLog::BytesColumn,
                        metrics.horizontalAdvance(QString(44, QLatin1Char('0'))));

  saveButton = new QPushButton(QStringLiteral("保存记录..."), this);
  saveButton->setObjectName(QStringLiteral("saveButton"));
  clearButton = new QPushButton(QStringLiteral("清除"), this);
  clearButton->setObjectName(QStringLiteral("clearButton"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(saveButton);
  buttons->addWidget(clearButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table);
  layout->addLayout(buttons);

  connect(saveButton, &QPushButton::clicked, this, &TCommLog::saveLog);
  connect(clearButton, &QPushButton::clicked, &session.communicationLog, &CommunicationLog::clear);
  // Follow the newest frame, unless the user has scrolled back to read.
  QScrollBar* scroll = table->verticalScrollBar();
  // The position is read before the rows go in, because afterwards the maximum may have grown past
  // it. At 40 of 40 the view follows; scrolled back to 30 it stays. While all rows fit, both are 0
  // and it follows.
  connect(&session.communicationLog, &QAbstractItemModel::rowsAboutToBeInserted, this,
          [this, scroll] { followEnd_ = scroll->value() == scroll->maximum(); });
  connect(&session.communicationLog, &QAbstractItemModel::rowsInserted, this, [this] {
    if (followEnd_) table->scrollToBottom();
  });
  applyLanguage();
}

void TCommLog::applyLanguage() {
  QStringList titles;
  for (int column = 0; column < CommunicationLog::ColumnCount; ++column)
    titles << session_.caption(objectName(), QStringLiteral("column:%1").arg(column));
  // One empty caption keeps all the present titles, so the header never gets a partial set.
  if (!titles.contains(QString())) session_.communicationLog.setColumnTitles(titles);
}

QSize TCommLog::sizeHint() const {
  const QFontMetrics metrics = table->fontMetrics();
  return QWidget::sizeHint().expandedTo(
      QSize(metrics.horizontalAdvance(QString(110, QLatin1Char('0'))), metrics.height() * 24));
}

void TCommLog::saveLog() {
  const QString path = QFileDialog::getSaveFileName(
      this, withoutMnemonic(saveButton->text()).remove(QStringLiteral("...")), QString(),
      QStringLiteral("*.txt"));
  // The path is empty when the user cancels the dialog.
  if (path.isEmpty()) return;
  if (Done saved = session_.communicationLog.save(path); !saved)
    QMessageBox::warning(this, windowTitle(), saved.problem().text());
}

}  // namespace q5
