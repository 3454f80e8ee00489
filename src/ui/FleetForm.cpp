#include "FleetForm.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QBrush>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "Captions.h"
#include "base/ShownText.h"
#include "info/DeviceInfo.h"
#include "lang/Mnemonics.h"
#include "lang/Texts.h"
#include "session/ChannelFileCommands.h"
#include "session/Session.h"

namespace q5 {

namespace {

enum Column { PortColumn, DeviceColumn, FoundColumn, UserColumn, ProgressColumn, ResultColumn };
constexpr int kColumnCount = ResultColumn + 1;

// The columns' names while no language file gives them.
const char* const kEnglishColumns[kColumnCount] = {"Port",      "Device",   "Radio found",
                                                   "User name", "Progress", "Result"};

// The width of the progress column and the least width of the result column, in characters.
constexpr int kProgressChars = 14;
constexpr int kResultChars = 56;
// The most rows the window shows without scrolling: every port.
constexpr int kShownRows = 16;

// The progress bar of a row, and the user name's editor, which takes no more than a radio holds.
class FleetDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    if (index.column() != ProgressColumn || !index.data(Qt::UserRole).isValid())
      return QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionProgressBar bar;
    // A bar of one line's height, in the middle of a row that a long reason made taller.
    const int height = qMin(option.rect.height(), option.fontMetrics.height() + 6) - 4;
    bar.rect = QRect(option.rect.left() + 2, option.rect.center().y() - height / 2,
                     option.rect.width() - 4, height);
    bar.state = option.state | QStyle::State_Horizontal;
    bar.minimum = 0;
    bar.maximum = qMax(1, index.data(Qt::UserRole + 1).toInt());
    bar.progress = index.data(Qt::UserRole).toInt();
    bar.textVisible = true;
    bar.text = QStringLiteral("%1%").arg(bar.progress * 100 / bar.maximum);
    const QWidget* view = option.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ProgressBar, &bar, painter, view);
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
      line->setMaxLength(DeviceInfo::kUserNameLength);
    return editor;
  }
};

}  // namespace

// The board's rows as the table shows them: the port's check box, the editable user name, the
// progress for the delegate, and the reason of a failure as the result's tooltip.
class FleetTableModel : public QAbstractTableModel {
 public:
  FleetTableModel(FleetBoard& board, const Session& session, QObject* parent)
      : QAbstractTableModel(parent), board_(board), session_(session) {
    connect(&board, &FleetBoard::rowsReset, this, [this] {
      beginResetModel();
      endResetModel();
    });
    connect(&board, &FleetBoard::rowChanged, this, &FleetTableModel::showRow);
    connect(&board, &FleetBoard::runningChanged, this, [this] { showAll(); });
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(board_.rows().size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : kColumnCount;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const FleetRow& row = board_.rows().at(index.row());
    const bool failed = !row.message.isEmpty();
    switch (role) {
      case Qt::DisplayRole:
        // A name typed with a control character shows it escaped; the write refuses it.
        if (index.column() == UserColumn) return withControlsEscaped(row.userName);
        return text(index);
      case Qt::EditRole:
        return text(index);
      case Qt::CheckStateRole:
        if (index.column() == PortColumn) return row.selected ? Qt::Checked : Qt::Unchecked;
        return {};
      case Qt::ToolTipRole:
        if (index.column() == ResultColumn && failed) return row.message;
        if (index.column() == DeviceColumn) return QDir::toNativeSeparators(row.device);
        return {};
      case Qt::ForegroundRole:
        if (index.column() == ResultColumn && failed) return QBrush(Qt::darkRed);
        return {};
      case Qt::UserRole:
        // A bar only for a row that runs or whose radio answered.
        if (row.activity == FleetActivity::Idle && row.found != RadioOutcome::Succeeded &&
            row.found != RadioOutcome::Failed)
          return {};
        return row.progress;
      case Qt::UserRole + 1:
        return row.maximum;
      default:
        return {};
    }
  }

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!index.isValid() || board_.running()) return false;
    if (index.column() == PortColumn && role == Qt::CheckStateRole) {
      board_.setSelected(index.row(), value.toInt() == Qt::Checked);
      return true;
    }
    if (index.column() == UserColumn && role == Qt::EditRole) {
      board_.setUserName(index.row(), value.toString());
      return true;
    }
    return false;
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (board_.running()) return flags;
    if (index.column() == PortColumn) flags |= Qt::ItemIsUserCheckable;
    if (index.column() == UserColumn) flags |= Qt::ItemIsEditable;
    return flags;
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section < 0 || section >= kColumnCount) return {};
    return textOr(session_.messages().fleetColumns.value(section), kEnglishColumns[section]);
  }

  // Every text anew, after a language switch or a run.
  void showAll() {
    emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
  }

 private:
  QString text(const QModelIndex& index) const {
    const FleetRow& row = board_.rows().at(index.row());
    switch (index.column()) {
      case PortColumn:
        return row.port;
      case DeviceColumn:
        return QDir::toNativeSeparators(row.device);
      case FoundColumn:
        return board_.foundText(index.row());
      case UserColumn:
        return row.userName;
      case ResultColumn:
        return board_.resultText(index.row());
      default:
        return QString();
    }
  }

  void showRow(int row) { emit dataChanged(index(row, 0), index(row, kColumnCount - 1)); }

  FleetBoard& board_;
  const Session& session_;
};

