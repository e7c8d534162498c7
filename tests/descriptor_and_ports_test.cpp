// What a host learns of Tessork before it processes anything: descriptor, audio configurations,
// audio ports, the note input, the remote-control pages and whether there is an editor.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "framework/clap/tests/host/conformance.h"
#include "tests/support/tessork_session.h"

namespace tessork_test {
namespace {

// The strings come from the factory's descriptor, which can be read without creating a plug-in;
// the last two checks turn to the session's own instance. The load error is asserted first because
// the entry and the factory are dereferenced right after it.
TEST(Descriptor, NamesTessorkExactly) {
  Session s;
  ASSERT_EQ(s.library.error(), "");
  const clap_plugin_entry_t* entry = s.library.entry();
  EXPECT_EQ(entry->clap_version.major, 1u);
  EXPECT_EQ(entry->clap_version.minor, 2u);
  EXPECT_EQ(entry->clap_version.revision, 2u);
  const auto* factory = s.library.factory();
  ASSERT_EQ(factory->get_plugin_count(factory), 1u);
  const clap_plugin_descriptor_t* d = factory->get_plugin_descriptor(factory, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->id, "com.drovemill.harmonic.tessork");  // hosts key saved projects on it
  EXPECT_STREQ(d->name, "Tessork");
  EXPECT_STREQ(d->vendor, "Drovemill");
  EXPECT_STREQ(d->url, "");
  EXPECT_EQ(d->manual_url, nullptr);
  EXPECT_EQ(d->support_url, nullptr);
  EXPECT_STREQ(d->version, TESSORK_VERSION);  // the project's version, set in CMakeLists.txt
  EXPECT_STREQ(
      d->description,
      "Upward and downward compression in bands set by harmonic number, the same on every note");
  // The list ends with a null pointer instead of carrying a length. Comparing whole vectors fixes
  // both content and order, so adding, dropping or moving a feature fails here.
  std::vector<std::string> features;
  for (auto f = d->features; *f != nullptr; ++f) features.emplace_back(*f);
  EXPECT_EQ(features, (std::vector<std::string>{"audio-effect", "compressor", "stereo", "mono"}));
  ASSERT_NE(s.plugin.plugin(), nullptr);
  EXPECT_EQ(s.plugin.plugin()->desc, d) << "the instance answers with the factory's descriptor";
}

// The editor embeds into the system's own windows only: X11 on Linux, Win32 on Windows; a host
// asking for another API, or for a floating window, is refused before anything is made.
TEST(Gui, EmbedsIntoTheSystemsOwnWindowsOnly) {
#ifdef _WIN32
  // The refused name is a real CLAP window API of another platform, so the test shows that a valid
  // but foreign API is turned down, not just an unknown string.
  const char* ours = CLAP_WINDOW_API_WIN32;
  const char* other = CLAP_WINDOW_API_X11;
#else
  const char* ours = CLAP_WINDOW_API_X11;
  const char* other = CLAP_WINDOW_API_WIN32;
#endif
  Session s;
  const clap_plugin_gui_t* gui = s.plugin.ext().gui;
  const clap_plugin_t* p = s.plugin.plugin();
  ASSERT_NE(gui, nullptr);
  EXPECT_TRUE(gui->is_api_supported(p, ours, false));
  EXPECT_FALSE(gui->is_api_supported(p, ours, true));
  EXPECT_FALSE(gui->is_api_supported(p, other, false));
  // Both variables start with the opposite of the expected answer, so a call that returns true
  // without writing its outputs still fails below.
  const char* preferred = nullptr;
  bool floating = true;
  ASSERT_TRUE(gui->get_preferred_api(p, &preferred, &floating));
  EXPECT_STREQ(preferred, ours);
  EXPECT_FALSE(floating);
  // Each call differs from the accepted combination in one argument, first the API and then the
  // floating flag, so a failure points at one cause. As both are refused, there is no editor to
  // destroy.
  EXPECT_FALSE(gui->create(p, other, false));
  EXPECT_FALSE(gui->create(p, ours, true));
}

// The loop selects each configuration and then reads the ports under it. It ends with Mono
// selected, and the activation checks after it depend on that.
TEST(AudioConfigs, StereoThenMonoEachSelectableWhileInactive) {
  Session s;
  const auto* configs = s.plugin.ext().configs;
  const auto* ports = s.plugin.ext().audio_ports;
  const clap_plugin_t* p = s.plugin.plugin();
  ASSERT_NE(configs, nullptr);
  ASSERT_NE(ports, nullptr);
  ASSERT_EQ(configs->count(p), 2u);
  struct Row {
    const char* name;
    std::uint32_t channels;
    const char* type;
  };
  // Row order matters: the index is the position asked for and also the expected config id, 0 for
  // Stereo and 1 for Mono.
  const std::array<Row, 2> rows = {{{"Stereo", 2, CLAP_PORT_STEREO}, {"Mono", 1, CLAP_PORT_MONO}}};
  for (std::uint32_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.name);
    clap_audio_ports_config_t c{};
    ASSERT_TRUE(configs->get(p, i, &c));
    EXPECT_EQ(c.id, i);
    EXPECT_STREQ(c.name, row.name);
    EXPECT_EQ(c.input_port_count, 1u);
    EXPECT_EQ(c.output_port_count, 1u);
    EXPECT_TRUE(c.has_main_input);
    EXPECT_EQ(c.main_input_channel_count, row.channels);
    EXPECT_STREQ(c.main_input_port_type, row.type);
    EXPECT_TRUE(c.has_main_output);
    EXPECT_EQ(c.main_output_channel_count, row.channels);
    EXPECT_STREQ(c.main_output_port_type, row.type);

    // Select before querying the ports, because they describe the current configuration. Without
    // this call the Mono pass would still be reading the ports of the Stereo one.
    ASSERT_TRUE(configs->select(p, c.id));
    for (const bool is_input : {true, false}) {
      SCOPED_TRACE(is_input ? "input" : "output");
      ASSERT_EQ(ports->count(p, is_input), 1u);
      clap_audio_port_info_t info{};
      ASSERT_TRUE(ports->get(p, 0, is_input, &info));
      EXPECT_EQ(info.id, 0u);
      EXPECT_STREQ(info.name, is_input ? "Input" : "Output");
      // Equality instead of a bit test, so any further flag on the port fails too.
      EXPECT_EQ(info.flags, CLAP_AUDIO_PORT_IS_MAIN);
      EXPECT_EQ(info.channel_count, row.channels);
      EXPECT_STREQ(info.port_type, row.type);
      // The pair field holds the id of a port in the opposite direction. Both ports have id 0, so
      // 0 here is a real partner and not an empty value.
      EXPECT_EQ(info.in_place_pair, 0u) << "processed in place: each port names the other";
      EXPECT_FALSE(ports->get(p, 1, is_input, &info)) << "no sidechain or auxiliary port";
    }
    EXPECT_EQ(clap_test::check_audio_ports(s.plugin), std::vector<std::string>{});
  }
  // With ids 0 and 1 in use, 2 is the first value past the end, both as an index and as an id.
  clap_audio_ports_config_t c{};
  EXPECT_FALSE(configs->get(p, 2, &c));
  EXPECT_FALSE(configs->select(p, 2));

