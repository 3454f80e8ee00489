// A channel record as the radio replies it: decoding gives the channel, which must encode back to
// the bytes the radio holds, and come back unchanged through the grid's texts.
#include <QStringList>

#include "FuzzSupport.h"
#include "lang/ChannelWords.h"
#include "lang/Texts.h"
#include "radio/BlockText.h"
#include "radio/ChannelRecord.h"
#include "radio/MemoryMap.h"
#include "radio/ToneCode.h"
#include "service/HexDigits.h"

using namespace q5;

namespace {

constexpr char kTarget[] = "fuzz_channel_record";
constexpr int kRecordBytes = memorymap::RecordSize;

DisplayWords words() {
  DisplayWords w;
  w.off = QStringLiteral("OFF");
  w.on = QStringLiteral("ON");
  w.high = QStringLiteral("High");
  w.mid = QStringLiteral("Mid");
  w.low = QStringLiteral("Low");
  w.wide = QStringLiteral("Wide");
  w.narrow = QStringLiteral("Narrow");
  w.compander = QStringLiteral("Compander");
  w.scrambler = QStringLiteral("Scrambler");
  return w;
}

QString rowText(const ChannelCells& cells) {
  return QStringList(cells.begin(), cells.end()).join(QLatin1Char('|'));
}

// A tone word that the decoder reads in full: a CTCSS value, a DCS code of three octal digits,
// or the no-tone word F000.
bool toneKept(const QString& word) {
  if (word == tonecode::NoTone) return true;
  if (!hexdigits::isHex(word, 4)) return false;
  const int kind = hexdigits::nibbleAt(word, 0);
  const int value = word.mid(1).toInt(nullptr, 16);
  return kind == tonecode::KindCtcss ||
         ((kind == tonecode::KindDcsNormal || kind == tonecode::KindDcsInverted) && value <= 0777);
}

// A record that holds nothing the program drops on its way through the grid: decimal
// frequencies (an erased transmit frequency), tone words as above, and a power of low, middle
// or high (3 reads as high and is written 2). The filler, the always-set flag bits and the
// frequency order byte are the program's own and are compared apart from the rest.
bool canonical(const QString& record) {
  const QString tx = record.mid(8, 8);
  const int flagsB = hexdigits::nibbleAt(record, channelflags::FlagsBPosition);
  return blocktext::isDecimal(record.left(8)) &&
         (blocktext::isDecimal(tx) || tx == QStringLiteral("FFFFFFFF")) &&
         toneKept(record.mid(16, 4)) && toneKept(record.mid(20, 4)) &&
         ((flagsB & channelflags::PowerMask) >> channelflags::PowerShift) != 3;
}

// The record without what the decoder does not read.
QString readPart(const QString& record) {
  using namespace channelflags;
  constexpr int ReadBitsA = Column7Off | Column10Off | PttIdOn;
  constexpr int ReadBitsB = Column8Off | PowerMask;
  constexpr int ReadBitsC = Column9On | Wide;
  return record.left(FillerPosition) +
         hexdigits::nibbleText(hexdigits::nibbleAt(record, FlagsAPosition) & ReadBitsA) +
         hexdigits::nibbleText(hexdigits::nibbleAt(record, FlagsBPosition) & ReadBitsB) +
         hexdigits::nibbleText(hexdigits::nibbleAt(record, FlagsCPosition) & ReadBitsC);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  q5fuzz::silenceQtMessages();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = q5fuzz::bytesOf(data, size);
  const DisplayWords w = words();

  // Whatever bytes a reply holds, decoding must not fail.
  decodeChannel(input);

  const QByteArray record = input.left(kRecordBytes).leftJustified(kRecordBytes, char(0xFF));
  const QString recordHex = QString::fromLatin1(record.toHex().toUpper());
  const Channel channel = decodeChannel(record);
  const Encoded encoded = encodeChannel(1, channel);
  if (!encoded) {
    q5fuzz::fail(
        kTarget,
        QStringLiteral("a channel read from the radio cannot be written back: %1 "
                       "(record %2, row %3)")
            .arg(encoded.problem().what, recordHex, rowText(cellsOfChannel(channel, w, '.'))),
        input);
  }
  const QString encodedHex = QString::fromLatin1(encoded->toHex().toUpper());
  const Channel again = decodeChannel(*encoded);
  q5fuzz::expectSame(kTarget, QStringLiteral("the channel changes on its way through the radio"),
                     rowText(cellsOfChannel(channel, w, '.')),
                     rowText(cellsOfChannel(again, w, '.')), input);
  q5fuzz::expectSame(
      kTarget, QStringLiteral("a written record does not write back the same"), encodedHex,
      QString::fromLatin1(encodeChannel(1, again).valueOr({}).toHex().toUpper()), input);
  for (QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
    const ChannelCells cells = cellsOfChannel(channel, w, separator);
    if (channelOfCells(cells, separator, w) != channel) {
      q5fuzz::fail(kTarget,
                   QStringLiteral("the channel does not read back from its row %1 (record %2)")
                       .arg(rowText(cells), recordHex),
                   input);
    }
  }
  if (canonical(recordHex)) {
    q5fuzz::expectSame(kTarget, QStringLiteral("the record does not write back as it was read"),
                       readPart(recordHex), readPart(encodedHex), input);
  }
  return 0;
}
