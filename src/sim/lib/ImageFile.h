#pragma once

#include <QByteArray>
#include <QString>

namespace q5::sim {

// Reads a memory image file, which must hold exactly 64 KiB. On failure returns false and
// says what was wrong with which file in `error`.
bool loadImage(const QString& path, QByteArray& image, QString& error);

// Replaces the file with the image in one step, so that a reader never sees half of it.
bool saveImage(const QString& path, const QByteArray& image, QString& error);

}  // namespace q5::sim
