// Two copies of Tessork.clap in one process, as a host has them when a user keeps two plug-in
// folders: each file carries its own static C++ runtime and its own state, and neither may see the
// other's. They run block by block in turns, at different rates and settings, and each must give
// exactly what a lone instance gives; the first goes while the second runs on, leaving nothing of
// itself behind; and each restores the other's saved state.
#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "tests/support/tessork_session.h"

namespace tessork_test {
namespace {

struct Setting {
  double sample_rate;
  std::array<std::pair<const char*, double>, 5> values;
};

// Apart on everything a shared global could carry: rate, pitch source, band gains, dynamics.
const Setting kFirst = {
    48000.0,
    {{{"source", 2.0}, {"note", 28.0}, {"depth", 100.0}, {"gain-1", 9.0}, {"gain-3", -9.0}}}};
const Setting kSecond = {
    44100.0,
    {{{"source", 0.0}, {"depth", 30.0}, {"time", 250.0}, {"drive", 6.0}, {"gain-2", -6.0}}}};

constexpr std::uint32_t kBlock = 256;

// Four bass notes swelling from quiet to loud, so both compression directions act; the second
// channel carries noise as well.
Signal bassline() {
  constexpr std::size_t kNote = 30000;
  Signal signal(2);
  for (const double hz : {41.2, 55.0, 73.4, 49.0}) {
    const std::vector<float> tone = saw(kNote, hz, 48000.0, 1.0f);
    for (std::size_t i = 0; i < kNote; ++i) {
      const float swell = 0.02f + 0.5f * static_cast<float>(i) / kNote;
      signal[0].push_back(swell * tone[i]);
    }
  }
  const Signal hiss = noise(1, signal[0].size(), 0.05f, 7);
  for (std::size_t i = 0; i < signal[0].size(); ++i)
    signal[1].push_back(0.7f * signal[0][i] + hiss[0][i]);
  return signal;
}

// One instance of the plug-in in the file at `path`, with a host of its own.
struct Copy {
  explicit Copy(const std::string& path) : library(path) {}
  clap_test::PluginLibrary library;
  clap_test::TestHost host;
  clap_test::PluginUnderTest plugin{library, host};
};

void apply(clap_test::PluginUnderTest& plugin, const Setting& setting) {
  InputEvents events;
  for (const auto& [id, value] : setting.values) events.param_value(0, id_of(id), value);
  plugin.flush(events);
}

bool start(clap_test::PluginUnderTest& plugin, const Setting& setting) {
  return plugin.activate(setting.sample_rate, 1, kBlock) && plugin.start_processing();
}

// Plays a signal through a started plug-in one block per step, so two can take turns.
class Player {
 public:
  Player(clap_test::PluginUnderTest& plugin, const Signal& input)
      : plugin_(plugin),
        input_(input),
        out_(input.size(), std::vector<float>(input[0].size())),
        block_(static_cast<std::uint32_t>(input.size()), kBlock, false) {}

  bool done() const { return position_ == input_[0].size(); }
  std::size_t position() const { return position_; }
  const Signal& out() const { return out_; }
  // Of the first block whose host-side checks failed.
  const std::vector<std::string>& errors() const { return errors_; }

  void step() {
    const auto frames =
        static_cast<std::uint32_t>(std::min<std::size_t>(kBlock, input_[0].size() - position_));
    for (std::uint32_t c = 0; c < block_.channels(); ++c)
      std::copy_n(input_[c].begin() + position_, frames, block_.input(c));
    auto result = plugin_.process(block_, frames, no_events_);
    if (!result.errors.empty() && errors_.empty()) errors_ = std::move(result.errors);
    for (std::uint32_t c = 0; c < block_.channels(); ++c)
      std::copy_n(block_.output(c), frames, out_[c].begin() + position_);
    position_ += frames;
  }

