// Tessork.vst3's saved state against Tessork.clap's: the same bytes from both formats, a state of
// either loaded into the other playing what the other played, round trips through the streams
// hosts hand over, what a bad or broken stream leaves behind (nothing), and the controller's half
// of the host's restore sequence.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/vst3_session.h"

namespace tessork_test {
namespace {

using vst3_hosting::MemoryStream;
using vst3_hosting::StreamOptions;

using Values = std::vector<std::pair<const char*, double>>;

// Every parameter away from its default, as CLAP values.
const Values kDonor = {{"source", 1.0}, {"note", 29.0},   {"scale", 2.0},   {"bends", 1.0},
                       {"depth", 0.75}, {"time", 0.3},    {"upward", 0.6},  {"downward", 0.4},
                       {"drive", 0.35}, {"gain-1", 0.6},  {"gain-2", 0.45}, {"gain-3", 0.8},
                       {"gain-4", 0.1}, {"smooth", 0.25}, {"gate", 0.2},    {"output", 0.55},
                       {"low", 1.0},    {"mid", 3.0},     {"high", 20.0},   {"snap", 1.0},
                       {"bypass", 1.0}};
// Another setting, bypass off so the engine is heard.
const Values kOther = {{"source", 2.0}, {"note", 40.0},  {"depth", 1.0},
                       {"drive", 0.7},  {"gain-2", 0.2}, {"high", 30.0}};

void set_clap(Session& s, const Values& values) {
  for (const auto& [id, value] : values) s.set({{id, value}});
}

void set_vst3(Vst3Session& s, const Values& values) {
  for (const auto& [id, value] : values) s.set({{id, value}});
}

std::vector<double> values_of(const Vst3PluginUnderTest& plugin) {
  std::vector<double> values;
  for (const auto& info : plugin.param_infos()) values.push_back(plugin.value(info.id));
  return values;
}

TEST(Vst3State, BothFormatsWriteTheSameBytes) {
  Session clap;
  Vst3Session s;
  const auto fresh = clap.plugin.save();
  ASSERT_TRUE(fresh);
  EXPECT_EQ(s.plugin.save(), fresh) << "fresh instances";

  set_clap(clap, kDonor);
  set_vst3(s, kDonor);
  const auto donor = clap.plugin.save();
  ASSERT_TRUE(donor);
  EXPECT_NE(donor, fresh);
  EXPECT_EQ(s.plugin.save(), donor) << "set through the controller";

  // The same values through a parameter flush of a processing instance.
  Vst3Session queued;
  ASSERT_TRUE(queued.start(48000, 512));
  auto events = std::make_unique<Vst3Events>();
  for (const auto& [id, value] : kDonor) {
    events->params.add(id_of(id), 0, normalized_of(info_of(queued.plugin, id_of(id)), value));
  }
  ASSERT_EQ(queued.plugin.flush(*events), vst3::kResultOk);
  EXPECT_EQ(queued.plugin.save(), donor) << "set through a parameter queue";
  EXPECT_EQ(s.plugin.errors(), std::vector<std::string>{});
}

// A state saved by one format, loaded into the other, makes it play what the first played, bit
// for bit; loaded while both process as well as before.
TEST(Vst3State, AStateOfEitherFormatPlaysTheSameInTheOther) {
  const Signal input = noise(2, 12000, 0.3f, 121);
  for (const bool while_processing : {false, true}) {
    SCOPED_TRACE(while_processing ? "loaded while processing" : "loaded before processing");
    Session clap_donor;
    set_clap(clap_donor, kOther);
    const auto clap_state = clap_donor.plugin.save();
    ASSERT_TRUE(clap_donor.start(48000, 512));
    const Rendered clap_played = render(clap_donor.plugin, input, {}, {512});

    Vst3Session vst3_donor;
    set_vst3(vst3_donor, kDonor);
    const auto vst3_state = vst3_donor.plugin.save();
    ASSERT_TRUE(vst3_donor.start(48000, 512));
    const Rendered vst3_played = render(vst3_donor.plugin, input, {}, {512});
    ASSERT_TRUE(clap_state && vst3_state);
    ASSERT_FALSE(identical(clap_played.out, vst3_played.out)) << "the two settings differ";

    Vst3Session vst3_taker;
    Session clap_taker;
    if (while_processing) {
      ASSERT_TRUE(vst3_taker.start(48000, 512));
      ASSERT_TRUE(clap_taker.start(48000, 512));
      ASSERT_EQ(render(vst3_taker.plugin, noise(2, 4096, 0.3f, 122), {}, {512}).errors,
                std::vector<std::string>{});
      ASSERT_EQ(render(clap_taker.plugin, noise(2, 4096, 0.3f, 122), {}, {512}).errors,
                std::vector<std::string>{});
    }
    EXPECT_EQ(vst3_taker.plugin.load(*clap_state), vst3::kResultOk);
    EXPECT_TRUE(clap_taker.plugin.load(*vst3_state));
    EXPECT_EQ(vst3_taker.plugin.save(), clap_state);
    EXPECT_EQ(clap_taker.plugin.save(), vst3_state);
    if (!while_processing) {
      ASSERT_TRUE(vst3_taker.start(48000, 512));
      ASSERT_TRUE(clap_taker.start(48000, 512));
    }
    const Rendered vst3_plays = render(vst3_taker.plugin, input, {}, {512});
    const Rendered clap_plays = render(clap_taker.plugin, input, {}, {512});
    EXPECT_EQ(vst3_plays.errors, std::vector<std::string>{});
    EXPECT_EQ(clap_plays.errors, std::vector<std::string>{});
    EXPECT_TRUE(identical(vst3_plays.out, clap_played.out)) << input[0].size() << " frames";
    EXPECT_TRUE(identical(clap_plays.out, vst3_played.out)) << input[0].size() << " frames";
    for (const auto& call : vst3_taker.plugin.handler().calls()) {
      EXPECT_NE(call.kind, vst3_hosting::HandlerCall::Kind::RestartComponent)
          << "a state never changes the latency";
    }
    EXPECT_EQ(clap_taker.host.errors(), std::vector<std::string>{});
  }
}

TEST(Vst3State, RoundTripsThroughShortMovesAndStreamsThatCannotSeek) {
  struct Row {
    const char* name;
    StreamOptions options;
  };
  const std::array<Row, 4> rows = {{
      {"whole", {}},
      {"one byte a call", {.chunk = 1}},
      {"17 bytes a call", {.chunk = 17}},
      {"no seeking", {.chunk = 5, .seekable = false}},
  }};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Vst3Session donor;
    set_vst3(donor, kDonor);
    donor.set({{"drive", 0.123456789}, {"time", 0.987654321}});  // floats with long texts
    const auto saved = donor.plugin.save(row.options);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved, donor.plugin.save());
    Vst3Session fresh;
    EXPECT_EQ(fresh.plugin.load(*saved, row.options), vst3::kResultOk);
    EXPECT_EQ(values_of(fresh.plugin), values_of(donor.plugin));
    EXPECT_EQ(fresh.plugin.value(id_of("bypass")), 1.0) << "bypass persists";
    EXPECT_EQ(fresh.plugin.save(row.options), saved);
    EXPECT_EQ(fresh.plugin.errors(), std::vector<std::string>{});
  }
}