TFleetForm::TFleetForm(Session& session, QWidget* parent)
    : QDialog(parent), session_(session), board_(session) {
  setObjectName(QStringLiteral("TFleetForm"));
  setWindowTitle(QStringLiteral("批量写频"));
  setModal(true);
  setSizeGripEnabled(true);

  model_ = new FleetTableModel(board_, session_, this);
  fleetTable = new QTableView(this);
  nameByCaptionOf(fleetTable, QString());
  fleetTable->setObjectName(QStringLiteral("fleetTable"));
  fleetTable->setModel(model_);
  fleetTable->setItemDelegate(new FleetDelegate(fleetTable));
  fleetTable->setSelectionMode(QAbstractItemView::NoSelection);
  fleetTable->setEditTriggers(QAbstractItemView::AllEditTriggers);
  // A failure's reason is shown whole: its row grows to hold it.
  fleetTable->setWordWrap(true);
  fleetTable->verticalHeader()->hide();
  fleetTable->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  fleetTable->verticalHeader()->setMinimumSectionSize(
      fleetTable->verticalHeader()->defaultSectionSize());
  QHeaderView* header = fleetTable->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  header->setSectionResizeMode(ProgressColumn, QHeaderView::Fixed);
  header->setStretchLastSection(true);

  auto button = [this](const char* name, const char* caption) {
    auto* made = new QPushButton(QString::fromUtf8(caption), this);
    made->setObjectName(QLatin1String(name));
    made->setAutoDefault(false);
    return made;
  };
  findButton = button("findButton", "查找对讲机");
  writeButton = button("writeButton", "全部写频");
  retryButton = button("retryButton", "重写失败项");
  stopButton = button("stopButton", "停止");
  reportButton = button("reportButton", "保存报告...");
  closeButton = button("closeButton", "关闭");

  statusText = new QLabel(this);
  statusText->setObjectName(QStringLiteral("statusText"));
  statusText->setWordWrap(true);
  reportText = new QLabel(this);
  reportText->setObjectName(QStringLiteral("reportText"));
  reportText->setWordWrap(true);
  reportText->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* command : {findButton, writeButton, retryButton, stopButton})
    buttons->addWidget(command);
  buttons->addStretch();
  buttons->addWidget(reportButton);
  buttons->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fleetTable, 1);
  layout->addLayout(buttons);
  layout->addWidget(statusText);
  layout->addWidget(reportText);

  connect(findButton, &QPushButton::clicked, this, &TFleetForm::findRadios);
  connect(writeButton, &QPushButton::clicked, this, &TFleetForm::writeAll);
  connect(retryButton, &QPushButton::clicked, this, &TFleetForm::retryFailed);
  connect(stopButton, &QPushButton::clicked, &board_, &FleetBoard::stop);
  connect(reportButton, &QPushButton::clicked, this, &TFleetForm::saveReport);
  connect(closeButton, &QPushButton::clicked, this, &TFleetForm::close);
  connect(&board_, &FleetBoard::runningChanged, this, &TFleetForm::showRunning);
  connect(&board_, &FleetBoard::rowChanged, this, &TFleetForm::showButtons);
  connect(&board_, &FleetBoard::rowsReset, this, &TFleetForm::showButtons);
  connect(&board_, &FleetBoard::rowChanged, this, &TFleetForm::showReportFile);
  connect(&session_, &Session::languageApplied, this, &TFleetForm::showTexts);
  // A row that grows for a failure's reason during a run makes the window grow, once the rows
  // have taken their heights.
  connect(fleetTable->verticalHeader(), &QHeaderView::sectionResized, this, [this] {
    if (!isVisible() || std::exchange(fitPending_, true)) return;
    QTimer::singleShot(0, this, [this] {
      fitPending_ = false;
      fitToContents(false);
    });
  });
  showButtons();
  showReportFile();
}

TFleetForm::~TFleetForm() = default;

void TFleetForm::findRadios() {
  showRefusal(board_.findRadios());
}

void TFleetForm::writeAll() {
  commitFrequencyEditor(session_);
  showRefusal(board_.writeAll());
}

void TFleetForm::retryFailed() {
  commitFrequencyEditor(session_);
  showRefusal(board_.retryFailed());
}

// A command the board refused is shown in a message box; nothing was sent.
void TFleetForm::showRefusal(const Done& started) {
  if (started) return;
  QMessageBox::warning(this, session_.messages().caption, started.problem().text());
}

