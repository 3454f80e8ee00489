#include "session/BackupRestore.h"

#include "radio/MemoryMap.h"
#include "session/ImageBinding.h"
#include "session/Session.h"

namespace q5 {

using namespace memorymap;

RadioId radioIdOf(const BackupHeader& header) {
  return {header.user, header.factoryDate};
}

ExchangePlan restorePlanOf(const Session& session, const QString& path, const Backup& backup,
                           const RestoreOptions& options, const QDateTime& now) {
  ExchangePlan plan = exchangePlanOf(session, ExchangeKind::Restore, now);
  plan.image = backup.image;
  plan.image.forget(PasswordBlock);
  plan.restoreIdentity = options.withIdentity;
  plan.backupModel = int(session.shell.ComboBox11.entries().indexOf(backup.header.model));
  plan.backupBand = backup.header.band;
  plan.backupFile = path;
  plan.backupRadio = radioIdOf(backup.header);
  plan.agreedRadio = options.agreedRadio;
  plan.anyRadio = options.anyRadio;
  return plan;
}

}  // namespace q5
