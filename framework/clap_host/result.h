// Errors are values: every failure carries one line of text for the user, never an exception.
// `return Failure{"..."};` converts to either a Status or a Result<T>. [any]
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace clap_hosting {

struct Failure {
  std::string message;
};

// Success, or one error line.
class Status {
 public:
  Status() = default;
  Status(Failure failure) : error_(std::move(failure.message)) {}  // NOLINT: implicit by design

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  std::string error_;
};

// A value, or one error line.
template <typename T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}                    // NOLINT: implicit by design
  Result(Failure failure) : error_(std::move(failure.message)) {}  // NOLINT: implicit by design

  bool ok() const { return value_.has_value(); }
  const std::string& error() const { return error_; }

  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

 private:
  std::optional<T> value_;
  std::string error_;
};

}  // namespace clap_hosting
