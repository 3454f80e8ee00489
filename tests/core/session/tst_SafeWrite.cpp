#include <QtTest>

#include "ExchangeBench.h"
#include "TestFiles.h"
#include "radio/MemoryMap.h"
#include "session/BackupKeeping.h"

using namespace q5;
using namespace q5::test;

namespace {

// The requests of a backup, after the band check: every channel block, 4080, 4088, 4090.
QStringList backupRequests() {
  QStringList frames;
  for (const quint16 address : backupBlocks())
    frames << "52" + QString::number(address, 16).toUpper() + "08";
  return frames;
}

// The frames from the band check on, up to the end frame.
QStringList framesAfterIdentification(const QStringList& sent) {
  const qsizetype band = sent.indexOf("52407808");
  return band < 0 ? QStringList() : sent.mid(band + 1);
}

}  // namespace

// The default write: a backup of the radio first, only the changed blocks written, each read
// back; and a restore of such a backup.
class SafeWriteTest : public QObject {
  Q_OBJECT

  // A bench whose write keeps its backup here, after a read that filled the controls.
  struct SafeBench : ExchangeBench {
    explicit SafeBench(const sim::RadioOptions& options = sampleRadio()) : ExchangeBench(options) {
      exchange.setWriteSafety({});
      exchange.setBackupKeeper([this](const RadioImage& radio, bool passwordSet) {
        kept = radio;
        keptPasswordSet = passwordSet;
        if (!backupProblem.isEmpty()) return Result<QString>(Problem(backupProblem));
        return Result<QString>(QStringLiteral("/backups/radio.q5backup"));
      });
    }
    bool readAndChangeChannel(int channel) {
      if (!run(ExchangeKind::Read).ok) return false;
      session.channels.setCell(1, channel, QStringLiteral("430.02500"));
      sent.clear();
      return true;
    }
    RadioImage kept;
    bool keptPasswordSet = true;
    QString backupProblem;
  };

 private slots:
  void onlyTheChangedChannelIsWrittenAndReadBack() {
    SafeBench bench;
    QVERIFY(bench.readAndChangeChannel(1));
    const QByteArray before = bench.radio.memory();
    const ExchangeResult result = bench.run(ExchangeKind::Write);
    QVERIFY2(result.ok, qPrintable(result.message));

    // After the backup, the changed blocks are written, then each is read back once. The
    // rental block is among them: the controls encode it from what they show.
    const quint16 channel1 = sim::channelAddress(1);
    QCOMPARE(framesAfterIdentification(bench.sent).mid(0, 35), backupRequests());
    QVERIFY(result.written.contains(channel1));
    QStringList expected;
    for (const quint16 address : result.written) {
      QVERIFY2(address == channel1 || address == channel1 + 8 ||
                   (address >= 0x4080 && address <= 0x4090),
               qPrintable(QString::number(address, 16)));
      expected << "57" + QString::number(address, 16).toUpper() + "08" +
                      sim::hexText(bench.radio.block(address));
    }
    for (const quint16 address : result.written)
      expected << "52" + QString::number(address, 16).toUpper() + "08";
    QCOMPARE(framesAfterIdentification(bench.sent).mid(35), expected << EndFrame);
    QCOMPARE(bench.radio.writeRequests(), result.written);

    // The backup holds the radio as it was before the write, without its password.
    for (const quint16 address : backupBlocks())
      QCOMPARE(bench.kept.bytes(address), before.mid(address, 8));
    QVERIFY(!bench.kept.holds(memorymap::PasswordBlock));
    QVERIFY(!bench.keptPasswordSet);
    QCOMPARE(result.candidateBlocks, 35);
    QVERIFY(result.verified);
    QVERIFY2(writeSummary(result).startsWith(
                 QString("Wrote %1 of 35 blocks (channel 1").arg(result.written.size())),
             qPrintable(writeSummary(result)));
    QVERIFY2(writeSummary(result).endsWith("verified; backup /backups/radio.q5backup"),
             qPrintable(writeSummary(result)));
  }

  void aBackupThatCannotBeSavedWritesNothing() {
    SafeBench bench;
    QVERIFY(bench.readAndChangeChannel(1));
    bench.backupProblem = "/backups: no space left on device";
    const ExchangeResult result = bench.run(ExchangeKind::Write);
    QCOMPARE(result.step, ExchangeStep::Backup);
    QVERIFY2(result.message.contains("no space left on device"), qPrintable(result.message));
    QVERIFY2(result.message.contains("--no-backup"), qPrintable(result.message));
    QVERIFY(bench.radio.writeRequests().isEmpty());
    QCOMPARE(bench.sent.last(), EndFrame);
  }

  void aBlockTheRadioDidNotStoreFailsVerifyNamingItsChannel() {
    sim::RadioOptions options = ExchangeBench::sampleRadio();
    QString error;
    options.fault = sim::InjectedFault::parse("@4100:lie", error);
    QVERIFY2(options.fault, qPrintable(error));
    SafeBench bench(options);
    QVERIFY(bench.readAndChangeChannel(1));
    const ExchangeResult result = bench.run(ExchangeKind::Write);
    QCOMPARE(result.step, ExchangeStep::Verify);
    QCOMPARE(result.differing, QList<quint16>{0x4100});
    QVERIFY2(result.message.contains("channel 1 read back different"), qPrintable(result.message));
    QVERIFY2(result.message.contains("/backups/radio.q5backup"), qPrintable(result.message));
    QCOMPARE(bench.sent.last(), EndFrame);
  }

