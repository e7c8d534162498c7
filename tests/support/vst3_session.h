// Tessork.vst3 for the whole-plug-in tests, beside Tessork.clap (tessork_session.h): a session on
// the built bundle, a script of VST3 events at absolute sample times, the renderer that plays it,
// how the two formats' parameter values map onto each other, and UTF-16 texts.
// [the test's main thread]
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "framework/vst3_host/module.h"
#include "tests/support/tessork_session.h"
#include "tests/support/vst3_plugin_under_test.h"

namespace tessork_test {

// The bundle loaded and one instance created and initialised. Going, it tears the instance down
// and fails the running test on whatever teardown finds wrong.
struct Vst3Session {
  explicit Vst3Session(const std::string& bundle = TESSORK_VST3_BUNDLE)
      : module(vst3_hosting::Module::load(bundle)), plugin(module.ok() ? &*module : nullptr) {}
  ~Vst3Session() { EXPECT_EQ(plugin.close(), std::vector<std::string>{}) << "teardown"; }
  Vst3Session(const Vst3Session&) = delete;
  Vst3Session& operator=(const Vst3Session&) = delete;

  bool start(double sample_rate, vst3::int32 max_frames, vst3::int32 channels = 2) {
    return plugin.start(sample_rate, max_frames, channels);
  }
  // Parameters by their CLAP values, as the controller takes them from a host.
  void set(std::initializer_list<std::pair<const char*, double>> clap_values);

  vst3_hosting::Result<vst3_hosting::Module> module;
  Vst3PluginUnderTest plugin;
};

// CLAP values run 0..1 for a float and 0..n for a parameter of n steps; VST3's normalised values
// run 0..1 for both, k / n for step k, and back by k = min(n, floor(v · (n + 1))).
double normalized_of(const vst3::ParameterInfo& info, double clap_value);
double clap_value_of(const vst3::ParameterInfo& info, double normalized);
// The info of `id`; a test failure and a blank info when there is none.
vst3::ParameterInfo info_of(const Vst3PluginUnderTest& plugin, vst3::ParamID id);

// A script of VST3 events: notes on the event bus (bus 0, channel 0, no note id) and points of
// parameter queues.
class Vst3Script : public TimedScript<Vst3Events> {
 public:
  void note_on(std::uint32_t time, std::int16_t pitch, float velocity = 1.0f);
  void note_off(std::uint32_t time, std::int16_t pitch);
  void param(std::uint32_t time, const char* id, double normalized);
};

// Runs `input` through a started plug-in in consecutive blocks whose sizes cycle through `sizes`.
Rendered render(Vst3PluginUnderTest& plugin, const Signal& input, const Vst3Script& script = {},
                const std::vector<std::uint32_t>& sizes = {256}, bool in_place = false);

// UTF-16 texts of the interfaces, NUL-terminated, and UTF-8.
std::string utf8(const vst3::char16* text);
std::u16string utf16(const std::string& text);
// The plug-in's text of a normalised value; "<failed>" when it gives none.
std::string text_of(const Vst3PluginUnderTest& plugin, vst3::ParamID id, double normalized);

}  // namespace tessork_test
