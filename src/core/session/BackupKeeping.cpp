/*
 * Makes a function that turns a radio image into a backup, with a header decoded from the image's
 * own blocks, and passes it to saveNewBackup, whose result it returns. The version is fetched when
 * the function is made, the time when it runs.
 */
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
  // The model list and port are read from the session now; later changes there do not reach the
  // keeper.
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
        // An index outside the list gives an empty model name.
        header.model = models.value(modelIndexFromBlock(radio.bytes(ModelIdBlock)));
        const QString band = bandTextFromBlock(radio.bytes(BandBlock));
        // An unprogrammed band is stored as empty text.
        header.band = band == UnprogrammedBand ? QString() : band;
        header.user = nameFromBlock(radio.bytes(UserNameBlock));
        header.administrator = nameFromBlock(radio.bytes(AdministratorBlock));
        header.salesDate = dateFromBlock(radio.bytes(SalesDateBlock));
        header.factoryDate = dateFromBlock(radio.bytes(FactoryDateBlock));
        header.passwordSet = passwordSet;
        backup.image = radio;
        return saveNewBackup(dir, backup);
      };
}

}  // namespace q5
