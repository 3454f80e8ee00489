#pragma once

#include <QChar>
#include <QString>

namespace q5 {

// The text forms of the channel table's cells, shared by the editors, the radio codecs, the
// channel file and the language switch. Frequencies and CTCSS tones use the system's decimal
// separator so that typed, read and listed texts agree.

// A frequency in units of 10 Hz as megahertz with five decimals: 46012500 -> "460.12500".
QString formatFrequency(qint64 tensOfHertz, QChar separator);
// A CTCSS tone in tenths of a hertz with one decimal: 670 -> "67.0".
QString formatCtcss(int tenthsOfHertz, QChar separator);
// A DCS code given as the value of its three octal digits: (19, false) -> "D023N".
QString formatDcs(int octalValue, bool inverted);

}  // namespace q5
