/*
 * Checks that 16-byte channel records and the eleven cell texts of a grid row turn into each other
 * as expected. Small helpers spell a row as one line and a record as hex, so the case tables read
 * as plain text on both sides. One chain runs from record bytes through a channel value to cells;
 * the other runs from cells through a channel value to bytes, or to a refusal that names channel
 * and column. Fixed cases pin both directions, seeded random records then go round the whole loop,
 * and a grid judges single cells against a band.
 */
#include <QRandomGenerator>
#include <QtTest>

#include "edit/ChannelTable.h"
#include "lang/ChannelWords.h"
#include "radio/ChannelRecord.h"
#include "service/HexDigits.h"

using q5::ChannelCells;
using q5::ChannelTable;
using q5::DisplayWords;

namespace {

const DisplayWords Words{"OFF", "ON", "High", "Mid", "Low", "Wide", "Narrow", "Comp", "scrambler"};

// Columns 1 to 11 of a row, written in one line: "rx | rx tone | tx | tx tone | power | ...".
ChannelCells row(const QString& line) {
  // Text i goes to cell i + 1, so cell 0 is not filled. Split keeps the empty texts between bars,
  // and each still holds its column's place. Texts past the last column are dropped by the loop
  // condition instead of being written out of range.
  ChannelCells cells;
  const QStringList texts = line.split('|');
  for (int i = 0; i < texts.size() && i + 1 < ChannelTable::kColumns; ++i) {
    cells[i + 1] = texts.at(i).trimmed();
  }
  return cells;
}

QString rowText(const ChannelCells& cells) {
  QStringList texts;
  // Stopping at the PTT ID column, number 11, keeps the number cell and the compander cell out of
  // the comparisons.
  for (int column = 1; column <= ChannelTable::PttIdColumn; ++column) texts << cells[column];
  return texts.join(" | ");
}

QByteArray bytes(const QString& hex) {
  return QByteArray::fromHex(hex.toLatin1());
}

QString hexOf(const q5::Encoded& encoded) {
  // A refusal becomes an empty text, which hides its reason, so the tests verify the result first
  // and compare the hex afterwards.
  return encoded ? QString::fromLatin1(encoded->toHex().toUpper()) : QString();
}

// The row a record shows in the grid.
ChannelCells decodeChannel(const QString& record, const DisplayWords& words, QChar separator) {
  // The q5:: prefix selects the function that takes bytes, not this helper of the same name that
  // takes hex text.
  return q5::cellsOfChannel(q5::decodeChannel(bytes(record)), words, separator);
}

// The record of a row of the grid, as a write encodes it.
q5::Encoded encodeChannel(int channel, const ChannelCells& cells, const DisplayWords& words,
                          QChar separator = '.') {
  // The steps run from the inside out: cell texts become a channel value, its frequencies go
  // through withFrequenciesAsShown, and the value becomes a record. Nothing is checked between the
  // steps, so a text without an encoding shows up as the refusal of this last call, which knows
  // the channel number.
  return q5::encodeChannel(
      channel, q5::withFrequenciesAsShown(q5::channelOfCells(cells, separator, words), separator));
}

// A grid whose row holds the cells, shown in the words.
struct Grid {
  ChannelTable table;
  // The table gets its words and decimal separator before the cells. Columns 1 and up are filled,
  // and the number column 0 is not set.
  Grid(int row, const ChannelCells& cells) {
    table.setWords(Words, '.');
    for (int column = 1; column < ChannelTable::kColumns; ++column)
      table.setCell(column, row, cells[column]);
  }
};

// A record that a radio could hold: decimal frequencies, known tone kinds, any flags.
QString radioRecord(QRandomGenerator& random) {
  const auto digits = [&random](int count) {
    QString text;
    for (int i = 0; i < count; ++i) text += QChar('0' + random.bounded(10));
    return text;
  };
  // The first digit is the kind: F is no tone, 1 is CTCSS in tenths of a hertz, 2 and 3 are DCS of
  // normal and inverted polarity. 1375 holds 0x375 = 885, shown as 88.5; 21EC holds 0x1EC, octal
  // 754, shown as D754N. Two of the four outcomes fall to DCS.
  const auto tone = [&random]() {
    switch (random.bounded(4)) {
      case 0:
        return QStringLiteral("F000");
      case 1:
        // Values reach 0xFFF, or 409.5 Hz, beyond the 255.0 Hz that the grid check accepts.
        // Encoding has to take them all the same, because the range is judged by cellProblem and
        // not by the record.
        return QStringLiteral("1%1").arg(random.bounded(0x1000), 3, 16, QChar('0')).toUpper();
      default:
        return QStringLiteral("%1%2")
            .arg(2 + random.bounded(2))
            .arg(random.bounded(01000), 3, 16, QChar('0'))
            .toUpper();
    }
  };
  const auto nibble = [&random]() { return q5::hexdigits::nibbleText(random.bounded(16)); };
  // About one record in four has an erased transmit frequency, which must come back as eight F
  // digits.
  const QString tx = random.bounded(4) == 0 ? QStringLiteral("FFFFFFFF") : digits(8);
  // The lengths 8 + 8 + 4 + 4 + 3 + 3 + 2 make 32 hex digits, or 16 bytes. The three random flag
  // digits land at indexes 27 to 29, the ones keptBits masks.
  return digits(8) + tx + tone() + tone() + "FFF" + nibble() + nibble() + nibble() + "FC";
}

// The bits of a record that the program reads back: the filler, the always-set flag bits and
// the order byte are written by the program whatever the record held. Power 3 reads as high and
// is written as 2.
QString keptBits(const QString& record) {
  // The first 24 digits are both frequencies and both tones, which must survive unchanged.
  QString kept = record.left(24);
  const int flagsA = q5::hexdigits::nibbleAt(record, 27) & 0xB;
  int flagsB = q5::hexdigits::nibbleAt(record, 28) & 0xD;
  // A flag digit E masks to C, both power bits set, and becomes 8. The A that a write produces for
  // high power also masks to 8, so the two sides compare equal; the lowest bit is a separate flag
  // and is kept.
  if ((flagsB & 0xC) == 0xC) flagsB = (flagsB & 0x1) | 0x8;
  const int flagsC = q5::hexdigits::nibbleAt(record, 29) & 0x9;
  return kept + "-" + QString::number(flagsA) + "-" + QString::number(flagsB) + "-" +
         QString::number(flagsC);
}

}  // namespace

