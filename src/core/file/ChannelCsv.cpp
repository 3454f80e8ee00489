/*
 * Writes the radio's channels as CSV text and reads such text back into a plan for an import.
 * Export is all or nothing: one channel that cannot be written withholds the whole text. Import
 * goes from bytes through channelCsvText to text, and planChannelCsv then judges it row by row, so
 * a bad row is refused with its reason while the others go on. A RowReader turns one row into a
 * channel, and only afterwards are the accepted rows given their places. The plan works on a copy
 * of the current channels, and csvImportList puts it into words.
 */
#include "file/ChannelCsv.h"

#include <QHash>
#include <algorithm>
#include <cmath>

#include "base/Wording.h"
#include "cells/TextForms.h"
#include "file/CodePage.h"
#include "file/CsvText.h"
#include "lang/ChannelWords.h"
#include "radio/CellProblem.h"
#include "radio/IdentityBlocks.h"
#include "radio/ToneCode.h"

namespace q5 {

namespace {

using Column = ChannelColumns::Column;

constexpr qint64 kHertzPerMegahertz = 1000000;
constexpr qint64 kHertzPerUnit = 10;  // a Channel's frequencies are in 10 Hz
// Six decimals of a megahertz count single hertz, which is the unit of the arithmetic on both
// ways.
constexpr int kFrequencyDecimals = 6;
constexpr qint64 kFiveKilohertz = 5000;

// The on/off options with a column of their own, in the order of the extra columns.
struct OptionColumn {
  // The name finds the column on import, and the member pointer lets one loop read or write the
  // four fields.
  const char* name;
  ChannelField<bool> Channel::*field;
};
// Export writes these fields by position, so the order must match the first four names of
// csvExtraColumns.
constexpr OptionColumn kOnOffColumns[] = {
    {"BusyLock", &Channel::busyLock},
    {"TailElim", &Channel::tailElimination},
    {"VOX", &Channel::vox},
    {"PTTID", &Channel::pttId},
};

// What unused tone columns hold, as the common layout writes them.
const QString kDefaultCtcss = QStringLiteral("88.5");
const QString kDefaultDcs = QStringLiteral("023");
const QString kDefaultPolarity = QStringLiteral("NN");
const QString kDefaultCrossMode = QStringLiteral("Tone->Tone");
const QString kCrossArrow = QStringLiteral("->");

// The remainder is padded to six digits: 430006250 gives "430.006250", where an unpadded 6250
// would read as 430.625 MHz. The value must not be negative, or the remainder would bring a sign
// of its own.
QString hertzText(qint64 hertz) {
  return QStringLiteral("%1.%2")
      .arg(hertz / kHertzPerMegahertz)
      .arg(hertz % kHertzPerMegahertz, kFrequencyDecimals, 10, QLatin1Char('0'));
}

// Gives whole hertz, so "145.5" becomes 145500000. Text that is no number and a number below zero
// both give nothing; notNumber tells the two apart for the message.
std::optional<qint64> hertzOf(const QString& text, QChar separator) {
  const std::optional<DecimalText> decimal = readDecimalText(text, separator);
  if (!decimal || decimal->negative) return std::nullopt;
  return decimal->truncatedUnits(kFrequencyDecimals);
}

// --- Export -------------------------------------------------------------------------------------

// One side of a channel's tones.
struct SideTone {
  // Tones are held as the file's text, not as radio codes. A polarity stays N unless the tone is
  // an inverted DCS code, so two equal CTCSS tones also compare equal in ==.
  enum class Kind { None, Ctcss, Dcs } kind = Kind::None;
  QString value;          // "67.0", "023"
  QChar polarity = u'N';  // DCS: N normal, R inverted

