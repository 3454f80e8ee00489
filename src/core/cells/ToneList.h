#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace q5 {

// The vocabulary of the grid's tone columns and the entries of its tone chooser: entry 0 the
// off word, then 58 CTCSS tones, then 107 DCS codes with normal polarity ("D023N") and the same
// 107 codes inverted ("D023I").
constexpr int kToneListSize = 273;
constexpr int kFirstCtcssEntry = 1;
constexpr int kFirstNormalDcsEntry = 59;
constexpr int kFirstInvertedDcsEntry = 166;

// The off word the list holds until a language is loaded.
QString designOffWord();

// The window keeps the list twice, differing only in how the CTCSS entries write their decimal:
// one with a point ("67.0"), one with a comma ("67,0"). Entry 0 is offWord.
QStringList pointToneList(const QString& offWord);
QStringList commaToneList(const QString& offWord);

// The copy whose CTCSS entries agree with the tone texts of the cells: the comma copy when the
// system's decimal separator is a comma, the point copy for any other separator.
QStringList toneChooserEntries(QChar separator, const QString& offWord);

}  // namespace q5
