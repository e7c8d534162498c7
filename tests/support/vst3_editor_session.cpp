/*
 * Plays the VST3 host for one plug-in instance: finds the audio class in the factory, creates and
 * initialises it, renders audio through it and attaches or detaches its editor view. The component
 * is created first, and the controller and processor are obtained from it as further interfaces.
 * Rendering goes through the processor, views come from the controller, and the edits a handler
 * records can be filtered by parameter. Setup and teardown calls mirror each other, as VST3
 * expects of a host.
 */
#include "tests/support/vst3_editor_session.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "framework/params/param_id.h"
#include "framework/vst3_host/parameter_changes.h"

namespace tessork_test {
namespace {

// The factory's audio class: the one a host instantiates.
const char* audio_class(const vst3_hosting::Module& module, vst3::PClassInfo& info) {
  vst3::IPluginFactory* factory = module.factory();
  for (vst3::int32 i = 0; i < factory->countClasses(); ++i) {
    if (factory->getClassInfo(i, &info) == vst3::kResultOk &&
        std::strcmp(info.category, vst3::kAudioEffectClass) == 0) {
      // Points into the caller's `info`, which must therefore outlive the use of the id.
      return info.cid;
    }
  }
  return nullptr;
}

}  // namespace

vst3_hosting::Result<vst3_hosting::Module> load_tessork_vst3() {
  return vst3_hosting::Module::load(TESSORK_VST3_BUNDLE);
}

vst3::ParamID param_id(std::string_view text_id) {
  // The same hash as the CLAP ids, so one text id names the parameter in both formats.
  return fw::param_hash(text_id);
}

Vst3Instance::Vst3Instance(const vst3_hosting::Module& module) {
  vst3::PClassInfo info{};
  const char* cid = audio_class(module, info);
  // Each early return leaves the pointers not yet obtained empty.
  if (cid == nullptr) return;
  auto* context = static_cast<vst3::IHostApplication*>(&context_);
  component_ = module.create<vst3::IComponent>(cid);
  if (!component_ || component_->initialize(context) != vst3::kResultOk) return;
  controller_ = vst3_hosting::query<vst3::IEditController>(component_.get());
  processor_ = vst3_hosting::query<vst3::IAudioProcessor>(component_.get());
  // A single object is its own controller; hosts initialise it as one too.
  if (controller_ && (controller_->initialize(context) != vst3::kResultOk ||
                      controller_->setComponentHandler(&handler_) != vst3::kResultOk)) {
    controller_.reset();
  }
}

Vst3Instance::~Vst3Instance() {
  if (controller_) {
    // The handler is a member of this object, so the controller has to let go of it before it is
    // destroyed. The controller is terminated before the component it was queried from.
    controller_->setComponentHandler(nullptr);
    controller_->terminate();
  }
  if (component_) component_->terminate();
}

ComPtr<vst3::IPlugView> Vst3Instance::create_view() const {
  // createView hands over a reference that is already counted, so it is adopted without adding
  // another. The controller must exist.
  return ComPtr<vst3::IPlugView>::adopt(controller_->createView(vst3::kEditor));
}

Signal Vst3Instance::render(const Signal& input, std::uint32_t block,
                            const std::vector<std::pair<vst3::ParamID, double>>& changes) {
  const std::size_t frames = input.empty() ? 0 : input.front().size();
  // The output is stereo whatever the input, and a non-empty input must have two channels of equal
  // length. `block` must not be 0, or the loop below would not advance.
  Signal out(2, std::vector<float>(frames));
  vst3::ProcessSetup setup{vst3::ProcessModes::kRealtime, vst3::SymbolicSampleSizes::kSample32,
                           static_cast<vst3::int32>(block), 48000.0};
  // VST3 takes the setup only while the component is inactive, so it comes before setActive.
  if (processor_->setupProcessing(setup) != vst3::kResultOk ||
      component_->setActive(1) != vst3::kResultOk) {
    ADD_FAILURE() << "the processor does not start";
    return {};
  }
  processor_->setProcessing(1);
  vst3_hosting::ParameterChanges in_changes(std::max<std::size_t>(changes.size(), 1), 1);
  std::vector<float> left(block);
  std::vector<float> right(block);
  for (std::size_t start = 0; start < frames; start += block) {
    // The last block may be shorter: 1000 frames in blocks of 256 end with one of 232.
    const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(block, frames - start));
    std::copy_n(input[0].begin() + static_cast<std::ptrdiff_t>(start), n, left.begin());
    std::copy_n(input[1].begin() + static_cast<std::ptrdiff_t>(start), n, right.begin());
    float* in_channels[2] = {left.data(), right.data()};
    // Fresh zeroed buffers for each block, so samples the processor leaves unwritten read as
    // silence, not as the previous block's output.
    std::vector<float> out_left(block);
    std::vector<float> out_right(block);
    float* out_channels[2] = {out_left.data(), out_right.data()};
    vst3::AudioBusBuffers in_bus{};
    in_bus.numChannels = 2;
    in_bus.channelBuffers32 = in_channels;
    vst3::AudioBusBuffers out_bus{};
    out_bus.numChannels = 2;
    out_bus.channelBuffers32 = out_channels;
    in_changes.clear();
    // Changes go in once, at the first sample of the first block, as normalised values from 0 to
    // 1; the list was cleared above, so later blocks don't repeat them. With an empty input they
    // are not sent at all.
    if (start == 0) {
      for (const auto& [id, value] : changes) in_changes.add(id, 0, value);
    }
    vst3::ProcessData data{};
    data.processMode = vst3::ProcessModes::kRealtime;
    data.symbolicSampleSize = vst3::SymbolicSampleSizes::kSample32;
    data.numSamples = static_cast<vst3::int32>(n);
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &in_bus;
    data.outputs = &out_bus;
    data.inputParameterChanges = &in_changes;
    // A failed block is reported, yet the loop continues, so the result keeps the input's length.
    if (processor_->process(data) != vst3::kResultOk) ADD_FAILURE() << "a block failed";
    std::copy_n(out_left.begin(), n, out[0].begin() + static_cast<std::ptrdiff_t>(start));
    std::copy_n(out_right.begin(), n, out[1].begin() + static_cast<std::ptrdiff_t>(start));
  }
  // Stopped in the reverse order of the start, which leaves the component inactive, so render can
  // be called again with another block size.
  processor_->setProcessing(0);
  component_->setActive(0);
  return out;
}

