#include "ChannelForm.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "base/Wording.h"
#include "edit/ChannelEditor.h"
#include "edit/ChannelTable.h"

namespace q5 {

namespace {

// Design widths of the displayed columns 0..11; wider where the texts need it.
constexpr int kDesignColumnWidths[ChannelTable::kDisplayedColumns] = {30, 70, 69, 70, 70, 63,
                                                                      62, 65, 63, 66, 68, 63};
// A lower limit: buildGrid() takes the larger of this and the font height plus 6, so a 14 pixel
// font gives rows of 20 and an 18 pixel font rows of 24.
constexpr int kDesignRowHeight = 20;
// The language texts of the editor's messages, in the order of EditorMessage::Id.
constexpr int kFirstEditorMessageText = 300;

// Returns a null character for keys that carry no text, such as the arrows; callers take that as
// "not typing". Both Enter keys give the same character, so the editor needs to know only one.
QChar keyCharacter(const QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return ChannelEditor::kEnter;
    case Qt::Key_Backspace:
      return ChannelEditor::kBackspace;
    default:
      return event->text().isEmpty() ? QChar() : event->text().front();
  }
}

// Gives the cells that differ from a compared file (ChannelTable::DifferenceRole) a background,
// and a paler one to the cells whose note (their tooltip) says that they are not what the radio
// holds or can take.
class DifferenceDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.data(ChannelTable::DifferenceRole).toBool()) {
      option->backgroundBrush = QColor(255, 214, 110);
    } else if (!index.data(Qt::ToolTipRole).toString().isEmpty()) {
      option->backgroundBrush = QColor(255, 232, 232);
    }
  }
};

}  // namespace

ChannelGrid::ChannelGrid(ChannelEditor& editor, QWidget* parent)
    : QTableView(parent), editor_(editor) {}

void ChannelGrid::clickCurrentCell() {
  const QModelIndex index = currentIndex();
  if (index.isValid())
    editor_.gridClicked(ChannelTable::columnOf(index), ChannelTable::rowOf(index));
}

// setCurrentIndex() calls currentChanged() before it returns, so the flag needs to be up just for
// that call to hold back the click action.
void ChannelGrid::selectQuietly(const QModelIndex& index) {
  mouseSelecting_ = true;
  setCurrentIndex(index);
  mouseSelecting_ = false;
}

// Needs a model to be set. With rows at the design height of 20, the 16 channels add 320 pixels to
// the frame and the header.
QSize ChannelGrid::sizeHint() const {
  // The headers' hints follow their texts at once; their widths and heights only after layout.
  int width =
      2 * frameWidth() + std::max(verticalHeader()->sizeHint().width(), verticalHeader()->width());
  for (int column = 0; column < model()->columnCount(); ++column) width += columnWidth(column);
  int height = 2 * frameWidth() +
               std::max(horizontalHeader()->sizeHint().height(), horizontalHeader()->height());
  for (int row = 0; row < model()->rowCount(); ++row) height += rowHeight(row);
  return {width, height};
}

void ChannelGrid::mousePressEvent(QMouseEvent* event) {
  // Only the left button clicks; the others neither select nor change a cell.
  if (event->button() != Qt::LeftButton) return event->accept();
  if (!indexAt(event->position().toPoint()).isValid()) return QTableView::mousePressEvent(event);
  editor_.gridSelectingCell();
  mouseSelecting_ = true;
  QTableView::mousePressEvent(event);
  mouseSelecting_ = false;
  clickCurrentCell();
}

// Dragging over the grid selects nothing: a selection is made by a click, which runs its action.
void ChannelGrid::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() != Qt::NoButton) return event->accept();
  QTableView::mouseMoveEvent(event);
}

void ChannelGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return event->accept();
  QTableView::mouseReleaseEvent(event);
}

void ChannelGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt delivers the second press of a double click here instead of to mousePressEvent(), so the
  // button test is needed again.
  if (event->button() != Qt::LeftButton) return event->accept();
  QTableView::mouseDoubleClickEvent(event);
}

void ChannelGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // Moves by key, by wheel or from other code get their click action here. An invalid index, as
  // after a model reset, has no cell to click.
  if (!mouseSelecting_ && current.isValid()) clickCurrentCell();
}

