// The channel file (*.tr19) in each code page the settings file may name: reading never fails
// unsoundly, and what reads as a channel file writes back and reads again as the same contents.
#include <QStringList>

#include "FuzzSupport.h"
#include "file/ChannelFile.h"
#include "file/CodePage.h"

using namespace q5;

namespace {

constexpr char kTarget[] = "fuzz_channel_file";

// What reading fills in, as one text. A row with an empty receive frequency is an empty
// channel: the file keeps no cell of it.
QString describe(const ChannelFileContents& c) {
  QStringList parts{QString::number(c.modelIndex), c.modelText, c.bandText};
  for (size_t i = 0; i < c.settings.size(); ++i) {
    parts << (kSettingLines[i].form == SettingForm::Length ? c.settings[i].text
                                                           : QString::number(c.settings[i].number));
  }
  for (const ChannelLineCells& row : c.channels) {
    if (row.front().isEmpty()) {
      parts << QString();
      continue;
    }
    parts << QStringList(row.begin(), row.end()).join(QLatin1Char('|'));
  }
  return parts.join(QLatin1Char('\n'));
}

// A row whose receive frequency is empty but that holds other cells: the file writes them, and
// reading takes the row as an empty channel (the radio gets an erased record either way).
bool hasCellsOfAnEmptyChannel(const ChannelFileContents& c) {
  for (const ChannelLineCells& row : c.channels) {
    if (row.front().isEmpty() && row != ChannelLineCells{}) return true;
  }
  return false;
}

// The written file reads in its own code page, unless its bytes are also UTF-8, which reading
// prefers.
bool readsInItsCodePage(const QByteArray& bytes, int codePage) {
  if (codePage == 65001) return true;
  for (char byte : bytes) {
    if (static_cast<unsigned char>(byte) >= 0x80) return !isUtf8(bytes);
  }
  return true;
}

void check(const QByteArray& input, int codePage) {
  const ChannelFileRead read = readChannelFile(input, codePage);
  if (read.status == ChannelFileRead::Status::Malformed && read.problem.what.isEmpty())
    q5fuzz::fail(kTarget, QStringLiteral("a refused file has no reason"), input);
  if (read.status != ChannelFileRead::Status::Read) return;

  const Result<QByteArray> written = writeChannelFile(read.contents, codePage);
  if (!written.ok()) return;  // the reason says which value the file cannot keep
  if (!readsInItsCodePage(written.value(), codePage)) return;

  const ChannelFileRead again = readChannelFile(written.value(), codePage);
  if (again.status != ChannelFileRead::Status::Read) {
    q5fuzz::fail(kTarget,
                 QStringLiteral("a written file does not read back in code page %1: line %2: %3")
                     .arg(codePage)
                     .arg(again.line)
                     .arg(again.problem.what),
                 input);
  }
  q5fuzz::expectSame(kTarget,
                     QStringLiteral("the contents change on their way through a file in code "
                                    "page %1")
                         .arg(codePage),
                     describe(read.contents), describe(again.contents), input);
  if (hasCellsOfAnEmptyChannel(read.contents)) return;
  const Result<QByteArray> rewritten = writeChannelFile(again.contents, codePage);
  q5fuzz::expectSameBytes(
      kTarget,
      QStringLiteral("a written file does not write back byte for byte in code page %1")
          .arg(codePage),
      written.value(), rewritten.valueOr({}), input);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  q5fuzz::silenceQtMessages();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = q5fuzz::bytesOf(data, size);
  for (int codePage : {936, 1252, 65001, 1200}) check(input, codePage);
  return 0;
}
