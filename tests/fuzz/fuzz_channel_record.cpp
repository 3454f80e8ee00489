// A channel record as the radio replies it: decoding gives the grid row, and the row must encode
// back to the bytes the radio holds.
#include <QStringList>

#include "FuzzSupport.h"
#include "radio/BlockText.h"
#include "radio/ChannelRecord.h"
#include "radio/MemoryMap.h"
#include "radio/ToneCode.h"

using namespace q5;

namespace {

constexpr char kTarget[] = "fuzz_channel_record";
constexpr int kRecordBytes = memorymap::RecordHexLength / 2;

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
  if (!blocktext::isHex(word, 4)) return false;
  const int kind = blocktext::nibbleAt(word, 0);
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
  const int flagsB = blocktext::nibbleAt(record, channelflags::FlagsBPosition);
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
         blocktext::nibbleText(blocktext::nibbleAt(record, FlagsAPosition) & ReadBitsA) +
         blocktext::nibbleText(blocktext::nibbleAt(record, FlagsBPosition) & ReadBitsB) +
         blocktext::nibbleText(blocktext::nibbleAt(record, FlagsCPosition) & ReadBitsC);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  q5fuzz::silenceQtMessages();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = q5fuzz::bytesOf(data, size);
  const DisplayWords w = words();

  // Whatever text a reply holds, decoding must not fail.
  for (QChar separator : {QLatin1Char('.'), QLatin1Char(',')})
    decodeChannel(QString::fromLatin1(input), w, separator);

  const QString record = q5fuzz::hexOf(input, kRecordBytes).leftJustified(32, QLatin1Char('F'));
  for (QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
    const ChannelCells cells = decodeChannel(record, w, separator);
    const EncodedHex encoded = encodeChannel(1, cells, w);
    if (!encoded.ok()) {
      q5fuzz::fail(kTarget,
                   QStringLiteral("a channel read from the radio cannot be written back: %1 "
                                  "(record %2, row %3)")
                       .arg(encoded.problem, record, rowText(cells)),
                   input);
    }
    const ChannelCells again = decodeChannel(encoded.hex, w, separator);
    q5fuzz::expectSame(kTarget, QStringLiteral("the row changes on its way through the radio"),
                       rowText(cells), rowText(again), input);
    q5fuzz::expectSame(kTarget, QStringLiteral("a written record does not write back the same"),
                       encoded.hex, encodeChannel(1, again, w).hex, input);
    if (canonical(record)) {
      q5fuzz::expectSame(kTarget, QStringLiteral("the record does not write back as it was read"),
                         readPart(record), readPart(encoded.hex), input);
    }
  }
  return 0;
}
