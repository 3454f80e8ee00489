/*
 * Checks the CSV form of the radio's channels in both directions. Grid texts become channels
 * through cellsOf and channelsOf, exportChannelCsv writes them as text, and planChannelCsv reads
 * such text against the channels already there. Its plan holds the resulting channels, which of
 * them it sets, the rows refused and the frequencies moved. Channels are turned back into grid
 * texts with shown, so that both sides compare as strings. Further tests cover the step before
 * planning, where bytes become text, and the band that rows are checked against.
 */
#include <QtTest>

#include "file/ChannelCsv.h"
#include "lang/ChannelWords.h"

using namespace q5;

namespace {

// These are 21 columns, and the five of kExtraHeader follow as fields 22 to 26. The test rows
// depend on the positions: one more value after field 21 lands in BusyLock.
const QString kHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE";
const QString kExtraHeader = ",BusyLock,TailElim,VOX,PTTID,CompScr";

CsvCellForms englishForms(QChar separator = u'.') {
  CsvCellForms forms;
  // The last word differs from the "Scr" that the file uses, so an export that copied the grid's
  // word into CompScr would fail its test.
  forms.words = {"OFF", "ON", "High", "Mid", "Low", "Wide", "Narrow", "Comp", "scrambler"};
  forms.separator = separator;
  // Both edges belong to the band: the round trip takes 400.00000 and 470.00000 without a refusal.
  forms.band = BandEdges{400, 470};
  return forms;
}

// Columns 1 to 12 of a grid row from "rx|rxTone|tx|txTone|power|bandwidth|scan|busy|tail|vox|
// ptt|comp"; fewer texts leave a new channel's options.
ChannelCells cellsOf(const QString& texts) {
  const QStringList parts = texts.split('|');
  ChannelCells cells;
  const QStringList defaults = {"",   "OFF", "",   "OFF", "High", "Wide",
                                "ON", "OFF", "ON", "OFF", "OFF",  "OFF"};
  // A default stands in where the list of texts has ended, not where a text is empty.
  // "446.00625|OFF||OFF" keeps its empty TX frequency, which makes the channel receive only, and
  // an empty string still gets OFF, High and the other defaults from column 2 on.
  for (int column = 1; column <= 12; ++column)
    cells[size_t(column)] = parts.value(column - 1, defaults.at(column - 1));
  return cells;
}

QString shown(const ChannelCells& cells) {
  QStringList texts;
  for (int column = 1; column <= 12; ++column) texts << cells[size_t(column)];
  return texts.join('|');
}

// The grid's 16 rows as their texts.
using ChannelRows = std::array<ChannelCells, kChannelCount>;

ChannelRows emptyGrid() {
  return {};
}

// The channels of rows, read as the grid reads them in English.
Channels channelsOf(const ChannelRows& rows, QChar separator = u'.') {
  Channels channels;
  // The words are the same for either separator, so the default englishForms() serves here. The
  // separator passed in must be the one the cells are written with.
  for (int i = 0; i < kChannelCount; ++i)
    channels[size_t(i)] = channelOfCells(rows[size_t(i)], separator, englishForms().words);
  return channels;
}

// A channel as the grid shows it in English.
QString shown(const Channel& channel, QChar separator = u'.') {
  return shown(cellsOfChannel(channel, englishForms().words, separator));
}

}  // namespace

// Qt Test runs each private slot as a test and first calls the slot of the same name ending in
// _data to fill its table. Rename the two together, or QFETCH finds no data.
class tst_ChannelCsv : public QObject {
  Q_OBJECT

 private slots:
  void exportWritesTheCommonLayout_data();
  void exportWritesTheCommonLayout();
  void exportRefusesCellsWithoutEncoding();
  void exportThenImportGivesTheSameChannels_data();
  void exportThenImportGivesTheSameChannels();
  void importReadsEachRow_data();
  void importReadsEachRow();
  void importOfAHandWrittenListRefusesTheAmRow();
  void importPlacesRows_data();
  void importPlacesRows();
  void importNotesNamesAndSnappedFrequencies();
  void importRefusesTextsThatAreNoChannelList_data();
  void importRefusesTextsThatAreNoChannelList();
  void listsThatAreNotUtf8AreRefusedByEncoding_data();
  void listsThatAreNotUtf8AreRefusedByEncoding();
  void anImportChecksAgainstABandOrNone_data();
  void anImportChecksAgainstABandOrNone();
};

