#pragma once

#include <QString>

namespace q5 {

class Session;

namespace cli {

struct FileStepResult {
  bool ok = false;
  // What was wrong and where: the file, and the line for a file that cannot be read. After a
  // sound Open, what the user should know (words converted, values marked), often empty.
  QString message;
};

// What Save would refuse before writing: a path that cannot take a save, a code page that cannot
// write a channel file.
FileStepResult checkChannelFileOutput(const Session& session, const QString& path);
// Save of the main window: the channel file of what the session holds.
FileStepResult saveChannelFile(Session& session, const QString& path);
// Open of the main window. A file that the program leaves alone without a word (not a channel
// file, or one for a model the program does not have) is refused here with the line that
// stops it.
FileStepResult openChannelFile(Session& session, const QString& path);

}  // namespace cli
}  // namespace q5
