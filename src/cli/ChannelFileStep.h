#pragma once

#include <QString>

namespace q5 {

class Session;

namespace cli {

struct FileStepResult {
  bool ok = false;
  // What was wrong and where: the file, and the line for a file that cannot be read.
  QString message;
};

// Save of the main window: the channel file of what the session holds (model, band, function
// settings and the 16 channel rows), in the settings file's code page with CR LF line ends.
FileStepResult saveChannelFile(Session& session, const QString& path);
// Open of the main window: applies a channel file to the session. A file that the program would
// not load is refused with the line that stops it.
FileStepResult openChannelFile(Session& session, const QString& path);

}  // namespace cli
}  // namespace q5
