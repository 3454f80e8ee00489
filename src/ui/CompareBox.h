#pragma once

#include <QDialog>

class QPlainTextEdit;
class QDialogButtonBox;

namespace q5 {

// File > Compare with: the differences between the screen and a file, one line each, in a text
// the user can read and copy but not change. It stays open beside the grid, whose differing
// cells are marked.
class TCompareBox : public QDialog {
  Q_OBJECT
 public:
  explicit TCompareBox(QWidget* parent = nullptr);

  // Shows the lines under the title, in front.
  void showDifferences(const QString& title, const QStringList& lines);

  QPlainTextEdit* differenceText;
  QDialogButtonBox* buttons;
};

}  // namespace q5
