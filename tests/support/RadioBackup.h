// Backups for the tests of a restore, taken from a simulated radio's memory.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

#include "file/BackupFile.h"

namespace q5::test {

// A backup of the radio whose memory this is, as a write's backup takes it: the identification,
// the model, the band and the channel, settings and rental blocks, with a header to match (a
// SKIF radio, taken 2026-12-16 08:15).
Backup backupOfMemory(const QByteArray& memory);

// The same backup as if taken from another radio: the user name OTHER and the factory date
// 2015-01-01  00:00:00, in its header and its blocks.
Backup asOtherRadios(Backup backup);

// The backup's file with blocks changed by hand (address, 16 hex digits), as an editor changes
// them: the digest line stays as it was written.
QByteArray handEditedFile(const Backup& backup, const QList<std::pair<quint16, QString>>& blocks);
// The file without its digest line, as backups were before they carried one.
QByteArray withoutDigest(const QByteArray& file);

}  // namespace q5::test