  bool operator==(const SideTone& other) const {
    return kind == other.kind && value == other.value && polarity == other.polarity;
  }
};

// An empty field counts as no tone. A DCS code is a number whose octal digits are its usual name,
// so code 19 is written as "023".
SideTone sideToneOf(const ChannelField<q5::Tone>& field) {
  const q5::Tone tone = field.value.value_or(q5::Tone::none());
  if (tone.kind == q5::Tone::Kind::Ctcss)
    return {SideTone::Kind::Ctcss, formatCtcss(tone.code, u'.')};
  if (tone.kind == q5::Tone::Kind::Dcs) {
    return {SideTone::Kind::Dcs, QStringLiteral("%1").arg(tone.code, 3, 8, QLatin1Char('0')),
            tone.inverted ? u'R' : u'N'};
  }
  return {};
}

// SideTone, rToneFreq, cToneFreq, DtcsCode, DtcsPolarity, RxDtcsCode, CrossMode: the first form
// that fits of no tones, a transmit CTCSS tone alone, one CTCSS tone both ways, one DCS code both
// ways, and otherwise Cross.
QStringList toneFields(const SideTone& tx, const SideTone& rx) {
  // Columns that the chosen mode does not use keep the defaults set here, and an empty mode stands
  // for no tones at all.
  QString mode;
  QString rTone = kDefaultCtcss;
  QString cTone = kDefaultCtcss;
  QString dcs = kDefaultDcs;
  QString rxDcs = kDefaultDcs;
  QString polarity = kDefaultPolarity;
  QString cross = kDefaultCrossMode;
  using Kind = SideTone::Kind;
  if (tx.kind == Kind::None && rx.kind == Kind::None) {
  } else if (tx.kind == Kind::Ctcss && rx.kind == Kind::None) {
    mode = QStringLiteral("Tone");
    rTone = tx.value;
  } else if (tx.kind == Kind::Ctcss && tx == rx) {
    // Both columns get the tone, although readTones takes a TSQL tone from cToneFreq alone.
    mode = QStringLiteral("TSQL");
    rTone = cTone = tx.value;
  } else if (tx.kind == Kind::Dcs && rx.kind == Kind::Dcs && tx.value == rx.value) {
    // The codes must match but the polarities may differ, which is why this tests the values and
    // not tx == rx. Code 023 sent normal and received inverted is DTCS with polarity "NR".
    mode = QStringLiteral("DTCS");
    dcs = rxDcs = tx.value;
    polarity = QString(tx.polarity) + rx.polarity;
  } else {
    // Takes what is left, such as a receive tone alone or two different tones. Transmit 67.0 with
    // receive 023 inverted gives "Tone->DTCS", rToneFreq 67.0, RxDtcsCode 023 and polarity "NR"; a
    // receive CTCSS tone alone gives "->Tone".
    mode = QStringLiteral("Cross");
    auto side = [](const SideTone& tone) {
      return tone.kind == Kind::Ctcss ? QStringLiteral("Tone")
             : tone.kind == Kind::Dcs ? QStringLiteral("DTCS")
                                      : QString();
    };
    cross = side(tx) + kCrossArrow + side(rx);
    if (tx.kind == Kind::Ctcss) rTone = tx.value;
    if (tx.kind == Kind::Dcs) dcs = tx.value;
    if (rx.kind == Kind::Ctcss) cTone = rx.value;
    if (rx.kind == Kind::Dcs) rxDcs = rx.value;
    polarity = QString(tx.kind == Kind::Dcs ? tx.polarity : u'N') +
               (rx.kind == Kind::Dcs ? rx.polarity : u'N');
  }
  // The order is that of the columns Tone to CrossMode in csvStandardColumns.
  return {mode, rTone, cTone, dcs, polarity, rxDcs, cross};
}

// "5.0W", "0.5W", "0.25W": at least one decimal, at most two.
QString wattsText(double watts) {
  QString text = QString::number(watts, 'f', 2);
  // Removes at most one zero, so "5.00" becomes "5.0" and "0.25" stays as it is.
  if (text.endsWith(QLatin1Char('0'))) text.chop(1);
  return text + QLatin1Char('W');
}

// Levels are written as watts, and readPower finds the level again as the nearest one. An empty
// field is written as high power.
QString powerField(const ChannelField<Power>& power, const CsvCellForms& forms) {
  if (power.value == Power::Low) return wattsText(forms.watts.low);
  if (power.value == Power::Mid) return wattsText(forms.watts.mid);
  return wattsText(forms.watts.high);
}

QString compScrField(const ChannelField<CompanderScrambler>& field) {
  if (field.value == CompanderScrambler::Compander) return QStringLiteral("Comp");
  if (field.value == CompanderScrambler::Scrambler) return QStringLiteral("Scr");
  return QStringLiteral("OFF");
}

// Why a channel cannot be written to the file, or an empty text. Each cell is named as the grid
// shows it.
QString exportProblem(int channel, const Channel& values, const CsvCellForms& forms) {
  const DisplayWords& words = forms.words;
  const auto cell = [&](int column) {
    return cellOfChannel(column, values, words, forms.separator);
  };
  QStringList problems;
  // Covers columns 1 to 11; column 12 has its own rule below.
  for (int column = Column::RxFrequencyColumn; column <= Column::PttIdColumn; ++column) {
    // Only a value without an encoding stops the export; other faults that cellFault may report
    // are passed over here.
    if (cellFault(column, values, std::nullopt) != CellFault::NoEncoding) continue;
    problems << cellMessage(channel, column,
                            faultText(column, CellFault::NoEncoding, cell(column),
                                      columnWords(column, words), std::nullopt));
  }
  // A read of the radio leaves column 12 empty: it holds nothing of the radio's, and reads OFF.
  const ChannelField<CompanderScrambler>& compScr = values.companderScrambler;
  // Refuses a field that has a text but no recognised value, which compScrField would otherwise
  // write as OFF.
  if (!compScr.isEmpty() && !compScr.value) {
    problems << cellMessage(
        channel, Column::CompanderColumn,
        QStringLiteral("\"%1\" is none of \"%2\", \"%3\", \"%4\"")
            .arg(cell(Column::CompanderColumn), words.off, words.compander, words.scrambler));
  }
  return problems.join(QStringLiteral("; "));
}

// Builds the record by position: 21 standard fields and then 5 extra ones, in the order of the
// header that exportChannelCsv writes. A field added or moved here must be added or moved there
// too, or later values land under the wrong names.
QStringList channelFields(int channel, const Channel& values, const CsvCellForms& forms) {
  const qint64 rx = values.rxFrequency.value.value_or(0) * kHertzPerUnit;
  QString duplex;
  qint64 offset = 0;
  // A channel without a transmit frequency is written as Duplex "off" with offset 0, which
  // readFrequencies recognises before it looks at the offset.
  if (values.txFrequency.isEmpty()) {
    duplex = QStringLiteral("off");
  } else {
    const qint64 tx = values.txFrequency.value.value_or(0) * kHertzPerUnit;
    // The sign goes into Duplex and the distance into Offset: receive 439.0 and transmit 431.4
    // give "-" and "7.600000". Equal frequencies leave Duplex empty.
    if (tx != rx) duplex = tx > rx ? QStringLiteral("+") : QStringLiteral("-");
    offset = std::abs(tx - rx);
  }
  // The empty second field is Name, for which nothing is exported.
  QStringList fields{QString::number(channel), QString(), hertzText(rx), duplex, hertzText(offset)};
  fields << toneFields(sideToneOf(values.txTone), sideToneOf(values.rxTone));
  fields << (values.bandwidth.value == Bandwidth::Narrow ? QStringLiteral("NFM")
                                                         : QStringLiteral("FM"));
  // The step is derived from the receive frequency: 145500000 Hz divides by 5000 and gives "5.00",
  // while 433006250 Hz leaves 1250 and gives "6.25".
  fields << (rx % kFiveKilohertz == 0 ? QStringLiteral("5.00") : QStringLiteral("6.25"));
  // Only an explicit false is marked as skipped; an empty field counts as not skipped.
  fields << (values.scanAdd.value == false ? QStringLiteral("S") : QString());
  fields << powerField(values.power, forms);
  // Comment, URCALL, RPT1CALL, RPT2CALL, DVCODE.
  for (int i = 0; i < 5; ++i) fields << QString();
  // Comparing the optional with true makes an empty field read OFF.
  for (const OptionColumn& option : kOnOffColumns)
    fields << ((values.*option.field).value == true ? QStringLiteral("ON") : QStringLiteral("OFF"));
  fields << compScrField(values.companderScrambler);
  return fields;
}

// --- Import -------------------------------------------------------------------------------------

// One row of the file, looked up by column name.
class CsvRow {
 public:
  // Keeps references, so the column map and the fields must outlive the row object.
  CsvRow(const QHash<QString, int>& columns, const QStringList& fields)
      : columns_(columns), fields_(fields) {}

