#include "lang/ChannelWords.h"

#include <QStringList>
#include <type_traits>
#include <utility>

#include "cells/ChannelFields.h"
#include "cells/TextForms.h"
#include "lang/Texts.h"

namespace q5 {

namespace {

using Word = QString DisplayWords::*;

// The words of all three languages, as the language files hold them.
QStringList wordsOfLanguages(Word word) {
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

template <typename T>
using Choices = QList<std::pair<T, Word>>;

// The words of each kind of word field, in list order.
const Choices<bool>& choicesOf(const ChannelField<bool>&) {
  static const Choices<bool> choices{{true, &DisplayWords::on}, {false, &DisplayWords::off}};
  return choices;
}
const Choices<Power>& choicesOf(const ChannelField<Power>&) {
  static const Choices<Power> choices{{Power::High, &DisplayWords::high},
                                      {Power::Mid, &DisplayWords::mid},
                                      {Power::Low, &DisplayWords::low}};
  return choices;
}
const Choices<Bandwidth>& choicesOf(const ChannelField<Bandwidth>&) {
  static const Choices<Bandwidth> choices{{Bandwidth::Wide, &DisplayWords::wide},
                                          {Bandwidth::Narrow, &DisplayWords::narrow}};
  return choices;
}
const Choices<CompanderScrambler>& choicesOf(const ChannelField<CompanderScrambler>&) {
  static const Choices<CompanderScrambler> choices{
      {CompanderScrambler::Off, &DisplayWords::off},
      {CompanderScrambler::Compander, &DisplayWords::compander},
      {CompanderScrambler::Scrambler, &DisplayWords::scrambler}};
  return choices;
}

// How a value is written in the grid.
struct Writing {
  const DisplayWords& words;
  QChar separator;

  QString operator()(qint64 tensOfHertz) const { return formatFrequency(tensOfHertz, separator); }
  QString operator()(const Tone& tone) const {
    switch (tone.kind) {
      case Tone::Kind::Ctcss:
        return formatCtcss(tone.code, separator);
      case Tone::Kind::Dcs:
        return formatDcs(tone.code, tone.inverted);
      case Tone::Kind::None:
        break;
    }
    return words.off;
  }
  template <typename T>
  QString operator()(const T& value) const {
    for (const auto& [choice, word] : choicesOf(ChannelField<T>())) {
      if (choice == value) return words.*word;
    }
    return QString();
  }
};

template <typename T>
QString shownField(const ChannelField<T>& field, const Writing& writing) {
  if (!field.text.isEmpty()) return field.text;
  return field.value ? writing(*field.value) : QString();
}

// A text is kept unless its value is written exactly so.
template <typename T>
ChannelField<T> keptUnlessWritten(const QString& text, std::optional<T> value,
                                  const Writing& writing) {
  if (value && text == writing(*value)) return ChannelField<T>::of(*value);
  return ChannelField<T>::verbatim(text, value);
}

// How a text is read in the grid.
struct Reading {
  const DisplayWords& current;
  QChar separator;

  Writing writing() const { return {current, separator}; }

  void operator()(ChannelField<qint64>& field, const QString& text) const {
    field = text.isEmpty() ? ChannelField<qint64>()
                           : keptUnlessWritten(text, frequencyOfText(text), writing());
  }
  void operator()(ChannelField<Tone>& field, const QString& text) const {
    if (text.isEmpty()) {
      field = {};
    } else if (isOffWord(text.trimmed())) {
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
    for (const auto& [choice, word] : choicesOf(field)) {
      if (!(current.*word).isEmpty() && text == current.*word) {
        field = ChannelField<T>::of(choice);
        return;
      }
    }
    for (const auto& [choice, word] : choicesOf(field)) {
      if (!wordsOfLanguages(word).contains(text)) continue;
      field = (current.*word).isEmpty() ? ChannelField<T>::verbatim(text, choice)
                                        : ChannelField<T>::of(choice);
      return;
    }
    field = ChannelField<T>::verbatim(text);
  }

  bool isOffWord(const QString& text) const {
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
  withField(channel, column, [&](const auto& field) {
    text = shownField(field, Writing{words, separator});
  });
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

Channel channelOfCells(const ChannelCells& cells, QChar separator, const DisplayWords& current) {
  Channel channel;
  for (int column = ChannelColumns::RxFrequencyColumn; column <= ChannelColumns::kLastColumn;
       ++column)
    setCellOfChannel(channel, column, cells[size_t(column)], separator, current);
  return channel;
}

Channel withFrequenciesAsShown(Channel channel, QChar separator) {
  const Writing writing{englishWords(), separator};
  for (ChannelField<qint64>* field : {&channel.rxFrequency, &channel.txFrequency}) {
    if (field->text.isEmpty() && field->value) field->text = writing(*field->value);
  }
  return channel;
}

QStringList columnWords(int column, const DisplayWords& words) {
  QStringList list;
  if (column < ChannelColumns::PowerColumn) return list;
  const Channel channel;
  withField(channel, column, [&](const auto& field) {
    using Field = std::decay_t<decltype(field)>;
    if constexpr (!std::is_same_v<Field, ChannelField<qint64>> &&
                  !std::is_same_v<Field, ChannelField<Tone>>) {
      for (const auto& choice : choicesOf(field)) list << words.*(choice.second);
    }
  });
  return list;
}

const DisplayWords& englishWords() {
  static const DisplayWords words{"OFF",  "ON",     "High", "Mid",      "Low",
                                  "Wide", "Narrow", "Comp", "scrambler"};
  return words;
}

bool isGridWord(int column, const QString& text) {
  for (const WordRule& rule : wordRules()) {
    if (column >= rule.firstColumn && column <= rule.lastColumn &&
        wordsOfLanguages(rule.word).contains(text))
      return true;
  }
  return false;
}

ChannelCells newChannelCells(const DisplayWords& words) {
  return cellsOfChannel(newChannel(), words, QLatin1Char('.'));
}

}  // namespace q5
