// One plug-in instance as a VST3 host sees it: a single object that is component, audio processor
// and edit controller at once, answered from the product's Processor through ProcessorHost.
// Hosts create it as an IComponent and find the controller on the same object by
// queryInterface, so the two share one parameter set and never need a connection.
//
// Threads: the host's UI thread makes every call but process (the audio thread) and setProcessing
// (either). Calls made out of order get kResultFalse or kNotInitialized instead of acting.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

#include "framework/plugin/note_pieces.h"
#include "framework/plugin/processor_host.h"
#include "framework/plugin/product.h"
#include "framework/vst3/interfaces/audio_processor.h"
#include "framework/vst3/interfaces/component.h"
#include "framework/vst3/interfaces/edit_controller.h"
#include "framework/vst3/vst3_view.h"

namespace fw::vst3_front {

class Vst3Plugin final : public vst3::IComponent,
                         public vst3::IAudioProcessor,
                         public vst3::IEditController,
                         public vst3::IProcessContextRequirements,
                         private ViewOwner {
 public:
  Vst3Plugin(const ProductInfo& product, std::unique_ptr<Processor> processor);
  Vst3Plugin(const Vst3Plugin&) = delete;
  Vst3Plugin& operator=(const Vst3Plugin&) = delete;

  // FUnknown
  vst3::tresult VST3_CALL queryInterface(const vst3::TUID wanted, void** object) override;
  vst3::uint32 VST3_CALL addRef() override;
  vst3::uint32 VST3_CALL release() override;

  // IPluginBase, for the component and the controller alike: both are this object.
  vst3::tresult VST3_CALL initialize(vst3::FUnknown* context) override;
  vst3::tresult VST3_CALL terminate() override;

  // IComponent
  vst3::tresult VST3_CALL getControllerClassId(vst3::TUID class_id) override;
  vst3::tresult VST3_CALL setIoMode(vst3::IoMode mode) override;
  vst3::int32 VST3_CALL getBusCount(vst3::MediaType type, vst3::BusDirection direction) override;
  vst3::tresult VST3_CALL getBusInfo(vst3::MediaType type, vst3::BusDirection direction,
                                     vst3::int32 index, vst3::BusInfo& bus) override;
  vst3::tresult VST3_CALL getRoutingInfo(vst3::RoutingInfo& in, vst3::RoutingInfo& out) override;
  vst3::tresult VST3_CALL activateBus(vst3::MediaType type, vst3::BusDirection direction,
                                      vst3::int32 index, vst3::TBool state) override;
  vst3::tresult VST3_CALL setActive(vst3::TBool state) override;
  vst3::tresult VST3_CALL setState(vst3::IBStream* stream) override;
  vst3::tresult VST3_CALL getState(vst3::IBStream* stream) override;

  // IAudioProcessor
  vst3::tresult VST3_CALL setBusArrangements(vst3::SpeakerArrangement* inputs,
                                             vst3::int32 input_count,
                                             vst3::SpeakerArrangement* outputs,
                                             vst3::int32 output_count) override;
  vst3::tresult VST3_CALL getBusArrangement(vst3::BusDirection direction, vst3::int32 index,
                                            vst3::SpeakerArrangement& arrangement) override;
  vst3::tresult VST3_CALL canProcessSampleSize(vst3::int32 size) override;
  vst3::uint32 VST3_CALL getLatencySamples() override;
  vst3::tresult VST3_CALL setupProcessing(vst3::ProcessSetup& setup) override;
  vst3::tresult VST3_CALL setProcessing(vst3::TBool state) override;
  vst3::tresult VST3_CALL process(vst3::ProcessData& data) override;
  vst3::uint32 VST3_CALL getTailSamples() override;

  // IEditController
  vst3::tresult VST3_CALL setComponentState(vst3::IBStream* stream) override;
  vst3::tresult VST3_CALL setControllerState(vst3::IBStream* stream) override;
  vst3::tresult VST3_CALL getControllerState(vst3::IBStream* stream) override;
  vst3::int32 VST3_CALL getParameterCount() override;
  vst3::tresult VST3_CALL getParameterInfo(vst3::int32 index, vst3::ParameterInfo& info) override;
  vst3::tresult VST3_CALL getParamStringByValue(vst3::ParamID id, vst3::ParamValue normalized,
                                                vst3::String128 text) override;
  vst3::tresult VST3_CALL getParamValueByString(vst3::ParamID id, vst3::TChar* text,
                                                vst3::ParamValue& normalized) override;
  vst3::ParamValue VST3_CALL normalizedParamToPlain(vst3::ParamID id,
                                                    vst3::ParamValue normalized) override;
  vst3::ParamValue VST3_CALL plainParamToNormalized(vst3::ParamID id,
                                                    vst3::ParamValue plain) override;
  vst3::ParamValue VST3_CALL getParamNormalized(vst3::ParamID id) override;
  vst3::tresult VST3_CALL setParamNormalized(vst3::ParamID id, vst3::ParamValue value) override;
  vst3::tresult VST3_CALL setComponentHandler(vst3::IComponentHandler* handler) override;
  vst3::IPlugView* VST3_CALL createView(vst3::FIDString name) override;

  // IProcessContextRequirements
  vst3::uint32 VST3_CALL getProcessContextRequirements() override;

 private:
  enum class Phase : std::uint8_t { Created, Initialized, Active, Processing };

  ~Vst3Plugin();  // through release only

  // ViewOwner: a view keeps the plug-in alive with a reference of its own.
  const ParamSet& view_params() const override { return params_; }
  vst3::IComponentHandler* view_handler() const override { return handler_; }
  void view_retain() override { addRef(); }
  void view_release() override { release(); }
  bool view_claim() override { return !std::exchange(view_open_, true); }
  void view_unclaim() override { view_open_ = false; }

  bool initialized() const { return phase_.load() != Phase::Created; }
  bool active() const { return phase_.load() >= Phase::Active; }
  // The setup the host asked for, at the selected audio configuration.
  AudioSetup wanted_setup() const;
  // Parameter queues: each parameter takes its queue's last point for the whole block.
  void apply_parameter_changes(vst3::IParameterChanges* changes);
  // Runs the processor over `frames` samples of `channels`, in pieces cut by the notes of
  // `events`; false while a state load holds the processor.
  bool run_processor(float* const* channels, std::uint32_t frames, vst3::IEventList* events,
                     ProcessStatus& status);

  std::atomic<std::uint32_t> references_{1};
  const ProductInfo& product_;
  ProcessorHost core_;
  const ParamSet& params_;

  std::atomic<Phase> phase_{Phase::Created};
  std::atomic<std::uint32_t> config_{0};  // index into ProductInfo::configs
  double sample_rate_ = 0.0;              // as set up; 0 before setupProcessing
  std::uint32_t max_frames_ = 0;
  std::atomic<bool> tail_infinite_{false};
  NotePieces pieces_;
  vst3::IComponentHandler* handler_ = nullptr;  // held with a reference
  bool view_open_ = false;                      // a view of this instance is attached
};

}  // namespace fw::vst3_front