  // The field's text without surrounding blanks; nothing when the file has no such column.
  std::optional<QString> field(const char* name) const {
    // planChannelCsv stores the header names in lower case, so the lookup lowers its name as well
    // and the file's spelling of a column may vary in case.
    const auto found = columns_.constFind(QString::fromLatin1(name).toLower());
    if (found == columns_.constEnd()) return std::nullopt;
    // value() gives an empty text for an index past the end, so a row shorter than the header
    // reads as if its last fields were blank.
    return fields_.value(found.value()).trimmed();
  }
  // The field's text, or `fallback` when the column is missing or the field empty.
  QString value(const char* name, const QString& fallback = QString()) const {
    // A missing column and a blank field end up the same here; a caller that must tell them apart
    // uses field().
    const std::optional<QString> text = field(name);
    return text && !text->isEmpty() ? *text : fallback;
  }

 private:
  const QHash<QString, int>& columns_;
  const QStringList& fields_;
};

// A value of the file as a message quotes it: a field of a damaged file may be a whole page.
QString shownValue(const QString& text) {
  if (text.size() <= kCsvShownValueLength) return text;
  qsizetype length = kCsvShownValueLength;
  // When the cut falls inside a surrogate pair, the first half is dropped too, since it is no
  // character on its own.
  if (text.at(length - 1).isHighSurrogate()) --length;
  return text.left(length) + QChar(0x2026);
}

QString notValue(const char* column, const QString& text, const QString& choices) {
  return wording(Wording::CsvNotValue).arg(QLatin1String(column), shownValue(text), choices);
}

// A number below zero is a number all the same: it is refused as negative.
QString notNumber(const char* column, const QString& text) {
  const std::optional<DecimalText> decimal = readDecimalText(text, u'.');
  if (decimal && decimal->negative)
    return wording(Wording::CsvNegative).arg(QLatin1String(column), shownValue(text));
  return wording(Wording::CsvNotNumber).arg(QLatin1String(column), shownValue(text));
}

// The first field, from 1, that holds a NUL character; 0 when none does.
int fieldWithNul(const QStringList& fields) {
  for (int index = 0; index < fields.size(); ++index) {
    if (fields.at(index).contains(QChar(0))) return index + 1;
  }
  return 0;
}

QString nulProblem(int field) {
  return wording(Wording::CsvNulInField).arg(field);
}

// UTF-16 without a byte-order mark shows in its ASCII characters: one byte of each pair is 0.
constexpr qsizetype kUtf16ProbeBytes = 512;

std::optional<QString> utf16Name(const QByteArray& bytes) {
  // A byte-order mark settles the question before anything is counted.
  if (bytes.startsWith("\xFF\xFE")) return QStringLiteral("UTF-16LE");
  if (bytes.startsWith("\xFE\xFF")) return QStringLiteral("UTF-16BE");
  // Works on whole pairs within the first 512 bytes, so at most 256 pairs are looked at and an odd
  // last byte is left out.
  const qsizetype pairs = std::min(bytes.size(), kUtf16ProbeBytes) / 2;
  int evenZeros = 0;
  int oddZeros = 0;
  for (qsizetype pair = 0; pair < pairs; ++pair) {
    evenZeros += bytes.at(2 * pair) == '\0';
    oddZeros += bytes.at(2 * pair + 1) == '\0';
  }
  // Zeros in both halves fit neither byte order. No pairs must leave here as well, because the
  // test below would hold as 0 >= 0 and name an empty file UTF-16LE.
  if (pairs == 0 || (evenZeros > 0 && oddZeros > 0)) return std::nullopt;
  // Half of the pairs are enough, which leaves room for characters outside ASCII. The bytes 4C 00
  // 6F 00 63 00 have three zeros at odd places in three pairs and are taken as UTF-16LE.
  if (2 * oddZeros >= pairs) return QStringLiteral("UTF-16LE");
  if (2 * evenZeros >= pairs) return QStringLiteral("UTF-16BE");
  return std::nullopt;
}

Problem encodingProblem(const QString& what, const QString& where = QString()) {
  return Problem(what, where, wording(Wording::CsvSaveAsUtf8));
}

// A row as it goes into the grid, or why it cannot.
struct RowRead {
  // Empty means that the row is accepted; otherwise the channel may be only partly filled and must
  // not be used.
  QString refusal;
  Channel channel;
  bool named = false;
  // The frequencies that moved onto the raster: the file's text and the grid's.
  QList<std::pair<QString, QString>> snapped;
};

// Reads one row into read_, which the steps fill in turn. A step that fails stores its reason
// through refuse() and returns false, so a value of nothing from a helper means that the reason is
// already set.
class RowReader {
 public:
  RowReader(const CsvRow& row, const CsvCellForms& forms) : row_(row), forms_(forms) {}

