#pragma once

#include <QChar>
#include <QMetaType>
#include <QString>

namespace q5 {

// A value that the channel editor put in a cell in place of the one the cell held: a frequency
// pulled into the band or onto the channel raster, a CTCSS tone held to its range or rounded,
// an unfinished DCS code switched off. The main window's status bar says it, so that no
// correction goes unnoticed.
struct ValueCorrection {
  int column = 0;
  int row = 0;     // the channel number
  QString header;  // the column's header as the grid shows it
  QString typed;   // what the cell held
  QString result;  // what it holds now
  // A frequency snapped with no band selected: it was put on the channel raster only.
  bool withoutBand = false;

  // "Channel 3 RX freq: 999 became 470.00000.", in the language installed.
  QString text() const;
};

// Whether putting `result` in place of `typed` changes the value. Numbers written with
// `separator` compare by value, so that 435.125 and 435.12500, or 67 and 67.0, are the same
// value written out in full; other texts compare as written. Nothing typed changes nothing:
// an empty tone is the off word.
bool changesValue(const QString& typed, const QString& result, QChar separator);

}  // namespace q5

Q_DECLARE_METATYPE(q5::ValueCorrection)
