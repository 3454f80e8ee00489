#include <QtTest>

#include "ExchangeBench.h"
#include "radio/MemoryMap.h"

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
};

QTEST_GUILESS_MAIN(SafeWriteTest)
#include "tst_SafeWrite.moc"
