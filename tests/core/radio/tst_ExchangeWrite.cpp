/*
 * Runs writes against a simulated radio and checks which blocks are sent, in which order and with
 * what content. A test fills the controls of an ExchangeBench, calls run, and compares the
 * addresses in radio.writeRequests and the bytes in the radio's memory with what it expects.
 * Optional blocks go first, chosen by check boxes or by the administrator the radio holds,
 * followed by channels and settings. Values that cannot be encoded must stop the write before the
 * first frame, which the last test shows.
 */
#include <QSignalSpy>
#include <QtTest>

#include "ExchangeBench.h"
#include "radio/SettingsBinding.h"

using namespace q5;
using q5::test::ExchangeBench;

namespace {

// The blocks of every write after the optional ones: the 16 channels in two blocks each, the
// function settings in two, then rental and DTMF.
QList<quint16> channelsAndSettings() {
  // A block is 8 bytes, so a 16-byte channel record takes its own address and the one 8 above it.
  // With the three fixed blocks at the end that makes 35 addresses, in the order they are sent.
  QList<quint16> blocks;
  for (int channel = 1; channel <= 16; ++channel)
    blocks << sim::channelAddress(channel) << quint16(sim::channelAddress(channel) + 8);
  return blocks << 0x4080 << 0x4088 << 0x4090;
}

// Goes over the whole table, row 0 and column 0 included, so that a write which alters any cell is
// noticed.
QStringList gridTexts(const ChannelTable& table) {
  QStringList texts;
  for (int row = 0; row < ChannelTable::kRows; ++row)
    for (int column = 0; column < ChannelTable::kColumns; ++column)
      texts << table.cell(column, row);
  return texts;
}

const QDateTime WriteTime(QDate(2016, 5, 10), QTime(14, 30, 5));

}  // namespace

// Writes of the radio: the blocks sent, their order and content, and the state left behind.
class ExchangeWriteTest : public QObject {
  Q_OBJECT
 private slots:
  void writeBackOfAReadStoresTheListedBlocksUnchanged() {
    ExchangeBench bench;
    QVERIFY(bench.run(ExchangeKind::Read).ok);
    const QByteArray memoryBefore = bench.radio.memory();
    const QStringList gridBefore = gridTexts(bench.session.channels);
    const SettingsValues settingsBefore = settingsValuesOf(bench.session.functions);
    // The read before has left its own frames in both logs. Without clearing them, the first and
    // last frame and the positions checked below would belong to the read.
    bench.radio.clearLog();
    bench.sent.clear();
    QSignalSpy progress(&bench.exchange, &RadioExchange::progressChanged);

    const ExchangeResult result = bench.run(ExchangeKind::Write);
    QVERIFY2(result.ok, qPrintable(result.message));
    // No optional block appears: no box is ticked and the sample radio already holds the
    // administrator "user".
    QCOMPARE(bench.radio.writeRequests(), channelsAndSettings());
    QVERIFY(bench.radio.memory() == memoryBefore);
    QCOMPARE(bench.sent.first(), test::Handshake);
    QCOMPARE(bench.sent.last(), test::EndFrame);
    // The shared part reads the identification before the band check.
    QCOMPARE(bench.radio.receivedFrames().mid(1, 7), test::identificationRequests() << "52407808");

    QCOMPARE(progress.last().at(0).toInt(), 100);
    // The step before the last stands at 90, so 100 is not reported until the exchange has come to
    // its end.
    QCOMPARE(progress.at(progress.size() - 2).at(0).toInt(), 90);
    QCOMPARE(gridTexts(bench.session.channels), gridBefore);
    QVERIFY(settingsValuesOf(bench.session.functions) == settingsBefore);
    QCOMPARE(bench.session.deviceInfo.Edit3.text(), QString("user"));
  }

  void rowsAndSettingsAreEncodedFromTheControls() {
    ExchangeBench bench;
    ChannelTable& grid = bench.session.channels;
    const QStringList row3 = {"435.12500", "D023N", "440.00000", "88.5", "Mid", "Wide",
                              "OFF",       "ON",    "ON",        "OFF",  "ON"};
    for (int column = 1; column <= 11; ++column) grid.setCell(column, 3, row3.at(column - 1));
    grid.setCell(2, 5, "67.0");  // no receive frequency: the channel is erased whatever else
    bench.session.functions.ComboBox2.setIndex(9);
    bench.session.functions.Edit8.setText("9#");

    const ExchangeResult result = bench.run(ExchangeKind::Write);
    QVERIFY2(result.ok, qPrintable(result.message));
    // D023N becomes 2013 and 88.5 becomes 1375. In the digit 6 the power bits are 1 for Mid, and
    // bit 0 is clear because column 8 is ON. The final FE says that receive lies below transmit.
    QCOMPARE(sim::hexText(bench.radio.block(sim::channelAddress(3), 16)),
             QString("435125004400000020131375FFFF6FFE"));
    QCOMPARE(sim::hexText(bench.radio.block(sim::channelAddress(5), 16)), QString(32, 'F'));
    // Two hex digits make a byte, so position 8 is the fifth byte, at 0x4084. It holds the index
    // chosen in ComboBox2.
    QCOMPARE(sim::hexText(bench.radio.block(0x4080, 16)).mid(8, 2), QString("09"));
    // The two characters of the code appear one byte each, 9 as 09 and # as 0F.
    QCOMPARE(sim::hexText(bench.radio.block(0x4090, 8)), QString("00062802090F0000"));
  }

