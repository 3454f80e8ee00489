#pragma once

#include <QChar>
#include <QString>
#include <optional>

#include "values/Channel.h"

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

// The frequency a text of the frequency form gives, in units of 10 Hz: up to three digits, one
// separator character of any kind (no letter or digit) and five decimals ("435.12500",
// "435,12500"); none for any other text.
std::optional<qint64> frequencyOfText(const QString& text);

// The tone a tone text gives, blanks around it ignored, or why it gives none: an empty text is no
// tone, "D" + three octal digits + "N" or "I" a DCS code, one to three digits, a separator of any
// kind and one decimal a CTCSS tone ("67.0", "67,0") up to the highest the radio can store. The
// off word is the caller's to recognise.
struct ToneReading {
  std::optional<Tone> tone;
  QString problem;  // why the text gives no tone, naming it
};
ToneReading toneOfText(const QString& text);

// The highest CTCSS tone, in tenths of a hertz, that a tone code word can store.
inline constexpr int kHighestStorableCtcss = 0xFFF;

}  // namespace q5
