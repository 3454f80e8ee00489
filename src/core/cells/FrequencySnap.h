#pragma once

#include <QChar>
#include <QString>
#include <optional>

namespace q5 {

// A decimal number read from its text digit by digit, so that arithmetic on it is exact:
// 435.1234 stays 435.1234 instead of becoming 435.12339999.
struct DecimalText {
  bool negative = false;
  QString whole;     // the digits before the separator
  QString fraction;  // the digits after it

  // |value| x 10^decimals with the further digits dropped. Values beyond 12 whole digits count
  // as the largest 12-digit value, which lies far outside every band and tone range.
  qint64 truncatedUnits(int decimals) const;
  // Whether a digit after the first `decimals` ones is not zero.
  bool hasDigitsBeyond(int decimals) const;
};

// Reads an optionally signed decimal number written with `separator`, surrounding blanks
// ignored: "435", "435.1234", ".5", "435." are numbers; "", "4e2", "435,1" with a point
// separator and "43.5.1" are not.
std::optional<DecimalText> readDecimalText(const QString& text, QChar separator);

// The edges of the selected band in MHz, from characters 1 to 3 and 5 to 7 of its text.
struct BandEdges {
  int low = 0;
  int high = 0;
};

// "400-470MHz" gives 400 and 470. An empty text (no band selected) or a text whose edges are
// not numbers gives none.
std::optional<BandEdges> bandEdgesOf(const QString& bandText);

struct SnappedFrequency {
  enum class Outcome {
    Snapped,             // pulled into the band and onto the raster
    SnappedWithoutBand,  // no band known: onto the raster only
    NotANumber,          // the text is not a number; text is left empty
  };
  Outcome outcome = Outcome::NotANumber;
  QString text;
};

// Pulls a frequency text (MHz) into the band, truncates it to 100 Hz and moves it up to the
// nearest multiple of 5 kHz or of 6.25 kHz, whichever comes first, below 550 MHz. The result is
// written with five decimals and `separator`: 435.1234 -> "435.12500", 435.006 -> "435.00625".
SnappedFrequency snapFrequency(const QString& text, QChar separator,
                               const std::optional<BandEdges>& band);

}  // namespace q5
