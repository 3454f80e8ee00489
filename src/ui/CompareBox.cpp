#include "CompareBox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMimeData>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>

#include "session/ChannelSetLoading.h"

namespace q5 {

namespace {

// Shown between the two characters of each "->", so that a wrapped line never breaks an arrow
// apart; a copy of the text leaves it out.
constexpr QChar kWordJoiner(0x2060);
const QString kArrow = QStringLiteral("->");
const QString kJoinedArrow = QStringLiteral("-") + kWordJoiner + QStringLiteral(">");

// The differences' text, which copies as the lines were given.
class DifferenceText : public QTextEdit {
 public:
  using QTextEdit::QTextEdit;

 protected:
  QMimeData* createMimeDataFromSelection() const override {
    auto* data = new QMimeData;
    data->setText(textCursor().selection().toPlainText().remove(kWordJoiner));
    return data;
  }
};

// A line that wraps goes on indented under its start, so that each difference stands apart.
void indentWrappedLines(QTextEdit& text) {
  const qreal indent = 2 * text.fontMetrics().averageCharWidth();
  QTextBlockFormat hanging;
  hanging.setLeftMargin(indent);
  hanging.setTextIndent(-indent);
  QTextCursor all(text.document());
  all.select(QTextCursor::Document);
  all.mergeBlockFormat(hanging);
}

}  // namespace

TCompareBox::TCompareBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TCompareBox"));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  sidesLabel = new QLabel(this);
  sidesLabel->setObjectName(QStringLiteral("sidesLabel"));
  sidesLabel->setTextFormat(Qt::PlainText);
  sidesLabel->setWordWrap(true);
  QFont bold = sidesLabel->font();
  bold.setBold(true);
  sidesLabel->setFont(bold);
  differenceText = new DifferenceText(this);
  differenceText->setObjectName(QStringLiteral("differenceText"));
  differenceText->setReadOnly(true);
  differenceText->setAcceptRichText(false);
  differenceText->setLineWrapMode(QTextEdit::WidgetWidth);
  differenceText->setWordWrapMode(QTextOption::WordWrap);
  buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(sidesLabel);
  layout->addWidget(differenceText);
  layout->addWidget(buttons);
  resize(640, 320);
}

QString TCompareBox::shownDifferences() const {
  return differenceText->toPlainText().remove(kWordJoiner);
}

void TCompareBox::showComparison(const FileComparison& comparison) {
  setWindowTitle(comparison.title);
  sidesLabel->setText(comparison.sides);
  QString text = comparison.lines.join(QLatin1Char('\n'));
  differenceText->setPlainText(text.replace(kArrow, kJoinedArrow));
  indentWrappedLines(*differenceText);
  show();
  raise();
  activateWindow();
}

}  // namespace q5
