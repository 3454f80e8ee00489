#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace q5 {

// What went wrong, already in words fit for the user: what was wrong, where it was, and what the
// user can do about it. Every layer reports its failures as a Problem and carries the reason up;
// the caller decides whether and how to show it.
struct Problem {
  Problem() = default;
  explicit Problem(QString what, QString where = {}, QString advice = {})
      : what(std::move(what)), where(std::move(where)), advice(std::move(advice)) {}

  // What was wrong: a sentence, or a clause that follows `where` ("no space left on device").
  QString what;
  // Where it was: a file, a line of a file, a channel, a block. Empty when it concerns no place.
  QString where;
  // What the user can do about it, a sentence of its own. May be empty.
  QString advice;

  // "<where>: <what>. <advice>", leaving out what is empty; a final full stop is not doubled.
  QString text() const;
  // "<where>: <what>", or just what: the what as it stands, under its place, without the advice.
  QString placedWhat() const;
  // The same Problem, placed inside a wider one: "<outer>, <where>" or just outer.
  Problem within(const QString& outer) const;
};

// The sentences that are not empty, one after the other, a blank between each two.
QString joinSentences(const QStringList& sentences);

// A value, or the Problem that kept it from being made.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Problem problem) : problem_(std::move(problem)) {}

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }

  // Only on success.
  const T& value() const& { return *value_; }
  T& value() & { return *value_; }
  T&& value() && { return std::move(*value_); }
  const T* operator->() const { return &*value_; }
  const T& operator*() const { return *value_; }
  // The value on success, else `fallback`.
  T valueOr(T fallback) const { return ok() ? *value_ : std::move(fallback); }

  // Only on failure.
  const Problem& problem() const { return problem_; }

 private:
  std::optional<T> value_;
  Problem problem_;
};

// Done, or the Problem that kept it from being done.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Problem problem) : failed_(true), problem_(std::move(problem)) {}
  static Result done() { return {}; }

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const Problem& problem() const { return problem_; }

 private:
  bool failed_ = false;
  Problem problem_;
};

using Done = Result<void>;

}  // namespace q5
