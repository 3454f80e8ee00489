#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "file/BackupFile.h"
#include "session/ExchangeRun.h"

namespace q5 {

class Session;

// What a restore of a backup may do beyond writing it back to the radio it was taken from.
struct RestoreOptions {
  // A radio other than the backup's that the restore may write: the one the user agreed to when
  // asked, or any radio at all.
  std::optional<RadioId> agreedRadio;
  bool anyRadio = false;
  // Also write the backup's identification: user name, sales date, administrator, factory date.
  // Without it the radio keeps its own.
  bool withIdentity = false;
};

// The radio a backup was taken from, as its header names it.
RadioId radioIdOf(const BackupHeader& header);

// The restore of the backup file at `path` (loaded as `backup`), with the exchange's shared part
// taken from the session as for any exchange: the backup's blocks, never the password.
ExchangePlan restorePlanOf(const Session& session, const QString& path, const Backup& backup,
                           const RestoreOptions& options, const QDateTime& now);

}  // namespace q5
