// What Tessork.clap and Tessork.vst3 offer the host, read from the built files: each format's
// entry points and nothing else. Any other symbol (a static library's globals, an inline function of a header shared with the host,
// the C++ runtime it carries) could bind to the host's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/library_image.h"

namespace tessork_test {
namespace {

std::string join(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += item + "\n";
  return text;
}

LibraryImage built(const char* path) {
  const ReadImage image = read_library_image(path);
  EXPECT_EQ(image.error, "") << path;
  return image.value;
}

TEST(Exports, OnlyClapEntryIsExported) {
  const LibraryImage image = built(TESSORK_CLAP_PATH);
  EXPECT_EQ(image.exports, std::vector<std::string>{"clap_entry"}) << join(image.exports);
}

TEST(Exports, OnlyTheVst3EntryPointsAreExported) {
#ifdef _WIN32
  const std::vector<std::string> expected = {"ExitDll", "GetPluginFactory", "InitDll"};
#else
  const std::vector<std::string> expected = {"GetPluginFactory", "ModuleEntry", "ModuleExit"};
#endif
  std::vector<std::string> exports = built(TESSORK_VST3_PATH).exports;
  std::sort(exports.begin(), exports.end());
  EXPECT_EQ(exports, expected) << join(exports);
}

TEST(LibraryImage, DamagedFilesAreErrors) {
  const std::string elf_header = std::string("\x7f\x45LF\x02\x01", 6) + std::string(58, '\0');
  std::string elf_table_outside = elf_header;
  elf_table_outside[0x28] = '\x7f';  // section table far past the end
  elf_table_outside[0x3a] = 64;
  elf_table_outside[0x3c] = 1;
  std::string pe_header(0x40, '\0');
  pe_header[0] = 'M';
  pe_header[1] = 'Z';
  pe_header[0x3c] = '\x40';
  const struct {
    const char* what;
    std::string bytes;
  } rows[] = {
      {"empty", ""},
      {"text", "not a library at all"},
      {"32-bit ELF", std::string("\x7f\x45LF\x01\x01", 6) + std::string(58, '\0')},
      {"ELF header alone", std::string("\x7f\x45LF\x02\x01", 6)},
      {"ELF section table outside the file", elf_table_outside},
      {"PE header missing", pe_header},
      {"PE signature alone", pe_header + std::string("PE\0\0", 4)},
  };
  for (const auto& row : rows) {
    EXPECT_NE(parse_library_image(row.bytes).error, "") << row.what;
  }
}

}  // namespace
}  // namespace tessork_test
