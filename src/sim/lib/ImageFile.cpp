/*
 * Loads and saves whole memory images and derives the file name for each of several radios.
 * Loading and saving report failure by returning false with a message that names the path, and
 * loading assigns the caller's image only when the size is exact. The numbering works on the
 * path's text alone.
 */
#include "ImageFile.h"

#include <QFile>
#include <QFileInfo>

#include "RadioMemory.h"
#include "io/SafeFile.h"

namespace q5::sim {

bool loadImage(const QString& path, QByteArray& image, QString& error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("image %1: cannot be read: %2").arg(path, file.errorString());
    return false;
  }
  // Read one byte more than an image holds, to tell a long file from a good one.
  const QByteArray bytes = file.read(ImageSize + 1);
  // At most 65537 bytes were read, so the true length of a longer file is unknown and the message
  // says "more than 65536".
  if (bytes.size() != ImageSize) {
    error = QStringLiteral("image %1: holds %2 bytes, a memory image must hold exactly %3")
                .arg(path)
                .arg(bytes.size() > ImageSize ? QStringLiteral("more than %1").arg(ImageSize)
                                              : QString::number(bytes.size()))
                .arg(ImageSize);
    return false;
  }
  image = bytes;
  return true;
}

bool saveImage(const QString& path, const QByteArray& image, QString& error) {
  const Done saved = saveFileSafely(path, image);
  if (!saved.ok()) {
    error = QStringLiteral("image %1: cannot be saved: %2").arg(path, saved.problem().what);
    return false;
  }
  return true;
}

QString numberedImagePath(const QString& path, int number) {
  const QFileInfo file(path);
  const QString suffix = file.suffix();
  const QString tag = QStringLiteral("-%1").arg(number);
  if (suffix.isEmpty()) return path + tag;
  const QString name = file.fileName();
  // suffix() is the text after the last dot, so radio.tar.img with number 2 becomes
  // radio.tar-2.img. The extra 1 removes the dot, which is put back after the tag.
  const QString numbered =
      name.left(name.size() - suffix.size() - 1) + tag + QLatin1Char('.') + suffix;
  return path.left(path.size() - name.size()) + numbered;
}

}  // namespace q5::sim