  RowRead read() {
    // What the file does not give is a new channel's.
    read_.channel = newChannel();
    read_.named = !row_.value("Name").isEmpty();
    // Each step stops the row at its first refusal.
    (void)(readFrequencies() && readTones() && readMode() && readPower() && readOptions());
    return read_;
  }

 private:
  // Returns false so that a step can store its reason and stop in one statement.
  bool refuse(const QString& reason) {
    read_.refusal = reason;
    return false;
  }

  // The grid's text of a frequency, snapped as the grid snaps it, or nothing when refused.
  std::optional<QString> frequencyCell(const QString& text, qint64 hertz, Wording outside) {
    // The band check uses the file's own hertz, before any snapping, and includes both edges: with
    // a band of 400 to 470, 470.000000 passes and 470.000001 is refused. Without a band this check
    // is left out.
    if (const std::optional<BandEdges>& band = forms_.band) {
      if (hertz < band->low * kHertzPerMegahertz || hertz > band->high * kHertzPerMegahertz) {
        refuse(wording(outside).arg(shownValue(text)).arg(band->low).arg(band->high));
        return std::nullopt;
      }
    }
    const SnappedFrequency snapped = snapFrequency(text, u'.', forms_.band);
    if (snapped.outcome == SnappedFrequency::Outcome::NotANumber) {
      refuse(notNumber("Frequency", text));
      return std::nullopt;
    }
    QString cell = snapped.text;
    cell.replace(QLatin1Char('.'), forms_.separator);
    // Compares numbers and not texts, so "145.5" against "145.50000" is not reported as a move.
    if (hertzOf(snapped.text, u'.') != hertz) read_.snapped.append({shownValue(text), cell});
    return cell;
  }

  // A frequency field as the grid reads its text.
  void setFrequency(int column, const QString& cell) {
    // Goes through the grid's own cell reading, which is why the cell must already carry the
    // separator of forms_.
    setCellOfChannel(read_.channel, column, cell, forms_.separator, forms_.words);
  }

  bool readFrequencies() {
    const QString rxText = row_.value("Frequency");
    // The file writes a decimal point whatever separator the grid uses.
    const std::optional<qint64> rx = hertzOf(rxText, u'.');
    if (!rx) return refuse(notNumber("Frequency", rxText));
    const std::optional<QString> rxCell = frequencyCell(rxText, *rx, Wording::CsvOutsideBand);
    if (!rxCell) return false;
    setFrequency(Column::RxFrequencyColumn, *rxCell);

    const QString duplex = row_.value("Duplex").toLower();
    // Leaves the transmit field as newChannel() made it, and the offset unread.
    if (duplex == QLatin1String("off")) return true;
    // With an empty Duplex the transmit frequency is the receive frequency, whatever Offset says.
    qint64 tx = *rx;
    if (!duplex.isEmpty()) {
      const QString offsetText = row_.value("Offset", QStringLiteral("0"));
      const std::optional<qint64> offset = hertzOf(offsetText, u'.');
      if (!offset) return refuse(notNumber("Offset", offsetText));
      if (duplex == QLatin1String("+")) {
        tx = *rx + *offset;
      } else if (duplex == QLatin1String("-")) {
        tx = *rx - *offset;
      } else if (duplex == QLatin1String("split")) {
        // For "split" the Offset column holds the transmit frequency itself, not a distance. By
        // contrast, receive 439.0 with "-" and 7.6 gives 431.4.
        tx = *offset;
      } else {
        return refuse(
            notValue("Duplex", row_.value("Duplex"), QStringLiteral("empty, +, -, split, off")));
      }
    }
    // Reuses the receive cell that is already snapped, so one move is not listed twice.
    if (tx == *rx) {
      setFrequency(Column::TxFrequencyColumn, *rxCell);
      return true;
    }
    // Must come before hertzText, which expects a value that is not negative.
    if (tx < 0) return refuse(wording(Wording::CsvTxBelowZero).arg(row_.value("Offset")));
    // The transmit frequency is calculated, so its text is made here; messages and the list of
    // moves quote this text and not the file's offset.
    const std::optional<QString> txCell =
        frequencyCell(hertzText(tx), tx, Wording::CsvTxOutsideBand);
    if (!txCell) return false;
    setFrequency(Column::TxFrequencyColumn, *txCell);
    return true;
  }

