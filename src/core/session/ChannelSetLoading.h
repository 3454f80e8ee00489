#pragma once

#include <QString>

#include "base/Result.h"
#include "file/ChannelComparison.h"

namespace q5 {

class Session;

// The sides of a comparison, read from files as the program reads them, straight into values:
// no session is built for them. The caller's session gives what the program reads a file with
// (the code page, the model list, the grid's words and decimal separator, the selected band, the
// language files).

// What a session holds, as a side that carries everything.
ChannelSet channelSetOf(const Session& session);

// A side from a file, chosen by its extension: a channel file (.tr19) as Open reads it, a
// backup (.q5backup) shown as a read would show its blocks, or a CSV channel list (.csv) taken
// into an empty grid as an import takes it (no settings; column 12 only where it has one). The
// settings' list texts and the radio's values are in the language `wordsLanguage` (1, 2 or 3),
// or the caller's while that language has no file. A file that cannot be read, or is no channel
// file or a backup, or a list with a row the import refuses, is refused with the reason, naming
// the file; a file Open would refuse is refused with Open's words.
Result<ChannelSet> loadChannelSet(const Session& like, const QString& path, int wordsLanguage);
// The same for a file of the kind that the extension `kind` names ("tr19", "q5backup", "csv"),
// whatever path's own: for standard input ("-"), which has none.
Result<ChannelSet> loadChannelSet(const Session& like, const QString& path, const QString& kind,
                                  int wordsLanguage);

// What Compare with shows, in the session's language: the window's title, the sides named in
// the order each difference reads them ("On screen -> b.tr19": "67.0 -> 88.5" is the screen's
// value, then the file's), and the differences, one line each, or a line that says that none
// differ.
struct FileComparison {
  QString title;
  QString sides;
  QStringList lines;
};

// File > Compare with: what differs between the screen (first) and the file at path (second),
// among what both carry and the screen shows, so never column 12, which the grid does not
// show. The grid marks the differing cells until the next change of a channel. A file that
// cannot be read changes nothing.
Result<FileComparison> compareWithFile(Session& session, const QString& path);

// Whether a path names a file that loadChannelSet reads.
bool isChannelSetFile(const QString& path);

}  // namespace q5
