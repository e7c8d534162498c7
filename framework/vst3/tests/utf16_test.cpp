/*
 * Runs copy_utf16 and to_utf8 over tables of texts and compares each result whole. The two
 * directions are tested apart, so neither hides a mistake of the other, and both cover surrogate
 * pairs, broken input and the size limit.
 */
#include "framework/vst3/utf16.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace fw::vst3_front {
namespace {

TEST(Utf16, TextsFitTheirFieldWholeCharactersFirst) {
  struct Row {
    const char* name;
    std::string utf8;
    std::size_t capacity;
    std::u16string expected;
  };
  // The malformed row is split into two literals because \xFF followed by b would be read as one
  // longer hex escape.
  const std::array<Row, 7> rows = {{
      {"ASCII", "Depth", 128, u"Depth"},
      {"two- and three-byte characters", "2 \xC2\xB0 \xE2\x99\xAF", 128, u"2 \u00B0 \u266F"},
      {"a character outside the first plane is a surrogate pair", "\xF0\x9D\x84\x9E", 128,
       u"\U0001D11E"},
      {"cut to the capacity, terminator included", "abcdef", 4, u"abc"},
      {"never half a surrogate pair", "ab\xF0\x9D\x84\x9E", 4, u"ab"},
      {"malformed bytes become U+FFFD",
       "a\xFF"
       "b\xC2",
       128, u"a\uFFFDb\uFFFD"},
      {"no room but the terminator", "abc", 1, u""},
  }};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::array<char16_t, 128> out{};
    // Filled with a visible character, so a missing terminator shows as trailing # in the result.
    out.fill(u'#');
    copy_utf16(row.utf8, out.data(), row.capacity);
    EXPECT_EQ(std::u16string(out.data()), row.expected);
  }
}

TEST(Utf16, HostTextsReadBackAsUtf8) {
  struct Row {
    const char* name;
    std::u16string utf16;
    std::size_t limit;
    std::string expected;
  };
  const std::array<Row, 4> rows = {{
      {"round trip", u"-6.5 dB \u266F \U0001D11E", 64, "-6.5 dB \xE2\x99\xAF \xF0\x9D\x84\x9E"},
      {"an unpaired surrogate", std::u16string(1, u'\xD800') + u"x", 64, "\xEF\xBF\xBDx"},
      {"read no further than the limit", u"abcdef", 3, "abc"},
      {"nothing", u"", 64, ""},
  }};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(to_utf8(row.utf16.c_str(), row.limit), row.expected);
  }
  // A null pointer must give an empty text, whatever the limit.
  EXPECT_EQ(to_utf8(nullptr, 10), "");
}

}  // namespace
}  // namespace fw::vst3_front
