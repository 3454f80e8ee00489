#include <QtTest>

#include "ExchangeBench.h"
#include "TestFiles.h"
#include "session/CommunicationLog.h"

using namespace q5;
using q5::test::ExchangeBench;

namespace {

// The log's rows as "direction bytes | meaning".
QStringList rowsOf(const CommunicationLog& log) {
  QStringList rows;
  for (int row = 0; row < log.rowCount(); ++row) {
    const auto cell = [&](int column) { return log.index(row, column).data().toString(); };
    rows << cell(CommunicationLog::DirectionColumn) + ' ' + cell(CommunicationLog::BytesColumn) +
                " | " + cell(CommunicationLog::MeaningColumn);
  }
  return rows;
}

// The rows of frames on the line: what was sent, received, or not received.
QStringList trafficOf(const CommunicationLog& log) {
  return rowsOf(log).filter(QRegularExpression("^[<>!] "));
}

// A radio that keeps the byte timing of a 9600-baud line.
sim::RadioOptions pacedRadio() {
  sim::RadioOptions options = ExchangeBench::sampleRadio();
  options.pace = true;
  return options;
}

// The radio's bytes reach the program one by one, as a serial port at line speed hands them
// over, even when the paced radio sends several at once because its timer woke late.
void deliverByteByByte(ExchangeBench& bench) {
  bench.radioEnd.setDeliveryChunk(1);
}

}  // namespace

// The communication log: every frame of an exchange, named, with password data masked, and only
// the newest frames kept.
class CommunicationLogTest : public QObject {
  Q_OBJECT
 private slots:
  void aReadIsLoggedFrameByFrameWithItsMeaning() {
    ExchangeBench bench;
    QVERIFY(bench.run(ExchangeKind::Read).ok);
    QCoreApplication::processEvents();
    const QStringList rows = rowsOf(bench.session.communicationLog);
    // Channel 9 starts at 0x4100 + 8 * 0x10 = 0x4180 and its second part lies 8 bytes on, which
    // gives the addresses 4180 and 4188 here.
    for (const QString& expected :
         {QString("> 02544152564F53 | hand-shake"), QString("> 52406008 | read the sales date"),
          QString("> 52418008 | read channel 9, part 1"),
          QString("> 52418808 | read channel 9, part 2"), QString("> 646F | end of programming")})
      QVERIFY2(rows.contains(expected), qPrintable(expected + "\n" + rows.join('\n')));
    // The byte 06 has no fixed meaning: after the hand-shake it is the hand-shake reply, after a
    // write it is an acknowledge.
    QVERIFY2(rows.filter(QRegularExpression("^< 06.* \\| hand-shake reply$")).size() == 1,
             qPrintable(rows.join('\n')));
    QVERIFY2(!rows.filter(QRegularExpression("^< 5741800[8].* \\| channel 9, part 1$")).isEmpty(),
             qPrintable(rows.join('\n')));
  }

  void aWriteIsAcknowledgedAndThePasswordMasked() {
    sim::RadioOptions options = ExchangeBench::sampleRadio();
    options.password = QStringLiteral("4321");
    ExchangeBench bench(options);
    bench.session.functions.currentPassword.setText("4321");
    QVERIFY(bench.run(ExchangeKind::Read).ok);
    QVERIFY(bench.run(ExchangeKind::Write).ok);
    QCoreApplication::processEvents();
    const QStringList rows = rowsOf(bench.session.communicationLog);
    QVERIFY(rows.contains("> 57418008" + sim::hexText(bench.radio.block(0x4180)) +
                          " | write channel 9, part 1"));
    QVERIFY(rows.contains("< 06 | acknowledge"));
    // The password block's reply shows its command and address, never its data.
    const QStringList password = rows.filter("the password");
    QVERIFY(!password.isEmpty());
    for (const QString& row : password) QVERIFY2(!row.contains("4321"), qPrintable(row));
    QVERIFY2(rows.filter(QRegularExpression("^< 57405008\\*+ ")).size() > 0,
             qPrintable(password.join('\n')));
  }

