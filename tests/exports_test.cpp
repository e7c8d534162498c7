// What Tessork.clap offers the host and asks of the system, read from the built file. It exports
// clap_entry and nothing else: any other symbol (a static library's globals, an inline function
// of a header shared with the host, the C++ runtime it carries) could bind to the host's own.
// It needs only libraries every desktop has, and on Linux no glibc newer than 2.34, so the one
// file loads on RHEL 9, Ubuntu 22.04, Debian 12 and anything newer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/library_image.h"

namespace tessork_test {
namespace {

std::string join(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += item + "\n";
  return text;
}

LibraryImage built() {
  const ReadImage image = read_library_image(TESSORK_CLAP_PATH);
  EXPECT_EQ(image.error, "") << TESSORK_CLAP_PATH;
  return image.value;
}

// Windows names DLLs without regard to case; ELF names are exact.
std::string normal(std::string name) {
#ifdef _WIN32
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
#endif
  return name;
}

TEST(Exports, OnlyClapEntryIsExported) {
  const LibraryImage image = built();
  EXPECT_EQ(image.exports, std::vector<std::string>{"clap_entry"}) << join(image.exports);
}

TEST(Exports, OnlyLibrariesEveryDesktopHasAreNeeded) {
  const LibraryImage image = built();
#ifdef _WIN32
  ASSERT_EQ(image.format, LibraryImage::Format::Pe);
  // System DLLs only: the C and C++ runtimes and winpthreads are linked in.
  const std::set<std::string> allowed = {"kernel32.dll", "msvcrt.dll", "user32.dll"};
#else
  ASSERT_EQ(image.format, LibraryImage::Format::Elf);
  // The C++ runtime and libgcc are linked in; X11 and OpenGL (through GLVND) serve the editor;
  // the dynamic loader, part of glibc, serves thread-local storage.
  const std::set<std::string> allowed = {"libc.so.6",   "libm.so.6",      "ld-linux-x86-64.so.2",
                                         "libX11.so.6", "libGLX.so.0",    "libOpenGL.so.0"};
#endif
  for (const std::string& library : image.needed)
    EXPECT_EQ(allowed.count(normal(library)), 1u) << library;
  EXPECT_FALSE(image.needed.empty()) << "a file that needs nothing was not read";
}

#ifndef _WIN32

// "GLIBC_2.34" as (2, 34); other names as (0, 0).
std::tuple<int, int> glibc_version(const std::string& version) {
  int major = 0;
  int minor = 0;
  if (std::sscanf(version.c_str(), "GLIBC_%d.%d", &major, &minor) < 1) return {0, 0};
  return {major, minor};
}

TEST(Exports, NoGlibcNewerThan234AndNoSharedCppRuntimeIsNeeded) {
  const LibraryImage image = built();
  std::tuple<int, int> newest{0, 0};
  for (const std::string& need : image.needed_versions) {
    const std::string version = need.substr(need.find(' ') + 1);
    EXPECT_TRUE(version.rfind("GLIBC_", 0) == 0) << need << ": only glibc's versions may be needed";
    newest = std::max(newest, glibc_version(version));
  }
  EXPECT_LE(newest, std::make_tuple(2, 34)) << join(image.needed_versions);
  EXPECT_GE(newest, std::make_tuple(2, 2)) << "no glibc version read:\n"
                                           << join(image.needed_versions);
}

#endif

TEST(LibraryImage, DamagedFilesAreErrors) {
  const std::string elf_header = std::string("\x7f" "ELF\x02\x01", 6) + std::string(58, '\0');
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
      {"32-bit ELF", std::string("\x7f" "ELF\x01\x01", 6) + std::string(58, '\0')},
      {"ELF header alone", std::string("\x7f" "ELF\x02\x01", 6)},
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
