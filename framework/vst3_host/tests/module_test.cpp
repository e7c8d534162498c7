// Loading .vst3 modules against real files: bundles of fixture_module.cpp broken at one step
// each, and folders and files that are no module at all. Each fixture logs what is done to it, so
// the order of entry, factory references and exit is checked after the module is gone.
#include "framework/vst3_host/module.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vst3_hosting {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
// The folder inside Contents and the suffix of the binary both depend on the system. A Windows
// binary ends in .vst3 like its bundle, a Linux one in .so.
constexpr const char* kArchitecture = "x86_64-win";
constexpr const char* kSuffix = ".vst3";
#else
constexpr const char* kArchitecture = "x86_64-linux";
constexpr const char* kSuffix = ".so";
#endif

// Each fixture bundle is named after the step it breaks, so "null_factory" gives the folder
// null_factory.vst3 under the directory set by the build.
std::string bundle(const std::string& step) {
  return std::string(FW_VST3_MODULES_DIR) + "/" + step + ".vst3";
}
// For working.vst3 and the stem "working" on Linux this gives
// working.vst3/Contents/x86_64-linux/working.so. The stem is passed apart from the path so that a
// test can ask for a name that differs from the bundle's.
fs::path binary(const std::string& bundle_path, const std::string& stem) {
  return fs::path(bundle_path) / "Contents" / kArchitecture / (stem + kSuffix);
}

// Points the fixtures' log at a fresh file for one test.
class FixtureLog {
 public:
  // Must be made before the module is loaded, since the fixture looks up the variable each time it
  // logs and writes nothing while it is unset.
  FixtureLog() : path_(std::string(FW_VST3_SCRATCH_DIR) + "/fixture.log") {
    fs::create_directories(FW_VST3_SCRATCH_DIR);
    // The fixture opens its log to append, so words left by an earlier test or row would otherwise
    // count as this one's.
    fs::remove(path_);
#ifdef _WIN32
    _putenv_s("FW_VST3_FIXTURE_LOG", path_.c_str());
#else
    setenv("FW_VST3_FIXTURE_LOG", path_.c_str(), 1);
#endif
  }

  // A file that was never created reads as no lines, which is what the rows expect where no
  // fixture code ran.
  std::vector<std::string> lines() const {
    std::vector<std::string> words;
    std::ifstream in(path_);
    for (std::string word; std::getline(in, word);) words.push_back(word);
    return words;
  }

 private:
  std::string path_;
};

using Lines = std::vector<std::string>;

TEST(Module, EntersTakesOneFactoryReferenceAndGivesItBackBeforeTheExit) {
  // Declared outside the block below, because the log is read once more after the module has been
  // destroyed.
  const FixtureLog log;
  {
    const auto module = Module::load(bundle("working") + "/");  // as shells complete a folder
    ASSERT_TRUE(module.ok()) << module.error();
    EXPECT_TRUE(fs::equivalent(module->binary_path(), binary(bundle("working"), "working")));
    EXPECT_TRUE(fs::path(module->binary_path()).is_absolute());
    vst3::PFactoryInfo info;
    EXPECT_EQ(module->factory()->getFactoryInfo(&info), vst3::kResultOk);
    // Using the factory takes no further reference: the one that GetPluginFactory added is the
    // only one the module holds.
    EXPECT_EQ(log.lines(), (Lines{"enter", "addRef"}));
  }
  // The release has to come before the exit, as the factory lives in the module and its code must
  // not be called once the module has been shut down.
  EXPECT_EQ(log.lines(), (Lines{"enter", "addRef", "release", "exit"}));
}

