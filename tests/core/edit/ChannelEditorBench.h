#pragma once

#include <QString>
#include <QStringList>

#include "edit/ChannelEditor.h"
#include "edit/ChannelTable.h"
#include "lang/Texts.h"

namespace q5::test {

inline DisplayWords englishWords() {
  return {"Off", "On", "High", "Mid", "Low", "Wide", "Narrow", "Compander", "Scrambler"};
}

// A channel table with its editor, in English, with the given decimal separator and band.
struct ChannelEditorBench {
  explicit ChannelEditorBench(QChar separator = QLatin1Char('.'),
                              const QString& band = QStringLiteral("400-470MHz")) {
    editor.setDisplayWords(englishWords());
    editor.setDecimalSeparator(separator);
    editor.setBandText(band);
  }

  // Fills a row as a channel committed with the new-channel values.
  void putChannel(int row, const QString& frequency = QStringLiteral("435.12500")) {
    const QStringList texts = {frequency, "Off", frequency, "Off", "High", "Wide",
                               "On",      "Off", "On",      "Off", "Off",  "Off"};
    for (int column = 1; column <= 12; ++column) table.setCell(column, row, texts[column - 1]);
  }

  QStringList rowTexts(int row) const {
    QStringList texts;
    for (int column = 1; column <= 12; ++column) texts << table.cell(column, row);
    return texts;
  }

  // A mouse click on a cell: the grid asks before selecting, then reports the selection.
  void click(int column, int row) {
    editor.gridSelectingCell();
    editor.gridClicked(column, row);
  }

  // Types keys into one of the editors as its widget would: the editor's key filter decides; a
  // passing character is added at the end while the text is shorter than the typing limit,
  // Backspace takes off the last one; the tone chooser reports its changed text; then the key
  // goes up in the editor (after Enter it goes up in the grid, which has the focus by then).
  void type(InPlaceEditor& box, const QString& keys) {
    for (QChar key : keys) {
      const KeyVerdict verdict = &box == &editor.frequencyEditor ? editor.frequencyKeyPressed(key)
                                 : &box == &editor.toneEditor    ? editor.toneKeyPressed(key)
                                                              : editor.toneChooserKeyPressed(key);
      const bool enter = key == ChannelEditor::kEnter;
      if (verdict.passes && !enter) {
        QString text = box.text();
        if (key == ChannelEditor::kBackspace) {
          text.chop(1);
        } else if (box.maxLength() <= 0 || text.size() < box.maxLength()) {
          text += verdict.character;
        }
        const bool changed = text != box.text();
        box.setText(text);
        if (changed && &box == &editor.toneChooser) editor.toneChosen();
      }
      if (enter) continue;
      if (&box == &editor.frequencyEditor) editor.frequencyKeyReleased();
      if (&box == &editor.toneEditor) editor.toneKeyReleased();
    }
  }

  ChannelTable table;
  ChannelEditor editor{table};
};

}  // namespace q5::test
