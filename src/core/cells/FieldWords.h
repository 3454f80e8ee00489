#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

#include "cells/ChannelFields.h"
#include "cells/TextForms.h"
#include "values/Channel.h"

namespace q5 {

// The words a channel's word fields are written in, by what they say. Each language has its text
// for each (lang's DisplayWords); the English texts are also how messages about the radio's own
// values name them, in any language.
enum class FieldWord { Off, On, High, Mid, Low, Wide, Narrow, Compander, Scrambler };

template <typename T>
using WordChoices = QList<std::pair<T, FieldWord>>;

// The words of each kind of word field, in list order.
const WordChoices<bool>& wordChoices(const ChannelField<bool>&);
const WordChoices<Power>& wordChoices(const ChannelField<Power>&);
const WordChoices<Bandwidth>& wordChoices(const ChannelField<Bandwidth>&);
const WordChoices<CompanderScrambler>& wordChoices(const ChannelField<CompanderScrambler>&);

// A word as the English language file writes it ("OFF", "High", "Comp").
QString englishWord(FieldWord word);

// How the grid writes a field's value: frequencies and CTCSS tones with the separator, DCS
// codes as "D023N", no tone as the off word, the other values as their words; `wordText` gives
// each word's text.
template <typename WordText>
struct FieldWriting {
  WordText wordText;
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
    return wordText(FieldWord::Off);
  }
  template <typename T>
  QString operator()(const T& value) const {
    for (const auto& [choice, word] : wordChoices(ChannelField<T>())) {
      if (choice == value) return wordText(word);
    }
    return QString();
  }
};

template <typename WordText>
FieldWriting(WordText, QChar) -> FieldWriting<WordText>;

// A field as the grid shows it: the text it came as, else its value written so.
template <typename T, typename Writing>
QString shownField(const ChannelField<T>& field, const Writing& writing) {
  if (!field.text.isEmpty()) return field.text;
  return field.value ? writing(*field.value) : QString();
}

// A channel's cell of column 1 to 12 in English words with a point: how messages about the
// radio's values show it, whatever the language.
QString englishCellOf(int column, const Channel& channel);
// The words a word column (5 to 12) takes, in list order, each as `wordText` gives it; none for
// the other columns.
template <typename WordText>
QStringList columnWordsOf(int column, WordText wordText) {
  QStringList list;
  if (column < ChannelColumns::PowerColumn) return list;
  const Channel channel;
  withField(channel, column, [&](const auto& field) {
    using Field = std::decay_t<decltype(field)>;
    if constexpr (!std::is_same_v<Field, ChannelField<qint64>> &&
                  !std::is_same_v<Field, ChannelField<Tone>>) {
      for (const auto& choice : wordChoices(field)) list << wordText(choice.second);
    }
  });
  return list;
}
// The same in English.
QStringList englishColumnWords(int column);

}  // namespace q5