  std::optional<q5::Tone> ctcssTone(const char* column) {
    const QString text = row_.value(column, kDefaultCtcss);
    const std::optional<DecimalText> decimal = readDecimalText(text, u'.');
    if (!decimal || decimal->negative) {
      refuse(notNumber(column, text));
      return std::nullopt;
    }
    // Counts in tenths of a hertz, as the tone codes do: "88.5" gives 885. The range check comes
    // before the narrowing to int.
    const qint64 tenths = decimal->truncatedUnits(1);
    if (tenths < tonecode::LowestCtcss || tenths > tonecode::HighestCtcss) {
      refuse(wording(Wording::CsvToneOutOfRange).arg(shownValue(text)));
      return std::nullopt;
    }
    return q5::Tone::ctcss(int(tenths));
  }

  // side 0 the transmit polarity character, 1 the receive one.
  std::optional<q5::Tone> dcsTone(const char* column, int side) {
    const QString code = row_.value(column, kDefaultDcs);
    bool octal = false;
    // Reads the digits as octal: "023" gives 19, and "089" fails because 8 and 9 are no octal
    // digits.
    const int value = code.toInt(&octal, 8);
    const QString polarities = row_.value("DtcsPolarity", kDefaultPolarity).toUpper();
    // A text that is not exactly two characters long gives a null character, which the next test
    // refuses along with other letters.
    const QChar polarity = polarities.size() == 2 ? polarities.at(side) : QChar();
    if (polarity != u'N' && polarity != u'R') {
      refuse(
          notValue("DtcsPolarity", row_.value("DtcsPolarity"), QStringLiteral("NN, NR, RN, RR")));
      return std::nullopt;
    }
    // Passing the code through the tone text and back lets toneOfText decide whether such a tone
    // exists.
    const std::optional<q5::Tone> tone = toneOfText(formatDcs(value, polarity == u'R')).tone;
    // A failed conversion leaves value at 0, so octal has to be tested as well. The length test
    // refuses "0023", although its number would be the same as that of "023".
    if (!octal || code.size() > 3 || value < 0 || !tone) {
      refuse(wording(Wording::CsvNoSuchDcs).arg(shownValue(code)));
      return std::nullopt;
    }
    return tone;
  }

  bool setTone(ChannelField<q5::Tone>& field, const std::optional<q5::Tone>& tone) {
    // Nothing here means that the tone's reader has already stored the refusal; the field keeps
    // its value.
    if (!tone) return false;
    field = ChannelField<q5::Tone>::of(*tone);
    return true;
  }

  bool readTones() {
    const QString mode = row_.value("Tone");
    const QString lower = mode.toLower();
    // Without a mode the tone columns are not looked at, since files fill them with defaults such
    // as 88.5 even when no tone is in use.
    if (lower.isEmpty()) return true;
    if (lower == QLatin1String("tone"))
      return setTone(read_.channel.txTone, ctcssTone("rToneFreq"));
    if (lower == QLatin1String("tsql")) {
      return setTone(read_.channel.txTone, ctcssTone("cToneFreq")) &&
             setTone(read_.channel.rxTone, ctcssTone("cToneFreq"));
    }
    if (lower == QLatin1String("dtcs")) {
      // One code serves both ways, but each side takes its own polarity character: "NR" sends
      // normal and receives inverted.
      return setTone(read_.channel.txTone, dcsTone("DtcsCode", 0)) &&
             setTone(read_.channel.rxTone, dcsTone("DtcsCode", 1));
    }
    if (lower == QLatin1String("cross")) return readCross();
    return refuse(notValue("Tone", mode, QStringLiteral("empty, Tone, TSQL, DTCS, Cross")));
  }

  bool readCross() {
    const QString cross = row_.value("CrossMode", kDefaultCrossMode);
    // "->Tone" splits into an empty side and "Tone", which is valid, while a text without the
    // arrow gives a single part and is refused by the size test.
    const QStringList sides = cross.split(kCrossArrow);
    const QString tx = sides.value(0).toLower();
    const QString rx = sides.value(1).toLower();
    const auto known = [](const QString& side) {
      return side.isEmpty() || side == QLatin1String("tone") || side == QLatin1String("dtcs");
    };
    if (sides.size() != 2 || !known(tx) || !known(rx)) {
      return refuse(notValue("CrossMode", cross,
                             QStringLiteral("Tone->Tone, Tone->DTCS, DTCS->Tone, DTCS->DTCS, "
                                            "Tone->, DTCS->, ->Tone, ->DTCS")));
    }
    // A side left empty is not touched and keeps the tone of a new channel.
    if (tx == QLatin1String("tone") && !setTone(read_.channel.txTone, ctcssTone("rToneFreq")))
      return false;
    if (tx == QLatin1String("dtcs") && !setTone(read_.channel.txTone, dcsTone("DtcsCode", 0)))
      return false;
    if (rx == QLatin1String("tone") && !setTone(read_.channel.rxTone, ctcssTone("cToneFreq")))
      return false;
    // The older layout has no RxDtcsCode: its one code serves both ways.
    const char* rxCode = row_.field("RxDtcsCode") ? "RxDtcsCode" : "DtcsCode";
    // The choice goes by the column and not by its content: if RxDtcsCode exists but is blank in
    // this row, dcsTone takes its default 023 and not the code of DtcsCode.
    if (rx == QLatin1String("dtcs") && !setTone(read_.channel.rxTone, dcsTone(rxCode, 1)))
      return false;
    return true;
  }

