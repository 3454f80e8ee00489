/*
 * Checks the rows a CommunicationLog builds from frames, either recorded while an ExchangeBench
 * runs a read or write against a simulated radio, or passed by hand to add. A helper flattens the
 * model into strings, so whole rows can be compared, searched or printed on failure. Tests run the
 * event loop after adding frames and before looking at rows, so that rows inserted from the loop
 * are in place.
 */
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
    // The read stops at the password step unless this entry equals the radio's password.
    bench.session.functions.Edit221.setText("4321");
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
    // Only asterisks may stand between the header and the space, so a reply masked in part would
    // not match.
    QVERIFY2(rows.filter(QRegularExpression("^< 57405008\\*+ ")).size() > 0,
             qPrintable(password.join('\n')));
  }

  // A fleet's ports talk at once: each port's replies are told by its own request, and every
  // frame names its port. The session's link has requests of its own.
  void eachPortsFramesAreToldApart() {
    CommunicationLog log;
    // COM2's request comes between COM1's request and its reply, so a single "last request" shared
    // by all ports would name the replies wrongly.
    log.add(u'>', "52406008", "COM1");
    log.add(u'>', "57418008" + QString(16, '0'), "COM2");
    log.add(u'<', "57406008" + QString(16, '0'), "COM1");
    log.add(u'<', "06", "COM2");
    log.add(u'<', "06");
    QCoreApplication::processEvents();
    QCOMPARE(rowsOf(log), (QStringList{"> 52406008 | COM1: read the sales date",
                                       "> 574180080000000000000000 | COM2: write channel 9, part 1",
                                       "< 574060080000000000000000 | COM1: the sales date",
                                       "< 06 | COM2: acknowledge", "< 06 | unrequested bytes"}));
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
