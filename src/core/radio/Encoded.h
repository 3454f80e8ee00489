#pragma once

#include <QByteArray>

#include "base/Result.h"

namespace q5 {

// The bytes of an encoded field, block or record, or the Problem that says which value has no
// encoding and why, so that a write can be refused before its first frame.
using Encoded = Result<QByteArray>;

}  // namespace q5