void tst_ChannelCsv::exportWritesTheCommonLayout_data() {
  QTest::addColumn<QString>("cells");
  QTest::addColumn<QString>("line");
  // TStep follows from the frequency. 435.125 MHz is a multiple of 5 kHz and gives 5.00; 446.00625
  // MHz in the next row is not, but it is 71361 steps of 6.25 kHz and gives 6.25.
  QTest::newRow("simplex, no tones, defaults")
      << "435.12500|OFF|435.12500|OFF"
      << "3,,435.125000,,0.000000,,88.5,88.5,023,NN,023,"
         "Tone->Tone,FM,5.00,,5.0W,,,,,,OFF,ON,OFF,OFF,OFF";
  QTest::newRow("receive only") << "446.00625|OFF||OFF|Low|Narrow|OFF"
                                << "3,,446.006250,off,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,"
                                   "NFM,6.25,S,0.5W,,,,,,OFF,ON,OFF,OFF,OFF";
  // Offset is the distance between the two frequencies and Duplex its sign: 435.1 - 430.1 gives +
  // and 5.000000. Tone fields that the mode does not use hold 88.5 and 023.
  QTest::newRow("+ offset, transmit CTCSS") << "430.10000|OFF|435.10000|67.0|Mid"
                                            << "3,,430.100000,+,5.000000,Tone,67.0,88.5,023,NN,"
                                               "023,Tone->Tone,FM,5.00,,2.0W,,,,,,OFF,ON,OFF,"
                                               "OFF,OFF";
  QTest::newRow("- offset, tone squelch") << "440.00000|88.5|430.00000|88.5"
                                          << "3,,440.000000,-,10.000000,TSQL,88.5,88.5,023,NN,"
                                             "023,Tone->Tone,FM,5.00,,5.0W,,,,,,OFF,ON,OFF,OFF,"
                                             "OFF";
  QTest::newRow("DCS both ways, mixed polarity")
      << "440.00000|D023I|440.00000|D023N"
      << "3,,440.000000,,0.000000,DTCS,88.5,88.5,023,NR,023,Tone->Tone,FM,5.00,,5.0W,,,,,,OFF,"
         "ON,OFF,OFF,OFF";
  // CrossMode names the transmit side before the arrow. Transmit D754I fills DtcsCode and the
  // first polarity letter, receive 100.0 fills cToneFreq, and the second letter stays N.
  QTest::newRow("cross DCS to CTCSS")
      << "440.00000|100.0|440.00000|D754I"
      << "3,,440.000000,,0.000000,Cross,88.5,100.0,754,RN,023,DTCS->Tone,FM,5.00,,5.0W,,,,,,OFF,"
         "ON,OFF,OFF,OFF";
  // With no transmit tone the part before the arrow is empty, and the received code goes to
  // RxDtcsCode instead of DtcsCode.
  QTest::newRow("cross: receive tone only")
      << "440.00000|D125N|440.00000|OFF"
      << "3,,440.000000,,0.000000,Cross,88.5,88.5,023,NN,125,->DTCS,FM,5.00,,5.0W,,,,,,OFF,ON,"
         "OFF,OFF,OFF";
  // Two different tones need Cross; two equal ones, as in the tone squelch row above, give TSQL.
  QTest::newRow("cross: two CTCSS tones")
      << "440.00000|71.9|440.00000|67.0"
      << "3,,440.000000,,0.000000,Cross,67.0,71.9,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,,OFF,"
         "ON,OFF,OFF,OFF";
  // The closing bar makes column 12 an empty text instead of the default OFF; the file gets OFF
  // for it all the same.
  QTest::newRow("read from the radio: no compander/scrambler cell")
      << "440.00000|OFF|440.00000|OFF|High|Wide|ON|OFF|ON|OFF|OFF|"
      << "3,,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,,OFF,ON,OFF,"
         "OFF,OFF";
  // Each of the five options is the opposite of its default or, for the last, not OFF, so a column
  // written from the wrong field shows up.
  QTest::newRow("every option switched")
      << "440.00000|OFF|440.00000|OFF|High|Wide|ON|ON|OFF|ON|ON|scrambler"
      << "3,,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,,ON,OFF,ON,"
         "ON,Scr";
}

