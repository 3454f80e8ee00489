#pragma once

#include <QString>

#include "base/Result.h"

namespace q5 {

// Checks made on a path before a file is opened or an exchange with the radio starts. Neither
// opens the path: opening a named pipe (FIFO) would wait for a writer, and a device would be
// read or written. A refusal says what is wrong with the path and what the user can do; it names
// no place, so that the caller puts it under its own words for the file
// (Problem::within("The channel file \"a.tr19\" was not saved")). Both take "-" where it names
// the standard streams (see StandardStreams.h).

// A file to read: it exists and is a regular file (a link to one counts).
Done checkInputFile(const QString& path);

// A file to save: a path that exists is a regular file that may be written, and its folder
// exists and takes new files (a save writes beside the file first). A device, a pipe or a folder
// of that name is refused rather than replaced.
Done checkOutputFile(const QString& path);

}  // namespace q5
