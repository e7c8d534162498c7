// One VST3 plug-in instance driven only through the VST3 ABI, the way a strict host drives it: the
// factory's first class created as a component, its processor and controller found on it by
// queryInterface, initialised with a host context and given a recording component handler. Every
// call whose result the interfaces define is compared with kResultOk; every reference the plug-in
// takes of a host object (stream, event list, parameter changes, context, handler) must be given
// back when the interfaces say; the plug-in's own references must come back to none at the end.
// The session never calls out of order: asked to, it records a test-host error instead. process
// runs on an audio thread of its own, with the buffer checks of the CLAP suite (AudioBlock) plus
// VST3's own: output silence flags, pre-set stale, must be rewritten exactly (a bit for each
// channel that is all zeros, no other), and the buffer and process structs stay as handed over.
// Tests that mean to break the rules call through component(), processor() and controller().
// [the test's main thread]
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/clap/tests/host/audio_block.h"
#include "framework/clap/tests/host/audio_thread.h"
#include "framework/vst3/interfaces/audio_processor.h"
#include "framework/vst3/interfaces/component.h"
#include "framework/vst3/interfaces/edit_controller.h"
#include "framework/vst3_host/com_ptr.h"
#include "framework/vst3_host/event_list.h"
#include "framework/vst3_host/host_context.h"
#include "framework/vst3_host/memory_stream.h"
#include "framework/vst3_host/module.h"
#include "framework/vst3_host/parameter_changes.h"

namespace tessork_test {

// One block's note events and parameter changes, with room made once.
struct Vst3Events {
  static constexpr std::size_t kMaxEvents = 1024;
  static constexpr std::size_t kMaxQueues = 64;
  static constexpr std::size_t kMaxPoints = 512;

  vst3_hosting::EventList notes{kMaxEvents};
  vst3_hosting::ParameterChanges params{kMaxQueues, kMaxPoints};

  void clear() {
    notes.clear();
    params.clear();
  }
};

struct Vst3ProcessResult {
  vst3::tresult result = vst3::kResultFalse;
  vst3::uint64 silence_flags = 0;   // the output's, as the plug-in left them
  std::vector<std::string> errors;  // every host-side check that failed
};

// A block as hosts hand it over: realtime, 32-bit samples, one bus each side where given and none
// where null, no output lists and no context.
vst3::ProcessData process_data(vst3::int32 frames, vst3::AudioBusBuffers* in,
                               vst3::AudioBusBuffers* out,
                               vst3::IParameterChanges* changes = nullptr,
                               vst3::IEventList* events = nullptr);

class Vst3PluginUnderTest {
 public:
  // Null `module`: nothing is created.
  explicit Vst3PluginUnderTest(const vst3_hosting::Module* module);
  ~Vst3PluginUnderTest();
  Vst3PluginUnderTest(const Vst3PluginUnderTest&) = delete;
  Vst3PluginUnderTest& operator=(const Vst3PluginUnderTest&) = delete;

  // Created, with all three interfaces, and initialised.
  bool created() const { return component_ != nullptr; }
  vst3::IComponent* component() const { return component_; }
  vst3::IAudioProcessor* processor() const { return processor_.get(); }
  vst3::IEditController* controller() const { return controller_.get(); }
  // What initialize is given.
  vst3::FUnknown* context() { return static_cast<vst3::IHostApplication*>(&context_); }
  vst3_hosting::RecordingComponentHandler& handler() { return handler_; }
  clap_test::AudioThread& audio() { return audio_; }

  // The main buses at `channels` each side, as asked for (true) or refused; then setupProcessing.
  bool setup(double sample_rate, vst3::int32 max_frames, vst3::int32 channels = 2);
  bool activate();
  // setProcessing, on the audio thread.
  bool start_processing();
  void stop_processing();
  void deactivate();
  // setup, activate and start_processing.
  bool start(double sample_rate, vst3::int32 max_frames, vst3::int32 channels = 2);
  // Stops processing and deactivates, whichever of them applies.
  void stop();
  bool active() const { return active_; }
  bool processing() const { return processing_; }
  vst3::int32 channels() const { return channels_; }
  vst3::int32 max_frames() const { return max_frames_; }

  // One checked block of `frames` samples on the audio thread. `input_silence`: the input's
  // silence flags. Null `events`: no event list and no parameter changes, as some hosts send.
  Vst3ProcessResult process(clap_test::AudioBlock& block, std::uint32_t frames,
                            Vst3Events* events = nullptr, vst3::uint64 input_silence = 0) {
    return process(block, frames, events != nullptr ? &events->params : nullptr,
                   events != nullptr ? &events->notes : nullptr, input_silence);
  }
  // The same with any host's changes and events, which must hold one reference afterwards.
  Vst3ProcessResult process(clap_test::AudioBlock& block, std::uint32_t frames,
                            vst3::IParameterChanges* changes, vst3::IEventList* notes,
                            vst3::uint64 input_silence = 0);
  // A block of no samples, with no buffers: the host's parameter flush.
  vst3::tresult flush(Vst3Events& events);

  std::vector<vst3::ParameterInfo> param_infos() const;
  // getParamNormalized and setParamNormalized.
  double value(vst3::ParamID id) const;
  bool set(vst3::ParamID id, double normalized);

  // getState and setState through streams of `options`.
  std::optional<std::string> save(vst3_hosting::StreamOptions options = {}) const;
  vst3::tresult load(std::string bytes, vst3_hosting::StreamOptions options = {});

  // What the host saw go wrong so far, in order.
  std::vector<std::string> errors() const;
  // Tears down as hosts do (stop, drop the handler, terminate, release every interface) and
  // returns what that found wrong: a reference not given back, a result other than kResultOk.
  // Once; the destructor closes what is still open.
  std::vector<std::string> close();

 private:
  void error(std::string message) const;
  void expect_ok(vst3::tresult result, const char* call) const;
  // The host objects handed to one call hold only the host's own reference afterwards.
  void expect_given_back(vst3::uint32 references, const char* object) const;

  const std::thread::id main_thread_ = std::this_thread::get_id();
  clap_test::AudioThread audio_;
  vst3_hosting::HostApplication context_;
  vst3_hosting::RecordingComponentHandler handler_;
  vst3::IComponent* component_ = nullptr;  // the reference createInstance gave
  vst3_hosting::ComPtr<vst3::IAudioProcessor> processor_;
  vst3_hosting::ComPtr<vst3::IEditController> controller_;
  vst3_hosting::ParameterChanges out_params_{Vst3Events::kMaxQueues, Vst3Events::kMaxPoints};

  bool set_up_ = false;
  bool active_ = false;
  bool processing_ = false;
  vst3::int32 channels_ = 2;
  vst3::int32 max_frames_ = 0;
  double sample_rate_ = 0.0;
  vst3::TSamples time_ = 0;

  mutable std::mutex errors_lock_;
  mutable std::vector<std::string> errors_;
};

}  // namespace tessork_test
