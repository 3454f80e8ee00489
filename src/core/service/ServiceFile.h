#pragma once

#include <QByteArray>
#include <QString>

#include "base/Result.h"
#include "service/CalibrationFields.h"

namespace q5 {

// The service adjustment file (*.r17): 22 text lines, each ended by CR LF, in the configured
// code page.
//   1      "VR-300"
//   2      empty
//   3-6    the texts of fields 201 to 204
//   7-21   the texts of fields 401 to 415, in numeric order
//   22     empty
namespace servicefile {

inline const QString FirstLine = QStringLiteral("VR-300");
inline const QString DialogFilter = QStringLiteral("QMR-204  文件 (*.r17)");
inline const QString DefaultSuffix = QStringLiteral("r17");
constexpr int LineCount = 22;
constexpr int FirstFieldLine = 3;
// Longer lines mean the file is not a service file at all.
constexpr int MaxLineLength = 1000;
// The most bytes a service file is read with: four times its lines at their longest.
constexpr qint64 kMaxServiceFileBytes = qint64(LineCount) * (MaxLineLength + 2) * 4;

}  // namespace servicefile

// The codec name of a Windows code page number ("GBK" for 936, "windows-1252" for 1252, "UTF-8"
// for 65001); empty for a code page the program cannot read or write files in.
QString codecNameForCodePage(int codePage);

// Each failure below is a Problem whose text() is the whole message to show.

// The file's bytes for the fields' texts. Refused when the code page cannot hold the file, or a
// text has a character that the code page lacks.
Result<QByteArray> composeServiceFile(const CalibrationTexts& texts, int codePage);

// The fields' texts from a file's bytes. Lines 1 and 2 are not checked; lines missing at the end
// give empty texts. A file that is not text (a NUL byte, bytes the code page cannot decode), that
// has a line over 1,000 characters, or whose text is longer than its field takes, is refused with
// the line named.
Result<CalibrationTexts> parseServiceFile(const QByteArray& bytes, int codePage);

// What a save checks before it composes the file, which a read of the radio checks before its
// first frame: the path can take a save (see checkOutputFile) and the code page can be written.
Done checkServiceFileSave(const QString& path, int codePage);
// Writes the file in one piece (saveFileSafely): the file on disk is either the old one or the
// new one. When it cannot, the Problem carries the system's reason.
Done saveServiceFile(const QString& path, const CalibrationTexts& texts, int codePage);
// Reads and parses the file; a path that is no regular file is refused without being opened, and
// a file that cannot be read gives the system's reason.
Result<CalibrationTexts> loadServiceFile(const QString& path, int codePage);

}  // namespace q5
