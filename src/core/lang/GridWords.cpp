/*
 * Translates the display words in channel grid rows by looking each cell up in one table of rules.
 * A rule ties a column range and its known words to a DisplayWords field, so convertRowWords() and
 * isGridWord() recognise the same words. newChannelCells() writes words of the current language
 * directly.
 */
#include "lang/GridWords.h"

#include <QStringList>

#include "cells/ChannelCells.h"
#include "lang/Texts.h"

namespace q5 {

namespace {

struct WordRule {
  int firstColumn;
  int lastColumn;
  QStringList recognised;
  // A pointer to member, so the shared rules hold no language and the word is picked from the
  // DisplayWords of each call.
  QString DisplayWords::*replacement;
};

// The words of all three languages, as the language files hold them.
const QList<WordRule>& wordRules() {
  // A language's own word must be listed too, or a converted cell could not be converted again.
  // Within a column no word may stand in two rules, because later rules see the replaced cell.
  static const QList<WordRule> rules = {
      {2, 2, {"禁用", "OFF"}, &DisplayWords::off},
      {4, 4, {"禁用", "OFF"}, &DisplayWords::off},
      {5, 5, {"高功率", "High"}, &DisplayWords::high},
      {5, 5, {"中功率", "Mid"}, &DisplayWords::mid},
      {5, 5, {"低功率", "Low"}, &DisplayWords::low},
      {6, 6, {"窄带", "Narrow", "窄帶"}, &DisplayWords::narrow},
      {6, 6, {"宽带", "Wide", "寬帶"}, &DisplayWords::wide},
      {7, 11, {"禁用", "OFF"}, &DisplayWords::off},
      {7, 11, {"启用", "ON", "啟用"}, &DisplayWords::on},
      {12, 12, {"禁用", "OFF"}, &DisplayWords::off},
      {12, 12, {"压扩", "Comp", "壓擴"}, &DisplayWords::compander},
      {12, 12, {"扰频", "scrambler", "擾頻"}, &DisplayWords::scrambler},
  };
  return rules;
}

}  // namespace

int convertRowWords(ChannelCells& cells, const DisplayWords& words) {
  int changed = 0;
  for (const WordRule& rule : wordRules()) {
    for (int column = rule.firstColumn; column <= rule.lastColumn; ++column) {
      const QString cell = cells[column];
      if (!rule.recognised.contains(cell)) continue;
      const QString& word = words.*rule.replacement;
      // With "禁用" as the off word, "OFF" counts as a change and "禁用" does not.
      if (cell != word) ++changed;
      cells[column] = word;
    }
  }
  return changed;
}

// The column matters: "High" is a word in column 5 but not in column 4.
bool isGridWord(int column, const QString& text) {
  for (const WordRule& rule : wordRules()) {
    if (column >= rule.firstColumn && column <= rule.lastColumn && rule.recognised.contains(text))
      return true;
  }
  return false;
}

ChannelCells newChannelCells(const DisplayWords& words) {
  ChannelCells cells;
  cells[ChannelColumns::RxToneColumn] = words.off;
  cells[ChannelColumns::TxToneColumn] = words.off;
  cells[ChannelColumns::PowerColumn] = words.high;
  cells[ChannelColumns::BandwidthColumn] = words.wide;
  cells[ChannelColumns::FirstOptionColumn] = words.on;
  cells[ChannelColumns::FirstOptionColumn + 1] = words.off;
  cells[ChannelColumns::FirstOptionColumn + 2] = words.on;
  cells[ChannelColumns::FirstOptionColumn + 3] = words.off;
  cells[ChannelColumns::PttIdColumn] = words.off;
  cells[ChannelColumns::CompanderColumn] = words.off;
  return cells;
}

}  // namespace q5