// Qt Test runs each slot ending in _data to fill a table, then calls the slot of the same name
// without the ending once per row. QFETCH finds a column by its name, so the variable and the
// column must be spelled alike.
class ChannelRecordTest : public QObject {
  Q_OBJECT
 private slots:
  void recordGivesRowTexts_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("cells");
    QTest::newRow("erased channel") << "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
                                    << "."
                                    << " |  |  |  |  |  |  |  |  |  | ";
    QTest::newRow("erased receive frequency hides the rest") << "FFFFFFFF46012500129E21ECFFF0F0FC"
                                                             << "."
                                                             << " |  |  |  |  |  |  |  |  |  | ";
    // A single digit A among the eight receive digits is enough to make the whole row empty.
    QTest::newRow("receive digits not all decimal") << "4601250A46012500129E21ECFFF4F6FC"
                                                    << "."
                                                    << " |  |  |  |  |  |  |  |  |  | ";
    // Digits 27 to 29 are 7, 3 and 6. The upper two bits of 3 are power 0, low, and the clear top
    // bit of 6 is narrow. The options do not share one polarity: flags of all ones read as OFF,
    // OFF, ON, OFF, ON in columns 7 to 11.
    QTest::newRow("all options off, low, narrow")
        << "4601250046012500129E21ECFFF736FC"
        << "."
        << "460.12500 | 67.0 | 460.12500 | D754N | Low | Narrow | OFF | OFF | OFF | OFF | OFF";
    QTest::newRow("all options on, high, wide")
        << "4601250045012500301300F0FFFCAFFD"
        << "."
        << "460.12500 | D023I | 450.12500 | OFF | High | Wide | ON | ON | ON | ON | ON";
    QTest::newRow("erased transmit digits keep tones and flags")
        << "43512500FFFFFFFF1375F000FFF466FD"
        << "."
        << "435.12500 | 88.5 |  | OFF | Mid | Narrow | ON | ON | OFF | ON | OFF";
    // The digit E has both power bits set and reads as High, just as A does with power 2.
    QTest::newRow("power bits 3 read as high")
        << "4000000040000000F000F000FFF4EEFC"
        << "."
        << "400.00000 | OFF | 400.00000 | OFF | High | Wide | ON | ON | OFF | ON | OFF";
    QTest::newRow("comma separator")
        << "43512500435125001375F000FFF4EEFC"
        << ","
        << "435,12500 | 88,5 | 435,12500 | OFF | High | Wide | ON | ON | OFF | ON | OFF";
    // Eight of the sixteen bytes are given. The missing tones read as OFF and the missing flags as
    // if all their bits were set.
    QTest::newRow("short reply reads as erased flags")
        << "4351250043512500"
        << "."
        << "435.12500 | OFF | 435.12500 | OFF | High | Wide | OFF | OFF | ON | OFF | ON";
  }
  void recordGivesRowTexts() {
    QFETCH(QString, record);
    QFETCH(QString, separator);
    QFETCH(QString, cells);
    QCOMPARE(rowText(decodeChannel(record, Words, separator.at(0))), cells);
  }

  // The last byte follows from the two frequencies: FC when they are equal, FD when receive is
  // above transmit or transmit is empty, FE when receive is below.
  void rowGivesRecord_data() {
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QString>("record");
    // The empty receive cell alone decides the result, so even the tone text xyz, which other rows
    // are refused for, causes no refusal here.
    QTest::newRow("empty row, whatever else it holds")
        << " | 67.0 | 460.12500 | xyz | High | Wide | ON | ON | ON | ON | ON"
        << "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF";
    QTest::newRow("new channel")
        << "460.12500 | OFF | 460.12500 | OFF | High | Wide | ON | OFF | ON | OFF | OFF"
        << "4601250046012500F000F000FFF6BFFC";
    QTest::newRow("all options off, low, narrow")
        << "460.12500 | 67.0 | 460.12500 | D754N | Low | Narrow | OFF | OFF | OFF | OFF | OFF"
        << "4601250046012500129E21ECFFF736FC";
    QTest::newRow("all options on, mid, wide")
        << "460.12500 | D023I | 450.12500 | OFF | Mid | Wide | ON | ON | ON | ON | ON"
        << "46012500450125003013F000FFFC6FFD";
    QTest::newRow("receive below transmit")
        << "450.12500 | OFF | 460.12500 | OFF | High | Wide | ON | ON | ON | ON | ON"
        << "4501250046012500F000F000FFFCAFFE";
    QTest::newRow("no transmit frequency")
        << "435.12500 | 88.5 |  | OFF | Low | Narrow | ON | ON | ON | ON | OFF"
        << "43512500FFFFFFFF1375F000FFF427FD";
    QTest::newRow("comma separator")
        << "435,12500 | 88,5 | 435,12500 | OFF | High | Wide | ON | ON | ON | ON | OFF"
        << "43512500435125001375F000FFF4AFFC";
    // A frequency takes eight digits, three of them before the decimals, so 43.50000 is padded to
    // 04350000.
    QTest::newRow("receive frequency below 100 MHz")
        << "43.50000 | OFF | 435.00000 | OFF | Low | Narrow | ON | ON | ON | ON | OFF"
        << "0435000043500000F000F000FFF427FE";
  }
  void rowGivesRecord() {
    QFETCH(QString, cells);
    QFETCH(QString, record);
    const q5::Encoded encoded = encodeChannel(1, row(cells), Words);
    QVERIFY2(encoded, qPrintable(encoded.problem().what));
    QCOMPARE(hexOf(encoded), record);
  }

  void textWithoutEncodingRefusesTheRow_data() {
    QTest::addColumn<QString>("cells");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::newRow("receive frequency of letters")
        << "abc | OFF | 435.12500 | OFF | High | Wide | ON | ON | ON | ON | OFF" << 1 << "abc";
    QTest::newRow("receive frequency with one decimal")
        << "43.5 | OFF | 435.12500 | OFF | High | Wide | ON | ON | ON | ON | OFF" << 1 << "43.5";
    // Four digits before the separator and five after it would need nine digits, where the record
    // has room for eight.
    QTest::newRow("receive frequency of four digits")
        << "4350.12500 | OFF | 435.12500 | OFF | High | Wide | ON | ON | ON | ON | OFF" << 1
        << "4350.12500";
    QTest::newRow("frequency without separator")
        << "435012500 | OFF | 435.12500 | OFF | High | Wide | ON | ON | ON | ON | OFF" << 1
        << "435012500";
    QTest::newRow("transmit frequency")
        << "435.12500 | OFF | 435.1250 | OFF | High | Wide | ON | ON | ON | ON | OFF" << 3
        << "435.1250";
    QTest::newRow("receive tone")
        << "435.12500 | xyz | 435.12500 | OFF | High | Wide | ON | ON | ON | ON | OFF" << 2
        << "xyz";
    QTest::newRow("transmit tone")
        << "435.12500 | OFF | 435.12500 | D023 | High | Wide | ON | ON | ON | ON | OFF" << 4
        << "D023";
    QTest::newRow("power word of no language")
        << "435.12500 | OFF | 435.12500 | OFF | Max | Wide | ON | ON | ON | ON | OFF" << 5 << "Max";
    QTest::newRow("option neither on nor off")
        << "435.12500 | OFF | 435.12500 | OFF | High | Wide | MAYBE | ON | ON | ON | OFF" << 7
        << "MAYBE";
    // An empty option is not taken as OFF. The refusal still has to quote the text, so the message
    // must contain a pair of quotes with nothing between them.
    QTest::newRow("empty PTT ID")
        << "435.12500 | OFF | 435.12500 | OFF | High | Wide | ON | ON | ON | ON | " << 11 << "";
  }
  void textWithoutEncodingRefusesTheRow() {
    QFETCH(QString, cells);
    QFETCH(int, column);
    QFETCH(QString, text);
    const q5::Encoded encoded = encodeChannel(7, row(cells), Words);
    QVERIFY(!encoded);
    const QString problem = encoded.problem().what;
    // The channel number is padded to two digits in the message, so 7 is expected as 07.
    QVERIFY2(problem.contains("Channel 07"), qPrintable(problem));
    QVERIFY2(problem.contains(QString("column %1").arg(column)), qPrintable(problem));
    QVERIFY2(problem.contains('"' + text + '"'), qPrintable(problem));
  }

  // A word of any of the three languages is its value, whatever language the grid shows.
  void wordOfAnotherLanguageIsItsValue() {
    // The second cell is the word for off and gives the tone F000. In the flag digits C, 6 and F,
    // the 6 carries the medium power word, and the others are the same as for a wide channel with
    // all options on.
    const q5::Encoded encoded = encodeChannel(
        1, row("460.12500 | 禁用 | 450.12500 | OFF | 中功率 | 寬帶 | 啟用 | ON | ON | ON | 启用"),
        Words);
    QVERIFY2(encoded, qPrintable(encoded.problem().what));
    QCOMPARE(hexOf(encoded), QString("4601250045012500F000F000FFFC6FFD"));
  }

  void everyCellWithoutEncodingIsNamed() {
    const q5::Encoded encoded = encodeChannel(
        12, row("435.1 | 67 | 435.12500 | OFF | Max | Wide | MAYBE | ON | ON | ON | 7"), Words);
    QVERIFY(!encoded);
    const QString problem = encoded.problem().what;
    const QStringList lines = problem.split('\n');
    // The message has one line per refused cell, in column order. Encoding must therefore go on
    // after the first bad cell, and the loop below relies on that order.
    QCOMPARE(lines.size(), 5);
    int i = 0;
    for (const char* named :
         {"Channel 12, column 1", "Channel 12, column 2", "Channel 12, column 5",
          "Channel 12, column 7", "Channel 12, column 11"})
      QVERIFY2(lines.at(i++).startsWith(named), qPrintable(problem));
  }

  // What a write lets through and what it refuses, beyond the encoding: the band and the CTCSS
  // range. Values a radio programmed elsewhere may hold, between the listed tones or off the
  // raster, pass so that they go back unchanged.
  void radioTakesTheCellAsMeant_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");  // empty when the cell passes
    QTest::newRow("frequency above the band") << 1 << "999.00000"
                                              << "outside the selected band";
    QTest::newRow("frequency below the band") << 3 << "300.00000"
                                              << "outside the selected band";
    // The text is one unit of the last decimal, 10 Hz, above the edge. The edges themselves belong
    // to the band, as the cases for 400.00000 and 470.00000 show.
    QTest::newRow("frequency just above the band") << 1 << "470.00001"
                                                   << "outside the selected band";
    QTest::newRow("frequency with one decimal") << 1 << "435.1"
                                                << "not a frequency";
    QTest::newRow("tone above the CTCSS range") << 2 << "300.0"
                                                << "outside 55.0 to 255.0 Hz";
    QTest::newRow("tone below the CTCSS range") << 4 << "54.9"
                                                << "outside 55.0 to 255.0 Hz";
    QTest::newRow("tone without its decimal") << 2 << "67"
                                              << "not a tone";
    // DCS digits are octal. D128N has the shape of a code but a digit out of range, so its message
    // differs from that of D023X, which does not read as a tone at all.
    QTest::newRow("DCS with an 8") << 4 << "D128N"
                                   << "not a DCS code";
    QTest::newRow("DCS without polarity") << 4 << "D023X"
                                          << "not a tone";
    QTest::newRow("unknown power") << 5 << "Max"
                                   << "not one of the column's words";
    QTest::newRow("band's lower edge") << 1 << "400.00000"
                                       << "";
    QTest::newRow("band's upper edge") << 3 << "470.00000"
                                       << "";
    QTest::newRow("frequency off the raster") << 1 << "435.01230"
                                              << "";
    QTest::newRow("tone between listed tones") << 2 << "68.3"
                                               << "";
    QTest::newRow("lowest CTCSS") << 2 << "55.0"
                                  << "";
    QTest::newRow("highest CTCSS") << 4 << "255.0"
                                   << "";
    QTest::newRow("DCS code not in the list") << 4 << "D000I"
                                              << "";
    QTest::newRow("empty transmit frequency") << 3 << ""
                                              << "";
    QTest::newRow("compander column holds nothing of the radio's") << 12 << "xyz"
                                                                   << "";
  }
  void radioTakesTheCellAsMeant() {
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, problem);
    const q5::BandEdges band{400, 470};
    ChannelCells cells =
        row("435.12500 | OFF | 435.12500 | OFF | High | Wide | ON | ON | ON | ON | OFF");
    // The row is valid before this cell is replaced, so a problem found can come only from the
    // text under test.
    cells[column] = text;
    const Grid grid(5, cells);
    const QString found = grid.table.cellProblem(column, 5, band);
    // An empty expectation demands that nothing is found, since contains would accept any message
    // when given an empty text.
    QVERIFY2(problem.isEmpty() ? found.isEmpty() : found.contains(problem), qPrintable(found));

    // The check of the whole row must agree with the check of the cell: one problem for a refused
    // text, none for a text that passes.
    const QStringList problems = grid.table.channelProblems(5, band);
    QCOMPARE(problems.size(), problem.isEmpty() ? 0 : 1);
    if (!problem.isEmpty())
      QVERIFY(problems.first().startsWith(QString("Channel 05, column %1").arg(column)));
  }

  void withoutABandEveryEncodableFrequencyPasses() {
    // The same 999.00000 is refused when a band is given; without one only the form of the text
    // counts.
    const Grid grid(1, row("999.00000 | OFF |  | OFF | High | Wide | ON | ON | ON | ON | OFF"));
    QVERIFY(grid.table.cellProblem(1, 1, std::nullopt).isEmpty());
  }

  void radioRecordSurvivesReadAndWrite() {
    // The fixed seed repeats the same random sequence on each run, and the failure message shows
    // the record concerned.
    QRandomGenerator random(1905);
    for (int i = 0; i < 500; ++i) {
      const QString record = radioRecord(random);
      const ChannelCells cells = decodeChannel(record, Words, ',');
      const q5::Encoded encoded = encodeChannel(1, cells, Words, ',');
      QVERIFY2(encoded, qPrintable(record + ": " + encoded.problem().what));
      QCOMPARE(keptBits(hexOf(encoded)), keptBits(record));
    }
  }

  // Arbitrary bytes may lose detail when they are decoded, so the texts are compared and not the
  // bytes: what the grid shows must be the same after a write and a second read.
  void anyBytesDecodeToARowThatWritesBack() {
    QRandomGenerator random(4711);
    for (int i = 0; i < 500; ++i) {
      QString record;
      // Eight random hex digits are all decimal in only about 2 percent of cases, so without a
      // forced receive frequency nearly every row would be empty.
      for (int b = 0; b < 16; ++b) record += q5::hexdigits::byteText(random.bounded(256));
      // Half of them get a decimal receive frequency so that the rest of the row is decoded.
      if (i % 2) record.replace(0, 8, QString::number(10000000 + random.bounded(89999999)));
      const ChannelCells cells = decodeChannel(record, Words, '.');
      const q5::Encoded encoded = encodeChannel(1, cells, Words);
      QVERIFY2(encoded, qPrintable(record + ": " + encoded.problem().what));
      QCOMPARE(encoded->size(), 16);
      QCOMPARE(rowText(decodeChannel(hexOf(encoded), Words, '.')), rowText(cells));
    }
  }

  // The row starts with stale texts. An erased record must clear the receive frequency, so that
  // the channel no longer exists, and the compander cell too, while the row's number stays through
  // both replacements.
  void decodedRowReplacesTheGridRow() {
    ChannelTable table;
    table.setCell(ChannelTable::NumberColumn, 3, "03");
    table.setCell(ChannelTable::CompanderColumn, 3, "Comp");
    table.setCell(ChannelTable::RxFrequencyColumn, 3, "400.00000");
    table.setChannel(3, q5::decodeChannel(bytes(QString(32, 'F'))));
    QVERIFY(!table.channelExists(3));
    QCOMPARE(table.cell(ChannelTable::CompanderColumn, 3), QString());

    // The words are set before the second record arrives, because the expected texts such as Low
    // and Narrow come from them.
    table.setWords(Words, '.');
    table.setChannel(3, q5::decodeChannel(bytes("4601250046012500129E21ECFFF736FC")));
    QCOMPARE(rowText(q5::rowCells(table, 3)),
             QString("460.12500 | 67.0 | 460.12500 | D754N | Low | Narrow | OFF | OFF | OFF | "
                     "OFF | OFF"));
    QCOMPARE(table.cell(ChannelTable::NumberColumn, 3), QString("03"));
  }
};

// The main function made here runs the slots without a GUI. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(ChannelRecordTest)
#include "tst_ChannelRecord.moc"
