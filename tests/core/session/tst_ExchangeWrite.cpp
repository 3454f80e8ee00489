/*
 * Runs writes against a simulated radio and checks the block addresses, the bytes stored and the
 * state left in the controls. Values are put into the session directly or through a saved channel
 * file, and the write then encodes them from there. Some cases must succeed and are judged by the
 * radio's memory and request log. Others must be refused, which is judged by the result's step and
 * message and by the absence of both sent frames and running signals.
 */
#include <QSignalSpy>
#include <QtTest>

#include "ExchangeBench.h"
#include "TestFiles.h"
#include "session/ChannelFileCommands.h"
#include "session/ImageBinding.h"
#include "session/SettingsBinding.h"

using namespace q5;
using q5::test::ExchangeBench;

namespace {

// The blocks of every write after the optional ones: the 16 channels in two blocks each, the
// function settings in two, then rental and DTMF.
QList<quint16> channelsAndSettings() {
  // The list has 35 entries in the order of sending: 32 for the channels, then three from 0x4080
  // on. Tests compare it as a whole, so order and count matter as much as content.
  QList<quint16> blocks;
  for (int channel = 1; channel <= 16; ++channel)
    blocks << sim::channelAddress(channel) << quint16(sim::channelAddress(channel) + 8);
  return blocks << 0x4080 << 0x4088 << 0x4090;
}

// Takes a copy of the whole grid as text, row by row and with column 0 included, so that two
// states can be compared with a single check.
QStringList gridTexts(const ChannelTable& table) {
  QStringList texts;
  for (int row = 0; row < ChannelTable::kRows; ++row)
    for (int column = 0; column < ChannelTable::kColumns; ++column)
      texts << table.cell(column, row);
  return texts;
}

// A fixed clock makes the date blocks predictable: this moment is stored as 20160510143005 and a
// closing FF.
const QDateTime WriteTime(QDate(2016, 5, 10), QTime(14, 30, 5));

// A channel in the words of the language loaded: no receive tone, 67.0 Hz sent, high power,
// narrow, options on, off, on, off, PTT ID on, compander.
void putWordChannel(Session& session, int row) {
  // The words are fetched at each call, so the row follows the language loaded at that moment. A
  // row filled before a language switch keeps the old words.
  const DisplayWords& w = session.words();
  const QStringList cells{"435.12500", w.off, "435.12500", "67.0", w.high, w.narrow,
                          w.on,        w.off, w.on,        w.off,  w.on,   w.compander};
  for (int column = 1; column <= 12; ++column)
    session.channels.setCell(column, row, cells.at(column - 1));
}

// The channel file of the session, changed line by line, opened again.
Result<OpenedChannelFile> reopenWith(Session& session, const QMap<int, QString>& lines) {
  QTemporaryDir dir;
  const QString path = dir.filePath("changed.tr19");
  const Done saved = saveChannelFile(session, path);
  if (!saved.ok()) return saved.problem();
  const QByteArray written = test::readFile(path);
  if (written.isEmpty()) return Problem("cannot read back");
  QList<QByteArray> text = written.split('\n');
  // Keys are line numbers counted from 1, hence the minus one, and each must exist in the saved
  // file. Splitting at the line feed leaves a carriage return at the end of every line, so a
  // replaced line has to bring its own.
  for (auto it = lines.begin(); it != lines.end(); ++it)
    text[it.key() - 1] = it.value().toUtf8() + '\r';
  if (!test::writeFile(path, text.join('\n'))) return Problem("cannot write");
  // The file is opened before the temporary directory goes out of scope and removes it, so the
  // caller gets the result but can't open the path again.
  return openChannelFile(session, path);
}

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
    // Both records still hold the read's frames. They are emptied, and the spy is created only
    // now, so that the checks below see the write alone.
    bench.radio.clearLog();
    bench.sent.clear();
    QSignalSpy progress(&bench.exchange, &RadioExchange::progressChanged);

    const ExchangeResult result = bench.run(ExchangeKind::Write);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(bench.radio.writeRequests(), channelsAndSettings());
    // The settings and channels went from memory into the controls and back, so any loss in
    // decoding or encoding would show as a changed byte here.
    QVERIFY(bench.radio.memory() == memoryBefore);
    QCOMPARE(bench.sent.first(), test::Handshake);
    // The end frame must be the last thing sent, after the 35 blocks.
    QCOMPARE(bench.sent.last(), test::EndFrame);
    // The shared part reads the identification before the band check.
    QCOMPARE(bench.radio.receivedFrames().mid(1, 7), test::identificationRequests() << "52407808");