  bool readMode() {
    const QString mode = row_.value("Mode", QStringLiteral("FM"));
    if (mode.compare(QLatin1String("FM"), Qt::CaseInsensitive) == 0) {
      read_.channel.bandwidth = ChannelField<Bandwidth>::of(Bandwidth::Wide);
    } else if (mode.compare(QLatin1String("NFM"), Qt::CaseInsensitive) == 0) {
      read_.channel.bandwidth = ChannelField<Bandwidth>::of(Bandwidth::Narrow);
    } else {
      return refuse(wording(Wording::CsvNoSuchMode).arg(shownValue(mode)));
    }
    const QString skip = row_.value("Skip");
    // S takes the channel out of the scan. P is accepted and, like an empty field, leaves the scan
    // setting of a new channel.
    if (skip.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0) {
      read_.channel.scanAdd = ChannelField<bool>::of(false);
    } else if (!skip.isEmpty() && skip.compare(QLatin1String("P"), Qt::CaseInsensitive) != 0) {
      return refuse(notValue("Skip", skip, QStringLiteral("empty, S, P")));
    }
    return true;
  }

  bool readPower() {
    const QString text = row_.value("Power");
    const QString lower = text.toLower();
    ChannelField<Power>& field = read_.channel.power;
    // A missing or blank power means high, not a refusal.
    if (lower.isEmpty() || lower == QLatin1String("high")) {
      field = ChannelField<Power>::of(Power::High);
      return true;
    }
    if (lower == QLatin1String("mid")) {
      field = ChannelField<Power>::of(Power::Mid);
      return true;
    }
    if (lower == QLatin1String("low")) {
      field = ChannelField<Power>::of(Power::Low);
      return true;
    }
    bool isNumber = false;
    // The unit is optional: "5.0W", "5.0 w" and "5.0" all give 5.0.
    const double watts =
        (lower.endsWith(QLatin1Char('w')) ? lower.chopped(1) : lower).trimmed().toDouble(&isNumber);
    if (!isNumber || !std::isfinite(watts)) return refuse(notNumber("Power", text));
    // The nearest level; of two as near, the higher.
    const std::pair<double, Power> levels[] = {{forms_.watts.high, Power::High},
                                               {forms_.watts.mid, Power::Mid},
                                               {forms_.watts.low, Power::Low}};
    double best = std::abs(levels[0].first - watts);
    field = ChannelField<Power>::of(levels[0].second);
    for (const auto& [level, power] : levels) {
      // The strict comparison keeps the earlier level on a tie, so the list must run from high to
      // low. With levels of 5, 3 and 1 W, "4W" is 1 away from both 5 and 3 and stays high.
      if (std::abs(level - watts) < best) {
        best = std::abs(level - watts);
        field = ChannelField<Power>::of(power);
      }
    }
    return true;
  }

  bool readOptions() {
    for (const OptionColumn& option : kOnOffColumns) {
      const QString text = row_.value(option.name);
      // A blank field or a missing column keeps the value of a new channel.
      if (text.isEmpty()) continue;
      if (text.compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0) {
        read_.channel.*option.field = ChannelField<bool>::of(true);
      } else if (text.compare(QLatin1String("OFF"), Qt::CaseInsensitive) == 0) {
        read_.channel.*option.field = ChannelField<bool>::of(false);
      } else {
        return refuse(notValue(option.name, text, QStringLiteral("ON, OFF")));
      }
    }
    const QString compScr = row_.value("CompScr");
    ChannelField<CompanderScrambler>& field = read_.channel.companderScrambler;
    // Also covers a file without the column; the plan's hasCompanderColumn records that case.
    if (compScr.isEmpty()) return true;
    if (compScr.compare(QLatin1String("OFF"), Qt::CaseInsensitive) == 0) {
      field = ChannelField<CompanderScrambler>::of(CompanderScrambler::Off);
    } else if (compScr.compare(QLatin1String("Comp"), Qt::CaseInsensitive) == 0) {
      field = ChannelField<CompanderScrambler>::of(CompanderScrambler::Compander);
    } else if (compScr.compare(QLatin1String("Scr"), Qt::CaseInsensitive) == 0) {
      field = ChannelField<CompanderScrambler>::of(CompanderScrambler::Scrambler);
    } else {
      return refuse(notValue("CompScr", compScr, QStringLiteral("OFF, Comp, Scr")));
    }
    return true;
  }

