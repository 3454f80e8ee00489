#include <QtTest>

#include "EditableTexts.h"
#include "ExchangeBench.h"
#include "TestFiles.h"
#include "radio/IdentityBlocks.h"
#include "radio/MemoryMap.h"
#include "session/BackupRestore.h"

using namespace q5;
using namespace q5::test;
using memorymap::AdministratorBlock;
using memorymap::channelAddress;
using memorymap::FactoryDateBlock;
using memorymap::SalesDateBlock;
using memorymap::UserNameBlock;

namespace {

const QString kBackupPath = QStringLiteral("/backups/SKIF-DEMO-20261216-081500.q5backup");
const RadioId kSampleRadio{QStringLiteral("DEMO"), QStringLiteral("2016-03-02  09:15:00")};
const RadioId kOtherRadio{QStringLiteral("OTHER"), QStringLiteral("2015-01-01  00:00:00")};

// The addresses of the write frames (57AAAA08...) among the frames sent.
QList<quint16> writtenAddresses(const QStringList& sent) {
  QList<quint16> addresses;
  for (const QString& frame : sent) {
    if (frame.startsWith("57") && frame.size() > 6)
      addresses << frame.mid(2, 4).toUShort(nullptr, 16);
  }
  return addresses;
}

QStringList screenOf(const Session& session) {
  return editableTexts(session.channels, session.functions, session.deviceInfo, session.shell,
                       session.history);
}

// The file of the sample radio's backup, with blocks changed by hand.
QByteArray handEditedFile(const QList<std::pair<quint16, QString>>& blocks) {
  return test::handEditedFile(
      backupOfMemory(sim::SimulatedRadio(ExchangeBench::sampleRadio()).memory()), blocks);
}

const QString kErased = QStringLiteral("FFFFFFFFFFFFFFFF");

}  // namespace

// A restore of a backup against the simulated radio: which radio it goes to, what it writes of
// the identification, and what the screen shows once it is done.
class BackupRestoreTest : public QObject {
  Q_OBJECT

 private slots:
  // The radio's own name and dates are read before any write: another radio's backup stops the
  // restore there, naming both radios, with nothing written.
  void anotherRadiosBackupIsRefusedBeforeAnyWrite() {
    ExchangeBench bench;
    const Backup backup = asOtherRadios(bench.radioBackup());
    bench.exchange.setWriteSafety({});
    const ExchangeResult refused = bench.restore(kBackupPath, backup);
    QCOMPARE(refused.step, ExchangeStep::OtherRadio);
    QCOMPARE(refused.message,
             QString("The backup SKIF-DEMO-20261216-081500.q5backup is of the radio OTHER "
                     "(factory date 2015-01-01  00:00:00); the radio on the port is DEMO "
                     "(factory date 2016-03-02  09:15:00). Nothing was written to the radio. To "
                     "write it to this radio anyway, give --other-radio: the radio keeps its "
                     "user name, dates and administrator unless --with-identity is given too."));
    QCOMPARE(radioIdOf(refused.identity), kSampleRadio);
    QStringList expected{Handshake};
    expected << identificationRequests() << "52407808" << EndFrame;
    QCOMPARE(bench.sent, expected);
    QVERIFY(bench.radio.writeRequests().isEmpty());
  }

  // What the user or q5ctl agreed to lets another radio's backup through; without the
  // identification asked for, the radio keeps its user name and factory date.
  void anAgreedRadioTakesTheBackup_data() {
    QTest::addColumn<QString>("agreed");  // none, found, another, any
    QTest::addColumn<bool>("withIdentity");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<QString>("userAfter");
    QTest::newRow("nothing agreed") << "none" << false << false << "DEMO";
    QTest::newRow("the radio found") << "found" << false << true << "DEMO";
    QTest::newRow("the radio found, with identity") << "found" << true << true << "OTHER";
    QTest::newRow("a radio swapped in meanwhile") << "another" << true << false << "DEMO";
    QTest::newRow("any radio") << "any" << false << true << "DEMO";
    QTest::newRow("any radio, with identity") << "any" << true << true << "OTHER";
  }
  void anAgreedRadioTakesTheBackup() {
    QFETCH(QString, agreed);
    QFETCH(bool, withIdentity);
    QFETCH(bool, restored);
    QFETCH(QString, userAfter);
    ExchangeBench bench;
    const Backup backup = asOtherRadios(bench.radioBackup());
    bench.radio.setBlock(channelAddress(1), QByteArray(8, char(0xFF)));
    const QByteArray factoryDate = bench.radio.block(FactoryDateBlock);

    RestoreOptions options;
    options.withIdentity = withIdentity;
    options.anyRadio = agreed == "any";
    if (agreed == "found") options.agreedRadio = kSampleRadio;
    if (agreed == "another") options.agreedRadio = RadioId{"DEMO2", kSampleRadio.factoryDate};
    const ExchangeResult result = bench.restore(kBackupPath, backup, options);

    QCOMPARE(result.ok, restored);
    if (!restored) QCOMPARE(result.step, ExchangeStep::OtherRadio);
    QCOMPARE(bench.radio.block(channelAddress(1)) == backup.image.bytes(channelAddress(1)),
             restored);
    QCOMPARE(nameFromBlock(bench.radio.block(UserNameBlock)), userAfter);
    QCOMPARE(bench.radio.block(FactoryDateBlock) == factoryDate, !(restored && withIdentity));
  }

