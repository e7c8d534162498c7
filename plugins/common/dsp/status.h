// Errors are values: success, or one static message text. Nothing is allocated, so a Status
// may be returned on the audio thread. [any thread]
#pragma once

#include <optional>
#include <utility>

namespace dsp {

class [[nodiscard]] Status {
 public:
  static constexpr Status ok() { return Status{nullptr}; }
  // `message` must be a string literal: a Status never owns its text.
  static constexpr Status error(const char* message) { return Status{message}; }

  constexpr bool is_ok() const { return message_ == nullptr; }
  constexpr explicit operator bool() const { return is_ok(); }
  // The message of a failure; nullptr on success.
  constexpr const char* message() const { return message_; }

 private:
  constexpr explicit Status(const char* message) : message_(message) {}
  const char* message_;
};

// A value, or the static message of why there is none (for constructions that can fail).
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}          // NOLINT: implicit, like std::expected
  Result(Status failure) : error_(failure.message()) {}  // NOLINT

  bool has_value() const { return value_.has_value(); }
  explicit operator bool() const { return has_value(); }
  T& value() & { return *value_; }
  T&& value() && { return std::move(*value_); }
  const T& value() const& { return *value_; }
  const char* error() const { return error_; }

 private:
  std::optional<T> value_;
  const char* error_ = nullptr;
};

}  // namespace dsp