void tst_ChannelCsv::exportWritesTheCommonLayout() {
  QFETCH(QString, cells);
  QFETCH(QString, line);
  ChannelRows rows = emptyGrid();
  // Index 2 is channel 3, hence the Location 3 at the start of each expected line.
  rows[2] = cellsOf(cells);
  const Result<QString> text = exportChannelCsv(channelsOf(rows), englishForms());
  QVERIFY2(text.ok(), qPrintable(text.problem().text()));
  // The 15 empty channels write no row: the text is the header and one line, each ended by CR LF.
  QCOMPARE(*text, kHeader + kExtraHeader + "\r\n" + line + "\r\n");
}

void tst_ChannelCsv::exportRefusesCellsWithoutEncoding() {
  ChannelRows rows = emptyGrid();
  rows[0] = cellsOf("435.12500|OFF|435.12500|OFF");
  // Reading the cell does not fail; the channel carries "Turbo" along until the export meets it.
  // One such cell fails the whole export, although channel 1 is in order, and the message names
  // channel 5 for index 4.
  rows[4] = cellsOf("435.12500|OFF|435.12500|OFF|Turbo");
  const Result<QString> text = exportChannelCsv(channelsOf(rows), englishForms());
  QVERIFY(!text.ok());
  QVERIFY2(text.problem().text().contains("channel 5") && text.problem().text().contains("Turbo"),
           qPrintable(text.problem().text()));
}

void tst_ChannelCsv::exportThenImportGivesTheSameChannels_data() {
  QTest::addColumn<QChar>("separator");
  QTest::newRow("point") << QChar(u'.');
  QTest::newRow("comma") << QChar(u',');
}

void tst_ChannelCsv::exportThenImportGivesTheSameChannels() {
  QFETCH(QChar, separator);
  const QStringList channels = {
      "400.00000|OFF|400.00000|OFF",
      "470.00000|OFF||OFF|Low|Narrow|OFF",
      "435.00625|OFF|440.00625|67.0|Mid",
      "445.12500|254.1|435.12500|254.1",
      "430.00000|D023N|430.00000|D023N|High|Narrow",
      "430.00000|D023I|430.00000|D023N",
      "430.00000|D754N|430.00000|D023N",
      "430.00000|67.0|430.00000|D023I",
      "430.00000|D125I|430.00000|100.0",
      "430.00000|OFF|430.00000|D031N",
      "430.00000|88.5|430.00000|OFF",
      "430.00000|71.9|430.00000|67.0",
      "",
      "460.01250|OFF|469.99375|OFF|Low|Wide|ON|ON|OFF|ON|ON|Comp",
      "460.01250|OFF|460.01250|OFF|Mid|Narrow|OFF|OFF|ON|OFF|OFF|scrambler",
      "462.56250|OFF|462.56250|OFF",
  };
  ChannelRows rows = emptyGrid();
  for (int i = 0; i < kChannelCount; ++i) {
    // cellsOf("") would fill in default options, so an empty text leaves the row untouched and
    // channel 13 stays a channel that does not exist.
    if (!channels.at(i).isEmpty()) rows[size_t(i)] = cellsOf(channels.at(i));
    rows[size_t(i)][1].replace('.', separator);
    rows[size_t(i)][3].replace('.', separator);
    // The cells must look as the grid shows them with this separator: in the comma run 435.00625
    // becomes 435,00625 and 67.0 becomes 67,0. DCS codes have no decimal mark and are left alone.
    for (int column : {2, 4}) {
      if (!rows[size_t(i)][size_t(column)].startsWith('D'))
        rows[size_t(i)][size_t(column)].replace('.', separator);
    }
  }
  const Result<QString> text =
      exportChannelCsv(channelsOf(rows, separator), englishForms(separator));
  QVERIFY2(text.ok(), qPrintable(text.problem().text()));
  // Planning against no channels at all means that whatever the plan holds came out of the text.
  // Channel 13 wrote no row and must come back empty.
  const Result<CsvImportPlan> plan = planChannelCsv(*text, Channels(), englishForms(separator));
  QVERIFY2(plan.ok(), qPrintable(plan.problem().text()));
  QVERIFY(plan->refused.isEmpty());
  QVERIFY(plan->snapped.isEmpty());
  QVERIFY(plan->hasCompanderColumn);
  for (int i = 0; i < kChannelCount; ++i)
    QCOMPARE(shown(plan->channels[size_t(i)], separator), shown(rows[size_t(i)]));
}