// Tab and Shift+Tab move between the cells; Ctrl+Tab and Ctrl+Shift+Tab move the focus on to
// the row buttons and back, as in other programs' tables.
bool ChannelGrid::leavesTheGrid(const QKeyEvent* event) {
  return event->modifiers().testFlag(Qt::ControlModifier) &&
         (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab);
}

void ChannelGrid::focusInEvent(QFocusEvent* event) {
  // The workspace takes Ctrl+Tab, through a filter of the application's events, for a move to
  // the next child window; a filter installed later sees the key first.
  qApp->installEventFilter(this);
  QTableView::focusInEvent(event);
}

void ChannelGrid::focusOutEvent(QFocusEvent* event) {
  qApp->removeEventFilter(this);
  QTableView::focusOutEvent(event);
}

bool ChannelGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched != this || event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (!leavesTheGrid(key)) return false;
  const bool backwards =
      key->key() == Qt::Key_Backtab || key->modifiers().testFlag(Qt::ShiftModifier);
  // The in-place editors follow the grid in the focus chain; the focus skips them. Backwards
  // goes by QWidget's chain, not the view's, which would move to the previous cell.
  if (!backwards && focusAfter_) focusAfter_->setFocus(Qt::TabFocusReason);
  if (backwards) QWidget::focusNextPrevChild(false);
  return true;
}

void ChannelGrid::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (ChannelEditor::movesSelection(key)) {
    editor_.gridKeyDown(key);
    editor_.gridSelectingCell();
    return QTableView::keyPressEvent(event);
  }
  switch (key) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
      editor_.gridKeyDown(key);
      return event->accept();
    default:
      break;
  }
  const QChar character = keyCharacter(event);
  if (!character.isNull()) {
    editor_.gridKeyPressed(character);
    return event->accept();
  }
  QTableView::keyPressEvent(event);
}

void ChannelGrid::wheelEvent(QWheelEvent* event) {
  const int steps = event->angleDelta().y();
  const QModelIndex current = currentIndex();
  if (steps == 0 || !current.isValid()) return event->accept();
  editor_.gridWheelTurned();
  editor_.gridSelectingCell();
  const int row = std::clamp(current.row() + (steps > 0 ? -1 : 1), 0, model()->rowCount() - 1);
  setCurrentIndex(model()->index(row, current.column()));
  event->accept();
}

Tchannel::Tchannel(ChannelTable& table, ChannelEditor& editor, QWidget* parent)
    : QWidget(parent), table_(table), editor_(editor) {
  setObjectName(QStringLiteral("Tchannel"));
  setWindowTitle(QStringLiteral("信道编辑"));
  buildGrid(table);
  buildEditors();
  buildButtons();
  connect(&editor_, &ChannelEditor::messageRaised, this, &Tchannel::showMessage);
  connect(&editor_, &ChannelEditor::valueCorrected, this,
          [this](const ValueCorrection& correction) { emit statusMessage(correction.text()); });
  connect(&editor_, &ChannelEditor::gridFocusRequested, StringGrid1,
          [this] { StringGrid1->setFocus(); });
  // The highlighted cell is the editor's current cell, also when a row operation moves it.
  connect(&editor_, &ChannelEditor::currentCellChanged, StringGrid1,
          [this](int column, int row) { selectCurrentCell(column, row); });
}

void Tchannel::selectCurrentCell(int column, int row) {
  const QModelIndex index = table_.indexOfCell(column, row);
  if (index.isValid() && index != StringGrid1->currentIndex()) StringGrid1->selectQuietly(index);
}

