// Tessork.vst3 driven through the VST3 ABI by the strict test host (vst3_plugin_under_test.h)
// from a script of host actions: setupProcessing at odd and refused rates and block sizes, in
// stereo or mono; arrangements no host should ask for; activation and processing switched on and
// off; blocks of any length up to the maximum, none too, in and out of place, with hostile audio,
// silence flags, events and parameter queues; buffers with too few channels or none, or null
// channel pointers; flushes; values and texts through the controller; saves and mutated state
// loads through short, unseekable and breaking streams, and setComponentState.
// After every action: the host's checks are clean, getLatencySamples is what it was right after
// the last setupProcessing, the tail none or infinite, every parameter finite in 0..1. Rates from
// 8 kHz up are accepted, lower ones refused. A state the plug-in saved, at any save and at the
// end of every input, loads back and saves to the same bytes; a load that fails changes nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/fuzz_events.h"
#include "tests/support/fuzz_host.h"
#include "tests/support/hostile_audio.h"
#include "tests/support/state_mutation.h"
#include "tests/support/vst3_fuzz_events.h"
#include "tests/support/vst3_plugin_under_test.h"

namespace {

using namespace tessork_fuzz;
using tessork_test::Vst3PluginUnderTest;

vst3_hosting::StreamOptions stream_options(FuzzedDataProvider& in, std::size_t size) {
  vst3_hosting::StreamOptions options;
  options.chunk = in.ConsumeIntegralInRange<std::size_t>(0, 16);
  options.seekable = in.ConsumeBool();
  if (in.ConsumeIntegralInRange(0, 7) == 0)
    options.fail_after = in.ConsumeIntegralInRange<std::size_t>(0, size);
  return options;
}

class Driver {
 public:
  explicit Driver(const vst3_hosting::Module& module) : plugin_(&module) {
    require(plugin_.created(), "the plug-in was not created");
    params_ = plugin_.param_infos();
    check();
  }

  bool budget_left() const { return frames_ < kMaxFrames; }

