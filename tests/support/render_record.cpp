/*
 * Renders a fixed bassline through the plug-in and keeps the result in a binary file that another
 * build can read back and compare. The score is synthesized into both the audio input and the note
 * events, and a take decides whether the notes are played with it. The file holds the magic, then
 * channels, frames and takes as 64-bit counts, then the input and each output, channel after
 * channel. Writer and reader must agree on that order, as nothing inside the file marks where a
 * signal starts.
 */
#include "tests/support/render_record.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace tessork_test {
namespace {

// Eight characters without a terminator, so sizeof is exactly the length in the file and the check
// has to be memcmp.
constexpr char kMagic[8] = {'T', 'S', 'K', 'R', 'E', 'N', 'D', '1'};
// Far more than a test renders; a damaged count must not ask for gigabytes.
constexpr std::uint64_t kMaxSamples = std::uint64_t{1} << 26;

void put(std::ofstream& out, std::uint64_t value) {
  unsigned char bytes[8];
  // Shifting fixes the byte order whatever the machine's own is: 300 is written as 0x2C, 0x01 and
  // six zeros.
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
  out.write(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

bool get(std::ifstream& in, std::uint64_t& value) {
  unsigned char bytes[8];
  if (!in.read(reinterpret_cast<char*>(bytes), sizeof(bytes))) return false;
  value = 0;
  for (int i = 0; i < 8; ++i) value |= std::uint64_t{bytes[i]} << (8 * i);
  return true;
}

void put_signal(std::ofstream& out, const Signal& signal) {
  for (const auto& channel : signal) {
    for (const float sample : channel) {
      // The float's bits are copied, not converted, so negative zero and NaN come back exactly as
      // rendered.
      std::uint32_t bits = 0;
      std::memcpy(&bits, &sample, sizeof(bits));
      const unsigned char bytes[4] = {
          static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
          static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
      out.write(reinterpret_cast<const char*>(bytes), sizeof(bytes));
    }
  }
}

bool get_signal(std::ifstream& in, std::size_t channels, std::size_t frames, Signal& signal) {
  // The full shape is allocated before reading, so the sizes must have been checked by then; after
  // a short read the rest stays zero.
  signal.assign(channels, std::vector<float>(frames));
  for (auto& channel : signal) {
    for (float& sample : channel) {
      unsigned char bytes[4];
      if (!in.read(reinterpret_cast<char*>(bytes), sizeof(bytes))) return false;
      const std::uint32_t bits = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                 std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
      std::memcpy(&sample, &bits, sizeof(sample));
    }
  }
  return true;
}

}  // namespace

const std::vector<dsp::test::BassNote>& bassline_score() {
  static const std::vector<dsp::test::BassNote> notes = {{0.05, 0.40, 33.0f, 33.0f, 0.9f},
                                                         {0.50, 0.50, 40.0f, 45.0f, 0.3f},
                                                         {1.10, 0.30, 28.0f, 28.0f, 1.0f, 0.2},
                                                         {1.45, 0.50, 52.0f, 52.0f, 0.6f}};
  return notes;
}

Signal bassline_input() {
  const std::vector<float> line =
      dsp::test::synthesize(bassline_score(), kBasslineRate, kBasslineSeconds).samples;
  std::vector<float> right(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) right[i] = -0.7f * line[i];
  return {line, right};
}

std::vector<dsp::test::NoteEvent> bassline_notes() {
  // The same score, rate and length as bassline_input, so the frame of an event matches the sample
  // where its note sounds in the audio.
  return dsp::test::synthesize(bassline_score(), kBasslineRate, kBasslineSeconds).events;
}

const std::vector<Take>& same_sound_takes() {
  static const std::vector<Take> takes = {
      {"audio", {{"depth", 100.0}, {"drive", 6.0}}, false},
      {"midi", {{"source", 1.0}, {"depth", 80.0}, {"gain-1", 9.0}, {"gain-3", -9.0}}, true},
      {"note", {{"source", 2.0}, {"note", 40.0}, {"depth", 60.0}}, false},
  };
  return takes;
}

Signal render_clap_take(const Take& take, const Signal& input,
                        const std::vector<std::uint32_t>& sizes) {
  Session s;
  EXPECT_TRUE(s.start(kBasslineRate, 512));
  // Each setting goes through its own flush before the first block is processed, so the whole
  // render runs with them.
  for (const auto& [id, value] : take.settings) s.set({{id, value}});
  Script script;
  if (take.notes) {
    for (const dsp::test::NoteEvent& e : bassline_notes()) {
      script.note(e.on ? CLAP_EVENT_NOTE_ON : CLAP_EVENT_NOTE_OFF,
                  static_cast<std::uint32_t>(e.frame), e.note);
    }
  }
  const Rendered out = render(s.plugin, input, script, sizes);
  // Failed checks are recorded under the take's name, but the output is still returned.
  EXPECT_EQ(out.errors, std::vector<std::string>{}) << take.name;
  EXPECT_EQ(s.host.errors(), std::vector<std::string>{}) << take.name;
  return out.out;
}

std::string write_render_record(const std::string& path, const RenderRecord& record) {
  const std::size_t channels = record.input.size();
  const std::size_t frames = channels == 0 ? 0 : record.input[0].size();
  // The header has room for one channel count and one frame count, so every signal must share
  // them. The check comes before the file is opened, and a rejected record leaves an existing file
  // untouched.
  const auto shaped = [&](const Signal& s) {
    return s.size() == channels &&
           std::all_of(s.begin(), s.end(), [&](const auto& c) { return c.size() == frames; });
  };
  if (!shaped(record.input) || !std::all_of(record.outputs.begin(), record.outputs.end(), shaped)) {
    return "every signal must have the input's channels and frames";
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(kMagic, sizeof(kMagic));
  put(out, channels);
  put(out, frames);
  put(out, record.outputs.size());
  put_signal(out, record.input);
  for (const Signal& output : record.outputs) put_signal(out, output);
  // Closing flushes, so a late write error shows in the stream state tested next; a failed open
  // also ends up there.
  out.close();
  return out ? "" : "cannot write the file";
}

ReadRecord read_render_record(const std::string& path) {
  ReadRecord read;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    read.error = "cannot open the file";
    return read;
  }
  char magic[sizeof(kMagic)] = {};
  std::uint64_t channels = 0, frames = 0, takes = 0;
  if (!in.read(magic, sizeof(magic)) || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0 ||
      !get(in, channels) || !get(in, frames) || !get(in, takes)) {
    read.error = "not a render record";
    return read;
  }
  if (channels == 0 || channels > 2 || frames > kMaxSamples || takes > 16) {
    read.error = "implausible sizes in the header";
    return read;
  }
  const auto ch = static_cast<std::size_t>(channels), n = static_cast<std::size_t>(frames);
  read.value.outputs.resize(static_cast<std::size_t>(takes));
  // `whole` stops the reading at the first short signal, leaving later outputs empty; callers must
  // look at `error` before using the value.
  bool whole = get_signal(in, ch, n, read.value.input);
  for (Signal& output : read.value.outputs) whole = whole && get_signal(in, ch, n, output);
  if (!whole) read.error = "the file ends before its samples do";
  return read;
}

Difference compare(const Signal& a, const Signal& b) {
  Difference d;
  // std::equal walks `b` as far as `a` goes, so the channel counts have to be compared first.
  const bool same_shape = a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                                             [](const auto& x, const auto& y) {
                                                               return x.size() == y.size();
                                                             });
  if (!same_shape) {
    for (const auto& channel : a) d.samples += channel.size();
    // Infinity sets a shape mismatch apart from a difference between finite samples.
    d.largest = INFINITY;
    return d;
  }
  for (std::size_t c = 0; c < a.size(); ++c) {
    for (std::size_t i = 0; i < a[c].size(); ++i) {
      // Bits are compared, not values: 0.0 against -0.0 counts as a difference while `largest`
      // stays 0.
      if (std::memcmp(&a[c][i], &b[c][i], sizeof(float)) == 0) continue;
      // True only at the first difference, and channels are walked one after the other: a
      // difference at frame 900 of channel 0 is reported before one at frame 10 of channel 1.
      if (d.samples++ == 0) {
        d.first_channel = c;
        d.first_frame = i;
      }
      d.largest = std::max(d.largest, std::fabs(double{a[c][i]} - double{b[c][i]}));
    }
  }
  return d;
}

}  // namespace tessork_test
