// The saved state of Tessork: its exact bytes, byte-identical round trips through any stream
// chunking, what each kind of bad or partial state restores, and loads while active.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/tessork_session.h"

namespace tessork_test {
namespace {

// "params" members in the order they are written, each with its JSON value.
using Members = std::vector<std::pair<std::string, std::string>>;

std::string state_body(const Members& params, std::string_view editor) {
  std::string body = R"({"version":")" TESSORK_VERSION R"(","params":{)";
  for (const auto& [id, value] : params) body += '"' + id + "\":" + value + ',';
  if (!params.empty()) body.pop_back();
  return body + R"(},"fields":{"editor":")" + std::string(editor) + R"("}})";
}

Members with(Members members, const std::string& id, const std::string& value) {
  for (auto& member : members) {
    if (member.first == id) {
      member.second = value;
      return members;
    }
  }
  members.emplace_back(id, value);
  return members;
}

constexpr const char* kDefaultEditor = R"({\"size\":[1040,650]})";

TEST(State, DefaultStateIsTheDocumentedText) {
  Session s;
  const std::string body =
      R"({"version":")" TESSORK_VERSION
      R"(","params":{"bends":{"bool":false},"bypass":{"bool":false},)"
      R"("depth":{"f32":50.0},"downward":{"f32":100.0},"drive":{"f32":0.0},"gain-1":{"f32":0.0},)"
      R"("gain-2":{"f32":0.0},"gain-3":{"f32":0.0},"gain-4":{"f32":0.0},"gate":{"f32":-42.0},)"
      R"("high":{"i32":16},"low":{"i32":1},"mid":{"i32":4},"note":{"i32":29},"output":{"f32":0.0},)"
      R"("scale":{"string":"free"},"smooth":{"f32":10.0},"snap":{"bool":false},)"
      R"("source":{"string":"audio"},"time":{"f32":100.0},"upward":{"f32":100.0}},)"
      R"("fields":{"editor":"{\"size\":[1040,650]}"}})";
  EXPECT_EQ(s.plugin.save(), framed(body));
}

// Every parameter away from its default, a window size that is not the default.
const Members kDonor = {
    {"bends", R"({"bool":true})"},
    {"bypass", R"({"bool":true})"},
    {"depth", R"({"f32":75.0})"},
    {"downward", R"({"f32":40.0})"},
    {"drive", R"({"f32":-6.5})"},
    {"gain-1", R"({"f32":3.0})"},
    {"gain-2", R"({"f32":-4.5})"},
    {"gain-3", R"({"f32":12.0})"},
    {"gain-4", R"({"f32":-24.0})"},
    {"gate", R"({"f32":-50.0})"},
    {"high", R"({"i32":20})"},
    {"low", R"({"i32":2})"},
    {"mid", R"({"i32":6})"},
    {"note", R"({"i32":41})"},
    {"output", R"({"f32":1.5})"},
    {"scale", R"({"string":"minor"})"},
    {"smooth", R"({"f32":25.0})"},
    {"snap", R"({"bool":true})"},
    {"source", R"({"string":"midi"})"},
    {"time", R"({"f32":250.0})"},
    {"upward", R"({"f32":60.0})"},
};
constexpr const char* kDonorEditor = R"({\"size\":[1500,900]})";

TEST(State, SaveLoadSaveIsByteIdenticalThroughAnyChunking) {
  for (const std::size_t chunk : {0, 1, 17, 23}) {
    SCOPED_TRACE(testing::Message() << "at most " << chunk << " bytes per call");
    Session donor;
    ASSERT_TRUE(donor.plugin.load(framed(state_body(kDonor, kDonorEditor))));
    donor.set({{"drive", 0.123456789}, {"time", 0.987654321}});  // floats with long texts
    const auto first = donor.plugin.save(chunk);
    ASSERT_TRUE(first);
    Session fresh;
    ASSERT_TRUE(fresh.plugin.load(*first, chunk));
    EXPECT_EQ(fresh.host.rescan_values, 1);
    for (const auto& info : donor.plugin.param_infos()) {
      EXPECT_EQ(fresh.plugin.value(info.id), donor.plugin.value(info.id)) << info.name;
    }
    EXPECT_EQ(fresh.plugin.save(chunk), first);
    EXPECT_EQ(fresh.host.errors(), std::vector<std::string>{});
  }
}

