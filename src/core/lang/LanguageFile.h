#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

#include "lang/Texts.h"

namespace q5 {

// The numbered texts of one language file. A number the file does not hold reads as the empty
// text, which is what every caption, list entry and message then shows.
class LanguageTable {
 public:
  // The longest text, in bytes of its UTF-8 form, that a window receives; longer texts are cut.
  static constexpr int kMaxTextBytes = 253;

  QString text(int number) const { return texts_.value(number); }
  bool contains(int number) const { return texts_.contains(number); }
  // Every number the table holds, in ascending order.
  QList<int> numbers() const { return texts_.keys(); }
  int size() const { return int(texts_.size()); }
  bool isEmpty() const { return texts_.isEmpty(); }

  void setText(int number, const QString& text) { texts_.insert(number, text); }

  // What the reader had to skip or cut, one message per line of the file, for example
  // "eng_dll.lng line 12: no '=' after the text number; line skipped".
  const QStringList& problems() const { return problems_; }
  void addProblem(const QString& problem) { problems_.append(problem); }

 private:
  QMap<int, QString> texts_;
  QStringList problems_;
};

// Reads the numbered texts of a language file's contents: UTF-8 lines "number=text", "#"
// comment lines and blank lines. In a text "\t", "\r", "\n" and "\\" stand for a tab, a
// carriage return, a line feed and a backslash; everything after "=" is the text, blanks
// included. A line that cannot be read is skipped and noted in problems(); a number given twice
// keeps its last text. Each text is cut to kMaxTextBytes bytes, never inside a character.
LanguageTable parseLanguageText(const QByteArray& utf8);

// Finds "<baseName>.lng" in the first of searchDirs that holds it, with the name matched without
// regard to case ("CHA_DLL" finds cha_dll.lng), and reads it. A file that exists but cannot be
// read is reported and the search goes on. nullopt when no folder has a readable file: the
// caller then keeps the texts it has. Problems are prefixed with the file name and also logged.
std::optional<LanguageTable> loadLanguageFile(const QString& baseName,
                                              const QStringList& searchDirs);

// Where the language files are looked for, in order: the folder of the executable, "share/q5"
// beside the executable's folder, and the share folder of the prefix the program was built for.
QStringList languageSearchDirs();

// The base name of the language file of a language number: 1 "cha_dll" (Simplified Chinese),
// 2 "eng_dll" (English), 3 "ty" (Traditional Chinese); empty for any other number.
QString languageBaseName(int languageNumber);
// The language of q5ctl's words, which scripts read.
inline constexpr int kEnglishLanguage = 2;

// The most bytes a language file is read with: a generous bound, some ten times a file holding
// every text at its longest.
inline constexpr qint64 kMaxLanguageFileBytes = 4 * 1024 * 1024;

DisplayWords displayWordsFrom(const LanguageTable& table);
MessageTexts messageTextsFrom(const LanguageTable& table);
// The table's texts of the messages of every layer (base/Wording.h), to install.
QHash<int, QString> wordingsFrom(const LanguageTable& table);

}  // namespace q5
