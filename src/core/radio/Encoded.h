#pragma once

#include <QByteArray>
#include <QString>
#include <utility>

#include "base/Result.h"

namespace q5 {

// The bytes of an encoded field, block or record, or the Problem that says which value has no
// encoding and why, so that a write can be refused before its first frame.
using Encoded = Result<QByteArray>;

// The hex text of an encoded field or block, or the reason why the value has no encoding.
// An encoder never puts a character that is not a hex digit into `hex`: a value that it cannot
// encode yields an empty `hex` and a `problem` that says which value was wrong and why.
// Being replaced by Encoded, codec by codec.
struct EncodedHex {
  QString hex;
  QString problem;

  bool ok() const { return problem.isEmpty(); }

  static EncodedHex of(QString hex) { return {std::move(hex), QString()}; }
  static EncodedHex refused(QString problem) { return {QString(), std::move(problem)}; }
};

}  // namespace q5
