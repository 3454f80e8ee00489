#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "base/Result.h"
#include "cells/ChannelCells.h"
#include "cells/FrequencySnap.h"
#include "lang/Texts.h"
#include "values/Channel.h"

namespace q5 {

// Channel lists in the CSV layout that radio users exchange repeater and club lists in: one row
// per channel under a header of column names,
//
//   Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,
//   RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE
//
// followed here by the channel options no standard column carries: BusyLock, TailElim, VOX and
// PTTID (ON or OFF) and CompScr (OFF, Comp or Scr). Location is the channel number, Frequency the
// receive frequency in MHz, Duplex and Offset give the transmit frequency, the tone columns the
// transmit (encode) and receive (decode) tones, Mode the bandwidth (FM wide, NFM narrow), Skip "S"
// a channel without scan add, Power the power level in watts. The words in the file are English
// whatever the program's language: the file is for exchange.

// The columns export writes, in order.
const QStringList& csvStandardColumns();
const QStringList& csvExtraColumns();

// The watts the file gives each power level ([csv] in sysini.ini).
struct CsvPowerWatts {
  double high = 5.0;
  double mid = 2.0;
  double low = 0.5;
};

// What an export and an import need besides the channels: the grid's words in the current
// language and the decimal separator of its frequency and CTCSS texts (for the messages and the
// import's list, which show cells as the grid does), the selected band (none when no band is
// selected) and the power levels' watts.
struct CsvCellForms {
  DisplayWords words;
  QChar separator = u'.';
  std::optional<BandEdges> band;
  CsvPowerWatts watts;
};

// The file for the channels that exist, in channel order, with CR LF line ends. A channel with a
// field the radio has no encoding for is refused, and with it the export, naming each such cell
// as the grid shows it.
Result<QString> exportChannelCsv(const Channels& channels, const CsvCellForms& forms);

// What an import of a file does, row by row, before anything is applied.
struct CsvImportPlan {
  // The channels after the import: those the file sets replaced, the others as they were.
  Channels channels{};
  // Which channels the import sets.
  std::array<bool, kChannelCount> sets{};

  struct Taken {
    int line = 0;
    int channel = 0;
    QString frequency;  // the grid's text of its receive frequency
  };
  struct Refused {
    int line = 0;
    QString reason;
  };
  struct Snapped {
    int line = 0;
    int channel = 0;
    QString from;  // the file's frequency, MHz
    QString to;    // the grid's text
  };
  int rows = 0;  // the file's channel rows
  QList<Taken> taken;
  QList<Refused> refused;
  QList<Snapped> snapped;
  // Whether a taken row had a name, which the radio cannot hold.
  bool namesDropped = false;
  // Whether the header has the CompScr column. Without it every channel the file sets keeps New's
  // compander/scrambler value, which the file does not say.
  bool hasCompanderColumn = false;

  int takenCount() const { return int(taken.size()); }
};

// The text of a channel list's bytes: UTF-8, with or without a byte-order mark. A list written in
// UTF-16 or GBK is refused, naming the encoding, and one that is otherwise not UTF-8 with the
// first line that is not.
Result<QString> channelCsvText(const QByteArray& bytes);

// The band an import checks each row's frequencies against (CsvCellForms::band): none when no
// band is selected (an empty text). A band text that is not of the form "400-470MHz" would leave
// every frequency unchecked, so it refuses the import, naming it.
Result<std::optional<BandEdges>> csvImportBand(const QString& bandText);

// Reads a file into a plan against the current channels. The header is read by column name, in
// any order, unknown columns aside; the older layout without Power, RxDtcsCode and CrossMode is
// read too. A row with a Location from 1 to 16 replaces that channel; the other rows fill, in file
// order, the channels still empty after that. A row is refused, with its reason, for a second
// row of the same Location, a frequency outside the selected band, a mode the radio does not have
// (AM, DV, ...), a tone outside 55.0 to 255.0 Hz, a value it cannot read, a field holding a NUL
// character, or when no empty channel is left; a value is quoted in the reason up to
// kCsvShownValueLength characters. Frequencies are snapped as the grid snaps them. Fails only for
// a text that is no CSV, has no Frequency column or a NUL character in its header.
Result<CsvImportPlan> planChannelCsv(const QString& text, const Channels& current,
                                     const CsvCellForms& forms);

// The plan as the user reads it, in file order: where each row goes, the frequencies that moved,
// the rows that are not taken and why, that names were dropped, and how many rows are taken.
QStringList csvImportList(const CsvImportPlan& plan);

// A CSV channel list is a few kilobytes; anything much larger is not one and is not read.
inline constexpr qsizetype kMaxCsvBytes = 1024 * 1024;
// A value of the file quoted in a message longer than this is cut there, and "…" follows.
inline constexpr int kCsvShownValueLength = 40;
// The extension of a CSV channel list.
inline constexpr char kCsvFileSuffix[] = "csv";

}  // namespace q5
