/*
 * Makes backups out of a memory image, and variants of them for tests: one with another radio's
 * identity, a file with changed block lines, a file without its digest line. The band, names and
 * dates of the header are decoded from the image's own blocks, so header and image agree until a
 * test edits the file.
 */
#include "RadioBackup.h"

#include "protocol/ExchangeRun.h"
#include "radio/IdentityBlocks.h"
#include "radio/MemoryMap.h"

namespace q5::test {

using namespace memorymap;

Backup backupOfMemory(const QByteArray& memory) {
  Backup backup;
  const QList<quint16> identification{SalesDateBlock, AdministratorBlock, FactoryDateBlock,
                                      UserNameBlock,  ModelIdBlock,       BandBlock};
  // The memory is indexed by radio address from 0, so it has to reach past the last block copied
  // here.
  for (const quint16 address : identification + backupBlocks())
    backup.image.setBytes(address, memory.mid(address, BlockSize));
  const RadioImage& image = backup.image;
  BackupHeader& header = backup.header;
  header.programVersion = QStringLiteral("1.0");
  // The time is fixed, so the same memory gives the same header at every run.
  header.taken = QDateTime(QDate(2026, 12, 16), QTime(8, 15));
  header.model = QStringLiteral("SKIF");
  header.band = bandTextFromBlock(image.bytes(BandBlock));
  header.user = nameFromBlock(image.bytes(UserNameBlock));
  header.administrator = nameFromBlock(image.bytes(AdministratorBlock));
  header.salesDate = dateFromBlock(image.bytes(SalesDateBlock));
  header.factoryDate = dateFromBlock(image.bytes(FactoryDateBlock));
  return backup;
}

Backup asOtherRadios(Backup backup) {
  const QDateTime factoryDate(QDate(2015, 1, 1), QTime(0, 0));
  backup.image.setBytes(UserNameBlock, nameBlock(QStringLiteral("OTHER")).value());
  backup.image.setBytes(FactoryDateBlock, dateBlockFrom(factoryDate));
  // Decoded again after the blocks have changed; otherwise the header would still describe the
  // first radio.
  backup.header.user = nameFromBlock(backup.image.bytes(UserNameBlock));
  backup.header.factoryDate = dateFromBlock(backup.image.bytes(FactoryDateBlock));
  return backup;
}

QByteArray handEditedFile(const Backup& backup, const QList<std::pair<quint16, QString>>& blocks) {
  QStringList lines = QString::fromUtf8(composeBackup(backup).value()).split(QLatin1Char('\n'));
  for (const auto& [address, hex] : blocks) {
    // Address 0x4100 gives the start "4100 ". A matching line is replaced whole, the others stay
    // as composed, and an address without a line in the file changes nothing.
    const QString start = QString::number(address, 16).toUpper() + QLatin1Char(' ');
    for (QString& line : lines)
      if (line.startsWith(start)) line = start + hex;
  }
  return lines.join(QLatin1Char('\n')).toUtf8();
}

QByteArray withoutDigest(const QByteArray& file) {
  QStringList lines = QString::fromUtf8(file).split(QLatin1Char('\n'));
  lines.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("digest: ")); });
  return lines.join(QLatin1Char('\n')).toUtf8();
}

}  // namespace q5::test