void tst_ChannelCsv::importReadsEachRow_data() {
  QTest::addColumn<QString>("row");
  QTest::addColumn<QString>("cells");    // the channel, when the row is taken
  QTest::addColumn<QString>("refusal");  // part of the reason, when it is not

  // Fields 13 to 21, from Mode to DVCODE. A row that ends with it has no option columns, and the
  // channel expected for it has the options of a new one.
  const QString fm = ",FM,5.00,,5.0W,,,,,";
  QTest::newRow("no tones") << "1,,435.125000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone" + fm
                            << "435.12500|OFF|435.12500|OFF"
                            << "";
  // Each tone mode reads its own fields. Tone sends rToneFreq, here 67.0, and receives without a
  // tone; TSQL in the next row uses cToneFreq, 103.5, both ways and ignores the 88.5 in rToneFreq.
  QTest::newRow("Tone") << "1,,435.125000,,0.000000,Tone,67.0,88.5,023,NN,023,Tone->Tone" + fm
                        << "435.12500|OFF|435.12500|67.0"
                        << "";
  QTest::newRow("TSQL") << "1,,435.125000,,0.000000,TSQL,88.5,103.5,023,NN,023,Tone->Tone" + fm
                        << "435.12500|103.5|435.12500|103.5"
                        << "";
  // One code serves both directions, each with its own polarity letter: 047 with RN gives transmit
  // D047I and receive D047N. RxDtcsCode is not used here.
  QTest::newRow("DTCS") << "1,,435.125000,,0.000000,DTCS,88.5,88.5,047,RN,023,Tone->Tone" + fm
                        << "435.12500|D047N|435.12500|D047I"
                        << "";
  QTest::newRow("Cross Tone->Tone")
      << "1,,435.125000,,0.000000,Cross,67.0,71.9,023,NN,023,Tone->Tone" + fm
      << "435.12500|71.9|435.12500|67.0"
      << "";
  // The receive half of a cross reads RxDtcsCode and the second polarity letter, so 754 with NR
  // becomes D754I, while transmit takes 67.0 from rToneFreq.
  QTest::newRow("Cross Tone->DTCS")
      << "1,,435.125000,,0.000000,Cross,67.0,88.5,023,NR,754,Tone->DTCS" + fm
      << "435.12500|D754I|435.12500|67.0"
      << "";
  QTest::newRow("Cross DTCS->Tone")
      << "1,,435.125000,,0.000000,Cross,88.5,100.0,125,NN,023,DTCS->Tone" + fm
      << "435.12500|100.0|435.12500|D125N"
      << "";
  QTest::newRow("Cross DTCS->DTCS")
      << "1,,435.125000,,0.000000,Cross,88.5,88.5,125,RR,031,DTCS->DTCS" + fm
      << "435.12500|D031I|435.12500|D125I"
      << "";
  QTest::newRow("Cross ->Tone") << "1,,435.125000,,0.000000,Cross,88.5,127.3,023,NN,023,->Tone" + fm
                                << "435.12500|127.3|435.12500|OFF"
                                << "";
  QTest::newRow("Cross DTCS->") << "1,,435.125000,,0.000000,Cross,88.5,88.5,023,NN,023,DTCS->" + fm
                                << "435.12500|OFF|435.12500|D023N"
                                << "";
  QTest::newRow("duplex +") << "1,,430.000000,+,5.000000,,88.5,88.5,023,NN,023,Tone->Tone" + fm
                            << "430.00000|OFF|435.00000|OFF"
                            << "";
  QTest::newRow("duplex -") << "1,,440.000000,-,5.000000,,88.5,88.5,023,NN,023,Tone->Tone" + fm
                            << "440.00000|OFF|435.00000|OFF"
                            << "";
  // With split, Offset is the transmit frequency itself and not a distance.
  QTest::newRow("duplex split")
      << "1,,440.000000,split,410.500000,,88.5,88.5,023,NN,023,Tone->Tone" + fm
      << "440.00000|OFF|410.50000|OFF"
      << "";
  QTest::newRow("duplex off") << "1,,440.000000,off,0.000000,,88.5,88.5,023,NN,023,Tone->Tone" + fm
                              << "440.00000|OFF||OFF"
                              << "";
  QTest::newRow("skipped, narrow, low power, options")
      << "1,,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,5.00,S,0.5W,,,,,,ON,OFF,"
         "ON,ON,Comp"
      << "440.00000|OFF|440.00000|OFF|Low|Narrow|OFF|ON|OFF|ON|ON|Comp"
      << "";
  // 1.5 W is 0.5 W away from the 2.0 W of Mid and 1.0 W away from the 0.5 W of Low, so Mid is
  // taken.
  QTest::newRow("power nearest level")
      << "1,,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,1.5W,,,,,"
      << "440.00000|OFF|440.00000|OFF|Mid"
      << "";
  QTest::newRow("power word")
      << "1,,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,low,,,,,"
      << "440.00000|OFF|440.00000|OFF|Low"
      << "";
  QTest::newRow("AM") << "1,,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,5.0W"
                      << ""
                      << "no mode AM";
  QTest::newRow("DV") << "1,,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,DV,5.00,,5.0W"
                      << ""
                      << "no mode DV";
  QTest::newRow("tone below range")
      << "1,,435.125000,,0.000000,Tone,54.9,88.5,023,NN,023,Tone->Tone" + fm << ""
      << "54.9 Hz is outside";
  QTest::newRow("tone above range")
      << "1,,435.125000,,0.000000,TSQL,88.5,255.1,023,NN,023,Tone->Tone" + fm << ""
      << "255.1 Hz is outside";
  QTest::newRow("below the band") << "1,,146.520000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone" + fm
                                  << ""
                                  << "146.520000 MHz is outside the selected band";
  // The receive frequency lies inside the band; 465 + 10 = 475 MHz does not, so the transmit side
  // needs a check of its own.
  QTest::newRow("transmit outside the band")
      << "1,,465.000000,+,10.000000,,88.5,88.5,023,NN,023,Tone->Tone" + fm << ""
      << "transmit frequency 475.000000 MHz is outside";
  QTest::newRow("unknown tone mode")
      << "1,,435.125000,,0.000000,TSQL-R,88.5,88.5,023,NN,023,Tone->Tone" + fm << ""
      << "Tone \"TSQL-R\"";
  // DCS codes are written in octal digits, so 089 cannot be one.
  QTest::newRow("bad DCS code") << "1,,435.125000,,0.000000,DTCS,88.5,88.5,089,NN,023,Tone->Tone" +
                                       fm
                                << ""
                                << "DTCS code 089";
  QTest::newRow("bad power") << "1,,435.125000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,"
                                ",lots,,,,,"
                             << ""
                             << "Power \"lots\"";
  QTest::newRow("bad option") << "1,,435.125000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone" + fm +
                                     ",maybe"
                              << ""
                              << "BusyLock \"maybe\"";
  // The NUL is joined on as a QChar because a plain string literal would end at it.
  QTest::newRow("NUL in a field") << "1,,435.125" + QString(QChar(0)) +
                                         "000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone" + fm
                                  << ""
                                  << "field 3 holds a NUL character (byte 0)";
  // The row has 21 fields up to here, and six more commas open field 27, one past the 26 of the
  // header. The check for NUL therefore covers the whole row and not just the columns that have a
  // name.
  QTest::newRow("NUL in a field past the header")
      << "1,,435.125000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone" + fm + ",,,,,," + QChar(0) << ""
      << "field 27 holds a NUL character";
  // A value of 300 characters is quoted up to kCsvShownValueLength and closed with an ellipsis,
  // which keeps the message short.
  QTest::newRow("a long value is cut")
      << "1,,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone," + QString(300, 'X') +
             ",5.00,,5.0W"
      << ""
      << "no mode " + QString(kCsvShownValueLength, 'X') + QChar(0x2026) + "; it has";
}