    QCOMPARE(progress.last().at(0).toInt(), 100);
    // The value before the closing 100 must be 90, so progress reaches the end only with the final
    // signal.
    QCOMPARE(progress.at(progress.size() - 2).at(0).toInt(), 90);
    QCOMPARE(gridTexts(bench.session.channels), gridBefore);
    QVERIFY(settingsValuesOf(bench.session.functions) == settingsBefore);
    QCOMPARE(bench.session.deviceInfo.administrator.text(), QString("user"));
  }

  void rowsAndSettingsAreEncodedFromTheControls() {
    ExchangeBench bench;
    ChannelTable& grid = bench.session.channels;
    const QStringList row3 = {"435.12500", "D023N", "440.00000", "88.5", "Mid", "Wide",
                              "OFF",       "ON",    "ON",        "OFF",  "ON"};
    for (int column = 1; column <= 11; ++column) grid.setCell(column, 3, row3.at(column - 1));
    grid.setCell(2, 5, "67.0");  // no receive frequency: the channel is erased whatever else
    bench.session.functions.squelchLevel.setIndex(9);
    bench.session.functions.dtmfCode.setText("9#");

    const ExchangeResult result = bench.run(ExchangeKind::Write);
    QVERIFY2(result.ok, qPrintable(result.message));
    // The frequencies are stored as their digits, 43512500 and 44000000. D023N becomes 2013, as
    // octal 023 is hex 13, and 88.5 becomes 1375, as 885 is hex 375.
    QCOMPARE(sim::hexText(bench.radio.block(sim::channelAddress(3), 16)),
             QString("435125004400000020131375FFFF6FFE"));
    // An erased channel is sixteen bytes of FF, which makes 32 digits. The tone set in column 2
    // must leave no trace.
    QCOMPARE(sim::hexText(bench.radio.block(sim::channelAddress(5), 16)), QString(32, 'F'));
    // Two hex digits stand for one byte, so position 8 is byte 4 of the settings, the squelch
    // level.
    QCOMPARE(sim::hexText(bench.radio.block(0x4080, 16)).mid(8, 2), QString("09"));
    // The code 9# shows as a length of 02, then 09 and 0F, with zeros in the unused places.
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

    // A name is stored as its characters, FF as filling and its length in the last byte: AB gives
    // 41 42 and ends in 02, user ends in 04. The password packs two digits into a byte and ends in
    // F4 for its four digits.
    const QString userBlock = "4142FFFFFFFFFF02";
    const QString dateBlock = "20160510143005FF";
    const QString administratorBlock = "75736572FFFFFF04";
    const QString passwordBlock = "1234FFFFFFFFFFF4";
    QTest::newRow("user name") << true << false << false << false << QList<quint16>{0x4048}
                               << QStringList{userBlock};
    // A differing administrator leads to two blocks, the date and then the name. The date block is
    // the same as the one for the factory date because both use the fixed clock.
    QTest::newRow("radio without the administrator")
        << false << true << false << false << QList<quint16>{0x4060, 0x4068}
        << QStringList{dateBlock, administratorBlock};
    QTest::newRow("factory date") << false << false << true << false << QList<quint16>{0x4040}
                                  << QStringList{dateBlock};
    QTest::newRow("new password") << false << false << false << true << QList<quint16>{0x4050}
                                  << QStringList{passwordBlock};
    // The order of sending is not the order of addresses: 0x4040 comes after 0x4068. Sorting the
    // blocks would break this row.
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
    bench.exchange.setClock([] { return WriteTime; });
    // The radio now names another administrator than the session's own, which is what brings the
    // sales record into the write.
    if (newAdministrator) bench.radio.setBlock(0x4068, sim::nameBlock("dealer"));
    // The name and the password are filled in for every row, and only the boxes vary. A block sent
    // because its text is present, with the box clear, would fail the comparison of addresses.
    bench.session.deviceInfo.userNameToWrite.setText("AB");
    bench.session.deviceInfo.writeUserName.setChecked(user);
    bench.session.writeFactoryDate.setChecked(factoryDate);
    bench.session.functions.newPassword.setText("1234");
    bench.session.functions.writeNewPassword.setChecked(password);

    const ExchangeResult result = bench.run(ExchangeKind::Write);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(bench.radio.writeRequests(), blocks + channelsAndSettings());
    for (int i = 0; i < blocks.size(); ++i)
      QCOMPARE(sim::hexText(bench.radio.block(blocks.at(i))), data.at(i));
    // The device information keeps what the shared part read.
    QCOMPARE(bench.session.deviceInfo.administrator.text(), newAdministrator ? "dealer" : "user");
  }

  // A channel file saved in any of the three languages and written with the program in any of
  // them puts the file's meaning into the radio.
  void fileOfAnyLanguageWritesItsMeaning_data() {
    QTest::addColumn<int>("fileLanguage");
    QTest::addColumn<int>("programLanguage");
    // Three file languages by three program languages give nine rows, including those where both
    // are the same and no conversion is needed.
    for (int file = 1; file <= 3; ++file)
      for (int program = 1; program <= 3; ++program)
        QTest::addRow("file %d, program %d", file, program) << file << program;
  }
  void fileOfAnyLanguageWritesItsMeaning() {
    QFETCH(int, fileLanguage);
    QFETCH(int, programLanguage);
    QTemporaryDir dir;
    const QString path = dir.filePath("channels.tr19");
    ExchangeBench bench;
    Session& session = bench.session;
    session.switchLanguage(fileLanguage);
    putWordChannel(session, 1);
    QVERIFY(saveChannelFile(session, path).ok());
    // The grid is emptied after saving, so whatever row 1 holds later can only have come from the
    // file.
    newChannelData(session);
    session.switchLanguage(programLanguage);

    const Result<OpenedChannelFile> open = openChannelFile(session, path);
    QVERIFY2(open.ok(), qPrintable(open.problem().text()));
    QVERIFY(open->applied());
    // Row 2 serves as the reference: it is filled with the same channel in the program's current
    // words, and row 1 must match it cell for cell after the file has been opened.
    putWordChannel(session, 2);
    for (int column = 1; column <= 12; ++column)
      QCOMPARE(session.channels.cell(column, 1), session.channels.cell(column, 2));
    // Simplified and Traditional Chinese differ in the bandwidth and on words.
    QCOMPARE(open->note.contains("now in the current language"), fileLanguage != programLanguage);
    session.channels.clearColumns(2, 1, 12);

    const ExchangeResult result = bench.run(ExchangeKind::Write);
    QVERIFY2(result.ok, qPrintable(result.message));
    // Receive and transmit frequency are the same, so the digits of 435.12500 appear twice.
    QCOMPARE(sim::hexText(bench.radio.block(sim::channelAddress(1))), QString("4351250043512500"));
    // The first two bytes, F000, are the missing receive tone. The next two, 129E, are 67.0 Hz, as
    // 670 is hex 29E. The result is the same for all nine language pairs.
    QCOMPARE(sim::hexText(bench.radio.block(sim::channelAddress(1) + 8)),
             QString("F000129EFFFEB7FC"));
  }

  // Values a file gave that no control holds as meant are refused by the write, each named.
  void settingsNoControlHoldsAreRefused() {
    ExchangeBench bench;
    const Result<OpenedChannelFile> open =
        reopenWith(bench.session, {{7, "99 squelch"}, {13, "7 End tone"}});
    QVERIFY2(open.ok(), qPrintable(open.problem().text()));
    QVERIFY(open->applied());
    QVERIFY2(open->note.contains("2 settings"), qPrintable(open->note));
    QSignalSpy running(&bench.exchange, &RadioExchange::runningChanged);

    const ExchangeResult result = bench.run(ExchangeKind::Write);
    QCOMPARE(result.step, ExchangeStep::Refused);
    QVERIFY2(result.message.contains("squelch level has list position 99"),
             qPrintable(result.message));
    QVERIFY2(result.message.contains("end tone has the flag 7"), qPrintable(result.message));
    // The refusal came before the exchange began: with no run started, nothing can come later.
    QCoreApplication::processEvents();
    QVERIFY(bench.sent.isEmpty());
    QVERIFY(running.isEmpty());

    // Choosing a value in the control replaces the file's; -1 is no selection, as always.
    bench.session.functions.squelchLevel.setIndex(4);
    // Ticking and then clearing the box changes it at least once, whatever it showed before, and
    // leaves it clear.
    bench.session.functions.endTone.setChecked(true);
    bench.session.functions.endTone.setChecked(false);
    QVERIFY2(writeRefusal(bench.session).isEmpty(), qPrintable(writeRefusal(bench.session)));
    const Result<OpenedChannelFile> reopened = reopenWith(bench.session, {{7, "-1 "}});
    QVERIFY2(reopened.ok(), qPrintable(reopened.problem().text()));
    QVERIFY(reopened->note.isEmpty());
    QVERIFY(writeRefusal(bench.session).isEmpty());
  }

  void refusedBeforeAnyFrame_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("named");
    // The first text selects the change made in the test body, and the second must appear in the
    // refusal. Channel and column are both part of it, so blaming the wrong cell fails.
    QTest::newRow("frequency with no encoding") << "frequency"
                                                << "Channel 03, column 1";
    QTest::newRow("tone with no encoding") << "tone"
                                           << "Channel 04, column 2";
    QTest::newRow("new password with *") << "password"
                                         << "holds \"*\", which the radio cannot store";
    QTest::newRow("user name outside Latin-1") << "user"
                                               << "User name to write";
    // Positions in the message count from 1, so the tab after A and B is at 3. It is quoted in
    // escaped form, as a backslash and a t.
    QTest::newRow("user name with a control character")
        << "user control"
        << "User name to write: the user name \"AB\\tC\" has a control character at position 3";
    QTest::newRow("DTMF code with a letter E") << "dtmf"
                                               << "DTMF code \"12E\"";
    QTest::newRow("frequency outside the band") << "band"
                                                << "Channel 03, column 1";
    QTest::newRow("CTCSS outside its range") << "ctcss"
                                             << "Channel 04, column 4";
    QTest::newRow("unknown power word") << "power"
                                        << "Channel 03, column 5";
  }
  void refusedBeforeAnyFrame() {
    QFETCH(QString, what);
    QFETCH(QString, named);
    ExchangeBench bench;
    // Both rows start as valid channels, so the one value changed below is the only reason for a
    // refusal.
    putWordChannel(bench.session, 3);
    putWordChannel(bench.session, 4);
    // This value lacks the last two of the five decimals. The band case further down uses a
    // well-formed number instead, so the two reach different checks.
    if (what == "frequency") bench.session.channels.setCell(1, 3, "435.125");
    if (what == "tone") bench.session.channels.setCell(2, 4, "D99");
    if (what == "password") {
      bench.session.functions.newPassword.setText("12*4");
      bench.session.functions.writeNewPassword.setChecked(true);
    }
    // The comparison is for the whole text, so the row named user control does not enter this
    // branch as well.
    if (what == "user") {
      bench.session.deviceInfo.userNameToWrite.setText("Ωmega");
      bench.session.deviceInfo.writeUserName.setChecked(true);
    }
    if (what == "user control") {
      bench.session.deviceInfo.userNameToWrite.setText("AB\tC");
      bench.session.deviceInfo.writeUserName.setChecked(true);
    }
    // DTMF has the digits, the letters A to D, the star and the hash; E is not one of its symbols.
    if (what == "dtmf") bench.session.functions.dtmfCode.setText("12E");
    if (what == "band") bench.session.channels.setCell(1, 3, "999.00000");
    if (what == "ctcss") bench.session.channels.setCell(4, 4, "300.0");
    if (what == "power") bench.session.channels.setCell(5, 3, "Max");
    QSignalSpy running(&bench.exchange, &RadioExchange::runningChanged);

    const ExchangeResult result = bench.run(ExchangeKind::Write);
    QCOMPARE(result.step, ExchangeStep::Refused);
    QVERIFY2(result.message.contains(named), qPrintable(result.message));
    // The message may name the character that cannot be stored but must not reveal the password
    // itself. The check runs for every row, though only one row sets that text.
    QVERIFY(!result.message.contains("12*4"));
    // The refusal came before the exchange began: with no run started, nothing can come later.
    QCoreApplication::processEvents();
    QVERIFY(bench.sent.isEmpty());
    QVERIFY(running.isEmpty());
    // Asking for the refusal directly, without starting a run, must find the same kind of
    // obstacle.
    QVERIFY(!writeRefusal(bench.session).isEmpty());
  }
};

QTEST_GUILESS_MAIN(ExchangeWriteTest)
#include "tst_ExchangeWrite.moc"