 private:
  clap_test::PluginUnderTest& plugin_;
  const Signal& input_;
  Signal out_;
  AudioBlock block_;
  const InputEvents no_events_;
  std::size_t position_ = 0;
  std::vector<std::string> errors_;
};

struct Alone {
  Signal out;
  std::string state;
};

// What the built file gives with `setting` when nothing else is loaded.
Alone alone(const Setting& setting, const Signal& input) {
  Copy lone(TESSORK_CLAP_PATH);
  apply(lone.plugin, setting);
  Alone result{{}, lone.plugin.save().value_or("")};
  EXPECT_TRUE(start(lone.plugin, setting));
  Player player(lone.plugin, input);
  while (!player.done()) player.step();
  EXPECT_EQ(player.errors(), std::vector<std::string>{});
  result.out = player.out();
  return result;
}

Signal head(const Signal& signal, std::size_t frames) {
  Signal part;
  for (const auto& channel : signal) part.emplace_back(channel.begin(), channel.begin() + frames);
  return part;
}

// Two files map as two libraries; the same file opened twice would be one, sharing everything.
testing::AssertionResult two_libraries(const Copy& a, const Copy& b) {
  if (!a.library.error().empty()) return testing::AssertionFailure() << a.library.error();
  if (!b.library.error().empty()) return testing::AssertionFailure() << b.library.error();
  if (&a.library.library()->entry() == &b.library.library()->entry())
    return testing::AssertionFailure() << "both files share one clap_entry";
  return testing::AssertionSuccess();
}

bool still_loaded(const char* path) {
  void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle);
  return handle != nullptr;
}

class TwoCopies : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(TESSORK_CLAP_PATH, second_path_,
                               std::filesystem::copy_options::overwrite_existing);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove(second_path_, ignored);
  }

  // Another name in another folder, as a second plug-in folder holds it.
  const std::filesystem::path second_path_ =
      std::filesystem::temp_directory_path() /
      ("TessorkSecondCopy-" + std::to_string(getpid()) + ".clap");
  const Signal input_ = bassline();
};

TEST_F(TwoCopies, InTurnsEachGivesWhatItGivesAlone) {
  const Alone first_alone = alone(kFirst, input_);
  const Alone second_alone = alone(kSecond, input_);
  ASSERT_FALSE(identical(first_alone.out, second_alone.out)) << "a shared global would not show";

  auto first = std::make_unique<Copy>(TESSORK_CLAP_PATH);
  Copy second(second_path_.string());
  ASSERT_TRUE(two_libraries(*first, second));
  apply(first->plugin, kFirst);
  apply(second.plugin, kSecond);
  ASSERT_TRUE(start(first->plugin, kFirst));
  ASSERT_TRUE(start(second.plugin, kSecond));

  Signal first_out;
  {
    Player a(first->plugin, input_);
    Player b(second.plugin, input_);
    while (a.position() < input_[0].size() / 2) {
      a.step();
      b.step();
    }
    EXPECT_EQ(first->plugin.save(), first_alone.state);
    EXPECT_EQ(second.plugin.save(), second_alone.state);
    EXPECT_EQ(a.errors(), std::vector<std::string>{});
    EXPECT_EQ(first->host.errors(), std::vector<std::string>{});
    first_out = head(a.out(), a.position());
    EXPECT_TRUE(identical(first_out, head(first_alone.out, a.position())));

    // The first copy goes while the second plays on: the second must need nothing of it, and no
    // symbol of the first's runtime may have pinned it in memory for the other.
    first.reset();
    EXPECT_FALSE(still_loaded(TESSORK_CLAP_PATH));
    while (!b.done()) b.step();
    EXPECT_EQ(b.errors(), std::vector<std::string>{});
    EXPECT_TRUE(identical(b.out(), second_alone.out));
  }
  EXPECT_EQ(second.plugin.save(), second_alone.state);
  EXPECT_EQ(second.host.errors(), std::vector<std::string>{});
}

TEST_F(TwoCopies, EachRestoresTheOthersState) {
  const Alone first_alone = alone(kFirst, input_);
  const Alone second_alone = alone(kSecond, input_);
  ASSERT_NE(first_alone.state, second_alone.state);

  Copy first(TESSORK_CLAP_PATH);
  Copy second(second_path_.string());
  ASSERT_TRUE(two_libraries(first, second));
  apply(first.plugin, kFirst);
  apply(second.plugin, kSecond);
  EXPECT_EQ(first.plugin.save(), first_alone.state);
  EXPECT_EQ(second.plugin.save(), second_alone.state);

  EXPECT_TRUE(first.plugin.load(second_alone.state));
  EXPECT_TRUE(second.plugin.load(first_alone.state));
  EXPECT_EQ(first.plugin.save(), second_alone.state);
  EXPECT_EQ(second.plugin.save(), first_alone.state);

  // Each now plays, in turns with the other, what the other played alone.
  ASSERT_TRUE(start(first.plugin, kSecond));
  ASSERT_TRUE(start(second.plugin, kFirst));
  Player a(first.plugin, input_);
  Player b(second.plugin, input_);
  while (!a.done()) {
    a.step();
    b.step();
  }
  EXPECT_EQ(a.errors(), std::vector<std::string>{});
  EXPECT_EQ(b.errors(), std::vector<std::string>{});
  EXPECT_TRUE(identical(a.out(), second_alone.out));
  EXPECT_TRUE(identical(b.out(), first_alone.out));
  EXPECT_EQ(first.host.errors(), std::vector<std::string>{});
  EXPECT_EQ(second.host.errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tessork_test
