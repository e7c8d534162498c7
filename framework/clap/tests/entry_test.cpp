/*
 * Checks the plug-in library's C entry from the host's side: the reported CLAP version, the
 * counting of init and deinit, and the exact matching of factory and plug-in ids. Each test opens
 * the fixture through PluginLibrary, which leaves one init open, so a test that adds or closes
 * inits must end with one for the library to close. Instances come from the factory the entry
 * hands out, and the test host gathers errors that are compared with an empty list.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "framework/clap/tests/fixture_session.h"
#include "framework/clap/tests/host/conformance.h"

namespace fw {
namespace {

TEST(Entry, LoadsWithImmediateBindingAndReportsClap122) {
  const clap_test::PluginLibrary library(FW_FIXTURE_PATH);
  // Stops the test on a failed load, because the next lines read through the entry pointer.
  ASSERT_EQ(library.error(), "");
  EXPECT_EQ(library.entry()->clap_version.major, 1u);
  EXPECT_EQ(library.entry()->clap_version.minor, 2u);
  EXPECT_EQ(library.entry()->clap_version.revision, 2u);
  const auto* factory = library.factory();
  ASSERT_EQ(factory->get_plugin_count(factory), 1u);
  // With one plug-in, index 1 is the first one out of range.
  EXPECT_EQ(factory->get_plugin_descriptor(factory, 1), nullptr);
  EXPECT_EQ(clap_test::check_descriptor(factory->get_plugin_descriptor(factory, 0)),
            std::vector<std::string>{});
}

TEST(Entry, InitAndDeinitAreReferenceCounted) {
  const clap_test::PluginLibrary library(FW_FIXTURE_PATH);
  const clap_plugin_entry_t* entry = library.entry();
  // The second open init: the count goes from 1 to 2, and the two deinit calls below take it to 1
  // and then 0.
  ASSERT_TRUE(entry->init(library.path().c_str()));
  entry->deinit();
  EXPECT_NE(entry->get_factory(CLAP_PLUGIN_FACTORY_ID), nullptr) << "one init is still open";
  entry->deinit();
  EXPECT_EQ(entry->get_factory(CLAP_PLUGIN_FACTORY_ID), nullptr) << "every init was closed";
  // If this call took the count to -1, the init below would only bring it back to 0 and the last
  // check would find no factory.
  entry->deinit();                                   // one too many: harmless
  ASSERT_TRUE(entry->init(library.path().c_str()));  // for the library's own deinit
  EXPECT_NE(entry->get_factory(CLAP_PLUGIN_FACTORY_ID), nullptr);
}

TEST(Entry, AnswersOnlyItsOwnFactoryAndExactIds) {
  const clap_test::PluginLibrary library(FW_FIXTURE_PATH);
  // One id too long, one too short and an empty one, so a comparison by prefix in either direction
  // would be caught.
  for (const char* id :
       {"", "clap.plugin-factory.x", "clap.plugin-factor", "clap.preset-discovery-factory/2"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(library.entry()->get_factory(id), nullptr);
  }
  EXPECT_EQ(library.entry()->get_factory(nullptr), nullptr);
  clap_test::TestHost host;
  const auto* factory = library.factory();
  const std::string id = factory->get_plugin_descriptor(factory, 0)->id;
  for (const std::string& wrong : {id + "x1", id.substr(0, id.size() - 1), std::string()}) {
    SCOPED_TRACE(wrong);
    EXPECT_EQ(factory->create_plugin(factory, host.clap(), wrong.c_str()), nullptr);
  }
  EXPECT_EQ(factory->create_plugin(factory, host.clap(), nullptr), nullptr);
  // The id is right here, so the missing host alone must cause the refusal.
  EXPECT_EQ(factory->create_plugin(factory, nullptr, id.c_str()), nullptr);
  const clap_plugin_t* plugin = factory->create_plugin(factory, host.clap(), id.c_str());
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->desc, factory->get_plugin_descriptor(factory, 0)) << "the same descriptor";
  plugin->destroy(plugin);  // destroyed before init: allowed
  EXPECT_EQ(host.errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace fw