  void aRestoreBringsTheRadioBackByteForByte() {
    SafeBench bench;
    const Backup backup = bench.radioBackup();
    const QByteArray before = bench.radio.memory();
    QVERIFY(bench.readAndChangeChannel(1));
    QVERIFY(bench.run(ExchangeKind::Write).ok);
    QVERIFY(bench.radio.memory() != before);

    bench.radio.clearLog();
    const ExchangeResult restored = bench.restore("/backups/radio.q5backup", backup);
    QVERIFY2(restored.ok, qPrintable(restored.message));
    QVERIFY(bench.radio.memory() == before);
    QVERIFY(bench.radio.writeRequests().contains(sim::channelAddress(1)));
    QCOMPARE(bench.radio.writeRequests(), restored.written);
  }

  // A backup goes back only to a radio of its own model and band; nothing is written to another.
  void aRestoreRefusesARadioOfAnotherModelOrBand_data() {
    QTest::addColumn<int>("radioModel");
    QTest::addColumn<QString>("backupBand");
    QTest::addColumn<QString>("said");
    QTest::newRow("band") << 0 << "400-430MHz"
                          << "the band 400-430MHz; the radio is a SKIF of "
                             "the band 400-470MHz.";
    QTest::newRow("model") << 1 << "400-470MHz"
                           << "the radio is a ? of the band 400-470MHz.";
  }
  void aRestoreRefusesARadioOfAnotherModelOrBand() {
    QFETCH(int, radioModel);
    QFETCH(QString, backupBand);
    QFETCH(QString, said);
    SafeBench bench;
    Backup backup = bench.radioBackup();
    backup.header.band = backupBand;
    bench.radio.setModel(radioModel);
    const ExchangeResult refused = bench.restore("/backups/radio.q5backup", backup);
    QCOMPARE(refused.step, ExchangeStep::Restore);
    QVERIFY2(refused.message.contains(said), qPrintable(refused.message));
    QVERIFY2(refused.message.contains("Nothing was written to the radio."),
             qPrintable(refused.message));
    QVERIFY(bench.radio.writeRequests().isEmpty());
    QCOMPARE(bench.sent.last(), EndFrame);
  }

  void stopEndsTheWriteAfterTheCurrentChannel() {
    SafeBench bench;
    QVERIFY(bench.run(ExchangeKind::Read).ok);
    bench.exchange.setWriteSafety({false, false, false});
    bench.sent.clear();
    connect(&bench.radio, &sim::SimulatedRadio::memoryWritten, &bench.exchange,
            [&bench](quint16 address) {
              if (address == sim::channelAddress(3)) bench.exchange.stop();
            });
    const ExchangeResult result = bench.run(ExchangeKind::Write);
    QCOMPARE(result.step, ExchangeStep::Stopped);
    QCOMPARE(bench.sent.last(), EndFrame);
    // The stop comes through while channel 3 is written: its pair is finished, no more follows
    // after the channel on which the worker sees it.
    QVERIFY(!result.written.isEmpty());
    QVERIFY2(result.written.size() % 2 == 0, qPrintable(describeWritten(result.written)));
    QCOMPARE(bench.radio.writeRequests(), result.written);
    QVERIFY2(result.message.contains("were written"), qPrintable(result.message));
  }

  // Two writes to two radios of one user name keep their backups at the same moment: both
  // keepers choose the same name. The one that saves second finds the first one's file there
  // and keeps its backup under another name; the first file stays as it was.
  void twoKeepersOfOneMomentKeepTwoFiles() {
    QTemporaryDir dir;
    const QStringList models{"SKIF"};
    const RadioImage radio =
        test::backupOfMemory(sim::SimulatedRadio(ExchangeBench::sampleRadio()).memory()).image;
    const Result<QString> first = backupKeeper(models, "/dev/ttyUSB0", dir.path())(radio, false);
    QVERIFY2(first, qPrintable(first.problem().text()));
    const QByteArray firstFile = test::readFile(first.value());

    const Result<QString> second = backupKeeper(models, "/dev/ttyUSB1", dir.path())(radio, false);
    QVERIFY2(second, qPrintable(second.problem().text()));
    QVERIFY(second.value() != first.value());
    QCOMPARE(test::readFile(first.value()), firstFile);
    for (const auto& [path, port] :
         {std::pair(first.value(), "/dev/ttyUSB0"), std::pair(second.value(), "/dev/ttyUSB1")}) {
      const Result<Backup> kept = loadBackup(path);
      QVERIFY2(kept, qPrintable(kept.problem().text()));
      QCOMPARE(kept->header.port, QString(port));
      QCOMPARE(kept->header.user, QString("DEMO"));
    }
  }
};

QTEST_GUILESS_MAIN(SafeWriteTest)
#include "tst_SafeWrite.moc"