  ASSERT_TRUE(s.plugin.activate(48000, 1, 64));
  EXPECT_FALSE(configs->select(p, 0)) << "the layout is frozen while active";
  // Reading the port again shows that the refused select left nothing half changed: still Mono's 1
  // channel, not Stereo's 2.
  clap_audio_port_info_t info{};
  ASSERT_TRUE(ports->get(p, 0, true, &info));
  EXPECT_EQ(info.channel_count, 1u);
  s.plugin.deactivate();
  // The same call that was refused while active now succeeds, so the refusal came from the active
  // state and not from the id.
  EXPECT_TRUE(configs->select(p, 0));
  EXPECT_EQ(s.host.errors(), std::vector<std::string>{});
}

// The input count is 1 and the output count 0, so the two failing lookups at the end use the first
// index past each: 1 for input, 0 for output.
TEST(NotePorts, OneNoteInputOfBothDialectsPreferringClap) {
  Session s;
  const auto* notes = s.plugin.ext().note_ports;
  const clap_plugin_t* p = s.plugin.plugin();
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->count(p, true), 1u);
  EXPECT_EQ(notes->count(p, false), 0u);
  clap_note_port_info_t info{};
  ASSERT_TRUE(notes->get(p, 0, true, &info));
  EXPECT_EQ(info.id, 0u);
  EXPECT_STREQ(info.name, "Note Input");
  // Exact equality of the combined bits: a port that also announced another dialect, such as MPE,
  // would fail.
  EXPECT_EQ(info.supported_dialects, CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI);
  EXPECT_EQ(info.preferred_dialect, CLAP_NOTE_DIALECT_CLAP);
  EXPECT_FALSE(notes->get(p, 1, true, &info));
  EXPECT_FALSE(notes->get(p, 0, false, &info));
}

// The first page holds the MAIN view's six knobs, Bypass and Pitch source; the pages together
// reach every parameter; unused slots are CLAP_INVALID_ID and come only after the used ones.
TEST(RemoteControls, FirstPageIsTheMainControlsAndPagesReachEveryParameter) {
  Session s;
  const auto* pages = s.plugin.ext().remote_controls;
  const clap_plugin_t* p = s.plugin.plugin();
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(p->get_extension(p, CLAP_EXT_REMOTE_CONTROLS_COMPAT), pages) << "the draft id too";
  EXPECT_EQ(clap_test::check_remote_pages(s.plugin), std::vector<std::string>{});

  clap_remote_controls_page_t first{};
  ASSERT_TRUE(pages->get(p, 0, &first));
  // Listed in slot order. The eight names fill a whole CLAP remote page, so the first page has no
  // unused slot.
  const std::array<const char*, 8> main = {"drive", "depth",  "upward", "downward",
                                           "time",  "output", "bypass", "source"};
  for (std::size_t slot = 0; slot < main.size(); ++slot) {
    EXPECT_EQ(first.param_ids[slot], id_of(main[slot]))
        << "slot " << slot << " should be " << main[slot];
  }

  // Being a set, it counts a parameter once even if several pages carry it; repeats across pages
  // are therefore accepted here.
  std::set<clap_id> reached;
  const std::uint32_t count = pages->count(p);
  for (std::uint32_t i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    clap_remote_controls_page_t page{};
    ASSERT_TRUE(pages->get(p, i, &page));
    // Reset for each page, since a page may end in unused slots and the next start with used ones.
    // Slots of A, B, unused pass; A, unused, B fails at B.
    bool unused_seen = false;
    for (const clap_id id : page.param_ids) {
      if (id == CLAP_INVALID_ID) {
        unused_seen = true;
        continue;
      }
      EXPECT_FALSE(unused_seen) << "a used slot after an unused one";
      reached.insert(id);
    }
  }
  clap_remote_controls_page_t page{};
  EXPECT_FALSE(pages->get(p, count, &page));
  std::set<clap_id> all;
  for (const auto& info : s.plugin.param_infos()) all.insert(info.id);
  // Equality checks both directions: a parameter on no page fails, and so does a page slot whose
  // id is not a parameter.
  EXPECT_EQ(reached, all);
}

}  // namespace
}  // namespace tessork_test