// A failed load changes nothing; a load that succeeds restores everything it can and leaves
// alone exactly what it must skip. The target starts away from both the defaults and the donor.
TEST(State, EachBadOrPartialStateRestoresExactlyWhatItMay) {
  std::mt19937 rng(3);
  SCOPED_TRACE("seed 3");
  std::string garbage(1 << 20, '\0');
  for (auto& c : garbage) c = static_cast<char>(rng());
  const std::string donor = state_body(kDonor, kDonorEditor);
  const std::string target_depth = R"({"f32":25.0})";
  const std::string target_scale = R"({"string":"major"})";

  struct Row {
    const char* name;
    std::string bytes;
    bool loads;
    std::string expected;  // the body saved after the attempt; empty: as before it
  };
  const std::array<Row, 13> rows = {{
      {"empty", "", false, ""},
      {"truncated", framed(donor).substr(0, donor.size() + 3), false, ""},
      {"length beyond the text", std::string("\xff\xff\xff\x7f\0\0\0\0", 8) + donor, false, ""},
      {"malformed JSON", framed(donor.substr(0, donor.size() - 1)), false, ""},
      {"random bytes", garbage, false, ""},
      {"depth stored as i32",
       framed(state_body(with(kDonor, "depth", R"({"i32":7})"), kDonorEditor)), true,
       state_body(with(kDonor, "depth", target_depth), kDonorEditor)},
      {"scale naming no variant",
       framed(state_body(with(kDonor, "scale", R"({"string":"lydian"})"), kDonorEditor)), true,
       state_body(with(kDonor, "scale", target_scale), kDonorEditor)},
      {"unknown parameter id",
       framed(state_body(with(kDonor, "ratio", R"({"f32":2.0})"), kDonorEditor)), true, donor},
      {"editor size of one side", framed(state_body(kDonor, R"({\"size\":[1500]})")), true,
       state_body(kDonor, kDefaultEditor)},
      {"editor field not JSON", framed(state_body(kDonor, "1500x900")), true,
       state_body(kDonor, kDefaultEditor)},
      {"source as a variant index",
       framed(state_body(with(kDonor, "source", R"({"i32":2})"), kDonorEditor)), true,
       state_body(with(kDonor, "source", R"({"string":"note"})"), kDonorEditor)},
      {"float not a number",
       framed(state_body(with(kDonor, "depth", R"({"f32":null})"), kDonorEditor)), true,
       state_body(with(kDonor, "depth", R"({"f32":null})"), kDonorEditor)},
      {"float outside its range",
       framed(state_body(with(kDonor, "depth", R"({"f32":500.0})"), kDonorEditor)), true,
       state_body(with(kDonor, "depth", R"({"f32":500.0})"), kDonorEditor)},
  }};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Session s;
    s.set({{"depth", 0.25}, {"scale", 2.0}});
    const auto before = s.plugin.save();
    ASSERT_TRUE(before);
    ASSERT_NE(before->find(R"("depth":)" + target_depth), std::string::npos);
    ASSERT_NE(before->find(R"("scale":)" + target_scale), std::string::npos);
    EXPECT_EQ(s.plugin.load(row.bytes, 23), row.loads);
    EXPECT_EQ(s.plugin.save(), row.expected.empty() ? *before : framed(row.expected));
    EXPECT_EQ(s.host.rescan_values, row.loads ? 1 : 0);
    EXPECT_EQ(s.host.errors(), std::vector<std::string>{});
  }
}

// A state holding Depth 500 % is kept as it is, shown to the host at the top of the range, and
// makes every settings record invalid: the re-initialisation after loading it while processing
// fails, so the running engine carries on with its last accepted settings, sample for sample as
// if nothing had been loaded, until the host sets a valid Depth.
TEST(State, OutOfRangeStateLoadedWhileProcessingKeepsTheRunningEngine) {
  const Signal before = noise(2, 4096, 0.3f, 21);
  const Signal after = noise(2, 8192, 0.3f, 22);
  const std::string bad = framed(
      state_body(with(with(kDonor, "depth", R"({"f32":500.0})"), "bypass", R"({"bool":false})"),
                 kDonorEditor));
  Session loaded;
  Session untouched;
  ASSERT_TRUE(loaded.start(48000, 512));
  ASSERT_TRUE(untouched.start(48000, 512));
  EXPECT_TRUE(identical(render(loaded.plugin, before).out, render(untouched.plugin, before).out));

  ASSERT_TRUE(loaded.plugin.load(bad));
  EXPECT_EQ(loaded.plugin.value(id_of("depth")), 1.0);
  EXPECT_NE(loaded.plugin.save()->find(R"("depth":{"f32":500.0})"), std::string::npos);
  const Rendered kept = render(loaded.plugin, after);
  EXPECT_EQ(kept.errors, std::vector<std::string>{});
  EXPECT_TRUE(identical(kept.out, render(untouched.plugin, after).out));

  Script valid_depth;
  valid_depth.param(0, "depth", 0.5);
  const Rendered taken = render(loaded.plugin, after, valid_depth);
  EXPECT_FALSE(identical(taken.out, render(untouched.plugin, after, valid_depth).out))
      << "the other loaded values now reach the engine";
  EXPECT_EQ(loaded.host.errors(), std::vector<std::string>{});
}

// A load while processing rebuilds and resets the engine: with Bypass on, the output is the input
// one latency late, and the delay line starts empty again right after the load. The latency is
// unchanged, so there is neither a restart request nor a latency.changed outside activate.
TEST(State, LoadWhileProcessingRebuildsTheEngineWithTheSameLatency) {
  constexpr std::uint32_t kLatency = 3224;  // at 48 kHz
  Session s;
  s.set({{"bypass", 1.0}});
  ASSERT_TRUE(s.start(48000, 1024));
  ASSERT_EQ(s.plugin.ext().latency->get(s.plugin.plugin()), kLatency);
  const Signal input = noise(2, 3 * kLatency, 0.5f, 31);
  ASSERT_EQ(render(s.plugin, input, {}, {1024}).errors, std::vector<std::string>{});

  ASSERT_TRUE(s.plugin.load(framed(state_body(kDonor, kDonorEditor))));  // Bypass on as well
  EXPECT_EQ(s.plugin.ext().latency->get(s.plugin.plugin()), kLatency);
  const Rendered out = render(s.plugin, input, {}, {1024});
  EXPECT_EQ(out.errors, std::vector<std::string>{});
  for (std::uint32_t c = 0; c < 2; ++c) {
    std::vector<float> expected(kLatency, 0.0f);
    expected.insert(expected.end(), input[c].begin(), input[c].end() - kLatency);
    EXPECT_TRUE(identical(out.out[c], expected)) << "channel " << c;
  }
  EXPECT_EQ(s.host.restart_requests, 0);
  EXPECT_EQ(s.host.latency_changes, 1) << "once, inside activate";
  EXPECT_EQ(s.host.errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tessork_test
