#pragma once

#include <QByteArray>
#include <QString>

#include "base/Result.h"

namespace q5 {

// The one way the program saves a file. The path is checked (checkOutputFile), the whole content
// is written to a new file beside it, each write checked, the content synced to the disk, and
// only then is the new file put in the old one's place, the rename checked too. So the path holds
// either the complete new content or, after any failure (a full disk, a file size limit, a disk
// that fails to sync, a refused rename), the old file untouched; the Problem then carries the
// system's reason and, like checkOutputFile's, names no place.
Done saveFileSafely(const QString& path, const QByteArray& bytes);

}  // namespace q5
