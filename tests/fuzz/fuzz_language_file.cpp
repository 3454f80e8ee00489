// A language file's contents: every line is read or skipped with a note, and no text a window
// receives is longer than the program allows or cut inside a character.
#include "FuzzSupport.h"
#include "lang/LanguageFile.h"

using namespace q5;

namespace {

constexpr char kTarget[] = "fuzz_language_file";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  q5fuzz::silenceQtMessages();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = q5fuzz::bytesOf(data, size);
  const LanguageTable table = parseLanguageText(input);
  for (int number : table.numbers()) {
    const QString text = table.text(number);
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() > LanguageTable::kMaxTextBytes) {
      q5fuzz::fail(kTarget, QStringLiteral("text %1 is %2 bytes long").arg(number).arg(utf8.size()),
                   input);
    }
    // Lines that are not UTF-8 are skipped, so a replacement character comes from the file.
    if (text.contains(QChar::ReplacementCharacter) && !input.contains("\xEF\xBF\xBD")) {
      q5fuzz::fail(kTarget, QStringLiteral("text %1 is cut inside a character").arg(number), input);
    }
  }
  displayWordsFrom(table);
  messageTextsFrom(table);
  return 0;
}