void Tchannel::buildGrid(ChannelTable& table) {
  StringGrid1 = new ChannelGrid(editor_, this);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->setModel(&table);
  StringGrid1->setItemDelegate(new DifferenceDelegate(StringGrid1));
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setWordWrap(false);
  StringGrid1->setTextElideMode(Qt::ElideNone);
  StringGrid1->setCornerButtonEnabled(false);
  StringGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  StringGrid1->horizontalHeader()->setSectionsClickable(false);
  StringGrid1->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  StringGrid1->verticalHeader()->setSectionsClickable(false);
  StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  const int rowHeight = std::max(kDesignRowHeight, fontMetrics().height() + 6);
  StringGrid1->verticalHeader()->setDefaultSectionSize(rowHeight);
  StringGrid1->verticalHeader()->setMinimumWidth(kDesignColumnWidths[0]);

  // The grid shows the header text of the number column in its corner.
  corner_ = new QLabel(StringGrid1);
  corner_->setAlignment(Qt::AlignCenter);
  corner_->setAttribute(Qt::WA_TransparentForMouseEvents);

  // A column is as wide as its longest header, typical text or cell plus 12, but never narrower
  // than its design width. For column 1, designed at 70, a text of 50 pixels leaves 70 and one of
  // 66 gives 78. Table column 1 is the view's column 0, hence the shift by one when the width is
  // set.
  auto fitColumns = [this] {
    for (int column = 1; column < ChannelTable::kDisplayedColumns; ++column) {
      int needed =
          StringGrid1->horizontalHeader()->fontMetrics().horizontalAdvance(table_.cell(column, 0));
      for (const QString& text : typicalTexts(column))
        needed = std::max(needed, StringGrid1->fontMetrics().horizontalAdvance(text));
      for (int row = 1; row <= ChannelTable::kChannels; ++row)
        needed = std::max(needed,
                          StringGrid1->fontMetrics().horizontalAdvance(table_.cell(column, row)));
      StringGrid1->setColumnWidth(column - 1, std::max(kDesignColumnWidths[column], needed + 12));
    }
    updateCorner();
    StringGrid1->updateGeometry();
  };
  // The corner label must exist by now, because fitColumns ends by updating it.
  fitColumns();
  connect(&table, &QAbstractItemModel::headerDataChanged, this, fitColumns);
  connect(&table, &QAbstractItemModel::dataChanged, this, fitColumns);
  connect(StringGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, &editor_,
          &ChannelEditor::gridScrolled);
  connect(StringGrid1->verticalScrollBar(), &QScrollBar::valueChanged, &editor_,
          &ChannelEditor::gridScrolled);
  // Starts on the first channel without a click action: the in-place widgets are not connected
  // yet, so a request from the editor would reach none of them.
  StringGrid1->selectQuietly(table.indexOfCell(1, 1));
}

// What a column can hold in the current language, so that reading a radio does not widen it.
QStringList Tchannel::typicalTexts(int column) const {
  // The words depend on the editor's current language, so they are fetched anew on each call;
  // fitColumns calls again whenever a header changes.
  const DisplayWords& words = editor_.displayWords();
  switch (column) {
    case ChannelTable::RxFrequencyColumn:
    case ChannelTable::TxFrequencyColumn:
      return {QStringLiteral("888.88888")};
    case ChannelTable::RxToneColumn:
    case ChannelTable::TxToneColumn:
      return {QStringLiteral("D888N"), QStringLiteral("888.8"), words.off};
    case ChannelTable::PowerColumn:
      return {words.high, words.mid, words.low};
    case ChannelTable::BandwidthColumn:
      return {words.wide, words.narrow};
    default:
      return {words.on, words.off};
  }
}

void Tchannel::updateCorner() {
  corner_->setText(table_.cell(ChannelTable::NumberColumn, 0));
  const int frame = StringGrid1->frameWidth();
  // The label is in no layout, so its place is set by hand, inside the frame and as large as the
  // two headers' meeting corner. It has to be set again whenever either header changes size.
  corner_->setGeometry(frame, frame, StringGrid1->verticalHeader()->width(),
                       StringGrid1->horizontalHeader()->height());
  corner_->raise();
}