testing::AssertionResult attach(vst3::IPlugView& view, vst3::IPlugFrame* frame, void* parent,
                                const char* platform_type) {
  // The frame is set before attached(), because the view may need it while attaching, to ask for a
  // resize or, on Linux, for the run loop. Each failure names the step that stopped it.
  if (view.setFrame(frame) != vst3::kResultOk) return testing::AssertionFailure() << "setFrame";
  if (view.isPlatformTypeSupported(platform_type) != vst3::kResultTrue) {
    return testing::AssertionFailure() << platform_type << " is not supported";
  }
  // A view of fixed size counts as a failure here.
  if (view.canResize() != vst3::kResultTrue) return testing::AssertionFailure() << "canResize";
  vst3::ViewRect size{};
  if (view.getSize(&size) != vst3::kResultOk) return testing::AssertionFailure() << "getSize";
  if (view.attached(parent, platform_type) != vst3::kResultOk) {
    return testing::AssertionFailure() << "attached";
  }
  return testing::AssertionSuccess();
}

void detach(vst3::IPlugView& view) {
  // Taking the frame away first means the view can't ask it for a resize while it is being
  // removed.
  view.setFrame(nullptr);
  EXPECT_EQ(view.removed(), vst3::kResultOk);
}

std::vector<HandlerCall> calls_of(const std::vector<HandlerCall>& calls, vst3::ParamID id) {
  std::vector<HandlerCall> mine;
  // The recorded order is kept, so a test can check that a gesture begins, performs and ends in
  // turn.
  std::copy_if(calls.begin(), calls.end(), std::back_inserter(mine), [id](const HandlerCall& c) {
    return c.id == id &&
           (c.kind == HandlerCall::Kind::BeginEdit || c.kind == HandlerCall::Kind::PerformEdit ||
            c.kind == HandlerCall::Kind::EndEdit);
  });
  return mine;
}

bool ended(const std::vector<HandlerCall>& calls, vst3::ParamID id) {
  // An earlier gesture's end counts too, so to wait for a new one, pass only the calls made since
  // it began.
  return std::any_of(calls.begin(), calls.end(), [id](const HandlerCall& c) {
    return c.id == id && c.kind == HandlerCall::Kind::EndEdit;
  });
}

}  // namespace tessork_test