void tst_ChannelCsv::importReadsEachRow() {
  QFETCH(QString, row);
  QFETCH(QString, cells);
  QFETCH(QString, refusal);
  ChannelRows grid = emptyGrid();
  // Channel 1 exists beforehand at 450 MHz, a frequency that no test row uses, so a row that was
  // taken can be told from one that left the channel alone.
  grid[0] = cellsOf("450.00000|OFF|450.00000|OFF");
  const Result<CsvImportPlan> plan = planChannelCsv(kHeader + kExtraHeader + "\r\n" + row + "\r\n",
                                                    channelsOf(grid), englishForms());
  QVERIFY2(plan.ok(), qPrintable(plan.problem().text()));
  if (refusal.isEmpty()) {
    // value(0) gives a default entry when the list is empty, where first() would need an element.
    QVERIFY2(plan->refused.isEmpty(), qPrintable(plan->refused.value(0).reason));
    QCOMPARE(shown(plan->channels[0]), shown(cellsOf(cells)));
    QVERIFY(plan->sets[0]);
  } else {
    QCOMPARE(plan->refused.size(), 1);
    QCOMPARE(plan->refused.first().line, 2);
    QVERIFY2(plan->refused.first().reason.contains(refusal),
             qPrintable(plan->refused.first().reason));
    // A refused row leaves its channel as it was.
    QCOMPARE(shown(plan->channels[0]), shown(grid[0]));
    QVERIFY(!plan->sets[0]);
  }
}