  // A write that sets a new password logs the password block's write frame and every reply of
  // it (the identification's read, the read back of a verify) with their meaning, never with
  // the password's digits.
  void aNewPasswordIsMaskedInEveryFrame_data() {
    QTest::addColumn<bool>("backup");
    QTest::addColumn<bool>("verify");
    QTest::addColumn<int>("replies");
    QTest::newRow("classic write") << false << false << 1;
    QTest::newRow("verified") << false << true << 2;
    QTest::newRow("backup and verify") << true << true << 2;
  }
  void aNewPasswordIsMaskedInEveryFrame() {
    QFETCH(bool, backup);
    QFETCH(bool, verify);
    QFETCH(int, replies);
    ExchangeBench bench;
    QVERIFY(bench.run(ExchangeKind::Read).ok);
    bench.exchange.setWriteSafety({backup, verify, false});
    bench.exchange.setBackupKeeper(
        [](const RadioImage&, bool) { return Result<QString>(QStringLiteral("/backups/b")); });
    bench.session.functions.newPassword.setText("97531");
    bench.session.functions.writeNewPassword.setChecked(true);
    QCoreApplication::processEvents();
    bench.session.communicationLog.clear();
    const ExchangeResult result = bench.run(ExchangeKind::Write);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(sim::hexText(bench.radio.block(0x4050)), QString("97531FFFFFFFFFF5"));
    QCoreApplication::processEvents();

    const QStringList rows = rowsOf(bench.session.communicationLog);
    QCOMPARE(rows.filter(QRegularExpression("^> 57405008\\*+ \\| ")).size(), 1);
    QCOMPARE(rows.filter(QRegularExpression("^< 57405008\\*+ \\| ")).size(), replies);
    for (const QString& row : rows) {
      QVERIFY2(!row.contains("97531") && !row.contains("FFFFFFFFFF5"), qPrintable(row));
    }
  }

  // A paced read: each request has one row for its reply, the bytes joined as the exchange joins
  // them, named by the request; a single-port cable's echo has a row of its own. The password
  // block's data stays masked.
  void aPacedReadLogsOneRowPerReply_data() {
    QTest::addColumn<bool>("singlePort");
    QTest::newRow("plain cable") << false;
    QTest::newRow("single-port cable") << true;
  }
  void aPacedReadLogsOneRowPerReply() {
    QFETCH(bool, singlePort);
    sim::RadioOptions options = pacedRadio();
    options.echo = singlePort;
    options.password = QStringLiteral("4321");
    ExchangeBench bench(options);
    deliverByteByByte(bench);
    bench.session.shell.setSinglePortMode(singlePort);
    bench.session.functions.currentPassword.setText("4321");
    const ExchangeResult read = bench.run(ExchangeKind::Read);
    QVERIFY2(read.ok, qPrintable(read.message));
    QCoreApplication::processEvents();

    const QStringList traffic = trafficOf(bench.session.communicationLog);
    const QString all = traffic.join('\n');
    qsizetype at = 0;
    for (const QString& request : test::readFrames()) {
      const QString sent = traffic.value(at++);
      QVERIFY2(sent.startsWith("> " + request + " | "), qPrintable(sent + "\n" + all));
      if (request == test::EndFrame) break;
      if (singlePort) QCOMPARE(traffic.value(at++), "< " + request + " | echo of the request");
      const QString reply = traffic.value(at++);
      if (request == test::Handshake) {
        QCOMPARE(reply, QString("< 06746172766F73 | hand-shake reply"));
        continue;
      }
      // The password's data is masked from the ninth character after its request on, the
      // echo's included.
      if (request == "52405008") {
        const QString data = singlePort ? QString(24, '*') : "57405008" + QString(16, '*');
        QCOMPARE(reply, "< " + data + " | the password");
        continue;
      }
      // "> 52418008 | read channel 9, part 1" is answered by "< 57418008... | channel 9, part 1".
      const QRegularExpression whole("^< 57" + request.mid(2, 6) + "[0-9A-F*]{16} \\| " +
                                     QRegularExpression::escape(sent.section(" | read ", 1)) + "$");
      QVERIFY2(whole.match(reply).hasMatch(), qPrintable(reply + "\n" + all));
    }
    // Nothing answers the end frame; a single-port cable echoes it.
    const QStringList afterEnd = traffic.mid(at);
    QVERIFY2(afterEnd.isEmpty() ||
                 (singlePort &&
                  afterEnd == QStringList{"< " + test::EndFrame + " | echo of the request"}),
             qPrintable(afterEnd.join('\n')));
    QVERIFY(!all.contains("4321"));
  }

