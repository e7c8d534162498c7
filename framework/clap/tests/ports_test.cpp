/*
 * Tests what the plug-in tells a host about its layout: audio port configurations, note ports,
 * remote control pages and render modes. Each test fetches a table from the extensions, compares
 * its answers with fixed values, then asks for an index or mode just outside the valid ones and
 * expects a refusal. The audio test also changes state, since selecting a configuration must alter
 * what the audio ports extension reports afterwards. The general conformance checks run beside the
 * exact comparisons.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/clap/tests/fixture_session.h"
#include "framework/clap/tests/host/conformance.h"

namespace fw {
namespace {

// Holds its strings by value, because the port's name sits in a local struct that is gone once
// port() returns.
struct PortView {
  std::uint32_t channels;
  std::string type;
  std::string name;
};

// Reads port 0 of one direction and checks what both directions share. An in_place_pair of 0 names
// the port with id 0 on the other side, so input and output may share a buffer. EXPECT is used
// throughout because gtest's ASSERT macros need a function returning void.
PortView port(clap_test::PluginUnderTest& plugin, bool is_input) {
  clap_audio_port_info_t info{};
  EXPECT_TRUE(plugin.ext().audio_ports->get(plugin.plugin(), 0, is_input, &info));
  EXPECT_EQ(info.flags, CLAP_AUDIO_PORT_IS_MAIN);
  EXPECT_EQ(info.id, 0u);
  EXPECT_EQ(info.in_place_pair, 0u);
  return {info.channel_count, info.port_type, info.name};
}

TEST(Ports, ConfigurationsDescribeTheMainPortsAndSelectSwitchesThem) {
  FixtureSession s;
  auto& plugin = s.plugin;
  const auto* configs = plugin.ext().configs;
  const clap_plugin_t* p = plugin.plugin();
  ASSERT_EQ(configs->count(p), 2u);
  struct Row {
    const char* name;
    std::uint32_t channels;
    const char* type;
  };
  const Row rows[] = {{"Stereo", 2, "stereo"}, {"Mono", 1, "mono"}};
  // Reads a configuration, selects it and then asks the audio ports extension, so the description
  // and the result are held to the same row. The plug-in stays inactive throughout, as select is
  // refused while active.
  for (std::uint32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(rows[i].name);
    clap_audio_ports_config_t c{};
    ASSERT_TRUE(configs->get(p, i, &c));
    EXPECT_EQ(c.id, i);
    EXPECT_STREQ(c.name, rows[i].name);
    EXPECT_EQ(c.input_port_count, 1u);
    EXPECT_EQ(c.output_port_count, 1u);
    EXPECT_TRUE(c.has_main_input);
    EXPECT_TRUE(c.has_main_output);
    EXPECT_EQ(c.main_input_channel_count, rows[i].channels);
    EXPECT_EQ(c.main_output_channel_count, rows[i].channels);
    EXPECT_STREQ(c.main_input_port_type, rows[i].type);
    EXPECT_STREQ(c.main_output_port_type, rows[i].type);

    ASSERT_TRUE(configs->select(p, c.id));
    EXPECT_EQ(plugin.ext().audio_ports->count(p, true), 1u);
    EXPECT_EQ(plugin.ext().audio_ports->count(p, false), 1u);
    const PortView in = port(plugin, true);
    const PortView out = port(plugin, false);
    EXPECT_EQ(in.channels, rows[i].channels);
    EXPECT_EQ(in.type, rows[i].type);
    EXPECT_EQ(in.name, "Input");
    EXPECT_EQ(out.channels, rows[i].channels);
    EXPECT_EQ(out.name, "Output");
    EXPECT_EQ(clap_test::check_audio_ports(plugin), std::vector<std::string>{});
  }
  clap_audio_ports_config_t c{};
  // Two configurations have indices 0 and 1, so 2 must fail for both get and select.
  EXPECT_FALSE(configs->get(p, 2, &c));
  EXPECT_FALSE(configs->select(p, 2));
  clap_audio_port_info_t info{};
  EXPECT_FALSE(plugin.ext().audio_ports->get(p, 1, true, &info));
}

TEST(Ports, OneNoteInputOfBothDialectsPreferringClap) {
  FixtureSession s;
  const auto* notes = s.plugin.ext().note_ports;
  const clap_plugin_t* p = s.plugin.plugin();
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->count(p, true), 1u);
  EXPECT_EQ(notes->count(p, false), 0u);
  clap_note_port_info_t info{};
  ASSERT_TRUE(notes->get(p, 0, true, &info));
  EXPECT_EQ(info.id, 0u);
  EXPECT_STREQ(info.name, "Note Input");
  EXPECT_EQ(info.supported_dialects, CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI);
  EXPECT_EQ(info.preferred_dialect, CLAP_NOTE_DIALECT_CLAP);
  // Index 0 is valid for inputs only, so this fails on the direction, while the next call fails on
  // the index.
  EXPECT_FALSE(notes->get(p, 0, false, &info));
  EXPECT_FALSE(notes->get(p, 1, true, &info));
}

TEST(RemoteControls, PagesNameParametersAndMarkUnusedSlots) {
  FixtureSession s;
  auto& plugin = s.plugin;
  ASSERT_NE(plugin.ext().remote_controls, nullptr);
  // The older id must lead to the very same table, so hosts asking under either name get the same
  // pages.
  EXPECT_EQ(plugin.plugin()->get_extension(plugin.plugin(), CLAP_EXT_REMOTE_CONTROLS_COMPAT),
            plugin.ext().remote_controls);
  EXPECT_EQ(clap_test::check_remote_pages(plugin), std::vector<std::string>{});
  clap_remote_controls_page_t page{};
  ASSERT_TRUE(plugin.ext().remote_controls->get(plugin.plugin(), 0, &page));
  EXPECT_STREQ(page.page_name, "Main");
  EXPECT_EQ(page.param_ids[0], id_of("gain"));
  EXPECT_EQ(page.param_ids[3], id_of("mode"));
  // A page has eight slots and four parameters fill the first half; the rest must hold the invalid
  // id, because 0 could be read as a real parameter.
  for (int slot = 4; slot < 8; ++slot) EXPECT_EQ(page.param_ids[slot], CLAP_INVALID_ID);
  EXPECT_FALSE(plugin.ext().remote_controls->get(plugin.plugin(), 1, &page));
}

TEST(Render, AcceptsBothModesAtAnyTime) {
  FixtureSession s;
  auto& plugin = s.plugin;
  const auto* render = plugin.ext().render;
  ASSERT_NE(render, nullptr);
  EXPECT_FALSE(render->has_hard_realtime_requirement(plugin.plugin()));
  // Set once while inactive and then in both modes while active, since a host may switch at either
  // time.
  EXPECT_TRUE(render->set(plugin.plugin(), CLAP_RENDER_OFFLINE));
  ASSERT_TRUE(plugin.activate(48000, 1, 64));
  EXPECT_TRUE(render->set(plugin.plugin(), CLAP_RENDER_REALTIME));
  EXPECT_TRUE(render->set(plugin.plugin(), CLAP_RENDER_OFFLINE));
  // Neither of the two modes, so it must be refused, not taken as one of them.
  EXPECT_FALSE(render->set(plugin.plugin(), 7));
}

}  // namespace
}  // namespace fw
