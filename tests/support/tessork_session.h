// Tessork.clap as a host sees it: the built file opened with dlopen, one instance driven through
// the checking test host, and the few tools the whole-plug-in tests share: parameter ids, the
// state frame, test signals, a script of events at absolute sample times, a renderer that cuts a
// signal into host blocks, and a bit-exact comparison. [the test's main thread]
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/clap/tests/host/plugin_under_test.h"
#include "framework/params/param_id.h"

namespace tessork_test {

using clap_test::AudioBlock;
using clap_test::InputEvents;

// One vector per channel.
using Signal = std::vector<std::vector<float>>;

struct Session {
  explicit Session(clap_test::HostOptions options = {}) : host(options) {}

  // Selects the audio configuration (0 stereo, 1 mono), activates and starts processing.
  bool start(double sample_rate, std::uint32_t max_frames, std::uint32_t config = 0);
  // Sets parameters, in the host's value domain, through params.flush.
  void set(std::initializer_list<std::pair<const char*, double>> values);

  clap_test::PluginLibrary library{TESSORK_CLAP_PATH};
  clap_test::TestHost host;
  clap_test::PluginUnderTest plugin{library, host};
};

inline clap_id id_of(std::string_view text_id) {
  return fw::param_hash(text_id);
}

// The plug-in's text of a value; "<failed>" when it gives none.
std::string text_of(const Session& s, clap_id id, double value);

// The saved-state frame: an 8-byte little-endian length, then the text.
std::string framed(std::string_view body);

// Events at absolute sample times, kept in time order (events of one time in the order added);
// fill hands each to the block that holds it, at its offset there. `Events` is one block's events
// in a format's own kind.
template <typename Events>
class TimedScript {
 public:
  using Add = std::function<void(Events& events, std::uint32_t offset)>;

  void at(std::uint32_t time, Add add) {
    const auto later =
        std::upper_bound(entries_.begin(), entries_.end(), time,
                         [](std::uint32_t t, const Entry& entry) { return t < entry.time; });
    entries_.insert(later, {time, std::move(add)});
  }

  void fill(Events& events, std::uint32_t start, std::uint32_t frames) const {
    for (const auto& entry : entries_) {
      if (entry.time >= start && entry.time - start < frames) entry.add(events, entry.time - start);
    }
  }

 private:
  struct Entry {
    std::uint32_t time;
    Add add;
  };
  std::vector<Entry> entries_;
};

// A script of CLAP events.
class Script : public TimedScript<InputEvents> {
 public:
  void note(std::uint16_t type, std::uint32_t time, std::int16_t key, double velocity = 1.0,
            std::int16_t port = 0, std::uint16_t space = 0);
  void midi(std::uint32_t time, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2);
  void param(std::uint32_t time, const char* id, double value);
  void param_mod(std::uint32_t time, const char* id, double amount);
};

struct Rendered {
  Signal out;
  std::vector<std::string> errors;  // of the first block whose host-side checks failed
};

// Cuts `input` into consecutive blocks whose sizes cycle through `sizes` and keeps what each block
// leaves in its outputs; run(block, start, frames) processes one block, its input in place, and
// returns what its host-side checks found.
using RunBlock = std::function<std::vector<std::string>(AudioBlock& block, std::uint32_t start,
                                                        std::uint32_t frames)>;
Rendered render_blocks(const Signal& input, const std::vector<std::uint32_t>& sizes, bool in_place,
                       const RunBlock& run);

// Runs `input` through a started plug-in in consecutive blocks whose sizes cycle through `sizes`.
Rendered render(clap_test::PluginUnderTest& plugin, const Signal& input, const Script& script = {},
                const std::vector<std::uint32_t>& sizes = {256}, bool in_place = false);

// Seeded white noise, uniform in ±amplitude, independent per channel.
Signal noise(std::uint32_t channels, std::size_t frames, float amplitude, std::uint32_t seed);

// A naive sawtooth: a tone with every harmonic, so the detector finds its pitch and the bands
// have something to split.
std::vector<float> saw(std::size_t frames, double hz, double sample_rate, float amplitude);

// Bit for bit the same samples; otherwise where they first part.
testing::AssertionResult identical(const std::vector<float>& a, const std::vector<float>& b);
testing::AssertionResult identical(const Signal& a, const Signal& b);

}  // namespace tessork_test