void tst_ChannelCsv::importOfAHandWrittenListRefusesTheAmRow() {
  // The common layout as a user writes it by hand: the header only as far as it is needed, the
  // rows without the trailing empty columns.
  const QString text =
      "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
      "RxDtcsCode,CrossMode,Mode,Skip,Power\n"
      "1,Simplex,446.006250,,0,,88.5,88.5,023,NN,023,Tone->Tone,NFM,,5.0W\n"
      "2,Repeater,438.500000,-,7.6,Tone,67.0,88.5,023,NN,023,Tone->Tone,FM,,2.0W\n"
      "3,Input,431.000000,+,7.6,TSQL,88.5,103.5,023,NN,023,Tone->Tone,FM,S,0.5W\n"
      "4,Split,440.000000,split,410.000000,DTCS,88.5,88.5,023,NR,023,Tone->Tone,FM,,5.0W\n"
      "5,Cross,440.000000,,0,Cross,67.0,88.5,023,NR,754,Tone->DTCS,FM,,5.0W\n"
      "6,Airband,440.000000,,0,,88.5,88.5,023,NN,023,Tone->Tone,AM,,5.0W\n";
  const Result<CsvImportPlan> plan = planChannelCsv(text, Channels(), englishForms());
  QVERIFY2(plan.ok(), qPrintable(plan.problem().text()));
  QVERIFY(!plan->hasCompanderColumn);
  // The repeater rows check both signs: 438.5 - 7.6 = 430.9 and 431.0 + 7.6 = 438.6. The header
  // has no option columns, so cellsOf adds the options of a new channel.
  const QStringList expected = {
      "446.00625|OFF|446.00625|OFF|High|Narrow|ON",
      "438.50000|OFF|430.90000|67.0|Mid|Wide|ON",
      "431.00000|103.5|438.60000|103.5|Low|Wide|OFF",
      "440.00000|D023I|410.00000|D023N|High|Wide|ON",
      "440.00000|D754I|440.00000|67.0|High|Wide|ON",
  };
  for (int i = 0; i < expected.size(); ++i)
    QCOMPARE(shown(plan->channels[size_t(i)]), shown(cellsOf(expected.at(i))));
  // The refused row creates nothing: channel 6 shows twelve empty texts, without even the default
  // options.
  QCOMPARE(shown(plan->channels[5]), shown(ChannelCells{}));
  QCOMPARE(plan->refused.size(), 1);
  QCOMPARE(plan->refused.first().line, 7);
  QVERIFY(plan->refused.first().reason.contains("AM"));
  QCOMPARE(plan->takenCount(), 5);
  QVERIFY(plan->namesDropped);
}

void tst_ChannelCsv::importPlacesRows_data() {
  // One row per Location, at 440 MHz + 5 kHz times its line.
  QTest::addColumn<QString>("locations");
  QTest::addColumn<QList<int>>("occupied");  // the grid's channels that exist before
  QTest::addColumn<QList<int>>("channels");  // the channel each row goes to, 0 refused
  // A Location from 1 to 16 takes its channel even if one exists there, as channel 3 does here.
  QTest::newRow("locations replace") << "3,16" << QList<int>{3} << QList<int>{3, 16};
  // Rows with a Location of their own claim their channels before the others are placed. Channel 2
  // is empty but belongs to the third row, so the rows with 0, no Location and 100 pass over it
  // and over the occupied 1 and 3, and get 4, 5 and 6.
  QTest::newRow("others fill empty channels in file order")
      << "0,,2,100" << QList<int>{1, 3} << QList<int>{4, 5, 2, 6};
  // A repeated 0 counts as a second row of its Location just as the repeated 5 does, although the
  // first 0 was put in empty channel 1.
  QTest::newRow("a second row of a Location is refused")
      << "5,5,0,0" << QList<int>{} << QList<int>{5, 0, 1, 0};
  // Channels 1 to 3 are empty but claimed by later rows, so nothing is left for the row with 0,
  // even though it comes first.
  QTest::newRow("more than 16 channels")
      << "0,1,2,3" << QList<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}
      << QList<int>{0, 1, 2, 3};
}

