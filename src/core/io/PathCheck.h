#pragma once

#include <QString>

#include "io/IoResult.h"

namespace q5 {

// Checks made on a path before a file is opened or an exchange with the radio starts. Neither
// opens the path: opening a named pipe (FIFO) would wait for a writer, and a device would be
// read or written.

// A file to read: it exists and is a regular file (a link to one counts).
IoResult checkInputFile(const QString& path);

// A file to save: a path that exists is a regular file that may be written, and its folder
// exists and takes new files (a save writes beside the file first). A device, a pipe or a folder
// of that name is refused rather than replaced.
IoResult checkOutputFile(const QString& path);

}  // namespace q5
