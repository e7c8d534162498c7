// Tessork.vst3 more than once in a process: two instances of one module processing at once on
// their own audio threads, the module loaded, used, unloaded and loaded again, and (on Linux) two
// copies of the bundle in two folders, each with its own static C++ runtime.
#ifndef _WIN32
#include <dlfcn.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/vst3_session.h"

namespace tessork_test {
namespace {

using vst3_hosting::Module;

constexpr double kRate = 48000.0;

// Every parameter re-sent every 10 samples at random values, notes on and off at random keys.
Vst3Script busy_script(const std::vector<vst3::ParameterInfo>& infos, std::uint32_t frames) {
  std::mt19937 rng(141);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  Vst3Script script;
  for (std::uint32_t t = 0; t < frames; t += 10) {
    for (const auto& info : infos) {
      const vst3::ParamID id = info.id;
      const double value = unit(rng);
      script.at(t, [=](Vst3Events& e, std::uint32_t offset) {
        e.params.add(id, static_cast<vst3::int32>(offset), value);
      });
    }
    const auto key = static_cast<std::int16_t>(rng() % 128);
    if (rng() % 2 == 0) {
      script.note_on(t, key);
    } else {
      script.note_off(t, key);
    }
  }
  return script;
}

Signal alone(const Signal& input) {
  Vst3Session lone;
  EXPECT_TRUE(lone.start(kRate, 512));
  const Rendered out = render(lone.plugin, input, {}, {512});
  EXPECT_EQ(out.errors, std::vector<std::string>{});
  return out.out;
}

// One fuzzed on its audio thread while the other plays plain noise on its own: the plain one
// comes out as an instance alone in the process does, and neither sees the other's values.
TEST(Vst3Instances, TwoOfOneModuleAtOnceAreIndependent) {
  constexpr std::uint32_t kFrames = 16384;
  const Signal input = noise(2, kFrames, 0.3f, 142);
  auto module = Module::load(TESSORK_VST3_BUNDLE);
  ASSERT_TRUE(module.ok()) << module.error();
  Vst3PluginUnderTest busy(&*module);
  Vst3PluginUnderTest plain(&*module);
  ASSERT_TRUE(busy.created() && plain.created());
  ASSERT_TRUE(busy.set(id_of("depth"), 0.9));
  EXPECT_EQ(plain.value(id_of("depth")), 0.5);
  EXPECT_NE(busy.save(), plain.save());
  ASSERT_TRUE(plain.set(id_of("depth"), 0.5));

  ASSERT_TRUE(busy.start(kRate, 512));
  ASSERT_TRUE(plain.start(kRate, 512));
  const Vst3Script fuzz = busy_script(busy.param_infos(), kFrames);
  Rendered busy_out;
  Rendered plain_out;
  busy.audio().post([&] { busy_out = render(busy, input, fuzz, {512}); });
  plain.audio().post([&] { plain_out = render(plain, input, {}, {512}); });
  busy.audio().wait();
  plain.audio().wait();
  EXPECT_EQ(busy_out.errors, std::vector<std::string>{});
  EXPECT_EQ(plain_out.errors, std::vector<std::string>{});
  EXPECT_TRUE(identical(plain_out.out, alone(input)));
  EXPECT_FALSE(identical(busy_out.out, plain_out.out));
  for (const auto& info : plain.param_infos()) {
    EXPECT_EQ(plain.value(info.id), info.defaultNormalizedValue) << utf8(info.title);
  }
  EXPECT_EQ(busy.close(), std::vector<std::string>{});
  EXPECT_EQ(plain.close(), std::vector<std::string>{});
}

#ifndef _WIN32
bool still_loaded(const std::string& path) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle);
  return handle != nullptr;
}
#endif

// Hosts unload a module they have scanned and load it again to use it; nothing of the first load
// may be left behind, or be missed, by the second.
TEST(Vst3Module, LoadedUsedUnloadedAndLoadedAgain) {
  const Signal input = noise(2, 8192, 0.3f, 143);
  Signal first;
  std::string state;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(testing::Message() << "load " << round + 1);
    std::string binary;
    {
      Vst3Session s;
      ASSERT_TRUE(s.module.ok()) << s.module.error();
      binary = s.module->binary_path();
      if (round > 0) {
        EXPECT_EQ(s.plugin.load(state), vst3::kResultOk);
      }
      s.set({{"source", 2.0}, {"depth", 0.8}});
      ASSERT_TRUE(s.start(kRate, 512));
      const Rendered out = render(s.plugin, input, {}, {512});
      EXPECT_EQ(out.errors, std::vector<std::string>{});
      if (round == 0) {
        first = out.out;
        state = *s.plugin.save();
      } else {
        EXPECT_TRUE(identical(out.out, first));
        EXPECT_EQ(s.plugin.save(), state);
      }
    }
#ifndef _WIN32
    EXPECT_FALSE(still_loaded(binary)) << "unloaded with its last reference";
#endif
  }
}

#ifndef _WIN32

// Two bundles of one name in two folders, as a user with two plug-in folders has them: two
// libraries, neither seeing the other's globals; the first unloads while the second plays on.
class Vst3TwoCopies : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_);
    std::filesystem::copy(TESSORK_VST3_BUNDLE, folder_ / "Tessork.vst3",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  const std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("TessorkVst3Copy-" + std::to_string(getpid()));
};

TEST_F(Vst3TwoCopies, InTurnsEachGivesWhatItGivesAloneAndOneUnloadsFirst) {
  const Signal input = noise(2, 16384, 0.3f, 144);
  const auto second_alone = [&input] {
    Vst3Session lone;
    lone.set({{"source", 2.0}, {"note", 10.0}, {"gain-1", 0.9}});
    EXPECT_TRUE(lone.start(44100, 256));
    return render(lone.plugin, input, {}, {256}).out;
  }();

  auto first = std::make_unique<Vst3Session>();
  Vst3Session second((folder_ / "Tessork.vst3").string());
  ASSERT_TRUE(first->module.ok() && second.module.ok()) << second.module.error();
  ASSERT_NE(first->module->factory(), second.module->factory()) << "one library, not two";
  second.set({{"source", 2.0}, {"note", 10.0}, {"gain-1", 0.9}});
  ASSERT_TRUE(first->start(kRate, 256));
  ASSERT_TRUE(second.start(44100, 256));

  const std::string first_binary = first->module->binary_path();
  AudioBlock a(2, 256, false);
  AudioBlock b(2, 256, false);
  Signal second_out(2, std::vector<float>(input[0].size()));
  for (std::size_t at = 0; at < input[0].size(); at += 256) {
    for (std::uint32_t c = 0; c < 2; ++c) {
      std::copy_n(input[c].begin() + static_cast<std::ptrdiff_t>(at), 256, a.input(c));
      std::copy_n(input[c].begin() + static_cast<std::ptrdiff_t>(at), 256, b.input(c));
    }
    if (first) {
      EXPECT_EQ(first->plugin.process(a, 256).errors, std::vector<std::string>{});
    }
    EXPECT_EQ(second.plugin.process(b, 256).errors, std::vector<std::string>{});
    for (std::uint32_t c = 0; c < 2; ++c)
      std::copy_n(b.output(c), 256, second_out[c].begin() + static_cast<std::ptrdiff_t>(at));
    if (at == input[0].size() / 2) {
      first.reset();
      EXPECT_FALSE(still_loaded(first_binary));
    }
  }
  EXPECT_TRUE(identical(second_out, second_alone));
}

#endif

}  // namespace
}  // namespace tessork_test
