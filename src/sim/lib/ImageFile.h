#pragma once

#include <QByteArray>
#include <QString>

namespace q5::sim {

// Reads a memory image file, which must hold exactly 64 KiB. On failure returns false and
// says what was wrong with which file in `error`.
bool loadImage(const QString& path, QByteArray& image, QString& error);

// Replaces the file with the image in one step, so that a reader never sees half of it.
bool saveImage(const QString& path, const QByteArray& image, QString& error);

// The image file of radio `number` of several: "-number" before the file name's extension
// (radio.img -> radio-2.img), or after a name without one.
QString numberedImagePath(const QString& path, int number);

}  // namespace q5::sim
