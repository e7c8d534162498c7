// Tessork.clap driven through the CLAP ABI by the checking test host, from a script of host
// actions: activation at odd and refused sample rates in stereo or mono, start and stop, reset,
// hostile blocks of random size in and out of place with parameter, modulation and note events,
// params.flush, saves and mutated state loads, some hosts lacking optional extensions.
// After every action: the host's checks are clean, latency.get is what activation reported, every
// parameter reads finite and inside its range. Rates from 8 kHz up are accepted, lower ones
// refused. A state the plug-in saved, at any save and at the end of every input, loads back and
// saves to the same bytes; a load that fails changes nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "framework/clap/tests/host/plugin_under_test.h"
#include "tests/support/fuzz_events.h"
#include "tests/support/fuzz_host.h"
#include "tests/support/hostile_audio.h"
#include "tests/support/state_mutation.h"

namespace {

using namespace tessork_fuzz;

// The high bit keeps the full host half the time; otherwise each low bit drops an extension.
clap_test::HostOptions host_options(FuzzedDataProvider& in) {
  const auto off = in.ConsumeIntegral<std::uint8_t>();
  if ((off & 0x80) == 0) return {};
  clap_test::HostOptions o;
  o.thread_check = (off & 0x01) == 0;
  o.params = (off & 0x02) == 0;
  o.latency = (off & 0x04) == 0;
  o.tail = (off & 0x08) == 0;
  o.state = (off & 0x10) == 0;
  o.audio_ports = (off & 0x20) == 0;
  o.note_ports = (off & 0x40) == 0;
  return o;
}

class Driver {
 public:
  Driver(const clap_test::PluginLibrary& library, clap_test::HostOptions options) : host_(options) {
    plugin_.emplace(library, host_);
    require(plugin_->plugin() != nullptr, "the plug-in did not initialise");
    const auto& ext = plugin_->ext();
    require(ext.audio_ports && ext.configs && ext.params && ext.state && ext.latency,
            "an extension is missing");
    params_ = plugin_->param_infos();
    check();
  }

  bool budget_left() const { return frames_ < kMaxFrames; }

