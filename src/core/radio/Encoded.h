#pragma once

#include <QString>
#include <utility>

namespace q5 {

// The hex text of an encoded field or block, or the reason why the value has no encoding.
// An encoder never puts a character that is not a hex digit into `hex`: a value that it cannot
// encode yields an empty `hex` and a `problem` that says which value was wrong and why, so that a
// write can be refused before its first frame.
struct Encoded {
  QString hex;
  QString problem;

  bool ok() const { return problem.isEmpty(); }

  static Encoded of(QString hex) { return {std::move(hex), QString()}; }
  static Encoded refused(QString problem) { return {QString(), std::move(problem)}; }
};

}  // namespace q5