  // The blocks before the channels, each written only when its box is ticked or, for the sales
  // record, when the radio does not yet hold the administrator.
  void optionalBlocksComeFirstInTheirOrder_data() {
    QTest::addColumn<bool>("user");
    QTest::addColumn<bool>("newAdministrator");
    QTest::addColumn<bool>("factoryDate");
    QTest::addColumn<bool>("password");
    QTest::addColumn<QList<quint16>>("blocks");
    QTest::addColumn<QStringList>("data");

    // Names are stored as character codes filled up with FF, and the last byte is the length: 02
    // for "AB", 04 for "user". The password keeps one digit in each half byte, with its length, 4,
    // as the last one.
    const QString userBlock = "4142FFFFFFFFFF02";
    const QString dateBlock = "20160510143005FF";
    const QString administratorBlock = "75736572FFFFFF04";
    const QString passwordBlock = "1234FFFFFFFFFFF4";
    QTest::newRow("user name") << true << false << false << false << QList<quint16>{0x4048}
                               << QStringList{userBlock};
    QTest::newRow("radio without the administrator")
        << false << true << false << false << QList<quint16>{0x4060, 0x4068}
        << QStringList{dateBlock, administratorBlock};
    QTest::newRow("factory date") << false << false << true << false << QList<quint16>{0x4040}
                                  << QStringList{dateBlock};
    QTest::newRow("new password") << false << false << false << true << QList<quint16>{0x4050}
                                  << QStringList{passwordBlock};
    // The order is not that of the addresses: 0x4040 comes after 0x4068. The comparison is made on
    // the list, so a sorted write would fail.
    QTest::newRow("all of them") << true << true << true << true
                                 << QList<quint16>{0x4048, 0x4060, 0x4068, 0x4040, 0x4050}
                                 << QStringList{userBlock, dateBlock, administratorBlock, dateBlock,
                                                passwordBlock};
  }
  void optionalBlocksComeFirstInTheirOrder() {
    QFETCH(bool, user);
    QFETCH(bool, newAdministrator);
    QFETCH(bool, factoryDate);
    QFETCH(bool, password);
    QFETCH(QList<quint16>, blocks);
    QFETCH(QStringList, data);

    ExchangeBench bench;
    // Both date blocks take their time from this clock; a fixed one makes their bytes predictable.
    bench.exchange.setClock([] { return WriteTime; });
    // A radio holding another name than "user" triggers the sales record, which is always the pair
    // of date and administrator.
    if (newAdministrator) bench.radio.setBlock(0x4068, sim::nameBlock("dealer"));
    // Name and password are filled in for every case, so only the boxes decide whether their
    // blocks are written.
    bench.session.deviceInfo.Edit8.setText("AB");
    bench.session.deviceInfo.CheckBox2.setChecked(user);
    bench.session.writeFactoryDate.setChecked(factoryDate);
    bench.session.functions.Edit20.setText("1234");
    bench.session.functions.CheckBox35.setChecked(password);

    const ExchangeResult result = bench.run(ExchangeKind::Write);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(bench.radio.writeRequests(), blocks + channelsAndSettings());
    for (int i = 0; i < blocks.size(); ++i)
      QCOMPARE(sim::hexText(bench.radio.block(blocks.at(i))), data.at(i));
    // The device information keeps what the shared part read.
    QCOMPARE(bench.session.deviceInfo.Edit3.text(), newAdministrator ? "dealer" : "user");
  }

  void refusedBeforeAnyFrame_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("named");
    QTest::newRow("frequency with no encoding") << "frequency"
                                                << "Channel 03, column 1";
    QTest::newRow("tone with no encoding") << "tone"
                                           << "Channel 04, column 2";
    QTest::newRow("new password with *") << "password"
                                         << "\"*\" or \"#\"";
    QTest::newRow("user name outside Latin-1") << "user"
                                               << "User name to write";
    QTest::newRow("DTMF code with a letter E") << "dtmf"
                                               << "DTMF code \"12E\"";
  }
  void refusedBeforeAnyFrame() {
    QFETCH(QString, what);
    QFETCH(QString, named);
    ExchangeBench bench;
    bench.session.channels.setCell(1, 3, "435.12500");
    // Both rows need a receive frequency. Without one, row 4 would count as erased and its bad
    // tone would be ignored.
    bench.session.channels.setCell(1, 4, "435.12500");
    if (what == "frequency") bench.session.channels.setCell(1, 3, "435.125");
    if (what == "tone") bench.session.channels.setCell(2, 4, "D99");
    if (what == "password") {
      bench.session.functions.Edit20.setText("12*4");
      bench.session.functions.CheckBox35.setChecked(true);
    }
    if (what == "user") {
      bench.session.deviceInfo.Edit8.setText("Ωmega");
      bench.session.deviceInfo.CheckBox2.setChecked(true);
    }
    if (what == "dtmf") bench.session.functions.Edit8.setText("12E");
    QSignalSpy running(&bench.exchange, &RadioExchange::runningChanged);

    const ExchangeResult result = bench.run(ExchangeKind::Write);
    QCOMPARE(result.step, ExchangeStep::Refused);
    QVERIFY2(result.message.contains(named), qPrintable(result.message));
    // The refusal says what is wrong with the new password but must not repeat it.
    QVERIFY(!result.message.contains("12*4"));
    // Lets the event loop run for a moment, so that a frame or signal sent with a delay would
    // still be caught by the checks that follow.
    QTest::qWait(20);
    QVERIFY(bench.sent.isEmpty());
    QVERIFY(running.isEmpty());
    QVERIFY(!bench.exchange.writeRefusal().isEmpty());
  }
};

QTEST_GUILESS_MAIN(ExchangeWriteTest)
#include "tst_ExchangeWrite.moc"
