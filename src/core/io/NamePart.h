#pragma once

#include <QString>

namespace q5 {

// A text from outside (a name a radio holds, a device) made fit to be part of a file name: only
// the letters A-Z and a-z, the digits, "_" and "-" are kept, and every run of other characters
// becomes one "_", except at either end, where it is dropped. So "/" and ".." can never pass.
QString namePart(const QString& text);

}  // namespace q5