void tst_ChannelCsv::importPlacesRows() {
  QFETCH(QString, locations);
  QFETCH(QList<int>, occupied);
  QFETCH(QList<int>, channels);
  ChannelRows grid = emptyGrid();
  for (int channel : occupied) grid[size_t(channel - 1)] = cellsOf("450.00000|OFF|450.00000|OFF");
  QString text = "Location,Frequency\r\n";
  const QStringList rows = locations.split(',');
  for (int i = 0; i < rows.size(); ++i)
    text += QString("%1,440.%2\r\n").arg(rows.at(i)).arg((i + 2) * 5, 3, 10, QChar('0'));
  const Result<CsvImportPlan> plan = planChannelCsv(text, channelsOf(grid), englishForms());
  QVERIFY2(plan.ok(), qPrintable(plan.problem().text()));
  for (int i = 0; i < rows.size(); ++i) {
    const int line = i + 2;
    const int channel = channels.at(i);
    if (channel == 0) {
      QVERIFY2(std::any_of(plan->refused.begin(), plan->refused.end(),
                           [line](const auto& refused) { return refused.line == line; }),
               qPrintable(QString("line %1 is not refused").arg(line)));
      continue;
    }
    // Column 1 is the RX frequency, shown with five decimals where the file has three: 440.010
    // becomes 440.01000.
    QCOMPARE(cellOfChannel(1, plan->channels[size_t(channel - 1)], englishForms().words, u'.'),
             QString("440.%1").arg(line * 5, 3, 10, QChar('0')) + "00");
    QVERIFY(plan->sets[size_t(channel - 1)]);
  }
  QCOMPARE(plan->takenCount(), int(channels.size() - channels.count(0)));
}

void tst_ChannelCsv::importNotesNamesAndSnappedFrequencies() {
  // The older layout of 18 columns, without Power, RxDtcsCode and CrossMode, in another order
  // and with a column this program does not know.
  const QString text =
      "Name,Location,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
      "Mode,TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE,Extra\r\n"
      "Alpha,1,435.1234,,0.000000,Cross,88.5,88.5,047,NN,FM,5.00,,,,,,,x\r\n"
      "Beta,2,435.000000,,0.000000,,88.5,88.5,023,NN,FM,5.00,,,,,,,y\r\n";
  const Result<CsvImportPlan> plan = planChannelCsv(text, Channels(), englishForms());
  QVERIFY2(plan.ok(), qPrintable(plan.problem().text()));
  QVERIFY(plan->refused.isEmpty());
  // Without CrossMode a Cross row is Tone->Tone.
  QCOMPARE(shown(plan->channels[0]), shown(cellsOf("435.12500|88.5|435.12500|88.5")));
  // 435.1234 MHz lies 1.6 kHz below 435.125 and is moved there. The second row is on the raster
  // already and gets no note. The note keeps the text of the file in from and the grid's form in
  // to.
  QCOMPARE(plan->snapped.size(), 1);
  QCOMPARE(plan->snapped.first().from, QString("435.1234"));
  QCOMPARE(plan->snapped.first().to, QString("435.12500"));
  const QStringList list = csvImportList(*plan);
  // Both rows carry a name, yet the message comes once for the whole file.
  QCOMPARE(list.count("The radio has no channel names: the names in the file were dropped."), 1);
  QVERIFY2(list.contains("Line 2, channel 1: 435.1234 MHz was put on the channel raster as "
                         "435.12500 MHz."),
           qPrintable(list.join('\n')));
  QCOMPARE(list.last(), QString("2 of 2 rows can be taken."));
}

void tst_ChannelCsv::importRefusesTextsThatAreNoChannelList_data() {
  QTest::addColumn<QString>("text");
  // These texts fail the plan as a whole instead of giving refused rows: without a readable header
  // that has a Frequency column, or with a quote left open, there are no rows to judge one by one.
  QTest::newRow("empty") << "";
  QTest::newRow("no Frequency column") << "Location,Name\r\n1,A\r\n";
  QTest::newRow("quote never closed") << "Location,Frequency\r\n1,\"440\r\n";
  QTest::newRow("NUL in the header") << "Location,Fre" + QString(QChar(0)) + "quency\r\n1,440\r\n";
}

void tst_ChannelCsv::importRefusesTextsThatAreNoChannelList() {
  QFETCH(QString, text);
  QVERIFY(!planChannelCsv(text, Channels(), englishForms()).ok());
}