  // A restore of the radio's own backup writes, frame for frame, the blocks it wrote before,
  // the identification only when asked for.
  void theIdentificationIsWrittenOnlyWhenAskedFor_data() {
    QTest::addColumn<bool>("withIdentity");
    QTest::addColumn<QList<quint16>>("identity");
    QTest::newRow("kept") << false << QList<quint16>();
    QTest::newRow("restored too") << true
                                  << QList<quint16>{UserNameBlock, SalesDateBlock,
                                                    AdministratorBlock, FactoryDateBlock};
  }
  void theIdentificationIsWrittenOnlyWhenAskedFor() {
    QFETCH(bool, withIdentity);
    QFETCH(QList<quint16>, identity);
    ExchangeBench bench;  // the classic write: every block, no backup, no verify
    const Backup backup = bench.radioBackup();
    RestoreOptions options;
    options.withIdentity = withIdentity;
    const ExchangeResult result = bench.restore(kBackupPath, backup, options);
    QVERIFY2(result.ok, qPrintable(result.message));
    QList<quint16> expected = identity;
    expected << backupBlocks();
    QCOMPARE(writtenAddresses(bench.sent), expected);
    QCOMPARE(result.written, expected);
    QCOMPARE(bench.sent.mid(0, 8),
             QStringList{Handshake} << identificationRequests() << "52407808");
    QCOMPARE(bench.sent.last(), EndFrame);
  }

  // Once done, the screen shows what the radio now holds, as a read of it would; the restore is a
  // step of its own, and the data counts as written.
  void theScreenShowsWhatTheRadioNowHolds() {
    ExchangeBench bench;
    const Backup backup = bench.radioBackup();
    QVERIFY(bench.run(ExchangeKind::Read).ok);
    FunctionSettings& functions = bench.session.functions;
    bench.session.channels.setCell(1, 1, "430.02500");
    functions.autoPowerOff.setIndex((functions.autoPowerOff.index() + 1) %
                                    functions.autoPowerOff.count());
    const ExchangeResult write = bench.run(ExchangeKind::Write);
    QVERIFY2(write.ok, qPrintable(write.message));
    const QStringList written = screenOf(bench.session);

    const ExchangeResult result = bench.restore(kBackupPath, backup);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(result.restoredFrom, kBackupPath);
    const QStringList restored = screenOf(bench.session);
    QVERIFY(restored != written);
    UndoHistory& history = bench.session.history;
    QVERIFY(!history.isModified());
    QCOMPARE(history.undoName().kind, StepName::Kind::Restore);
    QCOMPARE(history.undoName().file, kBackupPath);
    QVERIFY(bench.session.lastRadio == kSampleRadio);

    history.undo();
    QCOMPARE(screenOf(bench.session), written);
    history.redo();
    QCOMPARE(screenOf(bench.session), restored);
    QVERIFY(!history.isModified());

    QVERIFY(bench.run(ExchangeKind::Read).ok);
    QCOMPARE(screenOf(bench.session), restored);
  }

  // A restore with the identification shows the backup's name and dates, as the radio now
  // holds them, and that radio is the one last written.
  void aRestoredIdentificationIsShown() {
    ExchangeBench bench;
    const Backup backup = asOtherRadios(bench.radioBackup());
    RestoreOptions options;
    options.anyRadio = true;
    options.withIdentity = true;
    QVERIFY(bench.restore(kBackupPath, backup, options).ok);
    QCOMPARE(bench.session.deviceInfo.storedUserName.text(), kOtherRadio.user);
    QCOMPARE(bench.session.deviceInfo.productionDate.text(), kOtherRadio.factoryDate);
    QVERIFY(bench.session.lastRadio == kOtherRadio);
  }

