#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "base/Result.h"

namespace q5 {

// Whether a radio can hold this user name: at most seven of the characters the device
// information's user name entry lets through, none of them a control character.
Done checkUserName(const QString& name);

// User names given as "A,B,C". Each is checked; an empty one counts (the radio's name is erased).
Result<QStringList> userNamesFromList(const QString& list);
// User names from a text file, one per line (LF or CR LF), in UTF-8. A last line end does not
// start another name; an empty line in between is refused, with its line.
Result<QStringList> userNamesFromFile(const QString& path);

// What names the file a radio is read into: the keys of a file name template.
struct RadioNameKeys {
  QString device;  // "/dev/ttyUSB0": {port} is its last part, "ttyUSB0"
  QString user;
  QString model;
  QDate date;  // {date} is "yyyy-MM-dd"
};

// Whether the template names the file by what the radio holds ({user} or {model}), which is only
// known once the radio has been read.
bool templateNeedsRadio(const QString& pattern);
// The file name the template gives: each {port}, {user}, {model} and {date} replaced by its
// value, reduced to the characters a file name may safely hold (namePart). Any other {key} is
// refused, naming it.
Result<QString> fileNameFromTemplate(const QString& pattern, const RadioNameKeys& keys);

}  // namespace q5
