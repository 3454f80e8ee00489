#include "file/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace q5 {

namespace {

constexpr int kUtf8CodePage = 65001;

struct NamedCodePage {
  int number;
  const char* name;
};

// Code pages whose converter goes by a name other than "windows-<number>".
constexpr NamedCodePage kNamedCodePages[] = {
    {kUtf8CodePage, "UTF-8"}, {936, "GBK"},      {54936, "GB18030"}, {950, "Big5"},
    {932, "Shift_JIS"},       {20936, "GB2312"},
};

bool canConvert(const QByteArray& name) {
  return QStringDecoder(name.constData()).isValid() && QStringEncoder(name.constData()).isValid();
}

}  // namespace

QByteArray codePageName(int codePage) {
  for (const NamedCodePage& named : kNamedCodePages) {
    if (named.number == codePage) return named.name;
  }
  if (codePage <= 0) return {};
  // Windows ANSI code pages (874, 1250..1258, 949) first, then the DOS ones (437, 850, 866).
  for (const char* pattern : {"windows-%1", "cp%1"}) {
    const QByteArray name = QString::fromLatin1(pattern).arg(codePage).toLatin1();
    if (canConvert(name)) return name;
  }
  return {};
}

std::optional<QString> decodeExactly(const QByteArray& bytes, const QByteArray& encodingName) {
  // A byte-order mark is kept as a character, so that the text gives the same bytes back.
  QStringDecoder decoder(encodingName.constData(), QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
  if (!decoder.isValid()) return std::nullopt;
  const QString text = decoder.decode(bytes);
  if (decoder.hasError()) return std::nullopt;
  // Some converters skip bytes they do not know without saying so; only a text that gives the
  // same bytes back is the text of those bytes.
  const std::optional<QByteArray> again = encodeExactly(text, encodingName);
  if (!again || *again != bytes) return std::nullopt;
  return text;
}

std::optional<QByteArray> encodeExactly(const QString& text, const QByteArray& encodingName) {
  QStringEncoder encoder(encodingName.constData(), QStringConverter::Flag::Stateless);
  if (!encoder.isValid()) return std::nullopt;
  const QByteArray bytes = encoder.encode(text);
  if (encoder.hasError()) return std::nullopt;
  return bytes;
}

bool writesAsciiAsIs(const QByteArray& encodingName) {
  QByteArray ascii("\t\r\n");
  for (char c = ' '; c < '\x7F'; ++c) ascii += c;
  return encodeExactly(QString::fromLatin1(ascii), encodingName) == ascii;
}

bool isUtf8(const QByteArray& bytes) {
  return decodeExactly(bytes, "UTF-8").has_value();
}

}  // namespace q5
