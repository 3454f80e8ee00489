/*
 * Drives a full read and then a write through a pseudo-terminal and checks the result from both
 * ends: the session's controls on one side, the simulator's log and saved image on the other. One
 * session and one exchange serve both runs, so the write sends what the read left in the controls
 * plus one channel filled in by hand. The log is cut down to frame heads and compared with a list
 * built here from the expected addresses.
 */
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "ExchangeBench.h"
#include "ImageFile.h"
#include "RunningSim.h"
#include "SampleImage.h"
#include "link/QtSerialPortDevice.h"

using namespace q5;

namespace {

// The command, address and length of each frame: what tells the frames of an exchange apart.
QStringList heads(const QStringList& frames) {
  // In 57408008 the eight digits are 57, 4080 and 08, so the data that follows in a write frame
  // drops out of the comparison.
  QStringList result;
  for (const QString& frame : frames) result << frame.left(8);
  return result;
}

QStringList writeFrameHeads() {
  QStringList frames{test::Handshake};
  frames << test::identificationRequests() << "52407808";
  for (int channel = 1; channel <= 16; ++channel) {
    // A braced list needs elements of one type: the sum is an int, so the first address is cast to
    // match. Upper case is needed because the log pattern below accepts no lower-case digits.
    for (const int block : {int(sim::channelAddress(channel)), sim::channelAddress(channel) + 8})
      frames << "57" + QString::number(block, 16).toUpper() + "08";
  }
  frames << "57408008"
         << "57408808"
         << "57409008" << test::EndFrame;
  return heads(frames);
}

}  // namespace

// The exchange over a real serial port: a pseudo-terminal served by the radiosim program.
class ExchangePtyTest : public QObject {
  Q_OBJECT
 private slots:
  void readThenWriteThroughRadiosim() {
    QTemporaryDir dir;
    const QString image = dir.filePath("radio.img");
    test::RunningSim radiosim;
    // The directory is declared before the simulator and so is destroyed after it, which keeps the
    // image path valid for as long as the program object exists.
    QVERIFY(radiosim.start({"--pty", "--sample", "--log", "--image", image}));

    FixedLocale locale(u'.', false);
    Session session(locale, std::make_unique<QtSerialPortFactory>());
    session.setLanguageDirs({test::sourceDir() + "/lang"});
    ShellSettings settings;
    settings.language = 2;
    settings.bands = {"400-470MHz"};
    session.startUp(settings);
    session.link.adoptPort(session.ports().create(radiosim.device));
    const Done opened = session.link.openPort();
    QVERIFY2(opened, qPrintable(opened.problem().what));
    RadioExchange exchange(session);
    exchange.setWriteSafety({false, false, false});  // the classic write, frame for frame

    const ExchangeResult read = test::finishedExchange(exchange, ExchangeKind::Read);
    QVERIFY2(read.ok, qPrintable(read.message));
    QCOMPARE(session.channels.cell(4, 7), QString("100.0"));
    QCOMPARE(session.channels.cell(3, 16), QString());
    QCOMPARE(session.functions.dtmfCode.text(), QString("12A#"));
    QCOMPARE(session.deviceInfo.storedUserName.text(), QString("DEMO"));

    // Channel 9 gets the values a new channel gets in the grid.
    const DisplayWords& w = session.words();
    const QStringList channel{"430.02500", w.off, "430.02500", w.off, w.high, w.wide,
                              w.on,        w.off, w.on,        w.off, w.off};
    for (int column = 1; column <= 11; ++column)
      session.channels.setCell(column, 9, channel.at(column - 1));
    const ExchangeResult write = test::finishedExchange(exchange, ExchangeKind::Write);
    QVERIFY2(write.ok, qPrintable(write.message));
    session.link.closePort();

    QVERIFY(radiosim.stop());
    QStringList received;
    static const QRegularExpression logged("#\\d+ programming ([0-9A-F]+) ->");
    for (const QString& line : radiosim.log().split('\n')) {
      const QRegularExpressionMatch match = logged.match(line);
      if (match.hasMatch()) received << match.captured(1);
    }
    QCOMPARE(heads(received), heads(test::readFrames()) + writeFrameHeads());

    QByteArray memory;
    QString error;
    QVERIFY2(sim::loadImage(image, memory, error), qPrintable(error));
    QCOMPARE(sim::hexText(memory.mid(sim::channelAddress(9), 4)), QString("43002500"));
    // The list index is not the channel number: entry 4 is compared with channel 7. That channel
    // went through the controls and back, so this checks that encoding undoes decoding.
    QCOMPARE(memory.mid(sim::channelAddress(7), 16),
             sim::channelRecord(sim::sampleChannels().at(4).record));
  }
};

QTEST_GUILESS_MAIN(ExchangePtyTest)
#include "tst_ExchangePty.moc"