TEST(Module, RefusesWhatCannotServeAsAModuleWithAMessageNamingTheFile) {
  const std::string dir = std::string(FW_VST3_SCRATCH_DIR) + "/files";
  // Clears what an earlier run left, since the recursive copy below fails on files that already
  // exist.
  fs::remove_all(dir);
  fs::create_directories(dir + "/empty.vst3");
  // The binary must carry the bundle's name.
  fs::copy(bundle("working"), dir + "/renamed.vst3", fs::copy_options::recursive);
  std::ofstream(dir + "/words.vst3") << "not a library\n";
  // This bundle has its binary in the right place and under the right name, so the search succeeds
  // and the failure comes from loading the text as a library.
  fs::create_directories(binary(dir + "/text.vst3", "text").parent_path());
  std::ofstream(binary(dir + "/text.vst3", "text")) << "not a library\n";

  // What the message starts with: the path given, or the bundle's binary; `why` follows.
  enum class Named { Path, Binary, None };
  // `why` is the fixed end of the message and `log` what the fixture should have written by the
  // time the load has failed.
  struct Row {
    const char* name;
    std::string path;
    Named named;
    std::string why;
    Lines log;
  };
  // Builds the path through fs::path so that the expected message has the separators of the system
  // it runs on.
  const auto inside = [](const char* stem) {
    return " is not a VST3 bundle for this system (no " +
           fs::path("Contents").append(kArchitecture).append(std::string(stem) + kSuffix).string() +
           ")";
  };
  const std::string not_found = "plug-in not found: " + dir + "/none.vst3";
  // The logs show how far each load got. A failed entry leaves "enter" alone, as a module that did
  // not start must not be told to exit. A null factory comes after a successful entry, so there
  // the exit is owed.
  const std::array rows{
      Row{"missing", dir + "/none.vst3", Named::None, not_found, {}},
      Row{"no binary", dir + "/empty.vst3", Named::Path, inside("empty"), {}},
      Row{"binary of another name", dir + "/renamed.vst3", Named::Path, inside("renamed"), {}},
#ifdef _WIN32
      Row{"entry fails",
          bundle("entry_fails"),
          Named::Binary,
          " failed to initialise (InitDll)",
          {"enter"}},
#else
      Row{"a file",
          dir + "/words.vst3",
          Named::Path,
          " is not a VST3 bundle (a file, not a folder)",
          {}},
      Row{"no entry",
          bundle("no_entry"),
          Named::Binary,
          " is not a VST3 module for Linux (no ModuleEntry or ModuleExit)",
          {}},
      Row{"entry fails",
          bundle("entry_fails"),
          Named::Binary,
          " failed to initialise (ModuleEntry)",
          {"enter"}},
#endif
      Row{"no factory symbol",
          bundle("no_factory_symbol"),
          Named::Binary,
          " is not a VST3 module (no GetPluginFactory)",
          {}},
      Row{"null factory",
          bundle("null_factory"),
          Named::Binary,
          " offers no plug-in factory",
          {"enter", "exit"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new log for each row removes the file of the row before.
    const FixtureLog log;
    {
      const auto module = Module::load(row.path);
      ASSERT_FALSE(module.ok());
      const std::string& error = module.error();
      // Without this check a message shorter than `why` would make the subtraction below wrap
      // round to a huge length.
      ASSERT_GE(error.size(), row.why.size());
      const std::string file = error.substr(0, error.size() - row.why.size());
      EXPECT_EQ(error.substr(file.size()), row.why);
      // A path given by the caller must come back letter for letter. A binary's path is found by
      // the loader and may be spelt otherwise, so it is compared as a file on disk.
      if (row.named == Named::Path) {
        EXPECT_EQ(file, row.path);
      }
      if (row.named == Named::Binary) {
        // The stem of the bundle's own path names the binary: null_factory.vst3 leads to
        // null_factory.
        EXPECT_TRUE(fs::equivalent(file, binary(row.path, fs::path(row.path).stem().string())))
            << error;
      }
    }
    EXPECT_EQ(log.lines(), row.log);
  }

  // No library where one should be: the system's own words follow.
  std::vector<std::string> unloadable{dir + "/text.vst3"};
#ifdef _WIN32
  unloadable.push_back(dir + "/words.vst3");  // a bare module file, as Windows hosts take them
#endif
  for (const std::string& path : unloadable) {
    SCOPED_TRACE(path);
    const auto module = Module::load(path);
    ASSERT_FALSE(module.ok());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the system's text after it open.
    EXPECT_EQ(module.error().rfind("cannot load plug-in: ", 0), 0u) << module.error();
  }
}

#ifdef _WIN32
TEST(Module, LoadsAWindowsModuleWithoutInitDllOrExitDll) {
  const FixtureLog log;
  {
    const auto module = Module::load(bundle("no_entry"));
    ASSERT_TRUE(module.ok()) << module.error();
  }
  // Neither "enter" nor "exit" appears, as this fixture is built without both functions, yet the
  // factory reference is still taken and given back.
  EXPECT_EQ(log.lines(), (Lines{"addRef", "release"}));
}
#endif

}  // namespace
}  // namespace vst3_hosting
