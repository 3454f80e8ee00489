// Backups for the tests of a restore, taken from a simulated radio's memory.
#pragma once

#include <QByteArray>

#include "file/BackupFile.h"

namespace q5::test {

// A backup of the radio whose memory this is, as a write's backup takes it: the identification,
// the model, the band and the channel, settings and rental blocks, with a header to match (a
// SKIF radio, taken 2026-12-16 08:15).
Backup backupOfMemory(const QByteArray& memory);

// The same backup as if taken from another radio: the user name OTHER and the factory date
// 2015-01-01  00:00:00, in its header and its blocks.
Backup asOtherRadios(Backup backup);

}  // namespace q5::test