  void step(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 11)) {
      case 0:
        activate(in);
        break;
      case 1:
        deactivate();
        break;
      case 2:
        if (plugin_->active() && !plugin_->processing())
          require(plugin_->start_processing(), "start_processing refused");
        break;
      case 3:
        if (plugin_->processing()) plugin_->stop_processing();
        break;
      case 4:
        if (plugin_->active()) plugin_->reset();
        break;
      case 5:
        select_config(in);
        break;
      case 6:
        flush(in);
        break;
      case 7:
        round_trip(in.ConsumeIntegralInRange<std::size_t>(0, 16));
        break;
      case 8:
        load_mutated(in);
        break;
      default:
        run_blocks(in);
        break;
    }
    check();
    host_.pump_main(plugin_->plugin());
    honour_restart();
    check();
  }

  // Whatever state the script reached must survive a round trip; then teardown through the
  // normal path, and destroy: neither may upset the host.
  void finish() {
    round_trip(0);
    check();
    plugin_.reset();
    require_clean(host_.errors(), "destroy");
  }

 private:
  const clap_plugin_t* raw() const { return plugin_->plugin(); }

  void activate(FuzzedDataProvider& in) {
    deactivate();
    const double rate = in.PickValueInArray(kRates);
    const std::uint32_t max = in.PickValueInArray(kMaxBlock);
    const std::uint32_t min = in.ConsumeBool() ? 1 : max;
    start(rate, min, max);
  }

  void start(double rate, std::uint32_t min, std::uint32_t max) {
    const int announced = host_.latency_changes;
    const bool ok = plugin_->activate(rate, min, max);
    require(!ok || rate >= kLowestRate, "activation accepted a rate below 8 kHz");
    // A loaded state may hold values outside their ranges, which no engine takes.
    require(ok || rate < kLowestRate || foreign_state_, "activation refused a rate from 8 kHz up");
    if (!ok) {
      require(host_.latency_changes == announced, "a refused activation announced a latency");
      return;
    }
    rate_ = rate;
    min_frames_ = min;
    max_frames_ = max;
    latency_ = plugin_->ext().latency->get(raw());
    if (host_.options().latency && *latency_ != last_latency_)
      require(host_.latency_changes > announced, "a new latency was not announced in activate");
    last_latency_ = *latency_;
    channels_ = port_channels();
  }

  void deactivate() {
    if (plugin_->processing()) plugin_->stop_processing();
    if (plugin_->active()) plugin_->deactivate();
    latency_.reset();
  }

  // Both main ports carry the same channel count in every configuration.
  std::uint32_t port_channels() const {
    clap_audio_port_info_t in{};
    clap_audio_port_info_t out{};
    const auto* ports = plugin_->ext().audio_ports;
    require(ports->get(raw(), 0, true, &in) && ports->get(raw(), 0, false, &out),
            "no main audio ports");
    require(in.channel_count == out.channel_count && in.channel_count > 0,
            "main ports of unequal or no channels");
    return in.channel_count;
  }

  // Only while inactive, as hosts must; an id the plug-in never listed is refused.
  void select_config(FuzzedDataProvider& in) {
    if (plugin_->active()) return;
    const auto id = in.ConsumeIntegralInRange<clap_id>(0, 3);
    const auto* configs = plugin_->ext().configs;
    bool listed = false;
    for (std::uint32_t i = 0; i < configs->count(raw()); ++i) {
      clap_audio_ports_config_t config{};
      require(configs->get(raw(), i, &config), "audio-ports-config.get failed below count");
      listed = listed || config.id == id;
    }
    require(configs->select(raw(), id) == listed, "select answered wrongly for a config id");
  }

  void run_blocks(FuzzedDataProvider& in) {
    if (!plugin_->active()) return;
    if (!plugin_->processing()) require(plugin_->start_processing(), "start_processing refused");
    clap_test::AudioBlock block(channels_, max_frames_, in.ConsumeBool());
    const double hz = in.ConsumeFloatingPointInRange(20.0, 4000.0);
    const auto blocks = in.ConsumeIntegralInRange<std::uint32_t>(1, kMaxBlocksPerAction);
    for (std::uint32_t b = 0; b < blocks && budget_left(); ++b) {
      const auto frames = static_cast<std::uint32_t>(std::min<std::uint64_t>(
          in.ConsumeIntegralInRange<std::uint32_t>(1, max_frames_), kMaxFrames - frames_));
      const auto kind = static_cast<Audio>(
          in.ConsumeIntegralInRange<std::uint8_t>(0, static_cast<std::uint8_t>(Audio::kLast)));
      audio_.fill(block, frames, kind, hz / rate_);
      clap_test::InputEvents events;
      if (in.ConsumeBool()) tessork_fuzz::add_events(in, frames, params_, true, events);
      require_clean(plugin_->process(block, frames, events).errors, "process");
      frames_ += frames;
    }
  }

  void flush(FuzzedDataProvider& in) {
    clap_test::InputEvents events;
    tessork_fuzz::add_events(in, 1, params_, false, events);
    plugin_->flush(events);
  }

  std::string save(std::size_t chunk = 0) const {
    auto saved = plugin_->save(chunk);
    require(saved.has_value(), "state.save failed");
    return *saved;
  }

  void round_trip(std::size_t chunk) {
    const std::string first = save(chunk);
    require(plugin_->load(first, chunk), "the plug-in refused a state it saved");
    require(save() == first, "save, load, save gave different bytes");
  }

  void load_mutated(FuzzedDataProvider& in) {
    const std::string before = save();
    const auto chunk = in.ConsumeIntegralInRange<std::size_t>(0, 16);
    if (plugin_->load(tessork_fuzz::mutate_state(in, before), chunk)) {
      foreign_state_ = true;
      round_trip(0);
    } else {
      require(save() == before, "a failed load changed the state");
    }
  }

  // What a host does on request_restart: deactivate and activate again as before.
  void honour_restart() {
    if (host_.restart_requests == restarts_) return;
    restarts_ = host_.restart_requests;
    if (!plugin_->active()) return;
    const bool was_processing = plugin_->processing();
    deactivate();
    start(rate_, min_frames_, max_frames_);
    if (was_processing && plugin_->active())
      require(plugin_->start_processing(), "start_processing refused");
  }

  void check() {
    require_clean(host_.errors(), "host");
    if (plugin_->active()) {
      require(plugin_->ext().latency->get(raw()) == latency_, "latency.get changed while active");
    }
    for (const auto& info : params_) {
      const auto v = plugin_->value(info.id);
      require(v && std::isfinite(*v) && *v >= info.min_value && *v <= info.max_value,
              "a parameter reads missing, non-finite or out of range");
    }
    for (const auto& event : plugin_->take_param_events()) {
      require(event.type != CLAP_EVENT_PARAM_VALUE || std::isfinite(event.value),
              "the plug-in sent a non-finite parameter value");
    }
  }

  clap_test::TestHost host_;
  std::optional<clap_test::PluginUnderTest> plugin_;
  std::vector<clap_param_info_t> params_;
  tessork_fuzz::HostileAudio audio_;
  double rate_ = 0.0;
  std::uint32_t min_frames_ = 1;
  std::uint32_t max_frames_ = 1;
  std::uint32_t channels_ = 2;
  std::optional<std::uint32_t> latency_;  // of the current activation
  std::uint32_t last_latency_ = 0;        // of the last accepted activation
  bool foreign_state_ = false;            // a mutated state was loaded
  int restarts_ = 0;
  std::uint64_t frames_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const clap_test::PluginLibrary library{TESSORK_CLAP_PATH};
  if (!library.error().empty()) fail("cannot open the plug-in: " + library.error());
  FuzzedDataProvider in(data, size);
  Driver driver(library, host_options(in));
  for (std::size_t i = 0; i < kMaxActions && in.remaining_bytes() > 0 && driver.budget_left(); ++i)
    driver.step(in);
  driver.finish();
  return 0;
}