  const CsvRow& row_;
  const CsvCellForms& forms_;
  RowRead read_;
};

}  // namespace

const QStringList& csvStandardColumns() {
  // Serves as the header on export, so the order is that in which channelFields writes. Being
  // static, the list stays valid behind the returned reference.
  static const QStringList columns = {
      "Location",  "Name",     "Frequency",    "Duplex",     "Offset",    "Tone",     "rToneFreq",
      "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",     "TStep",
      "Skip",      "Power",    "Comment",      "URCALL",     "RPT1CALL",  "RPT2CALL", "DVCODE"};
  return columns;
}

const QStringList& csvExtraColumns() {
  // The names of kOnOffColumns in their order, followed by the one column that compScrField
  // writes.
  static const QStringList columns = {"BusyLock", "TailElim", "VOX", "PTTID", "CompScr"};
  return columns;
}

Result<QString> exportChannelCsv(const Channels& channels, const CsvCellForms& forms) {
  QString text = csvRecord(csvStandardColumns() + csvExtraColumns());
  QStringList problems;
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    const Channel& values = channels[size_t(channel - 1)];
    // Channels that do not exist give no row; the Location column keeps the numbers of the others.
    if (!values.exists()) continue;
    const QString problem = exportProblem(channel, values, forms);
    if (!problem.isEmpty()) {
      // Goes on after a problem, so that one attempt names all the channels that stand in the way.
      problems << wording(Wording::CsvChannelNotExported).arg(channel).arg(problem);
      continue;
    }
    text += csvRecord(channelFields(channel, values, forms));
  }
  if (!problems.isEmpty()) return Problem(problems.join(QLatin1Char('\n')));
  return text;
}

Result<QString> channelCsvText(const QByteArray& bytes) {
  // Comes before the UTF-8 test because zero bytes are valid UTF-8: ASCII text in UTF-16 without a
  // mark would pass as UTF-8 with a NUL after or before every letter.
  if (const std::optional<QString> utf16 = utf16Name(bytes))
    return encodingProblem(wording(Wording::CsvOtherEncoding).arg(*utf16));
  if (isUtf8(bytes)) return QString::fromUtf8(bytes);
  // Tried only once UTF-8 has failed, as many UTF-8 byte sequences can be read as GBK too.
  if (decodeExactly(bytes, QByteArrayLiteral("GBK")))
    return encodingProblem(wording(Wording::CsvOtherEncoding).arg(QStringLiteral("GBK")));
  // Finds the first line that is not valid UTF-8, for the message. Splitting at the newline byte
  // cannot cut a character, since that byte does not occur inside a multi-byte sequence.
  const QList<QByteArray> lines = bytes.split('\n');
  int line = 1;
  while (line < lines.size() && isUtf8(lines.at(line - 1))) ++line;
  return encodingProblem(wording(Wording::CsvNotUtf8), wording(Wording::FileLine).arg(line));
}

Result<std::optional<BandEdges>> csvImportBand(const QString& bandText) {
  // A successful result without edges means that no band is known, and RowReader then leaves out
  // its band check.
  if (bandText.isEmpty()) return std::optional<BandEdges>();
  const std::optional<BandEdges> band = bandEdgesOf(bandText);
  // The text must pass both readings: it has to give edges and also form a valid band block.
  if (!band || !bandBlock(bandText).ok()) {
    return Problem(wording(Wording::CsvBandNotReadable).arg(shownValue(bandText)), QString(),
                   wording(Wording::CsvBandAdvice));
  }
  return band;
}

