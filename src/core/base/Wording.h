#pragma once

#include <QHash>
#include <QMap>
#include <QString>

namespace q5 {

// The messages of every layer that a user reads, each by its number in the language files.
// WordingList.def gives each its name, number and English words. The English reads wherever no
// language is installed: in q5ctl, which stays in English for scripts, and in the tests.
enum class Wording : int {
#define Q5_WORDING(name, number, english) name = number,
#include "base/WordingList.def"
#undef Q5_WORDING
};

// The message in the language installed last; its English words where none is installed or the
// language lacks it. Safe from any thread: exchanges word their failures in worker threads.
QString wording(Wording message);

// Every message's English words, by number.
const QMap<int, QString>& englishWordings();

// Makes these texts, by number, the messages' words from now on; the numbers it lacks read in
// English. An empty table brings back the English.
void installWordings(const QHash<int, QString>& texts);

}  // namespace q5