  // The list to restore from: the backups of the selected model, the radio last read or written
  // first and marked, each part newest first, every label naming its radio.
  // A backup whose blocks do not match its digest is restored only with `edited`, and then only
  // when the radio can hold each of its blocks; one without a digest is restored with a warning.
  void changedBackupsAreCheckedFirst_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<QString>("said");  // empty: restored
    QTest::addColumn<QString>("warning");
    const QString noDigest = "The backup b.q5backup carries no digest of its blocks";
    const quint16 channel1 = channelAddress(1);
    const QByteArray aaaa = handEditedFile({{channel1, "AAAAAAAAAAAAAAAA"}});
    QTest::newRow("as taken") << handEditedFile({}) << false << QString() << QString();
    QTest::newRow("channel 1 edited")
        << aaaa << false << "b.q5backup: its blocks do not match the digest" << QString();
    QTest::newRow("channel 1 edited, --edited")
        << aaaa << true
        << "channel 1 (blocks 4100, 4108) holds no receive frequency, yet is not erased: "
           "AAAAAAAAAAAAAAAA"
        << QString();
    QTest::newRow("channel 1 erased")
        << handEditedFile({{channel1, kErased}, {quint16(channel1 + 8), kErased}}) << true
        << QString() << QString();
    QTest::newRow("channel 1 another frequency")
        << handEditedFile({{channel1, "4301250043012500"}}) << true << QString() << QString();
    QTest::newRow("no transmit frequency")
        << handEditedFile({{channel1, "43012500AAAAAAAA"}}) << true
        << "channel 1 (blocks 4100, 4108) holds 43012500AAAAAAAA, but the radio holds what that "
           "decodes to as 43012500FFFFFFFF"
        << QString();
    QTest::newRow("outside the band")
        << handEditedFile({{channel1, "1301250013012500"}}) << true << "outside" << QString();
    QTest::newRow("settings erased")
        << handEditedFile({{0x4080, kErased}, {0x4088, kErased}}) << true
        << "the function settings record (blocks 4080, 4088) holds " + kErased + kErased
        << QString();
    QTest::newRow("rental erased")
        << handEditedFile({{0x4090, kErased}}) << true
        << "the rental and DTMF block (4090) holds " + kErased << QString();
    QTest::newRow("no digest") << withoutDigest(handEditedFile({})) << false << QString()
                               << noDigest;
    QTest::newRow("no digest, --edited, settings erased")
        << withoutDigest(handEditedFile({{0x4080, kErased}})) << true << "the function settings"
        << noDigest;
  }
  void changedBackupsAreCheckedFirst() {
    QFETCH(QByteArray, file);
    QFETCH(bool, edited);
    QFETCH(QString, said);
    QFETCH(QString, warning);
    QTemporaryDir dir;
    const QString path = dir.filePath("b.q5backup");
    QVERIFY(writeFile(path, file));
    const Result<BackupToRestore> loaded = loadBackupToRestore(path, edited);
    if (said.isEmpty()) {
      QVERIFY2(loaded, qPrintable(loaded.problem().text()));
      QVERIFY2(loaded->warning.startsWith(warning), qPrintable(loaded->warning));
      QCOMPARE(loaded->warning.isEmpty(), warning.isEmpty());
      QVERIFY(loaded->backup.image == parseBackup(file)->image);
    } else {
      QVERIFY(!loaded);
      QVERIFY2(loaded.problem().text().contains(said), qPrintable(loaded.problem().text()));
    }
  }

  void theListPutsTheLastRadioFirst() {
    BackupList list;
    const auto entry = [](const QString& file, const RadioId& radio, const QString& model,
                          int day) {
      BackupEntry backup;
      backup.path = "/backups/" + file;
      backup.header.model = model;
      backup.header.band = "400-470MHz";
      backup.header.user = radio.user;
      backup.header.factoryDate = radio.factoryDate;
      backup.header.taken = QDateTime(QDate(2026, 12, day), QTime(8, 15));
      return backup;
    };
    // As listBackups gives them: newest first.
    list.backups << entry("other-new.q5backup", kOtherRadio, "SKIF", 20)
                 << entry("demo-new.q5backup", kSampleRadio, "SKIF", 18)
                 << entry("model.q5backup", kSampleRadio, "TR-9", 17)
                 << entry("other-old.q5backup", kOtherRadio, "SKIF", 16)
                 << entry("demo-old.q5backup", kSampleRadio, "SKIF", 15);

    const RestoreChoices marked = restoreChoicesOf(list, "SKIF", kSampleRadio);
    QStringList labels;
    for (const RestoreChoice& choice : marked.backups) labels << choice.label;
    const QString demo = "400-470MHz   DEMO (factory date 2016-03-02  09:15:00)   ";
    const QString other = "400-470MHz   OTHER (factory date 2015-01-01  00:00:00)   ";
    QCOMPARE(labels, QStringList({"\u2605 2026-12-18 08:15:00   " + demo + "demo-new.q5backup",
                                  "\u2605 2026-12-15 08:15:00   " + demo + "demo-old.q5backup",
                                  "2026-12-20 08:15:00   " + other + "other-new.q5backup",
                                  "2026-12-16 08:15:00   " + other + "other-old.q5backup"}));
    QCOMPARE(marked.backups.at(1).path, QString("/backups/demo-old.q5backup"));
    QCOMPARE(marked.heading, QString("Backups of SKIF, newest first; marked \u2605 and first, "
                                     "those of the radio last read or written:\nDEMO (factory "
                                     "date 2016-03-02  09:15:00)"));

    for (const std::optional<RadioId>& radio :
         {std::optional<RadioId>(), std::optional<RadioId>(RadioId{"NONE", "2001-01-01"})}) {
      const RestoreChoices plain = restoreChoicesOf(list, "SKIF", radio);
      QCOMPARE(plain.heading, QString("Backups of SKIF, newest first:"));
      QCOMPARE(plain.backups.size(), 4);
      QCOMPARE(plain.backups.first().path, QString("/backups/other-new.q5backup"));
      QVERIFY(!plain.backups.first().ofLastRadio);
    }
  }
};

QTEST_GUILESS_MAIN(BackupRestoreTest)
#include "tst_BackupRestore.moc"