Result<CsvImportPlan> planChannelCsv(const QString& text, const Channels& current,
                                     const CsvCellForms& forms) {
  QString body = text;
  // A byte-order mark left in place would become part of the first column's name, and that column
  // would not be found.
  if (body.startsWith(QChar(0xFEFF))) body.remove(0, 1);
  const Result<QList<CsvLine>> parsed = parseCsvLines(body);
  if (!parsed) return parsed.problem();

  // Lines without a character are no rows; the first other line is the header.
  QList<CsvLine> lines;
  for (const CsvLine& line : *parsed) {
    // A line of nothing but separators and blanks joins to an empty text, so it is skipped too and
    // does not count as a row.
    if (line.fields.join(QString()).trimmed().isEmpty()) continue;
    lines << line;
  }
  QHash<QString, int> columns;
  if (!lines.isEmpty()) {
    // Taken out of the list, so that from here on lines holds data rows alone.
    const CsvLine headerLine = lines.takeFirst();
    if (const int field = fieldWithNul(headerLine.fields))
      return Problem(nulProblem(field), wording(Wording::FileLine).arg(headerLine.line));
    const QStringList& header = headerLine.fields;
    for (int index = 0; index < header.size(); ++index) {
      const QString name = header.at(index).trimmed().toLower();
      // When a column name occurs twice, the first one counts.
      if (!columns.contains(name)) columns.insert(name, index);
    }
  }
  // The one column an import cannot do without. An empty file ends here as well, because it has no
  // columns.
  if (!columns.contains(QStringLiteral("frequency")))
    return Problem(wording(Wording::CsvNoFrequencyColumn));

  CsvImportPlan plan;
  // Starts from the current channels, so a channel that no row takes keeps its values.
  plan.channels = current;
  // Counts the refused rows too; the summary sets the taken rows against this number.
  plan.rows = int(lines.size());
  plan.hasCompanderColumn = columns.contains(QStringLiteral("compscr"));
  struct Accepted {
    int line;
    std::optional<int> channel;  // its Location, when that is a channel
    RowRead read;
  };
  QList<Accepted> accepted;
  QHash<int, int> firstLineOf;  // Location -> the line that gave it first
  for (const CsvLine& line : lines) {
    // A row with a NUL is refused alone, whereas one in the header stops the whole import.
    if (const int field = fieldWithNul(line.fields)) {
      plan.refused.append({line.line, nulProblem(field)});
      continue;
    }
    const CsvRow row(columns, line.fields);
    const QString locationText = row.value("Location");
    std::optional<int> location;
    if (!locationText.isEmpty()) {
      bool isNumber = false;
      location = locationText.toInt(&isNumber);
      if (!isNumber) {
        plan.refused.append({line.line, notNumber("Location", locationText)});
        continue;
      }
      // Numbers outside 1 to 16 are checked for repeats as well.
      if (firstLineOf.contains(*location)) {
        plan.refused.append(
            {line.line,
             wording(Wording::CsvLocationAgain).arg(*location).arg(firstLineOf.value(*location))});
        continue;
      }
      // Entered before the row itself is read, so a row that is refused below still holds its
      // number against a later row with the same one.
      firstLineOf.insert(*location, line.line);
    }
    RowRead read = RowReader(row, forms).read();
    if (!read.refusal.isEmpty()) {
      plan.refused.append({line.line, read.refusal});
      continue;
    }
    // A number such as 0 or 17 is no reason to refuse the row; it is treated like a row without a
    // location and gets a free channel.
    const bool isChannel = location && *location >= 1 && *location <= kChannelCount;
    accepted.append({line.line, isChannel ? location : std::nullopt, read});
  }

  // Marks the existing channels and then the places the rows ask for, before any free place is
  // given out. With channels 1 and 2 in use and rows asking for nothing and for 3, the first row
  // gets 4.
  std::array<bool, kChannelCount> taken{};
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    taken[size_t(channel - 1)] = current[size_t(channel - 1)].exists();
  }
  for (const Accepted& row : accepted) {
    if (row.channel) taken[size_t(*row.channel - 1)] = true;
  }
  // Points into accepted, which must not change until the loop over placed has ended.
  QList<std::pair<int, const Accepted*>> placed;  // channel, row
  for (const Accepted& row : accepted) {
    if (row.channel) {
      // A row with its own channel replaces the one that is there, even if that channel exists.
      placed.append({*row.channel, &row});
      continue;
    }
    int channel = 1;
    while (channel <= kChannelCount && taken[size_t(channel - 1)]) ++channel;
    // With no free channel left the row is refused at this late point, although its values were
    // fine; later rows with their own location still go in.
    if (channel > kChannelCount) {
      plan.refused.append({row.line, wording(Wording::CsvTooManyChannels)});
      continue;
    }
    taken[size_t(channel - 1)] = true;
    placed.append({channel, &row});
  }
  for (const auto& [channel, row] : placed) {
    plan.channels[size_t(channel - 1)] = row->read.channel;
    // Records which channels the import sets, which the channels themselves do not show.
    plan.sets[size_t(channel - 1)] = true;
    plan.taken.append({row->line, channel,
                       cellOfChannel(Column::RxFrequencyColumn, row->read.channel, forms.words,
                                     forms.separator)});
    for (const auto& [from, to] : row->read.snapped)
      plan.snapped.append({row->line, channel, from, to});
    plan.namesDropped = plan.namesDropped || row->read.named;
  }
  // Rows refused for want of a free channel were added after the others, so refused is out of file
  // order until it is sorted. The stable sort keeps a row's receive move ahead of its transmit
  // move.
  const auto byLine = [](const auto& a, const auto& b) { return a.line < b.line; };
  std::stable_sort(plan.taken.begin(), plan.taken.end(), byLine);
  std::stable_sort(plan.refused.begin(), plan.refused.end(), byLine);
  std::stable_sort(plan.snapped.begin(), plan.snapped.end(), byLine);
  return plan;
}

QStringList csvImportList(const CsvImportPlan& plan) {
  // Every row's entries by its line: where it goes and what moved, or why it is not taken.
  QList<std::pair<int, QString>> entries;
  for (const CsvImportPlan::Taken& taken : plan.taken) {
    entries.append(
        {taken.line,
         wording(Wording::CsvTaken).arg(taken.line).arg(taken.channel).arg(taken.frequency)});
  }
  for (const CsvImportPlan::Snapped& snapped : plan.snapped) {
    entries.append({snapped.line, wording(Wording::CsvSnapped)
                                      .arg(snapped.line)
                                      .arg(snapped.channel)
                                      .arg(snapped.from, snapped.to)});
  }
  for (const CsvImportPlan::Refused& refused : plan.refused) {
    entries.append(
        {refused.line, wording(Wording::CsvRowRefused).arg(refused.line).arg(refused.reason)});
  }
  // The lists were added as taken, snapped, refused, and the stable sort keeps that order within
  // one line number: a row's place is followed by what moved in it.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  QStringList list;
  for (const auto& entry : entries) list << entry.second;
  // Said once for the whole import, not per row, and like the summary placed after the sorted
  // entries because it belongs to no line.
  if (plan.namesDropped) list << wording(Wording::CsvNamesDropped);
  list << wording(Wording::CsvSummary).arg(plan.takenCount()).arg(plan.rows);
  return list;
}

}  // namespace q5