  void step(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 12)) {
      case 0:
        setup(in);
        break;
      case 1:
        toggle_active();
        break;
      case 2:
        toggle_processing();
        break;
      case 3:
        arrange(in);
        break;
      case 4:
        hostile_buffers(in);
        break;
      case 5:
        flush(in);
        break;
      case 6:
        set_values(in);
        break;
      case 7:
        texts(in);
        break;
      case 8:
        round_trip(in);
        break;
      case 9:
        load_mutated(in);
        break;
      case 10:
        component_state(in);
        break;
      default:
        run_blocks(in);
        break;
    }
    check();
  }

  // Whatever state the script reached must survive a round trip; then the host's teardown.
  void finish() {
    round_trip(plugin_.save().value_or(""), {});
    check();
    require_clean(plugin_.close(), "teardown");
  }

 private:
  vst3::IAudioProcessor* processor() const { return plugin_.processor(); }
  vst3::IEditController* controller() const { return plugin_.controller(); }

  void setup(FuzzedDataProvider& in) {
    plugin_.stop();
    const double rate = in.PickValueInArray(kRates);
    const auto max = static_cast<vst3::int32>(in.PickValueInArray(kMaxBlock));
    const vst3::int32 channels = in.ConsumeBool() ? 2 : 1;
    const bool ok = plugin_.setup(rate, max, channels);
    require(!ok || rate >= kLowestRate, "setupProcessing accepted a rate below 8 kHz");
    // A loaded state may hold values outside their ranges, which no engine takes.
    require(ok || rate < kLowestRate || foreign_state_,
            "setupProcessing refused a rate from 8 kHz up");
    set_up_ = ok;
    // check() holds a refused setup to the latency reported before it.
    if (!ok) return;
    latency_ = processor()->getLatencySamples();
    rate_ = rate;
  }

  void toggle_active() {
    if (plugin_.active()) {
      plugin_.stop();
    } else if (set_up_) {
      require(plugin_.activate(), "setActive(true) refused after a setupProcessing");
    }
  }

  void toggle_processing() {
    if (plugin_.processing()) {
      plugin_.stop_processing();
    } else if (plugin_.active()) {
      require(plugin_.start_processing(), "setProcessing(true) refused while active");
    }
  }

  // Arrangements of 0..2 buses of any speakers: only one to one of one or two channels is taken;
  // whatever is chosen, the buses report it alike. Active, every request is refused.
  void arrange(FuzzedDataProvider& in) {
    std::array<vst3::SpeakerArrangement, 2> inputs{};
    std::array<vst3::SpeakerArrangement, 2> outputs{};
    const auto speakers = [&in] {
      switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
          return vst3::SpeakerArr::kMono;
        case 1:
          return vst3::SpeakerArr::kStereo;
        case 2:
          return vst3::SpeakerArrangement{vst3::kSpeakerL};
        default:
          return in.ConsumeIntegral<vst3::SpeakerArrangement>();
      }
    };
    for (auto& a : inputs) a = speakers();
    for (auto& a : outputs) a = speakers();
    const auto ins = in.ConsumeIntegralInRange<vst3::int32>(0, 2);
    const auto outs = in.ConsumeIntegralInRange<vst3::int32>(0, 2);
    vst3::SpeakerArrangement before = 0;
    require(
        processor()->getBusArrangement(vst3::BusDirections::kOutput, 0, before) == vst3::kResultOk,
        "getBusArrangement failed");
    const vst3::tresult result =
        processor()->setBusArrangements(inputs.data(), ins, outputs.data(), outs);
    const int in_channels = std::popcount(inputs[0]);
    const bool offered = ins == 1 && outs == 1 && in_channels == std::popcount(outputs[0]) &&
                         (in_channels == 1 || in_channels == 2);
    require(result == (offered && !plugin_.active() ? vst3::kResultTrue : vst3::kResultFalse),
            "setBusArrangements answered wrongly");
    for (const vst3::BusDirection direction :
         {vst3::BusDirections::kInput, vst3::BusDirections::kOutput}) {
      vst3::SpeakerArrangement now = 0;
      vst3::BusInfo bus{};
      require(processor()->getBusArrangement(direction, 0, now) == vst3::kResultOk &&
                  plugin_.component()->getBusInfo(vst3::MediaTypes::kAudio, direction, 0, bus) ==
                      vst3::kResultOk,
              "a main bus went missing");
      require(bus.channelCount == std::popcount(now), "bus and arrangement disagree");
      if (plugin_.active()) require(now == before, "an arrangement changed while active");
    }
    // The test host's picture of the buses is gone: it sets them up again before activating.
    if (!plugin_.active()) set_up_ = false;
  }

  void run_blocks(FuzzedDataProvider& in) {
    if (!plugin_.active()) return;
    const auto channels = static_cast<std::uint32_t>(plugin_.channels());
    const auto max = static_cast<std::uint32_t>(plugin_.max_frames());
    clap_test::AudioBlock block(channels, max, in.ConsumeBool());
    const double hz = in.ConsumeFloatingPointInRange(20.0, 4000.0);
    const auto blocks = in.ConsumeIntegralInRange<std::uint32_t>(1, kMaxBlocksPerAction);
    for (std::uint32_t b = 0; b < blocks && budget_left(); ++b) {
      const auto frames = static_cast<std::uint32_t>(std::min<std::uint64_t>(
          in.ConsumeIntegralInRange<std::uint32_t>(0, max), kMaxFrames - frames_));
      const auto kind = static_cast<Audio>(
          in.ConsumeIntegralInRange<std::uint8_t>(0, static_cast<std::uint8_t>(Audio::kLast)));
      audio_.fill(block, std::max(frames, 1u), kind, hz / rate_);
      events_->clear();
      changes_->clear();
      if (in.ConsumeBool())
        tessork_fuzz::add_vst3_events(in, std::max(frames, 1u), params_, *events_, *changes_);
      const auto silence = in.ConsumeIntegral<vst3::uint64>();
      require_clean(plugin_.process(block, frames, changes_.get(), events_.get(), silence).errors,
                    "process");
      frames_ += frames;
    }
  }

  // What hosts hand over for buses they do not route: fewer channels than set up, none, null
  // channel pointers, no buses at all. The call succeeds and every channel given is finite.
  void hostile_buffers(FuzzedDataProvider& in) {
    if (!plugin_.active()) return;
    const auto channels = static_cast<std::uint32_t>(plugin_.channels());
    const auto frames = in.ConsumeIntegralInRange<std::uint32_t>(
        1, static_cast<std::uint32_t>(plugin_.max_frames()));
    std::vector<std::vector<float>> samples(2 * channels, std::vector<float>(frames, 0.25f));
    std::vector<float*> pointers(2 * channels);
    for (std::size_t c = 0; c < pointers.size(); ++c)
      pointers[c] = in.ConsumeIntegralInRange(0, 5) == 0 ? nullptr : samples[c].data();
    vst3::AudioBusBuffers buses[2] = {};
    for (std::uint32_t side = 0; side < 2; ++side) {
      buses[side].numChannels =
          in.ConsumeIntegralInRange<vst3::int32>(0, static_cast<vst3::int32>(channels));
      buses[side].silenceFlags = in.ConsumeIntegral<vst3::uint64>();
      buses[side].channelBuffers32 = in.ConsumeBool() ? pointers.data() + side * channels : nullptr;
    }
    vst3::AudioBusBuffers* in_bus = in.ConsumeBool() ? &buses[0] : nullptr;
    vst3::AudioBusBuffers* out_bus = in.ConsumeBool() ? &buses[1] : nullptr;
    vst3::ProcessData data =
        tessork_test::process_data(static_cast<vst3::int32>(frames), in_bus, out_bus);
    // Counts and pointers disagree as they may: a bus counted and not given, or given uncounted.
    data.numInputs = in.ConsumeIntegralInRange(0, 1);
    data.numOutputs = in.ConsumeIntegralInRange(0, 1);
    vst3::tresult result = vst3::kResultFalse;
    plugin_.audio().run([&] { result = processor()->process(data); });
    require(result == vst3::kResultOk, "process refused buffers a host may send");
    for (const auto& channel : samples) {
      for (const float x : channel) require(std::isfinite(x), "a non-finite sample");
    }
    frames_ += frames;
  }

  void flush(FuzzedDataProvider& in) {
    if (!plugin_.active()) return;
    events_->clear();
    changes_->clear();
    tessork_fuzz::add_vst3_events(in, 1, params_, *events_, *changes_);
    vst3::ProcessData data =
        tessork_test::process_data(0, nullptr, nullptr, changes_.get(), events_.get());
    vst3::tresult result = vst3::kResultFalse;
    plugin_.audio().run([&] { result = processor()->process(data); });
    require(result == vst3::kResultOk, "a flush failed");
    require(changes_->references() == 1 && events_->references() == 1, "a flush kept a reference");
  }

  // Values through the controller, as hosts restore them: taken when finite, refused otherwise
  // and for ids nobody listed.
  void set_values(FuzzedDataProvider& in) {
    const auto count = in.ConsumeIntegralInRange(1, 8);
    for (int i = 0; i < count; ++i) {
      const auto index = in.ConsumeIntegralInRange<std::size_t>(0, params_.size());
      const vst3::ParamID id =
          index < params_.size() ? params_[index].id : in.ConsumeIntegral<vst3::ParamID>();
      // The fuzzer finds the listed ids among the "unknown" ones too.
      const bool known = std::any_of(params_.begin(), params_.end(),
                                     [id](const vst3::ParameterInfo& p) { return p.id == id; });
      const double value =
          in.ConsumeBool() ? tessork_fuzz::hostile_number(in) : in.ConsumeProbability<double>();
      const bool taken = controller()->setParamNormalized(id, value) == vst3::kResultOk;
      require(taken == (known && std::isfinite(value)), "setParamNormalized answered wrongly");
    }
  }

  // A value's text reads back as a value of the range; plain values map back into it too.
  void texts(FuzzedDataProvider& in) {
    const vst3::ParameterInfo& info =
        params_[in.ConsumeIntegralInRange<std::size_t>(0, params_.size() - 1)];
    const double value =
        in.ConsumeBool() ? tessork_fuzz::hostile_number(in) : in.ConsumeProbability<double>();
    vst3::String128 text{};
    if (controller()->getParamStringByValue(info.id, value, text) == vst3::kResultOk) {
      require(std::find(std::begin(text), std::end(text), u'\0') != std::end(text),
              "a text without its terminator");
      double back = -1.0;
      require(controller()->getParamValueByString(info.id, text, back) == vst3::kResultOk &&
                  back >= 0.0 && back <= 1.0,
              "a text of the plug-in's own did not read back");
    } else {
      require(!std::isfinite(value), "no text for a finite value");
    }
    const double plain = controller()->normalizedParamToPlain(info.id, value);
    const double back = controller()->plainParamToNormalized(info.id, plain);
    require(std::isfinite(plain) && back >= 0.0 && back <= 1.0, "plain values out of range");
    // Texts of any UTF-16 at all are read or refused, never overrun.
    std::u16string junk;
    const auto units = in.ConsumeIntegralInRange<std::size_t>(0, 200);
    for (std::size_t u = 0; u < units; ++u) junk += in.ConsumeIntegralInRange<char16_t>(1, 0xFFFF);
    double parsed = 0.5;
    if (controller()->getParamValueByString(info.id, junk.data(), parsed) == vst3::kResultOk)
      require(parsed >= 0.0 && parsed <= 1.0, "a parsed value out of range");
  }

  std::string save(vst3_hosting::StreamOptions options = {}) const {
    const auto saved = plugin_.save(options);
    require(saved.has_value(), "getState failed");
    return *saved;
  }

  void round_trip(const std::string& first, vst3_hosting::StreamOptions options) {
    require(plugin_.load(first, options) == vst3::kResultOk,
            "the plug-in refused a state it saved");
    require(save() == first, "save, load, save gave different bytes");
  }

  void round_trip(FuzzedDataProvider& in) {
    vst3_hosting::StreamOptions options;
    options.chunk = in.ConsumeIntegralInRange<std::size_t>(0, 16);
    options.seekable = in.ConsumeBool();
    round_trip(save(options), options);
  }

  void load_mutated(FuzzedDataProvider& in) {
    const std::string before = save();
    std::string mutated = tessork_fuzz::mutate_state(in, before);
    const auto options = stream_options(in, mutated.size());
    if (plugin_.load(std::move(mutated), options) == vst3::kResultOk) {
      foreign_state_ = true;
      round_trip(save(), {});
    } else {
      require(save() == before, "a failed setState changed the state");
    }
  }

  // One object is both halves: the controller's copy of the state changes nothing, valid or not.
  void component_state(FuzzedDataProvider& in) {
    const std::string before = save();
    std::string mutated = tessork_fuzz::mutate_state(in, before);
    const auto options = stream_options(in, mutated.size());
    vst3_hosting::MemoryStream stream(std::move(mutated), options);
    controller()->setComponentState(&stream);
    require(stream.references() == 1, "setComponentState kept the stream");
    require(save() == before, "setComponentState changed the state");
  }

  void check() {
    require_clean(plugin_.errors(), "host");
    if (latency_)
      require(processor()->getLatencySamples() == *latency_,
              "the latency is not the one reported after setupProcessing");
    const vst3::uint32 tail = processor()->getTailSamples();
    require(tail == vst3::kNoTail || tail == vst3::kInfiniteTail, "a tail of neither kind");
    for (const auto& info : params_) {
      const double v = controller()->getParamNormalized(info.id);
      require(std::isfinite(v) && v >= 0.0 && v <= 1.0, "a parameter reads outside 0..1");
    }
  }

  Vst3PluginUnderTest plugin_;
  std::vector<vst3::ParameterInfo> params_;
  tessork_fuzz::HostileAudio audio_;
  const std::unique_ptr<vst3_hosting::EventList> events_ =
      std::make_unique<vst3_hosting::EventList>(256);
  const std::unique_ptr<tessork_fuzz::HostileChanges> changes_ =
      std::make_unique<tessork_fuzz::HostileChanges>();
  double rate_ = 48000.0;
  bool set_up_ = false;
  std::optional<vst3::uint32> latency_;  // right after the last accepted setupProcessing
  bool foreign_state_ = false;           // a mutated state was loaded
  std::uint64_t frames_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto module = vst3_hosting::Module::load(TESSORK_VST3_BUNDLE);
  if (!module.ok()) fail("cannot load the plug-in: " + module.error());
  FuzzedDataProvider in(data, size);
  Driver driver(*module);
  for (std::size_t i = 0; i < kMaxActions && in.remaining_bytes() > 0 && driver.budget_left(); ++i)
    driver.step(in);
  driver.finish();
  return 0;
}