void Tchannel::buildEditors() {
  QWidget* viewport = StringGrid1->viewport();
  Edit1 = new QLineEdit(viewport);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit3 = new QLineEdit(viewport);
  Edit3->setObjectName(QStringLiteral("Edit3"));
  ComboBox1 = new QComboBox(viewport);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setEditable(true);
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  ComboBox1->setMaxVisibleItems(16);
  for (QLineEdit* edit : {Edit1, Edit3, ComboBox1->lineEdit()}) {
    edit->setAlignment(Qt::AlignCenter);
    edit->installEventFilter(this);
  }
  // The chooser holds the focus and hands keys straight to its text box, past that box's
  // filters: the chooser's keys are filtered on the chooser itself.
  ComboBox1->installEventFilter(this);
  mirror(Edit1, editor_.frequencyEditor);
  mirror(Edit3, editor_.toneEditor);
  mirror(ComboBox1, editor_.toneChooser);

  connect(Edit1, &QLineEdit::textEdited, this,
          [this](const QString& text) { editor_.frequencyEditor.setText(text); });
  connect(Edit3, &QLineEdit::textEdited, this,
          [this](const QString& text) { editor_.toneEditor.setText(text); });
  auto chooseTone = [this](const QString& text) {
    editor_.toneChooser.setText(text);
    editor_.toneChosen();
  };
  connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, chooseTone);
  connect(ComboBox1, &QComboBox::textActivated, this, chooseTone);
}

// Carries state to widget only; the way back runs through the textEdited connections and
// filterKey(). For a combo box, text and caret go to its inner line edit, while visibility, focus
// and position go to the box itself.
void Tchannel::mirror(QWidget* widget, InPlaceEditor& state) {
  widget->setVisible(state.isVisible());
  auto* lineEdit = qobject_cast<QLineEdit*>(widget);
  auto* combo = qobject_cast<QComboBox*>(widget);
  if (combo) lineEdit = combo->lineEdit();
  connect(&state, &InPlaceEditor::visibilityChanged, widget, [this, widget](bool visible) {
    // A focused widget that is hidden hands the focus on as Tab would, and the grid takes Tab
    // for a move to the next cell and its click action; the grid takes the focus first instead.
    if (!visible && widget->isAncestorOf(QApplication::focusWidget()))
      StringGrid1->setFocus(Qt::OtherFocusReason);
    widget->setVisible(visible);
  });
  connect(&state, &InPlaceEditor::placed, widget,
          [this, widget](int column, int row) { place(widget, column, row); });
  connect(&state, &InPlaceEditor::focusRequested, widget, [widget] { widget->setFocus(); });
  connect(&state, &InPlaceEditor::cursorPositionRequested, lineEdit,
          [lineEdit](int position) { lineEdit->setCursorPosition(position); });
  connect(&state, &InPlaceEditor::textChanged, widget, [lineEdit, combo](const QString& text) {
    // Setting the same text again would move the caret to the end while the user is typing in the
    // middle.
    if (lineEdit->text() == text) return;
    const QSignalBlocker blocker(combo ? static_cast<QObject*>(combo) : lineEdit);
    lineEdit->setText(text);
  });
  if (combo) {
    auto fill = [combo, &state](const QStringList& entries) {
      const QSignalBlocker blocker(combo);
      combo->clear();
      combo->addItems(entries);
      // Clearing and refilling the list makes Qt replace the edit text, with the first entry if
      // there is one, so the state's text is put back last.
      combo->setEditText(state.text());
    };
    fill(state.entries());
    connect(&state, &InPlaceEditor::entriesChanged, combo, fill);
  }
}

void Tchannel::place(QWidget* widget, int column, int row) {
  const QRect cell = StringGrid1->visualRect(table_.indexOfCell(column, row));
  widget->setGeometry(cell);
  widget->raise();
}

bool Tchannel::eventFilter(QObject* watched, QEvent* event) {
  const bool isEdit1 = watched == Edit1;
  const bool isEdit3 = watched == Edit3;
  const bool isChooser = watched == ComboBox1 || watched == ComboBox1->lineEdit();
  switch (event->type()) {
    case QEvent::KeyPress:
      return filterKey(watched, static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
      if (isEdit1) editor_.frequencyKeyReleased();
      if (isEdit3) editor_.toneKeyReleased();
      return false;
    case QEvent::FocusOut: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // Losing activation or opening the chooser's list is not leaving the editor.
      if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
      if (isEdit3) editor_.toneEditorLeft();
      if (isChooser && !ComboBox1->hasFocus() && !ComboBox1->view()->isVisible())
        editor_.toneChooserLeft();
      return false;
    }
    case QEvent::MouseButtonDblClick:
      if (isEdit3) editor_.toneEditorDoubleClicked();
      return false;
    default:
      return false;
  }
}

