/*
 * Converts a Channel to the texts of a grid row and back. On the way out, withField picks the
 * column's field and shownField writes it with words taken from DisplayWords through memberOf. On
 * the way back, withField hands the field to Reading, whose overload for the field's type applies
 * the rules for a frequency, a tone or a word. Frequencies and tones keep their text when their
 * value would be written differently, so a row can be read and shown again unchanged.
 */
#include "lang/ChannelWords.h"

#include <QStringList>
#include <type_traits>
#include <utility>

#include "cells/ChannelFields.h"
#include "cells/FieldWords.h"
#include "cells/TextForms.h"
#include "lang/Texts.h"

namespace q5 {

namespace {

using Word = QString DisplayWords::*;

// The words of all three languages, as the language files hold them.
QStringList wordsOfLanguages(Word word) {
  // Where only two texts are listed, two of the languages write the word alike.
  if (word == &DisplayWords::off) return {"禁用", "OFF"};
  if (word == &DisplayWords::on) return {"启用", "ON", "啟用"};
  if (word == &DisplayWords::high) return {"高功率", "High"};
  if (word == &DisplayWords::mid) return {"中功率", "Mid"};
  if (word == &DisplayWords::low) return {"低功率", "Low"};
  if (word == &DisplayWords::wide) return {"宽带", "Wide", "寬帶"};
  if (word == &DisplayWords::narrow) return {"窄带", "Narrow", "窄帶"};
  if (word == &DisplayWords::compander) return {"压扩", "Comp", "壓擴"};
  return {"扰频", "scrambler", "擾頻"};
}

// The text of each word in a language's words.
Word memberOf(FieldWord word) {
  switch (word) {
    case FieldWord::Off:
      return &DisplayWords::off;
    case FieldWord::On:
      return &DisplayWords::on;
    case FieldWord::High:
      return &DisplayWords::high;
    case FieldWord::Mid:
      return &DisplayWords::mid;
    case FieldWord::Low:
      return &DisplayWords::low;
    case FieldWord::Wide:
      return &DisplayWords::wide;
    case FieldWord::Narrow:
      return &DisplayWords::narrow;
    case FieldWord::Compander:
      return &DisplayWords::compander;
    case FieldWord::Scrambler:
      // Scrambler uses the return after the switch, so the function returns a member on every
      // path.
      break;
  }
  return &DisplayWords::scrambler;
}

// A word's text in these words.
struct WordsText {
  // A reference, not a copy: the words must outlive this object and any Writing made from it.
  const DisplayWords& words;
  QString operator()(FieldWord word) const { return words.*memberOf(word); }
};

// How a value is written in the grid in these words.
using Writing = FieldWriting<WordsText>;

Writing writingIn(const DisplayWords& words, QChar separator) {
  return Writing{WordsText{words}, separator};
}

// A text is kept unless its value is written exactly so.
template <typename T>
ChannelField<T> keptUnlessWritten(const QString& text, std::optional<T> value,
                                  const Writing& writing) {
  // The value is written back and compared with the text. With a point separator "435,12500"
  // differs from what its value gives, so the text is kept beside the value; a text without a
  // value is kept alone.
  if (value && text == writing(*value)) return ChannelField<T>::of(*value);
  return ChannelField<T>::verbatim(text, value);
}

// How a text is read in the grid.
struct Reading {
  const DisplayWords& current;
  QChar separator;

  Writing writing() const { return writingIn(current, separator); }

  // For frequency and tone fields the compiler prefers these two plain overloads to the template
  // below, which takes the other field types.
  void operator()(ChannelField<qint64>& field, const QString& text) const {
    field = text.isEmpty() ? ChannelField<qint64>()
                           : keptUnlessWritten(text, frequencyOfText(text), writing());
  }
  void operator()(ChannelField<Tone>& field, const QString& text) const {
    if (text.isEmpty()) {
      field = {};
    } else if (isOffWord(text.trimmed())) {
      // A padded off word such as " OFF " means no tone but keeps its text, as does an off word
      // read while the current words have none.
      const bool readsAsWord = text == text.trimmed() && !current.off.isEmpty();
      field = readsAsWord ? ChannelField<Tone>::of(Tone::none())
                          : ChannelField<Tone>::verbatim(text, Tone::none());
    } else {
      field = keptUnlessWritten(text, toneOfText(text).tone, writing());
    }
  }
  // A word of the current words or of a language is its value, kept as written only while the
  // current words have no word for it.
  template <typename T>
  void operator()(ChannelField<T>& field, const QString& text) const {
    field = {};
    if (text.isEmpty()) return;
    // The current words are tried for every choice before any other language's, so a current word
    // wins even if another language uses the same text for a different choice.
    for (const auto& [choice, word] : wordChoices(field)) {
      const QString& own = current.*memberOf(word);
      if (!own.isEmpty() && text == own) {
        field = ChannelField<T>::of(choice);
        return;
      }
    }
    for (const auto& [choice, word] : wordChoices(field)) {
      // "寬帶" read while the current word is "Wide" becomes the wide value and is shown as "Wide"
      // afterwards.
      if (!wordsOfLanguages(memberOf(word)).contains(text)) continue;
      field = (current.*memberOf(word)).isEmpty() ? ChannelField<T>::verbatim(text, choice)
                                                  : ChannelField<T>::of(choice);
      return;
    }
    field = ChannelField<T>::verbatim(text);
  }