// The report's rows are added to the file chosen, which may be an earlier report: it is not
// replaced, so the file dialog does not ask to overwrite it.
void TFleetForm::saveReport() {
  const MessageTexts& texts = session_.messages();
  const QString title = withoutMnemonic(reportButton->text()).remove(QStringLiteral("..."));
  QString path = QFileDialog::getSaveFileName(
      this, title, reportPath_, textOr(texts.fleetReportFilter, "Fleet reports (*.csv)"), nullptr,
      QFileDialog::DontConfirmOverwrite);
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
  reportPath_ = path;
  // The report line says where the results went; the status line keeps the summary.
  if (Done saved = board_.saveReport(path); !saved)
    QMessageBox::warning(this, texts.caption, saved.problem().text());
  showReportFile();
}

void TFleetForm::showRunning(bool running) {
  showButtons();
  statusText->setText(board_.summary());
  if (!running) fitToContents(false);
}

void TFleetForm::showReportFile() {
  const QString text = board_.reportText();
  reportText->setText(text);
  reportText->setVisible(!text.isEmpty());
}

void TFleetForm::showButtons() {
  const bool running = board_.running();
  const bool selected = board_.hasSelection();
  findButton->setEnabled(!running && selected);
  writeButton->setEnabled(!running && selected);
  retryButton->setEnabled(!running && board_.hasFailed());
  stopButton->setEnabled(running);
  reportButton->setEnabled(!running && board_.hasRecords());
  closeButton->setEnabled(!running);
}

// The captions come with the language's other captions; the table and the status line are
// taken here.
void TFleetForm::showTexts() {
  model_->showAll();
  statusText->setText(board_.summary());
  showReportFile();
  if (isVisible()) fitToContents(false);
}

void TFleetForm::fitToContents(bool place) {
  QHeaderView* header = fleetTable->horizontalHeader();
  const int charWidth = fleetTable->fontMetrics().averageCharWidth();
  header->resizeSections(QHeaderView::ResizeToContents);
  header->resizeSection(ProgressColumn,
                        qMax(charWidth * kProgressChars, header->sectionSizeHint(ProgressColumn)));
  int tableWidth =
      2 * fleetTable->frameWidth() + fleetTable->verticalScrollBar()->sizeHint().width();
  for (int column = 0; column < ResultColumn; ++column) tableWidth += header->sectionSize(column);
  // A result as wide as it is, within limits: a failure's reason wraps.
  // QTableView hides the public width hint of a column that its base gives.
  const QAbstractItemView* view = fleetTable;
  tableWidth += qBound(qMax(charWidth * kResultChars, header->sectionSizeHint(ResultColumn)),
                       view->sizeHintForColumn(ResultColumn), charWidth * kResultChars * 3 / 2);
  fleetTable->resizeRowsToContents();
  int tableHeight = 2 * fleetTable->frameWidth() + header->sizeHint().height();
  for (int row = 0; row < qBound(1, model_->rowCount(), kShownRows); ++row) {
    tableHeight += row < model_->rowCount() ? fleetTable->rowHeight(row)
                                            : fleetTable->verticalHeader()->defaultSectionSize();
  }
  const QMargins margins = layout()->contentsMargins();
  // The buttons and the status line take what the layout gives them beside the table.
  const int belowTable = sizeHint().height() - fleetTable->sizeHint().height();
  QSize wanted = QSize(tableWidth + margins.left() + margins.right(), tableHeight + belowTable)
                     .expandedTo(minimumSizeHint());
  // After a run the window only grows, where it stands.
  if (!place) wanted = wanted.expandedTo(size());
  const QScreen* shown = screen();
  if (!shown) return resize(wanted);
  // Within the screen; on showing, centred on the main window where it fits.
  const QRect available = shown->availableGeometry();
  resize(wanted.boundedTo(available.size() * 9 / 10));
  QRect placed = frameGeometry();
  if (place) {
    placed.moveCenter(parentWidget() ? parentWidget()->frameGeometry().center()
                                     : available.center());
  }
  placed.moveLeft(qBound(available.left(), placed.left(), available.right() - placed.width() + 1));
  placed.moveTop(qBound(available.top(), placed.top(), available.bottom() - placed.height() + 1));
  move(placed.topLeft());
}

void TFleetForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!board_.running()) {
    board_.refreshPorts();
    statusText->setText(board_.summary());
  }
  showButtons();
  fitToContents(true);
}

// Refused while radios are searched or written: the status line says why.
void TFleetForm::closeEvent(QCloseEvent* event) {
  if (!board_.running()) return QDialog::closeEvent(event);
  event->ignore();
  statusText->setText(
      textOr(session_.messages().fleetCloseRefused,
             "Radios are being searched or written. Stop them or wait until they finish, "
             "then close this window."));
}

void TFleetForm::reject() {
  if (board_.running()) {
    close();
    return;
  }
  QDialog::reject();
}

}  // namespace q5
