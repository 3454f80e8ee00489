#pragma once

#include <QString>

#include "session/RadioExchange.h"

namespace q5 {

class Session;

// How a write's backup is saved: a file in `dir` named for the radio, with a header taken from
// the identification blocks it read (model, band, user, dates) and the port. The function runs
// in the exchange's worker thread: it holds copies of everything it needs.
RadioExchange::BackupKeeper backupKeeper(const Session& session, const QString& dir);
// The same for the radio on `port`, whose model names are `models` (by index). Keepers may run in
// several worker threads, and programs, at once: each backup gets a file of its own.
RadioExchange::BackupKeeper backupKeeper(const QStringList& models, const QString& port,
                                         const QString& dir);

}  // namespace q5