bool Tchannel::filterKey(QObject* watched, QKeyEvent* event) {
  // Delete and the caret keys edit the text rather than enter a character.
  if (event->key() == Qt::Key_Delete) return false;
  const QChar character = keyCharacter(event);
  if (character.isNull()) return false;  // navigation keys reach the editor unfiltered
  const bool isChooser = watched == ComboBox1 || watched == ComboBox1->lineEdit();
  QLineEdit* lineEdit = isChooser ? ComboBox1->lineEdit() : static_cast<QLineEdit*>(watched);
  InPlaceEditor& state = watched == Edit1   ? editor_.frequencyEditor
                         : watched == Edit3 ? editor_.toneEditor
                                            : editor_.toneChooser;
  const KeyVerdict verdict = watched == Edit1   ? editor_.frequencyKeyPressed(character)
                             : watched == Edit3 ? editor_.toneKeyPressed(character)
                                                : editor_.toneChooserKeyPressed(character);
  if (!verdict.passes || character == ChannelEditor::kEnter) return true;
  if (character == ChannelEditor::kBackspace) return false;
  const int kept = int(lineEdit->text().size() - lineEdit->selectedText().size());
  if (kept >= state.maxLength()) return true;
  lineEdit->insert(QString(verdict.character));
  state.setText(lineEdit->text());
  if (isChooser) editor_.toneChosen();
  return true;
}

void Tchannel::buildButtons() {
  auto makeButton = [this](const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::TabFocus);
    return button;
  };
  Button2 = makeButton("Button2", QStringLiteral("全部删除"));
  Button3 = makeButton("Button3", QStringLiteral("信道上移"));
  Button4 = makeButton("Button4", QStringLiteral("信道下移"));
  Button5 = makeButton("Button5", QStringLiteral("信道删除"));
  connect(Button2, &QPushButton::clicked, this, &Tchannel::confirmDeleteAll);
  connect(Button3, &QPushButton::clicked, &editor_, &ChannelEditor::moveChannelUp);
  connect(Button4, &QPushButton::clicked, &editor_, &ChannelEditor::moveChannelDown);
  connect(Button5, &QPushButton::clicked, &editor_, &ChannelEditor::deleteChannel);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {Button2, Button3, Button4, Button5}) buttons->addWidget(button);
  StringGrid1->setFocusAfter(Button2);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(StringGrid1, 1);
  layout->addLayout(buttons);
}

void Tchannel::confirmDeleteAll() {
  const auto answer = QMessageBox::warning(this, wording(Wording::DeleteAllCaption),
                                           wording(Wording::DeleteAllQuestion),
                                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  if (answer == QMessageBox::Yes) editor_.deleteAll();
}

void Tchannel::FormDeactivate() {
  editor_.windowDeactivated();
}

void Tchannel::setMessageTexts(const LanguageTable& texts) {
  messageTexts_ = texts;
}

// The message in the current language: the channel, the column's header and the text fill the
// language's wording; without a language file it is worded in English.
QString Tchannel::messageText(const EditorMessage& message) const {
  // Message id 0 takes text 300 and id 4 takes text 304, so reordering the ids would pair messages
  // with the wrong wording.
  const int number = kFirstEditorMessageText + int(message.id);
  const QString wording = messageTexts_.text(number);
  if (wording.isEmpty()) return message.englishText();
  // The first arg() fills the lowest-numbered marker with the channel. The second fills the next
  // two in a single pass, so a "%1" inside the header or the message text is not mistaken for a
  // marker. A wording must therefore number the channel lowest, then the column, then the text.
  return wording.arg(message.row).arg(table_.cell(message.column, 0), message.text);
}

void Tchannel::showMessage(const EditorMessage& message) {
  // Anything that is not an error goes out as a signal and does not interrupt the user; an error
  // box holds this call until it is closed.
  if (!message.isError()) return emit statusMessage(messageText(message));
  QMessageBox::warning(this, windowTitle(), messageText(message));
}

}  // namespace q5
