#include <QtTest>

#include "ExchangeBench.h"
#include "TestFiles.h"
#include "radio/MemoryMap.h"
#include "radio/RentalBlock.h"
#include "session/BackupKeeping.h"
#include "session/ChannelFileCommands.h"
#include "session/SettingsBinding.h"

using namespace q5;
using namespace q5::test;

Q_DECLARE_METATYPE(q5::ExchangeStep)

namespace {

// The requests of a backup, after the band check: every channel block, 4080, 4088, 4090.
QStringList backupRequests() {
  QStringList frames;
  // The addresses have four hex digits, so number() needs no padding here; toUpper() matters
  // because the frames are compared as text.
  for (const quint16 address : backupBlocks())
    frames << "52" + QString::number(address, 16).toUpper() + "08";
  return frames;
}

// The frames from the band check on, up to the end frame.
QStringList framesAfterIdentification(const QStringList& sent) {
  // The band check itself is left out, so the result starts with the first backup request. Without
  // a band check the list is empty and the comparisons in the callers fail.
  const qsizetype band = sent.indexOf("52407808");
  return band < 0 ? QStringList() : sent.mid(band + 1);
}

// The sample radio with the fault "WHEN:KIND" whose %1 is the address.
sim::RadioOptions sampleWithFault(const QString& fault, quint16 address) {
  sim::RadioOptions options = ExchangeBench::sampleRadio();
  QString error;
  options.fault = sim::InjectedFault::parse(fault.arg(address, 4, 16, QChar('0')), error);
  if (!options.fault) qFatal("%s", qPrintable(error));
  return options;
}

}  // namespace

