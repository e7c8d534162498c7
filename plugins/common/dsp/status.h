// Errors are values: success, or one static message text. Nothing is allocated, so a Status
// may be returned on the audio thread. [any thread]
#pragma once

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

}  // namespace dsp
