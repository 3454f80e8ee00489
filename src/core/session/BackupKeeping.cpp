#include "session/BackupKeeping.h"

#include <QDateTime>

#include "base/ProgramVersion.h"
#include "file/BackupFile.h"
#include "radio/IdentityBlocks.h"
#include "radio/MemoryMap.h"
#include "session/Session.h"

namespace q5 {

using namespace memorymap;

RadioExchange::BackupKeeper backupKeeper(const Session& session, const QString& dir) {
  return backupKeeper(session.shell.modelList.entries(), session.shell.portDevice(), dir);
}

RadioExchange::BackupKeeper backupKeeper(const QStringList& models, const QString& port,
                                         const QString& dir) {
  const QString version = programVersion();
  return
      [models, port, version, dir](const RadioImage& radio, bool passwordSet) -> Result<QString> {
        Backup backup;
        BackupHeader& header = backup.header;
        header.programVersion = version;
        header.taken = QDateTime::currentDateTime();
        header.port = port;
        header.model = models.value(modelIndexFromBlock(radio.block(ModelIdBlock)));
        const QString band = bandTextFromBlock(radio.block(BandBlock));
        header.band = band == UnprogrammedBand ? QString() : band;
        header.user = nameFromBlock(radio.block(UserNameBlock));
        header.administrator = nameFromBlock(radio.block(AdministratorBlock));
        header.salesDate = dateFromBlock(radio.block(SalesDateBlock));
        header.factoryDate = dateFromBlock(radio.block(FactoryDateBlock));
        header.passwordSet = passwordSet;
        backup.image = radio;
        return saveNewBackup(dir, backup);
      };
}

}  // namespace q5
