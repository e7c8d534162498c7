/*
 * Starts a plug-in instance, feeds it signals and timed events in host-sized blocks, and compares
 * the samples that come out. A script stores its events as callbacks at absolute times; for each
 * block, render asks it for those that fall inside and passes them to the plug-in with the audio.
 * render_blocks does the cutting and joining and leaves the processing to a callback, so it isn't
 * tied to one plug-in format. A session has to be started before anything is rendered through it.
 */
#include "tests/support/tessork_session.h"

#include <algorithm>
#include <bit>
#include <random>

namespace tessork_test {

bool Session::start(double sample_rate, std::uint32_t max_frames, std::uint32_t config) {
  // The order matters: CLAP lets a configuration be selected only while the plug-in is inactive,
  // and processing can start only after activation. The first step that fails skips the rest.
  return plugin.ext().configs->select(plugin.plugin(), config) &&
         plugin.activate(sample_rate, 1, max_frames) && plugin.start_processing();
}

void Session::set(std::initializer_list<std::pair<const char*, double>> values) {
  InputEvents events;
  for (const auto& [id, value] : values) events.param_value(0, id_of(id), value);
  plugin.flush(events);
}

std::string text_of(const Session& s, clap_id id, double value) {
  // A "?" in the result means the plug-in reported success without writing any text.
  char text[CLAP_NAME_SIZE] = "?";
  if (!s.plugin.ext().params->value_to_text(s.plugin.plugin(), id, value, text, sizeof(text)))
    return "<failed>";
  return text;
}

std::string framed(std::string_view body) {
  std::string bytes(8, '\0');
  // Lowest byte first: a body of 300 bytes gets 0x2C, 0x01 and six zeros in front.
  for (std::size_t i = 0; i < 8; ++i) bytes[i] = static_cast<char>((body.size() >> (8 * i)) & 0xFF);
  return bytes.append(body);
}

void Script::note(std::uint16_t type, std::uint32_t time, std::int16_t key, double velocity,
                  std::int16_t port, std::uint16_t space) {
  at(time, [=](InputEvents& e, std::uint32_t offset) {
    e.note(type, offset, key, velocity, port, 0, space);
  });
}

void Script::midi(std::uint32_t time, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2) {
  at(time, [=](InputEvents& e, std::uint32_t offset) { e.midi(offset, b0, b1, b2); });
}

void Script::param(std::uint32_t time, const char* id, double value) {
  // The callback keeps the `id` pointer, not a copy of the text, and reads it only when a block is
  // filled, so the string must live as long as the script; literals do.
  at(time, [=](InputEvents& e, std::uint32_t offset) { e.param_value(offset, id_of(id), value); });
}

void Script::param_mod(std::uint32_t time, const char* id, double amount) {
  at(time, [=](InputEvents& e, std::uint32_t offset) { e.param_mod(offset, id_of(id), amount); });
}

Rendered render_blocks(const Signal& input, const std::vector<std::uint32_t>& sizes, bool in_place,
                       const RunBlock& run) {
  const auto channels = static_cast<std::uint32_t>(input.size());
  const std::size_t length = input.empty() ? 0 : input[0].size();
  Rendered rendered{Signal(channels, std::vector<float>(length, 0.0f)), {}};
  // One buffer, sized for the largest block, serves them all. `sizes` must not be empty and needs
  // a nonzero entry, or the loop would never advance.
  AudioBlock block(channels, *std::max_element(sizes.begin(), sizes.end()), in_place);
  std::size_t done = 0;
  for (std::size_t b = 0; done < length; ++b) {
    // The last block is cut to what is left: 1000 samples with sizes 256 and 300 run as 256, 300,
    // 256 and 188.
    const auto frames =
        static_cast<std::uint32_t>(std::min<std::size_t>(sizes[b % sizes.size()], length - done));
    for (std::uint32_t c = 0; c < channels; ++c)
      std::copy_n(input[c].begin() + done, frames, block.input(c));
    auto errors = run(block, static_cast<std::uint32_t>(done), frames);
    // Only the first failing block is reported, with its start; rendering goes on, so the output
    // keeps its full length.
    if (!errors.empty() && rendered.errors.empty()) {
      rendered.errors = std::move(errors);
      rendered.errors.push_back("in the block starting at sample " + std::to_string(done));
    }
    for (std::uint32_t c = 0; c < channels; ++c) {
      std::copy_n(block.output(c), frames, rendered.out[c].begin() + done);
    }
    done += frames;
  }
  return rendered;
}

Rendered render(clap_test::PluginUnderTest& plugin, const Signal& input, const Script& script,
                const std::vector<std::uint32_t>& sizes, bool in_place) {
  return render_blocks(input, sizes, in_place,
                       [&](AudioBlock& block, std::uint32_t start, std::uint32_t frames) {
                         // Built anew for each block, so no event is delivered twice.
                         InputEvents events;
                         script.fill(events, start, frames);
                         return plugin.process(block, frames, events).errors;
                       });
}

Signal noise(std::uint32_t channels, std::size_t frames, float amplitude, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> sample(-amplitude, amplitude);
  Signal signal(channels, std::vector<float>(frames));
  for (auto& channel : signal) {
    // One generator runs on through the channels, so they differ from each other while the same
    // seed repeats the whole signal.
    for (auto& x : channel) x = sample(rng);
  }
  return signal;
}

std::vector<float> saw(std::size_t frames, double hz, double sample_rate, float amplitude) {
  std::vector<float> out(frames);
  double phase = 0.0;
  for (auto& x : out) {
    x = amplitude * static_cast<float>(2.0 * phase - 1.0);
    phase += hz / sample_rate;
    // One subtraction is enough while `hz` is below the sample rate. At 12000 Hz, 48000 and
    // amplitude 1 the samples run -1, -0.5, 0, 0.5, then -1 again.
    if (phase >= 1.0) phase -= 1.0;
  }
  return out;
}

testing::AssertionResult identical(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != b.size()) {
    return testing::AssertionFailure() << "lengths " << a.size() << " and " << b.size();
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Comparing bits tells 0.0 from -0.0 and lets equal NaNs match, which == would not.
    if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) {
      return testing::AssertionFailure()
             << "first difference at sample " << i << ": " << a[i] << " and " << b[i];
    }
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult identical(const Signal& a, const Signal& b) {
  if (a.size() != b.size()) {
    return testing::AssertionFailure() << "channel counts " << a.size() << " and " << b.size();
  }
  for (std::size_t c = 0; c < a.size(); ++c) {
    if (auto same = identical(a[c], b[c]); !same) return same << " (channel " << c << ")";
  }
  return testing::AssertionSuccess();
}

}  // namespace tessork_test