void tst_ChannelCsv::listsThatAreNotUtf8AreRefusedByEncoding_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("problem");  // empty when the text is read
  const QByteArray list = "Location,Name,Frequency\r\n1,Club,440.0\r\n";
  QByteArray utf16le;
  QByteArray utf16be;
  // The list is plain ASCII, so its UTF-16 form is each byte paired with a zero byte: L becomes 4C
  // 00 in little-endian and 00 4C in big-endian.
  for (const char c : list) {
    utf16le += QByteArray(1, c) + '\0';
    utf16be += '\0' + QByteArray(1, c);
  }
  const QString saveAs =
      " Save the list as UTF-8 (\"CSV UTF-8\" in a spreadsheet) and import it again.";
  QTest::newRow("UTF-8") << list << "";
  QTest::newRow("UTF-8 with a byte-order mark") << "\xEF\xBB\xBF" + list << "";
  QTest::newRow("UTF-16LE with a byte-order mark")
      << "\xFF\xFE" + utf16le << "the file is written in UTF-16LE, not in UTF-8." + saveAs;
  // Without a byte-order mark the encoding still has to be recognised and named.
  QTest::newRow("UTF-16LE") << utf16le << "the file is written in UTF-16LE, not in UTF-8." + saveAs;
  QTest::newRow("UTF-16BE") << utf16be << "the file is written in UTF-16BE, not in UTF-8." + saveAs;
  // "Club" as 俱乐部 in GBK.
  QTest::newRow("GBK") << QByteArray(list).replace("Club", "\xBE\xE3\xC0\xD6\xB2\xBF")
                       << "the file is written in GBK, not in UTF-8." + saveAs;
  // 0xE9 is followed by a comma, which neither continues a UTF-8 character nor can be the second
  // byte of a GBK one. No encoding is named then, but the line is.
  QTest::newRow("neither") << QByteArray(list).replace("Club", "Caf\xE9,")
                           << "line 2: the text is not UTF-8." + saveAs;
}

void tst_ChannelCsv::listsThatAreNotUtf8AreRefusedByEncoding() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, problem);
  const Result<QString> text = channelCsvText(bytes);
  // Success compares as an empty problem, so rows that are read and rows that are refused share
  // one check.
  QCOMPARE(text ? QString() : text.problem().text(), problem);
  // Text that was read must also go through planChannelCsv, the next step of an import.
  if (text) QVERIFY(planChannelCsv(*text, Channels(), englishForms()));
}

void tst_ChannelCsv::anImportChecksAgainstABandOrNone_data() {
  QTest::addColumn<QString>("bandText");
  QTest::addColumn<QString>("band");  // "400-470", "none", or the problem
  const QString advice =
      " Select a band in the band list, or correct the [list] section of sysini.ini.";
  QTest::newRow("a band") << "400-470MHz"
                          << "400-470";
  // No selection is not an error: the result is good but holds no band.
  QTest::newRow("no band selected") << ""
                                    << "none";
  QTest::newRow("all") << "all"
                       << "the selected band \"all\" is not a band of the form 400-470MHz, so "
                          "the rows cannot be checked against it." +
                              advice;
  // A digit too many makes the text a problem instead of a band starting at 4000.
  QTest::newRow("four digits") << "4000-470MHz"
                               << "the selected band \"4000-470MHz\" is not a band of the form "
                                  "400-470MHz, so the rows cannot be checked against it." +
                                      advice;
  // The message quotes the first 40 of the 100 characters and adds an ellipsis.
  QTest::newRow("long") << QString(100, 'b')
                        << "the selected band \"" + QString(40, 'b') + QChar(0x2026) +
                               "\" is not a band of the form 400-470MHz, so the rows cannot be "
                               "checked against it." +
                               advice;
}

void tst_ChannelCsv::anImportChecksAgainstABandOrNone() {
  QFETCH(QString, bandText);
  QFETCH(QString, band);
  const Result<std::optional<BandEdges>> read = csvImportBand(bandText);
  // Three outcomes become one string. The Result has to be asked first, because the optional
  // inside it exists only after success.
  const QString shownBand = !read ? read.problem().text()
                            : !read->has_value()
                                ? QString("none")
                                : QString("%1-%2").arg((*read)->low).arg((*read)->high);
  QCOMPARE(shownBand, band);
}

// The tests run without a GUI application. The moc file is included because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_ChannelCsv)
#include "tst_ChannelCsv.moc"
