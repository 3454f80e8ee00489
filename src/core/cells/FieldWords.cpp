/*
 * Pairs the values of word fields with words free of any language and gives those words their
 * English texts. The wordChoices overloads are picked by field type; FieldWriting searches the
 * list for a value's word, and columnWordsOf lists its words in order. Both get englishWord here,
 * so English cells and English choices agree.
 */
#include "cells/FieldWords.h"

namespace q5 {

// The parameter serves to pick the overload and its value is not read. The list is built on the
// first call, and the reference stays valid after it.
const WordChoices<bool>& wordChoices(const ChannelField<bool>&) {
  static const WordChoices<bool> choices{{true, FieldWord::On}, {false, FieldWord::Off}};
  return choices;
}

const WordChoices<Power>& wordChoices(const ChannelField<Power>&) {
  static const WordChoices<Power> choices{
      {Power::High, FieldWord::High}, {Power::Mid, FieldWord::Mid}, {Power::Low, FieldWord::Low}};
  return choices;
}

const WordChoices<Bandwidth>& wordChoices(const ChannelField<Bandwidth>&) {
  static const WordChoices<Bandwidth> choices{{Bandwidth::Wide, FieldWord::Wide},
                                              {Bandwidth::Narrow, FieldWord::Narrow}};
  return choices;
}

const WordChoices<CompanderScrambler>& wordChoices(const ChannelField<CompanderScrambler>&) {
  static const WordChoices<CompanderScrambler> choices{
      {CompanderScrambler::Off, FieldWord::Off},
      {CompanderScrambler::Compander, FieldWord::Compander},
      {CompanderScrambler::Scrambler, FieldWord::Scrambler}};
  return choices;
}

QString englishWord(FieldWord word) {
  switch (word) {
    case FieldWord::Off:
      return QStringLiteral("OFF");
    case FieldWord::On:
      return QStringLiteral("ON");
    case FieldWord::High:
      return QStringLiteral("High");
    case FieldWord::Mid:
      return QStringLiteral("Mid");
    case FieldWord::Low:
      return QStringLiteral("Low");
    case FieldWord::Wide:
      return QStringLiteral("Wide");
    case FieldWord::Narrow:
      return QStringLiteral("Narrow");
    case FieldWord::Compander:
      return QStringLiteral("Comp");
    case FieldWord::Scrambler:
      break;
  }
  // Reached for Scrambler; standing after the switch, it gives every path a return value.
  return QStringLiteral("scrambler");
}

// A field's own text wins over its value. Without one, a frequency of 46012500 reads "460.12500";
// a column outside 1 to 12 gives an empty text.
QString englishCellOf(int column, const Channel& channel) {
  QString text;
  withField(channel, column, [&](const auto& field) {
    text = shownField(field, FieldWriting{englishWord, QLatin1Char('.')});
  });
  return text;
}

QStringList englishColumnWords(int column) {
  return columnWordsOf(column, englishWord);
}

}  // namespace q5
