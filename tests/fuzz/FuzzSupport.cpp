/*
 * Gives the fuzz targets their input in the shapes the decoders take, and ends the run with a
 * report when a check does not hold.
 */
#include "FuzzSupport.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace q5fuzz {

QByteArray bytesOf(const uint8_t* data, size_t size) {
  // The result points into the caller's buffer, so it must not be used after that buffer is gone.
  return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

QString hexOf(const QByteArray& bytes, int maxBytes) {
  return QString::fromLatin1(bytes.left(maxBytes).toHex().toUpper());
}

QByteArray blockOf(const QByteArray& bytes, int size) {
  // leftJustified pads but does not shorten, hence the cut first: 3 bytes with size 8 gain five
  // FF.
  return bytes.left(size).leftJustified(size, char(0xFF));
}

void silenceQtMessages() {
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

void fail(const char* target, const QString& what, const QByteArray& input) {
  std::fprintf(stderr, "\n%s: %s\n  input (%lld bytes): %s\n", target, qUtf8Printable(what),
               static_cast<long long>(input.size()), input.left(512).toHex().constData());
  std::fflush(stderr);
  std::abort();
}

void expectSameBytes(const char* target, const QString& what, const QByteArray& left,
                     const QByteArray& right, const QByteArray& input) {
  if (left == right) return;
  qsizetype at = 0;
  while (at < left.size() && at < right.size() && left.at(at) == right.at(at)) ++at;
  // Both dumps start up to 16 bytes before the difference: at byte 20 they show bytes 4 to 51.
  const qsizetype from = qMax<qsizetype>(0, at - 16);
  fail(target,
       QStringLiteral("%1: they differ at byte %2 of %3 and %4:\n  first:  %5\n  second: %6")
           .arg(what)
           .arg(at)
           .arg(left.size())
           .arg(right.size())
           .arg(QString::fromLatin1(left.mid(from, 48).toHex(' ')),
                QString::fromLatin1(right.mid(from, 48).toHex(' '))),
       input);
}

}  // namespace q5fuzz
