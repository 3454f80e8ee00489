#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "file/BackupFile.h"
#include "protocol/ExchangeRun.h"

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

// A backup loaded to be restored, and what the restore says of it besides its result.
struct BackupToRestore {
  Backup backup;
  // The backup carries no digest of its blocks: said before the restore and with its end.
  QString warning;
};

// Loads the backup at path (loadBackup) to be restored. A backup whose blocks do not match its
// digest was edited or damaged: it is refused, naming the file, unless `edited` lets it through;
// with `edited`, a backup without a digest or with another one is refused only when one of its
// channel, settings or rental blocks holds what the radio cannot hold (unheldBlocks, in the band
// of the backup), each such block named.
Result<BackupToRestore> loadBackupToRestore(const QString& path, bool edited);

// The radio a backup was taken from, as its header names it.
RadioId radioIdOf(const BackupHeader& header);

// The restore of the backup file at `path` (loaded as `backup`), with the exchange's shared part
// taken from the session as for any exchange: the backup's blocks, never the password.
ExchangePlan restorePlanOf(const Session& session, const QString& path, const Backup& backup,
                           const RestoreOptions& options, const QDateTime& now);

// A restore refused because the backup is of another radio, and the user agreed to write it to
// the radio it found: the options that let the next restore write that radio, and no other.
RestoreOptions agreeingToRadioOf(const ExchangeResult& refused, bool withIdentity);
// The question before a backup goes to another radio, naming the backup's radio and the one the
// refused restore found.
QString otherRadioQuestion(const QString& path, const BackupHeader& header,
                           const ExchangeResult& refused);

// One backup as the list to restore from offers it.
struct RestoreChoice {
  QString path;
  QString label;
  // Of the radio that the last read, write or restore identified: listed first, marked.
  bool ofLastRadio = false;
};
struct RestoreChoices {
  // What the list holds, and which radio its marked backups are of.
  QString heading;
  QList<RestoreChoice> backups;
};

// The backups of `model` in `list`: those of `lastRadio` first and marked, then the others, each
// part newest first. A label says when the backup was taken, the band, whose radio it is of
// (user name and factory date) and the file's name.
RestoreChoices restoreChoicesOf(const BackupList& list, const QString& model,
                                const std::optional<RadioId>& lastRadio);

}  // namespace q5
