/*
 * Appends JSON to one string, with a single flag, first_, deciding on commas. Opening a container
 * or writing a key sets the flag, and each finished value clears it. No stack is needed, because a
 * closed container is itself a value in its parent.
 */
#include "framework/state/json_writer.h"

#include <array>
#include <cmath>

#include "framework/params/param_text.h"

namespace fw {

void JsonWriter::separate() {
  if (!first_) text_ += ',';
  first_ = false;
}

void JsonWriter::begin_object() {
  separate();
  text_ += '{';
  first_ = true;
}

void JsonWriter::end_object() {
  text_ += '}';
  // Even an empty object counts as a member, so its next sibling needs a comma.
  first_ = false;
}

void JsonWriter::begin_array() {
  separate();
  text_ += '[';
  first_ = true;
}

void JsonWriter::end_array() {
  text_ += ']';
  first_ = false;
}

void JsonWriter::key(std::string_view name) {
  string(name);
  text_ += ':';
  first_ = true;  // the value follows without a comma
}

void JsonWriter::string(std::string_view text) {
  separate();
  text_ += '"';
  for (const char c : text) {
    switch (c) {
      case '"':
        text_ += "\\\"";
        break;
      case '\\':
        text_ += "\\\\";
        break;
      case '\b':
        text_ += "\\b";
        break;
      case '\f':
        text_ += "\\f";
        break;
      case '\n':
        text_ += "\\n";
        break;
      case '\r':
        text_ += "\\r";
        break;
      case '\t':
        text_ += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                 '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
          text_ += "\\u00";
          text_ += kHex[static_cast<unsigned char>(c) >> 4];
          text_ += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
          text_ += c;
        }
    }
  }
  text_ += '"';
}

void JsonWriter::number(float value) {
  separate();
  if (!std::isfinite(value)) {
    text_ += "null";
    return;
  }
  const std::string digits = shortest_text(value);
  text_ += digits;
  // "50" becomes "50.0" so that it reads back as a floating-point number, while "1e-05" stays as
  // it is.
  if (digits.find_first_of(".e") == std::string::npos) text_ += ".0";
}

void JsonWriter::number(std::int64_t value) {
  separate();
  text_ += std::to_string(value);
}

void JsonWriter::boolean(bool value) {
  separate();
  text_ += value ? "true" : "false";
}

}  // namespace fw