  bool isOffWord(const QString& text) const {
    // Without the isEmpty test, a text of blanks, trimmed to nothing, would count as off while no
    // language is loaded.
    return (!current.off.isEmpty() && text == current.off) ||
           wordsOfLanguages(&DisplayWords::off).contains(text);
  }
};

struct WordRule {
  int firstColumn;
  int lastColumn;
  Word word;
};

// Which words each column holds.
const QList<WordRule>& wordRules() {
  // Columns 1 and 3 have no rule, so isGridWord is false for them whatever the text. Columns 7 to
  // 11 share the off and on words.
  static const QList<WordRule> rules = {
      {2, 2, &DisplayWords::off},         {4, 4, &DisplayWords::off},
      {5, 5, &DisplayWords::high},        {5, 5, &DisplayWords::mid},
      {5, 5, &DisplayWords::low},         {6, 6, &DisplayWords::narrow},
      {6, 6, &DisplayWords::wide},        {7, 11, &DisplayWords::off},
      {7, 11, &DisplayWords::on},         {12, 12, &DisplayWords::off},
      {12, 12, &DisplayWords::compander}, {12, 12, &DisplayWords::scrambler},
  };
  return rules;
}

}  // namespace

QString cellOfChannel(int column, const Channel& channel, const DisplayWords& words,
                      QChar separator) {
  QString text;
  withField(channel, column,
            [&](const auto& field) { text = shownField(field, writingIn(words, separator)); });
  return text;
}

ChannelCells cellsOfChannel(const Channel& channel, const DisplayWords& words, QChar separator) {
  ChannelCells cells;
  for (int column = ChannelColumns::RxFrequencyColumn; column <= ChannelColumns::kLastColumn;
       ++column)
    cells[size_t(column)] = cellOfChannel(column, channel, words, separator);
  return cells;
}

void setCellOfChannel(Channel& channel, int column, const QString& text, QChar separator,
                      const DisplayWords& current) {
  withField(channel, column, [&](auto& field) { Reading{current, separator}(field, text); });
}

// Starts from a default Channel and sets its fields column by column, so nothing carries over from
// an earlier row.
Channel channelOfCells(const ChannelCells& cells, QChar separator, const DisplayWords& current) {
  Channel channel;
  for (int column = ChannelColumns::RxFrequencyColumn; column <= ChannelColumns::kLastColumn;
       ++column)
    setCellOfChannel(channel, column, cells[size_t(column)], separator, current);
  return channel;
}

// Works on its own copy, so the caller's channel is unchanged. A frequency that already has a text
// keeps it, and one without a value stays empty.
Channel withFrequenciesAsShown(Channel channel, QChar separator) {
  const Writing writing = writingIn(englishWords(), separator);
  for (ChannelField<qint64>* field : {&channel.rxFrequency, &channel.txFrequency}) {
    if (field->text.isEmpty() && field->value) field->text = writing(*field->value);
  }
  return channel;
}

QStringList columnWords(int column, const DisplayWords& words) {
  return columnWordsOf(column, WordsText{words});
}

const DisplayWords& englishWords() {
  static const DisplayWords words = [] {
    DisplayWords english;
    // Each FieldWord has to be listed here, or its English word is not filled in.
    for (const FieldWord word :
         {FieldWord::Off, FieldWord::On, FieldWord::High, FieldWord::Mid, FieldWord::Low,
          FieldWord::Wide, FieldWord::Narrow, FieldWord::Compander, FieldWord::Scrambler})
      english.*memberOf(word) = englishWord(word);
    return english;
  }();
  return words;
}

// The text must match exactly: "ON" is a word of column 8 but not of column 5, and " ON" is a word
// of neither.
bool isGridWord(int column, const QString& text) {
  for (const WordRule& rule : wordRules()) {
    if (column >= rule.firstColumn && column <= rule.lastColumn &&
        wordsOfLanguages(rule.word).contains(text))
      return true;
  }
  return false;
}

ChannelCells newChannelCells(const DisplayWords& words) {
  // The separator has no effect here, since a new channel has no frequencies and no tones to
  // write.
  return cellsOfChannel(newChannel(), words, QLatin1Char('.'));
}

}  // namespace q5
