/*
 * Converts text between UTF-8 and UTF-16, one code point at a time. copy_utf16 decodes with
 * decode_utf8 and fills a fixed buffer; to_utf8 joins surrogate pairs and writes through
 * append_utf8. Neither fails on bad input: what can't be decoded becomes U+FFFD and the conversion
 * goes on.
 */
#include "framework/vst3/utf16.h"

#include <cstdint>

namespace fw::vst3_front {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point starting at text[at], advancing `at` past it.
char32_t decode_utf8(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at++);
  if (lead < 0x80) return lead;
  std::size_t extra = 0;
  char32_t point = 0;
  // The smallest value that needs this many bytes. C0 AF decodes to 0x2F, below 0x80, so the
  // overlong form is refused.
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, point = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, point = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, point = lead & 0x07, least = 0x10000;
  } else {
    return kReplacement;
  }
  for (std::size_t i = 0; i < extra; ++i) {
    // The offending byte is not consumed, so it is decoded next as a start of its own: C2 41 gives
    // U+FFFD and then A.
    if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return kReplacement;
    point = (point << 6) | (byte(at++) & 0x3F);
  }
  const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
  return point < least || point > 0x10FFFF || surrogate ? kReplacement : point;
}

void append_utf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

}  // namespace

void copy_utf16(std::string_view text, char16_t* out, std::size_t capacity) {
  // With no room even for the terminator, nothing is written.
  if (out == nullptr || capacity == 0) return;
  std::size_t used = 0;
  for (std::size_t at = 0; at < text.size();) {
    const char32_t point = decode_utf8(text, at);
    const std::size_t units = point >= 0x10000 ? 2 : 1;
    if (used + units >= capacity) break;  // the terminator needs its unit
    if (units == 2) {
      // U+1D11E leaves 0xD11E: the upper ten bits, 0x34, give D834 and the lower ten, 0x11E, give
      // DD1E.
      const char32_t offset = point - 0x10000;
      out[used++] = static_cast<char16_t>(0xD800 + (offset >> 10));
      out[used++] = static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
    } else {
      out[used++] = static_cast<char16_t>(point);
    }
  }
  out[used] = u'\0';
}

std::string to_utf8(const char16_t* text, std::size_t limit) {
  std::string out;
  if (text == nullptr) return out;
  for (std::size_t i = 0; i < limit && text[i] != u'\0'; ++i) {
    const char16_t unit = text[i];
    // The limit is checked before the next unit is read, so a pair cut by it counts as unpaired.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < limit && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      append_utf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                           (static_cast<char32_t>(text[i + 1]) - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      append_utf8(out, kReplacement);
    } else {
      append_utf8(out, unit);
    }
  }
  return out;
}

}  // namespace fw::vst3_front