// A state that cannot be read whole and valid fails the call and changes nothing: not the saved
// bytes, not a parameter value. A good state read in short moves is the control.
TEST(Vst3State, ABadOrBrokenStreamFailsAndChangesNothing) {
  Session clap;
  set_clap(clap, kDonor);
  const std::string donor = *clap.plugin.save();
  const std::string body = donor.substr(8);
  std::mt19937 rng(123);
  SCOPED_TRACE("seed 123");
  std::string garbage(1 << 20, '\0');
  for (auto& c : garbage) c = static_cast<char>(rng());
  const std::string nested = std::string(100000, '[') + std::string(100000, ']');

  struct Row {
    const char* name;
    std::string bytes;
    StreamOptions options;
    bool loads;
  };
  const std::array<Row, 13> rows = {{
      {"empty", "", {}, false},
      {"the frame alone", donor.substr(0, 8), {}, false},
      {"truncated", donor.substr(0, donor.size() / 2), {}, false},
      {"truncated, 7 bytes a call", donor.substr(0, donor.size() - 1), {.chunk = 7}, false},
      {"length beyond the text", std::string("\xff\xff\xff\x7f\0\0\0\0", 8) + body, {}, false},
      {"length of 2^63", std::string("\0\0\0\0\0\0\0\x80", 8) + body, {}, false},
      {"malformed JSON", framed(body.substr(0, body.size() - 1)), {}, false},
      {"JSON nested 100000 deep", framed(nested), {}, false},
      {"random bytes", garbage, {}, false},
      {"a stream that breaks part-way", donor, {.fail_after = donor.size() / 2}, false},
      {"a stream that breaks at once", donor, {.fail_after = 0}, false},
      {"the good state, one byte a call", donor, {.chunk = 1}, true},
      {"the good state, no seeking", donor, {.seekable = false}, true},
  }};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Vst3Session s;
    set_vst3(s, kOther);
    const auto before = s.plugin.save();
    const std::vector<double> values = values_of(s.plugin);
    ASSERT_TRUE(before);
    EXPECT_EQ(s.plugin.load(row.bytes, row.options),
              row.loads ? vst3::kResultOk : vst3::kResultFalse);
    EXPECT_EQ(s.plugin.save(), row.loads ? donor : *before);
    if (!row.loads) {
      EXPECT_EQ(values_of(s.plugin), values);
    }
    EXPECT_EQ(s.plugin.errors(), std::vector<std::string>{});
  }
}