// Channel 4 of the sample radio: 462.55000 to receive, 467.55000 to transmit, high power, the
// first option column on.
constexpr int ChangedChannel = 4;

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
    // Reads, then sets one cell of ChangedChannel: to `text`, or with "=N" to channel N's text
    // in that column.
    bool readAndChangeCell(int column, const QString& text) {
      if (!run(ExchangeKind::Read).ok) return false;
      const QString value =
          text.startsWith('=') ? session.channels.cell(column, text.mid(1).toInt()) : text;
      if (value.isEmpty() || value == session.channels.cell(column, ChangedChannel)) return false;
      session.channels.setCell(column, ChangedChannel, value);
      sent.clear();
      return true;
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
    // Taken after the read and before the write; the backup is compared with this copy further
    // down.
    const QByteArray before = bench.radio.memory();
    const ExchangeResult result = bench.run(ExchangeKind::Write);
    QVERIFY2(result.ok, qPrintable(result.message));

    // After the backup, the changed blocks are written, then each is read back once. The
    // rental block is among them: the controls encode it from what they show.
    const quint16 channel1 = sim::channelAddress(1);
    // The 35 requests are the channel blocks, two for each channel, and the three blocks 4080,
    // 4088 and 4090.
    QCOMPARE(framesAfterIdentification(bench.sent).mid(0, 35), backupRequests());
    QVERIFY(result.written.contains(channel1));
    QStringList expected;
    for (const quint16 address : result.written) {
      // A channel takes two blocks of 8 bytes, here 4100 and 4108; apart from these only the
      // settings blocks from 4080 to 4090 may be written.
      QVERIFY2(address == channel1 || address == channel1 + 8 ||
                   (address >= 0x4080 && address <= 0x4090),
               qPrintable(QString::number(address, 16)));
      // The payload is taken from the radio after the write, so a match shows that each frame
      // carried what the radio now holds.
      expected << "57" + QString::number(address, 16).toUpper() + "08" +
                      sim::hexText(bench.radio.block(address));
    }
    for (const quint16 address : result.written)
      expected << "52" + QString::number(address, 16).toUpper() + "08";
    // The order counts: every write comes before the first read back, and the end frame closes the
    // list.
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

  // Edits whose only change lies in the last bytes of one block: the transmit frequency (bytes
  // 4-7 of the first block), the flags of power and an option column (bytes 5 and 6 of the
  // second). A comparison of a block's first bytes would pass over each of them.
  void aChangeInABlocksLastBytesIsWritten_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");  // the text, or "=N" for channel N's text in the column
    QTest::addColumn<int>("blockOffset");
    QTest::addColumn<int>("firstChangedByte");
    QTest::newRow("transmit frequency")
        << int(ChannelColumns::TxFrequencyColumn) << "467.60000" << 0 << 4;
    QTest::newRow("power") << int(ChannelColumns::PowerColumn) << "=2" << 8 << 6;
    QTest::newRow("first option") << int(ChannelColumns::FirstOptionColumn) << "=7" << 8 << 5;
  }
  void aChangeInABlocksLastBytesIsWritten() {
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(int, blockOffset);
    QFETCH(int, firstChangedByte);
    SafeBench bench;
    const quint16 changed = quint16(sim::channelAddress(ChangedChannel) + blockOffset);
    QVERIFY(bench.readAndChangeCell(column, text));
    const QByteArray before = bench.radio.block(changed);
    const ExchangeResult result = bench.run(ExchangeKind::Write);
    QVERIFY2(result.ok, qPrintable(result.message));

    const QByteArray after = bench.radio.block(changed);
    QVERIFY(after != before);
    QCOMPARE(after.left(firstChangedByte), before.left(firstChangedByte));
    QVERIFY(result.verified);
    for (const quint16 address : result.written) {
      QVERIFY2(address == changed || address < sim::channelAddress(1),
               qPrintable(QString::number(address, 16)));
    }
    QVERIFY(result.written.contains(changed));
  }

  // The radio acknowledges the block but keeps what it held, which differs from the written
  // block in its last bytes only.
  void aBlockNotStoredInItsLastBytesFailsVerify_data() {
    aChangeInABlocksLastBytesIsWritten_data();
  }
  void aBlockNotStoredInItsLastBytesFailsVerify() {
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(int, blockOffset);
    const quint16 changed = quint16(sim::channelAddress(ChangedChannel) + blockOffset);
    SafeBench bench(sampleWithFault("@%1:lie", changed));
    QVERIFY(bench.readAndChangeCell(column, text));
    const ExchangeResult result = bench.run(ExchangeKind::Write);
    QCOMPARE(result.step, ExchangeStep::Verify);
    QCOMPARE(result.differing, QList<quint16>{changed});
    QVERIFY2(result.message.contains(QString("channel %1 read back different").arg(ChangedChannel)),
             qPrintable(result.message));
  }

  // The radio answers the backup's read of every block and refuses (15) the write of one: the
  // write ends there, after the blocks before it, and says which block was refused.
  void aRadioThatRefusesTheWriteOfABlock_data() {
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("channel");   // of the block refused
    QTest::addColumn<QString>("said");  // what was written before
    QTest::newRow("first block written")
        << int(sim::channelAddress(1)) << 1 << "Nothing was written to the radio.";
    // The new receive frequency is above the transmit one: the order byte changed too.
    QTest::newRow("second block written")
        << int(sim::channelAddress(1) + 8) << 1 << "The frequencies of channel 1 were written";
  }
  void aRadioThatRefusesTheWriteOfABlock() {
    QFETCH(int, address);
    QFETCH(int, channel);
    QFETCH(QString, said);
    SafeBench bench(sampleWithFault("W@%1:nak", quint16(address)));
    QVERIFY(bench.readAndChangeChannel(1));
    const QByteArray before = bench.radio.memory();
    const ExchangeResult result = bench.run(ExchangeKind::Write);

    QVERIFY(!result.ok);
    QCOMPARE(result.address, quint16(address));
    QCOMPARE(result.channel, channel);
    QVERIFY2(result.message.contains(QString::number(address, 16).toUpper()),
             qPrintable(result.message));
    QVERIFY2(result.message.contains("reply 15"), qPrintable(result.message));
    QVERIFY2(result.message.contains(said), qPrintable(result.message));
    // The backup was read whole, before the write; nothing was read back after it.
    QCOMPARE(framesAfterIdentification(bench.sent).mid(0, 35), backupRequests());
    QVERIFY(!result.verified);
    QCOMPARE(bench.sent.last(), EndFrame);
    QVERIFY(!bench.radio.writeRequests().contains(quint16(address)));
    QCOMPARE(bench.radio.memory().mid(address, 8), before.mid(address, 8));
    QCOMPARE(bench.radio.writeRequests(), result.written);
  }

  void aBackupThatCannotBeSavedWritesNothing() {
    SafeBench bench;
    QVERIFY(bench.readAndChangeChannel(1));
    // Set only after the read, so the keeper fails during the write that follows.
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
    // The fault sits on 4100, the first block of channel 1. The run gets past the write and the
    // difference shows only when the block is read back.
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
  // A radio of a model the program does not serve is refused at its identifier already.
  void aRestoreRefusesARadioOfAnotherModelOrBand_data() {
    QTest::addColumn<int>("radioModel");
    QTest::addColumn<QString>("backupBand");
    QTest::addColumn<ExchangeStep>("step");
    QTest::addColumn<QString>("said");
    QTest::newRow("band") << 0 << "400-430MHz" << ExchangeStep::Restore
                          << "the band 400-430MHz; the radio is a SKIF of "
                             "the band 400-470MHz. Nothing was written to the radio.";
    QTest::newRow("model") << 1 << "400-470MHz" << ExchangeStep::Model
                           << "The radio's model identifier 54522D785A08FF06 names no model "
                              "this program serves.";
  }
  void aRestoreRefusesARadioOfAnotherModelOrBand() {
    QFETCH(int, radioModel);
    QFETCH(QString, backupBand);
    QFETCH(ExchangeStep, step);
    QFETCH(QString, said);
    SafeBench bench;
    Backup backup = bench.radioBackup();
    backup.header.band = backupBand;
    bench.radio.setModel(radioModel);
    const ExchangeResult refused = bench.restore("/backups/radio.q5backup", backup);
    QCOMPARE(refused.step, step);
    QVERIFY2(refused.message.contains(said), qPrintable(refused.message));
    QVERIFY(bench.radio.writeRequests().isEmpty());
    QCOMPARE(bench.sent.last(), EndFrame);
  }

  // A channel file has no rental time, long-press time or fan switch: a write of an opened file
  // keeps the radio's, unless the user set them since; without a backup the controls' go.
  void valuesTheFileDoesNotCarryKeepTheRadios_data() {
    QTest::addColumn<bool>("backup");
    QTest::addColumn<bool>("userSetsRental");
    QTest::addColumn<QString>("rentalBytes");
    QTest::addColumn<QString>("keptSummary");
    // The sample radio's 2 days, 3 hours and 50 minutes are 0x0137 ten-minute units; New's
    // 1 hour is 6, and the user's 5 hours 30.
    QTest::newRow("kept") << true << false << "0137"
                          << "kept the radio's fan switch, long-press time and rental time";
    QTest::newRow("set by the user") << true << true << "0021"
                                     << "kept the radio's fan switch and long-press time";
    QTest::newRow("without a backup") << false << false << "0006" << QString();
  }
  void valuesTheFileDoesNotCarryKeepTheRadios() {
    QFETCH(bool, backup);
    QFETCH(bool, userSetsRental);
    QFETCH(QString, rentalBytes);
    QFETCH(QString, keptSummary);
    SafeBench bench;
    // The radio's long-press time is 2.2 s and its fan switch on.
    QByteArray settings = bench.radio.block(memorymap::SettingsBlockA);
    settings[3] = char(22);
    settings[6] = char(settings[6] | 0x40);
    bench.radio.setBlock(memorymap::SettingsBlockA, settings);
    QVERIFY(bench.run(ExchangeKind::Read).ok);
    QTemporaryDir dir;
    const QString path = dir.filePath("radio.tr19");
    QVERIFY(saveChannelFile(bench.session, path).ok());

    // The window's own values differ from the radio's when the file is opened.
    FunctionSettings& functions = bench.session.functions;
    newChannelData(bench.session);
    functions.setLongPressTenths(10);
    functions.fanSwitch.setChecked(false);
    QVERIFY(openChannelFile(bench.session, path).ok());
    if (userSetsRental) {
      functions.rentalHours.setValue(5);
      functions.rentalMinutes.setValue(30);
    }
    if (!backup) bench.exchange.setWriteSafety({false, true, false});
    const QByteArray before = bench.radio.memory();
    const ExchangeResult result = bench.run(ExchangeKind::Write);
    QVERIFY2(result.ok, qPrintable(result.message));

    QCOMPARE(sim::hexText(bench.radio.block(memorymap::RentalDtmfBlock).left(2)), rentalBytes);
    const QByteArray now = bench.radio.block(memorymap::SettingsBlockA);
    QCOMPARE(int(now[3]), backup ? 22 : 10);
    QCOMPARE(bool(now[6] & 0x40), backup);
    // What the file carries is written: the DTMF code and timing stay the radio's as read.
    QCOMPARE(bench.radio.block(memorymap::RentalDtmfBlock).mid(2),
             before.mid(memorymap::RentalDtmfBlock + 2, 6));
    QVERIFY2(keptSummary.isEmpty() ? !writeSummary(result).contains("kept")
                                   : writeSummary(result).contains(keptSummary),
             qPrintable(writeSummary(result)));
  }

  // A read of the radio sets what Open left to the radio, and New sets it as New does.
  void aReadOrNewAfterOpenWritesTheControlsValues() {
    SafeBench bench;
    QVERIFY(bench.run(ExchangeKind::Read).ok);
    QTemporaryDir dir;
    const QString path = dir.filePath("radio.tr19");
    QVERIFY(saveChannelFile(bench.session, path).ok());
    QVERIFY(openChannelFile(bench.session, path).ok());
    newChannelData(bench.session);
    QVERIFY(bench.run(ExchangeKind::Write).ok);
    QCOMPARE(sim::hexText(bench.radio.block(memorymap::RentalDtmfBlock).left(2)), QString("0006"));

    QVERIFY(openChannelFile(bench.session, path).ok());
    QVERIFY(bench.run(ExchangeKind::Read).ok);
    bench.radio.setBlock(memorymap::RentalDtmfBlock,
                         QByteArray::fromHex("0137") + bench.radio.block(0x4092, 6));
    const ExchangeResult result = bench.run(ExchangeKind::Write);
    QVERIFY2(result.ok, qPrintable(result.message));
    QVERIFY(result.keptValues.isEmpty());
    QCOMPARE(sim::hexText(bench.radio.block(memorymap::RentalDtmfBlock).left(2)), QString("0006"));
  }

  // Every block was acknowledged, then the verify failed: the message names the blocks written,
  // which read back as written and which were not read back.
  void aFailedVerifyNamesWhatWasWrittenAndChecked_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("stored");
    QTest::newRow("no reply to the read-back")
        << ""
        << "Channels 2 and 10 were written, all that the write had to store. Not verified: "
           "channels 2, 10.";
    QTest::newRow("channel 2 not stored")
        << "@4110:lie"
        << "Channels 2 and 10 were written, all that the write had to store. Read back as "
           "written: channel 10.";
  }
  void aFailedVerifyNamesWhatWasWrittenAndChecked() {
    QFETCH(QString, fault);
    QFETCH(QString, stored);
    sim::RadioOptions options = ExchangeBench::sampleRadio();
    QString error;
    if (!fault.isEmpty()) options.fault = sim::InjectedFault::parse(fault, error);
    SafeBench bench(options);
    QVERIFY(bench.run(ExchangeKind::Read).ok);
    // The radio's rental and DTMF block as the controls encode it, so that only the channels
    // differ.
    bench.radio.setBlock(memorymap::RentalDtmfBlock,
                         encodeRentalDtmf(rentalDtmfValuesOf(bench.session.functions)).value());
    // Channel 2 changes, and the empty channel 10 gets channel 1's values.
    ChannelTable& channels = bench.session.channels;
    channels.setCell(1, 2, QStringLiteral("430.02500"));
    for (int column = 1; column <= 11; ++column)
      channels.setCell(column, 10, channels.cell(column, 1));
    if (fault.isEmpty()) {
      connect(&bench.radio, &sim::SimulatedRadio::memoryWritten, &bench.exchange,
              [&bench](quint16 address) {
                if (address == sim::channelAddress(10) + 8) bench.radioDeaf = true;
              });
    }
    const ExchangeResult result = bench.run(ExchangeKind::Write);
    QVERIFY2(result.mayHaveStored, qPrintable(result.message));
    QCOMPARE(result.step, fault.isEmpty() ? ExchangeStep::Channel : ExchangeStep::Verify);
    QCOMPARE(result.written.size(), 4);
    QCOMPARE(result.stored, stored);
    QVERIFY2(!result.message.contains("part of the new data"), qPrintable(result.message));
  }

  // A restore that failed is done again from its backup.
  void aFailedRestoreAdvisesRestoringAgain() {
    sim::RadioOptions options = ExchangeBench::sampleRadio();
    QString error;
    options.fault = sim::InjectedFault::parse("@4100:nak", error);
    SafeBench bench(options);
    // Without a backup, the first request naming channel 1 is its write.
    bench.exchange.setWriteSafety({false, false, false});
    Backup backup = bench.radioBackup();
    backup.image.setBytes(sim::channelAddress(1), QByteArray::fromHex("2046400020464000"));
    const ExchangeResult result = bench.restore("/backups/radio.q5backup", backup);
    QCOMPARE(result.step, ExchangeStep::Channel);
    QVERIFY2(result.message.endsWith("then restore again."), qPrintable(result.message));
  }

  void stopEndsTheWriteAfterTheCurrentChannel() {
    SafeBench bench;
    QVERIFY(bench.run(ExchangeKind::Read).ok);
    // No channel was edited, so the write has to go through unchanged channels as well for channel
    // 3 to be reached.
    bench.exchange.setWriteSafety({false, false, false});
    bench.sent.clear();
    // Passing the exchange as context makes the slot run in the exchange's thread. The stop may
    // thus take effect a little after the write that caused it, so the test does not fix the
    // number of blocks.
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
    // Two blocks make a channel, so an odd count would mean a channel left half written.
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
