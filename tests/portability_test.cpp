// What the shipped files ask of the system that runs them, read from the files themselves. Each
// carries its own C++ runtime and needs only libraries every desktop has: on Linux no glibc newer
// than 2.34, so one Tessork.clap or Tessork.vst3 loads on RHEL 9, Ubuntu 22.04, Debian 12 and anything newer, and
// tessork-render runs there given libsndfile and cairo; on Windows only Windows' own DLLs.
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

// Windows names DLLs without regard to case; ELF names are exact.
std::string normal(std::string name) {
#ifdef _WIN32
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
#endif
  return name;
}

struct Shipped {
  const char* path;
  std::set<std::string> allowed;  // what it may need
};

#ifdef _WIN32
// The C and C++ runtimes and winpthreads are linked in; the editor window needs the system's
// window, drawing and OpenGL libraries, which every Windows has.
const Shipped kShipped[] = {
    {TESSORK_CLAP_PATH, {"kernel32.dll", "msvcrt.dll", "user32.dll", "gdi32.dll", "opengl32.dll"}},
    {TESSORK_VST3_PATH, {"kernel32.dll", "msvcrt.dll", "user32.dll", "gdi32.dll", "opengl32.dll"}},
};
#else
// glibc (with its dynamic loader, which serves thread-local storage); the C++ runtime and libgcc
// are linked in. X11 and OpenGL (through GLVND) serve the editor.
const std::set<std::string> kGlibc = {"libc.so.6", "libm.so.6", "ld-linux-x86-64.so.2"};
std::set<std::string> glibc_and(std::set<std::string> more) {
  more.insert(kGlibc.begin(), kGlibc.end());
  return more;
}
const Shipped kShipped[] = {
    {TESSORK_CLAP_PATH, glibc_and({"libX11.so.6", "libGLX.so.0", "libOpenGL.so.0"})},
    {TESSORK_VST3_PATH, glibc_and({"libX11.so.6", "libGLX.so.0", "libOpenGL.so.0"})},
    {TESSORK_RENDER_PATH, glibc_and({"libsndfile.so.1", "libcairo.so.2", "libfontconfig.so.1"})},
};
#endif

TEST(Portability, OnlyLibrariesEveryDesktopHasAreNeeded) {
  for (const Shipped& file : kShipped) {
    SCOPED_TRACE(file.path);
    const ReadImage image = read_library_image(file.path);
    ASSERT_EQ(image.error, "");
    for (const std::string& library : image.value.needed)
      EXPECT_EQ(file.allowed.count(normal(library)), 1u) << library;
    EXPECT_FALSE(image.value.needed.empty()) << "a file that needs nothing was not read";
  }
}

#ifndef _WIN32

std::string join(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += item + "\n";
  return text;
}

// "GLIBC_2.34" as (2, 34); other names as (0, 0).
std::tuple<int, int> glibc_version(const std::string& version) {
  int major = 0;
  int minor = 0;
  if (std::sscanf(version.c_str(), "GLIBC_%d.%d", &major, &minor) < 1) return {0, 0};
  return {major, minor};
}

TEST(Portability, NoGlibcNewerThan234AndNoSharedCppRuntimeIsNeeded) {
  for (const Shipped& file : kShipped) {
    SCOPED_TRACE(file.path);
    const ReadImage image = read_library_image(file.path);
    ASSERT_EQ(image.error, "");
    std::tuple<int, int> newest{0, 0};
    for (const std::string& need : image.value.needed_versions) {
      const std::string library = need.substr(0, need.find(' '));
      const std::string version = need.substr(need.find(' ') + 1);
      // Versions of the libraries tessork-render may take from the system are theirs to set.
      if (kGlibc.count(library) == 0) continue;
      EXPECT_TRUE(version.rfind("GLIBC_", 0) == 0)
          << need << ": only glibc's versions may be needed";
      newest = std::max(newest, glibc_version(version));
    }
    EXPECT_LE(newest, std::make_tuple(2, 34)) << join(image.value.needed_versions);
    EXPECT_GE(newest, std::make_tuple(2, 2)) << "no glibc version read:\n"
                                             << join(image.value.needed_versions);
    for (const std::string& library : image.value.needed)
      EXPECT_TRUE(library.rfind("libstdc++", 0) != 0 && library.rfind("libgcc_s", 0) != 0)
          << library;
  }
}

#endif

}  // namespace
}  // namespace tessork_test
