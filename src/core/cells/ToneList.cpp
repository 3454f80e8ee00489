/*
 * Builds the tone list in two copies, one with decimal points and one with commas, from the two
 * tables below. Each copy is made once by buildToneList and kept; every request then gets it with
 * the caller's off word put in by withOffWord. The order of the entries is part of the contract,
 * since the header's constants number them.
 */
#include "cells/ToneList.h"

#include <iterator>

#include "cells/TextForms.h"

namespace q5 {

namespace {

// CTCSS tones in tenths of a hertz, in list order.
constexpr int kCtcssTenths[] = {
    560,  570,  580,  590,  600,  610,  620,  630,  670,  693,  719,  744,  770,  797,  825,
    854,  885,  915,  948,  974,  1000, 1035, 1072, 1109, 1148, 1188, 1230, 1273, 1318, 1365,
    1413, 1462, 1514, 1567, 1598, 1622, 1655, 1679, 1713, 1738, 1773, 1799, 1835, 1862, 1899,
    1928, 1966, 1995, 2035, 2065, 2107, 2181, 2257, 2291, 2336, 2418, 2503, 2541};

// DCS codes as their three octal digits, in list order.
constexpr const char* kDcsCodes[] = {
    "017", "023", "025", "026", "031", "032", "036", "043", "047", "050", "051", "053",
    "054", "065", "071", "072", "073", "074", "114", "115", "116", "122", "125", "131",
    "132", "134", "143", "145", "152", "155", "156", "162", "165", "172", "174", "205",
    "212", "223", "225", "226", "243", "244", "245", "246", "251", "252", "255", "261",
    "263", "265", "266", "271", "274", "306", "311", "315", "325", "331", "332", "343",
    "346", "351", "356", "364", "365", "371", "411", "412", "413", "423", "431", "432",
    "445", "446", "452", "454", "455", "462", "464", "465", "466", "503", "506", "516",
    "523", "526", "532", "546", "565", "606", "612", "624", "627", "631", "632", "645",
    "654", "662", "664", "703", "712", "723", "731", "732", "734", "743", "754"};

// The tables must match the header's numbers: 1 + 58 + 2 x 107 = 273, 1 + 58 = 59 and 59 + 107 =
// 166. Adding or removing a tone without changing those constants stops the build.
static_assert(1 + std::size(kCtcssTenths) + 2 * std::size(kDcsCodes) == kToneListSize);
static_assert(1 + std::size(kCtcssTenths) == kFirstNormalDcsEntry);
static_assert(kFirstNormalDcsEntry + std::size(kDcsCodes) == kFirstInvertedDcsEntry);

// The order of the appends fixes the entry numbers: "67.0" is entry 9, "D023N" entry 60 and
// "D023I" entry 167.
QStringList buildToneList(QChar separator) {
  QStringList entries;
  entries.reserve(kToneListSize);
  entries.append(designOffWord());
  for (int tenths : kCtcssTenths) entries.append(formatCtcss(tenths, separator));
  for (const char* code : kDcsCodes)
    entries.append(QStringLiteral("D%1N").arg(QLatin1String(code)));
  for (const char* code : kDcsCodes)
    entries.append(QStringLiteral("D%1I").arg(QLatin1String(code)));
  return entries;
}

// Taken by value, so the kept list retains its own entry 0 and the next call can bring another off
// word. The list must not be empty.
QStringList withOffWord(QStringList entries, const QString& offWord) {
  entries[0] = offWord;
  return entries;
}

}  // namespace

QString designOffWord() {
  return QStringLiteral("禁用");
}

QStringList pointToneList(const QString& offWord) {
  // Static, so the 273 texts are formatted on the first call alone.
  static const QStringList withPoint = buildToneList(QLatin1Char('.'));
  return withOffWord(withPoint, offWord);
}

QStringList commaToneList(const QString& offWord) {
  static const QStringList withComma = buildToneList(QLatin1Char(','));
  return withOffWord(withComma, offWord);
}

QStringList toneChooserEntries(QChar separator, const QString& offWord) {
  return separator == QLatin1Char(',') ? commaToneList(offWord) : pointToneList(offWord);
}

}  // namespace q5
