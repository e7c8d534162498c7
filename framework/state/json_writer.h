// A compact JSON writer for saved states: no whitespace, members in the order written, floats in
// shortest round-trip form that always shows a fraction or an exponent ("50.0", "0.1", "1e-05"),
// non-finite floats as null. The caller writes well-formed sequences. [main]
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fw {

class JsonWriter {
 public:
  void begin_object();
  void end_object();
  void begin_array();
  void end_array();
  void key(std::string_view name);
  void string(std::string_view text);
  void number(float value);
  void number(std::int64_t value);
  void boolean(bool value);

  const std::string& text() const { return text_; }

 private:
  void separate();

  std::string text_;
  bool first_ = true;  // no comma before the next member or element
};

}  // namespace fw
