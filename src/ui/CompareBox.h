#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QTextEdit;

namespace q5 {

struct FileComparison;

// File > Compare with: the differences between the screen and a file, one line each, in a text
// the user can read and copy but not change, under the two sides named in the order that each
// difference reads them. Long lines wrap at the window's width. It stays open beside the grid,
// whose differing cells are marked.
class TCompareBox : public QDialog {
  Q_OBJECT
 public:
  explicit TCompareBox(QWidget* parent = nullptr);

  // Shows the comparison's title, sides and lines, in front.
  void showComparison(const FileComparison& comparison);
  // The differences as the text shows them and a copy gives them, one line each.
  QString shownDifferences() const;

  QLabel* sidesLabel;
  QTextEdit* differenceText;
  QDialogButtonBox* buttons;
};

}  // namespace q5