  // A wait that runs out before the radio answers has a row that says so, with the wait's limit.
  void aWaitThatRunsOutIsLogged_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("limitMs");
    QTest::addColumn<bool>("readDone");
    QTest::newRow("the first hand-shake lost") << QString() << test::Handshake << 150 << true;
    QTest::newRow("a channel block unanswered") << "@4180:silent"
                                                << "52418008" << 100 << false;
  }
  void aWaitThatRunsOutIsLogged() {
    QFETCH(QString, fault);
    QFETCH(QString, request);
    QFETCH(int, limitMs);
    QFETCH(bool, readDone);
    sim::RadioOptions options = pacedRadio();
    QString error;
    if (!fault.isEmpty()) options.fault = sim::InjectedFault::parse(fault, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    ExchangeBench bench(options);
    deliverByteByByte(bench);
    bench.handshakesLost = fault.isEmpty() ? 1 : 0;
    QCOMPARE(bench.run(ExchangeKind::Read).ok, readDone);
    QCoreApplication::processEvents();

    const QStringList traffic = trafficOf(bench.session.communicationLog);
    const qsizetype sent = traffic.indexOf(QRegularExpression("> " + request + " \\| .*"));
    QVERIFY2(sent >= 0, qPrintable(traffic.join('\n')));
    QCOMPARE(traffic.value(sent + 1), QString("!  | no reply within %1 ms").arg(limitMs));
    QCOMPARE(traffic.filter("no reply").size(), 1);
  }

  // The hand-shake's reply is judged whole, as the exchange judges it.
  void aHandshakeReplyIsNamedByAllItsBytes_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("meaning");
    QTest::newRow("the reply") << "06746172766F73"
                               << "hand-shake reply";
    QTest::newRow("its first byte alone") << "06"
                                          << "unexpected reply to the hand-shake";
    QTest::newRow("another word") << "06616263646566"
                                  << "unexpected reply to the hand-shake";
    QTest::newRow("a refusal") << "15"
                               << "unexpected reply to the hand-shake";
  }
  void aHandshakeReplyIsNamedByAllItsBytes() {
    QFETCH(QString, reply);
    QFETCH(QString, meaning);
    FrameDescriber describer;
    QCOMPARE(describer.describe(u'>', test::Handshake), QString("hand-shake"));
    QCOMPARE(describer.describe(u'<', reply), meaning);
  }

  // A fleet's ports talk at once: each port's replies are told by its own request, and every
  // frame names its port. The session's link has requests of its own.
  void eachPortsFramesAreToldApart() {
    CommunicationLog log;
    log.add(u'>', "52406008", "COM1");
    log.add(u'>', "57418008" + QString(16, '0'), "COM2");
    log.add(u'<', "57406008" + QString(16, '0'), "COM1");
    log.add(u'<', "06", "COM2");
    log.add(u'<', "06");
    log.add(u'>', "646F", "COM3");
    log.add(u'<', "646F", "COM3");
    log.add(u'!', "no reply within 70 ms", "COM3");
    QCoreApplication::processEvents();
    QCOMPARE(rowsOf(log),
             (QStringList{"> 52406008 | COM1: read the sales date",
                          "> 574180080000000000000000 | COM2: write channel 9, part 1",
                          "< 574060080000000000000000 | COM1: the sales date",
                          "< 06 | COM2: acknowledge", "< 06 | unrequested bytes",
                          "> 646F | COM3: end of programming", "< 646F | COM3: echo of the request",
                          "!  | COM3: no reply within 70 ms"}));
  }

  void onlyTheNewestFramesAreKept() {
    CommunicationLog log;
    const int extra = 50;
    // Frames 0 to MaxFrames + 49 go in before the event loop runs, so the oldest 50 must drop out
    // and row 0 must hold number 50, written "52000032".
    for (int frame = 0; frame < CommunicationLog::MaxFrames + extra; ++frame)
      log.add(u'>', QStringLiteral("52%1").arg(frame, 6, 16, QLatin1Char('0')));
    QCoreApplication::processEvents();
    QCOMPARE(log.rowCount(), CommunicationLog::MaxFrames);
    QCOMPARE(log.index(0, CommunicationLog::BytesColumn).data().toString(),
             QStringLiteral("52%1").arg(extra, 6, 16, QLatin1Char('0')));

    // More arrive while rows are shown: the oldest rows make room.
    log.add(u'<', "06");
    QCoreApplication::processEvents();
    QCOMPARE(log.rowCount(), CommunicationLog::MaxFrames);
    QCOMPARE(log.index(log.rowCount() - 1, CommunicationLog::BytesColumn).data().toString(),
             QString("06"));

    QTemporaryDir dir;
    QVERIFY(log.save(dir.filePath("log.txt")));
    // The saved file has one line for each kept row.
    QCOMPARE(test::readFile(dir.filePath("log.txt")).count('\n'), CommunicationLog::MaxFrames);
    // No event loop runs before the next check, so clear must empty the model at once.
    log.clear();
    QCOMPARE(log.rowCount(), 0);
  }
};

QTEST_GUILESS_MAIN(CommunicationLogTest)
#include "tst_CommunicationLog.moc"
