// Loading a .clap and creating its plug-in, against real files: the framework's fixture, builds
// of a plug-in broken at one step each, and files that are no plug-in at all. The messages are
// the ones tessork-render prints.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/clap_host/bare_host.h"
#include "framework/clap_host/instance.h"
#include "framework/clap_host/library.h"
#include "framework/clap_host/tests/plugin_paths.h"

namespace clap_hosting {
namespace {

using test::broken_plugin;
using test::kFixture;

// The fixture's path is turned relative first, so open has real work to do in making it absolute.
// The result is then compared with what the factory itself reports.
TEST(Library, OpensByTheAbsolutePathAndOffersTheFactorysFirstPlugin) {
  const std::filesystem::path relative = std::filesystem::relative(kFixture);
  ASSERT_TRUE(relative.is_relative());
  const auto library = Library::open(relative.string());
  ASSERT_TRUE(library.ok()) << library.error();
  EXPECT_TRUE(std::filesystem::path(library->path()).is_absolute());
  // Compares the files, not the spelling: the absolute path may still differ from kFixture as
  // text, for instance by a ".." or a link.
  EXPECT_TRUE(std::filesystem::equivalent(library->path(), kFixture));
  EXPECT_TRUE(clap_version_is_compatible(library->entry().clap_version));
  const clap_plugin_factory_t& factory = library->factory();
  // Pointer equality: the library must hand out the factory's own descriptor at index 0, not a
  // copy.
  EXPECT_EQ(&library->descriptor(), factory.get_plugin_descriptor(&factory, 0));
}

// Plug-in folders carry users' names and languages: the path is UTF-8 going in and coming out.
TEST(Library, OpensAPathBeyondAscii) {
  const std::u8string folder = u8"clap_host_library_test/Plug-ins \u00fcber \u20ac \u97f3";
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / folder;
  std::filesystem::create_directories(dir);
  const std::filesystem::path copy = dir / "Fixture.clap";
  // The folder can survive from an earlier run; without overwrite_existing, copy_file would throw
  // on the copy left there.
  std::filesystem::copy_file(kFixture, copy, std::filesystem::copy_options::overwrite_existing);
  const std::u8string utf8 = copy.u8string();
  const auto library = Library::open(std::string(utf8.begin(), utf8.end()));
  ASSERT_TRUE(library.ok()) << library.error();
  // Byte for byte, so a conversion that loses or replaces a character on the way in or out fails
  // here.
  EXPECT_EQ(library->path(), std::string(utf8.begin(), utf8.end()));
  EXPECT_NE(library->descriptor().id, nullptr);
}

TEST(Library, RefusesWhatCannotServeAsAPluginWithAMessageNamingTheFile) {
  const std::string dir = testing::TempDir() + "clap_host_library_test";
  std::filesystem::create_directories(dir);
  const std::string text = dir + "/words.clap";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before open reads it.
  std::ofstream(text) << "not an ELF file\n";
  struct Row {
    const char* name;
    std::string path;
    std::string expected;
    bool whole;  // false: the message goes on with the system's own words
  };
  // Builds both path and message from the step: "no_entry" expects ".../fw_broken_no_entry.clap"
  // followed directly by `why`, hence the leading space in each reason.
  const auto broken = [](const char* step, const char* why) {
    return Row{step, broken_plugin(step), broken_plugin(step) + why, true};
  };
  const std::array rows{
      Row{"missing", dir + "/none.clap", "plug-in not found: " + dir + "/none.clap", true},
      Row{"a folder", dir, "plug-in not found: " + dir, true},
      Row{"not a library", text, "cannot load plug-in: " + text, false},
      broken("no_entry", " is not a CLAP plug-in (no usable clap_entry)"),
      broken("null_init", " is not a CLAP plug-in (no usable clap_entry)"),
      broken("old_version", " was built for an incompatible CLAP version"),
      broken("entry_init", " failed to initialise"),
      broken("no_factory", " offers no plug-in"),
      broken("no_plugins", " offers no plug-in"),
      broken("descriptor", " offers no valid plug-in descriptor"),
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto library = Library::open(row.path);
    ASSERT_FALSE(library.ok());
    if (row.whole) {
      EXPECT_EQ(library.error(), row.expected);
    } else {
      // Only the prefix is compared. substr clamps the length, so a shorter message fails the
      // comparison instead of throwing.
      EXPECT_EQ(library.error().substr(0, row.expected.size()), row.expected);
    }
  }
}

// Rows with a null `expected` must produce an instance; the others must be refused with exactly
// that text after the path.
TEST(Instance, CreatesTheFirstPluginOrOneByIdAndRefusesWhatItCannotUse) {
  struct Row {
    const char* name;
    std::string path;
    const char* id;        // null: the first plug-in
    const char* expected;  // after the library's path; null: created
  };
  const std::array rows{
      Row{"first plug-in", kFixture, nullptr, nullptr},
      Row{"by id", kFixture, "dev.framework.fixture", nullptr},
      Row{"unknown id", kFixture, "dev.framework.fixture.x", " could not create its plug-in"},
      Row{"no process", broken_plugin("incomplete"), nullptr,
          " has an incomplete plug-in interface"},
      Row{"init fails", broken_plugin("plugin_init"), nullptr,
          ": the plug-in failed to initialise"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto library = Library::open(row.path);
    // Holds for the broken builds too: "incomplete" and "plugin_init" have a working entry,
    // factory and descriptor, and fail only once the plug-in is created.
    ASSERT_TRUE(library.ok()) << library.error();
    // Declared after `library`, so it is destroyed first, while the plug-in's code is still
    // loaded.
    const auto instance = Instance::create(*library, bare_host(), row.id);
    if (row.expected != nullptr) {
      ASSERT_FALSE(instance.ok());
      // Uses the library's path rather than row.path, because open may have changed the spelling
      // in making it absolute.
      EXPECT_EQ(instance.error(), library->path() + row.expected);
      continue;
    }
    ASSERT_TRUE(instance.ok()) << instance.error();
    EXPECT_STREQ(instance->name(), library->descriptor().name);
    EXPECT_EQ(instance->plugin()->desc, &library->descriptor());
  }
}

}  // namespace
}  // namespace clap_hosting
