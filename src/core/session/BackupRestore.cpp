/*
 * Loads a backup for restoring, turns it into an exchange plan and lists the backups to choose
 * from. loadBackupToRestore decides by the digest whether a file may be used, and restorePlanOf
 * builds the plan. After a refused exchange, otherRadioQuestion words the question and
 * agreeingToRadioOf makes the options for another plan. Radios are compared by radioIdOf, that is
 * by user name and factory date.
 */
#include "session/BackupRestore.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "base/Wording.h"
#include "io/StandardStreams.h"
#include "radio/HeldBlocks.h"
#include "radio/MemoryMap.h"
#include "session/ImageBinding.h"
#include "session/Session.h"

namespace q5 {

using namespace memorymap;

namespace {

const QString kTakenFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// Before the label of a backup of the radio last read or written; the heading explains it.
const QString kLastRadioMark = QStringLiteral("\u2605 ");

QString backupLabel(const BackupEntry& entry) {
  const BackupHeader& header = entry.header;
  // The multi-argument arg() fills all places in one pass, so a %1 inside a user or file name
  // stays as it is.
  return QStringLiteral("%1   %2   %3   %4")
      .arg(header.taken.toString(kTakenFormat), header.band, radioIdText(radioIdOf(header)),
           QFileInfo(entry.path).fileName());
}

}  // namespace

Result<BackupToRestore> loadBackupToRestore(const QString& path, bool edited) {
  Result<Backup> loaded = loadBackup(path);
  if (!loaded) return loaded.problem();
  BackupToRestore restore{std::move(loaded.value()), QString()};
  const QString where = shownPath(path, FileUse::Read, QDir::toNativeSeparators(path));
  const BlockDigest digest = restore.backup.digest;
  if (digest == BlockDigest::Missing) {
    restore.warning = wording(Wording::BackupNoDigest)
                          .arg(shownPath(path, FileUse::Read, QFileInfo(path).fileName()));
  }
  // A differing digest is refused unless `edited` is set; a missing one has only produced the
  // warning above.
  if (digest == BlockDigest::Differs && !edited) {
    return Problem(wording(Wording::BackupEdited), where, wording(Wording::BackupEditedAdvice));
  }
  // With `edited` set, a missing or differing digest cannot vouch for the blocks, so they are
  // checked against the header's band edges; a matching digest skips this.
  if (digest != BlockDigest::Matches && edited) {
    const QStringList unheld =
        unheldBlocks(restore.backup.image, bandEdgesOf(restore.backup.header.band));
    if (!unheld.isEmpty())
      return Problem(wording(Wording::BackupUnheld).arg(unheld.join(QLatin1Char('\n'))), where);
  }
  return restore;
}

RadioId radioIdOf(const BackupHeader& header) {
  return {header.user, header.factoryDate};
}

ExchangePlan restorePlanOf(const Session& session, const QString& path, const Backup& backup,
                           const RestoreOptions& options, const QDateTime& now) {
  ExchangePlan plan = exchangePlanOf(session, ExchangeKind::Restore, now);
  plan.image = backup.image;
  // Only the plan's copy loses the password block; the backup stays as loaded.
  plan.image.forget(PasswordBlock);
  plan.restoreIdentity = options.withIdentity;
  // This is -1 when the model list lacks the backup's model.
  plan.backupModel = int(session.shell.modelList.entries().indexOf(backup.header.model));
  plan.backupBand = backup.header.band;
  plan.backupFile = path;
  plan.backupRadio = radioIdOf(backup.header);
  plan.agreedRadio = options.agreedRadio;
  plan.anyRadio = options.anyRadio;
  return plan;
}

RestoreOptions agreeingToRadioOf(const ExchangeResult& refused, bool withIdentity) {
  RestoreOptions options;
  // The agreement names the radio the refused exchange reported, not the backup's.
  options.agreedRadio = radioIdOf(refused.identity);
  options.withIdentity = withIdentity;
  return options;
}

QString otherRadioQuestion(const QString& path, const BackupHeader& header,
                           const ExchangeResult& refused) {
  return wording(Wording::RestoreOtherRadioQuestion)
      .arg(QFileInfo(path).fileName(), radioIdText(radioIdOf(header)),
           radioIdText(radioIdOf(refused.identity)));
}

RestoreChoices restoreChoicesOf(const BackupList& list, const QString& model,
                                const std::optional<RadioId>& lastRadio) {
  RestoreChoices choices;
  for (const BackupEntry& entry : list.backups) {
    if (entry.header.model != model) continue;
    const bool ofLastRadio = lastRadio && radioIdOf(entry.header) == *lastRadio;
    choices.backups << RestoreChoice{
        entry.path, (ofLastRadio ? kLastRadioMark : QString()) + backupLabel(entry), ofLastRadio};
  }
  // Stable, so both groups keep the list's order: with B and D marked, A, B, C, D becomes B, D, A,
  // C.
  std::stable_partition(choices.backups.begin(), choices.backups.end(),
                        [](const RestoreChoice& choice) { return choice.ofLastRadio; });
  // After the partition the first entry tells whether any is marked. A marked entry also means
  // lastRadio holds a value, which the dereference below needs.
  const bool marked = !choices.backups.isEmpty() && choices.backups.constFirst().ofLastRadio;
  choices.heading =
      marked ? wording(Wording::BackupListHeadingMarked).arg(model, radioIdText(*lastRadio))
             : wording(Wording::BackupListHeading).arg(model);
  return choices;
}

}  // namespace q5