// The host restores a project as component setState, controller setComponentState with the same
// bytes, controller setState with its own (empty) bytes. One object is both halves, so the second
// only checks what it is given: it changes nothing, whatever it holds.
TEST(Vst3State, TheControllersHalfTakesTheHostsRestoreSequence) {
  Session clap;
  set_clap(clap, kDonor);
  const std::string donor = *clap.plugin.save();
  set_clap(clap, kOther);
  const std::string other = *clap.plugin.save();

  Vst3Session s;
  vst3::IEditController* c = s.plugin.controller();
  ASSERT_EQ(s.plugin.load(donor), vst3::kResultOk);
  const std::vector<double> values = values_of(s.plugin);
  struct Row {
    const char* name;
    std::string bytes;
    vst3::tresult result;
  };
  const std::array<Row, 5> rows = {{
      {"the state just loaded", donor, vst3::kResultOk},
      {"another valid state", other, vst3::kResultOk},
      {"empty", "", vst3::kResultFalse},
      {"truncated", donor.substr(0, donor.size() - 10), vst3::kResultFalse},
      {"not a state", framed("{\"version\":"), vst3::kResultFalse},
  }};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MemoryStream stream(row.bytes, {.chunk = 3});
    EXPECT_EQ(c->setComponentState(&stream), row.result);
    EXPECT_EQ(stream.references(), 1u);
    EXPECT_EQ(s.plugin.save(), donor);
    EXPECT_EQ(values_of(s.plugin), values);
  }
  EXPECT_NE(c->setComponentState(nullptr), vst3::kResultOk);

  MemoryStream controller_state;
  EXPECT_EQ(c->getControllerState(&controller_state), vst3::kResultOk);
  EXPECT_EQ(controller_state.bytes(), "") << "everything lives in the component's state";
  MemoryStream empty;
  EXPECT_EQ(c->setControllerState(&empty), vst3::kResultOk);
  EXPECT_EQ(controller_state.references(), 1u);
  EXPECT_EQ(empty.references(), 1u);
  EXPECT_EQ(s.plugin.save(), donor);
  EXPECT_EQ(s.plugin.errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tessork_test
