#pragma once

#include <QString>

#include "file/ChannelFile.h"

namespace q5 {

class Session;

// The outcome of Save, Open or New, with the message the main window shows when it failed.
struct ChannelFileResult {
  enum class Status {
    Done,
    // Open met a file that is not a channel file, or one saved for a model this program does not
    // have. Nothing was changed and, as the program has always done, nothing is said.
    Ignored,
    // Nothing was changed (Open) or written (Save); message says what was wrong and where.
    Failed,
  };
  Status status = Status::Done;
  QString message;

  bool done() const { return status == Status::Done; }
  static ChannelFileResult ok() { return {}; }
  static ChannelFileResult ignored() { return {Status::Ignored, {}}; }
  static ChannelFileResult failed(const QString& message) { return {Status::Failed, message}; }
};

// The save dialog's name for a file: a name typed without an extension gets ".tr19", so that
// the open dialog's filter shows the file afterwards.
QString withChannelFileExtension(const QString& path);

// What Save, Open and New do before anything else, and the windows run before showing their
// file dialogs: a frequency being typed into the grid is committed and its editor hidden.
void commitFrequencyEditor(Session& session);

// The screen's contents as a channel file: the model and band lists, the 25 settings of the
// function settings and columns 1 to 12 of the 16 grid rows.
ChannelFileContents collectChannelFile(const Session& session);

// What Save checks before it writes, which a read of the radio checks before its first frame:
// the path can take a save (see checkOutputFile) and the settings file's code page can write a
// channel file. Failed, with the message, when not.
ChannelFileResult checkChannelFileSave(const Session& session, const QString& path);

// Save: writes the screen's contents to path in the settings file's code page. The file is
// written beside the target and then put in its place (saveFileSafely), so a failed save leaves
// an existing file as it was; an existing file is replaced without a question. A path that is a
// device, a pipe or a folder is refused.
ChannelFileResult saveChannelFile(Session& session, const QString& path);

// Open: reads path and, only when the whole file is sound and names a model of the model list,
// applies it: selects the model (the language is loaded again), selects or adds the band, sets
// the caption, the 25 settings and the grid rows. Display words are taken as they stand in
// the file, untranslated. A path that is no regular file is refused without being opened.
ChannelFileResult openChannelFile(Session& session, const QString& path);

// Applies contents read from a channel file. Returns false, changing nothing, when the file's
// model position and text are not an entry of the model list.
bool applyChannelFile(Session& session, const ChannelFileContents& contents);

// New, once the user has answered Yes to messages().newQuestion: the grid's editors are hidden
// without committing, the channels emptied, the settings New resets set to their defaults, and
// the model selection run (which loads the language again). Model, band, rental function and
// the other settings keep their values.
void newChannelData(Session& session);

}  // namespace q5
