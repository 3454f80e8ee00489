#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "base/Result.h"
#include "file/ChannelFile.h"

namespace q5 {

class FunctionSettings;
class Session;

// Save and Open fail with a Problem whose text() is the message the main window shows: what was
// wrong, under a head that names the file and says that nothing was changed (Open) or written
// (Save).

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
// channel file.
Done checkChannelFileSave(const Session& session, const QString& path);

// What start-up says when no channel file can be opened or saved in the settings file's code
// page (one this system cannot convert, or one that does not write plain lines): the reason and
// how to choose another. Empty when channel files can be used.
QString channelFileCodePageNotice(const Session& session);

// Save: writes the screen's contents to path in the settings file's code page. The file is
// written beside the target and then put in its place (saveFileSafely), so a failed save leaves
// an existing file as it was; an existing file is replaced without a question. A path that is a
// device, a pipe or a folder is refused. A saved file is the data's file, the data is clean, and
// the file heads the recent files.
Done saveChannelFile(Session& session, const QString& path);

// What Open did with a file it could read.
struct OpenedChannelFile {
  enum class Left {
    Applied,
    NotChannelFile,  // the first line is not that of a channel file
    OtherModel,      // saved for a model this program does not have
  };
  // Why Open left the file alone. Nothing was changed; the Problem is placed at the line that
  // shows it ("line 4"). Empty when the file was applied.
  std::optional<Problem> leftAlone;
  // What the user should know about the applied file (words converted, values the radio cannot
  // take), for the status bar; often empty.
  QString note;
  Left left = Left::Applied;
  // The file's model, when it is one this program does not have.
  QString model;
  // The note for the command line: the same, without pointing at the cells' tooltips.
  QString commandLineNote;

  bool applied() const { return !leftAlone; }
};

// What Open reads of a file before it applies anything.
struct ChannelFileToOpen {
  // A sound file of a model of the model list; empty when Open leaves the file alone.
  std::optional<ChannelFileContents> contents;
  // Why Open leaves it alone, when it does.
  OpenedChannelFile left;
};

// Reads path as Open reads it, with the settings file's code page, against the session's model
// list; changes nothing. A file that cannot be read is refused with the message Open shows.
Result<ChannelFileToOpen> readChannelFileToOpen(const Session& session, const QString& path);

// Open: reads path and, only when the whole file is sound and names a model of the model list,
// applies it: selects the model (the language is loaded again), selects or adds the band, sets
// the caption, the 25 settings and the grid rows. Display words of any of the three languages
// are shown in the current language. Values the radio cannot take as they stand are loaded
// all the same, and marked (see applyChannelFile); the note says so. A path that is no regular
// file is refused without being opened. An applied file is one step of the undo history, the
// data's file, clean, and first of the recent files.
Result<OpenedChannelFile> openChannelFile(Session& session, const QString& path);

// The 25 settings of the function settings as a channel file's lines (kSettingLines); a check
// box's line without its caption.
std::array<SettingValue, kSettingLineCount> settingLinesOf(const FunctionSettings& functions);

// Sets the 25 settings of a channel file's lines as Open does, none of the controls' own handlers
// running. Each value that no control can hold is noted on its control (see
// FunctionSettings::noteUnheldValue) and given, one line each.
QStringList applySettingLines(FunctionSettings& functions,
                              const std::array<SettingValue, kSettingLineCount>& lines);

// What applying a file did beyond setting its values.
struct OpenedFile {
  int convertedWords = 0;      // grid words of another language now in the current one
  int markedCells = 0;         // cells noted with why the radio cannot take them
  QStringList unheldSettings;  // settings whose file value no control can hold, one line each
};

// Applies contents read from a channel file and converts its grid words to the current
// language. A cell the radio cannot take as it stands gets a note, a setting value no control
// can hold is noted on the function settings; the write refuses both until they change.
// Changes nothing when the file's model position and text are not an entry of the model list;
// the Problem then names the model, placed at the model line.
Result<OpenedFile> applyChannelFile(Session& session, const ChannelFileContents& contents);

// The status bar text after an Open: words converted, cells and settings marked; empty when
// there is nothing to say. For the command line, which has no tooltips, the marked cells are
// only counted.
enum class NoteFor { Window, CommandLine };
QString openedMessage(const OpenedFile& opened, NoteFor noteFor = NoteFor::Window);

// Notes on every cell of an existing channel why the radio cannot take it (no encoding, a
// frequency outside the selected band, a CTCSS tone outside its range); clears other notes.
// Returns how many cells were noted.
int markCellsTheRadioCannotTake(Session& session);

// New, once the user has answered Yes to messages().newQuestion: the grid's editors are hidden
// without committing, the channels emptied, the settings New resets set to their defaults, and
// the model selection run (which loads the language again). Model, band, rental function and
// the other settings keep their values. New is one step of the undo history; the data then has
// no file and is clean, as nothing in it needs saving.
void newChannelData(Session& session);

}  // namespace q5
