// Tessork.vst3 as a VST3 host holds it for its editor: the built bundle loaded through the module
// ABI, instances of its audio class initialised with a host context and a recording component
// handler, views attached and removed in the order hosts call them, and audio processed as a host
// processes it. [the test's main thread, which is the host's UI thread]
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/vst3/interfaces/audio_processor.h"
#include "framework/vst3/interfaces/component.h"
#include "framework/vst3/interfaces/edit_controller.h"
#include "framework/vst3/interfaces/plug_view.h"
#include "framework/vst3_host/com_ptr.h"
#include "framework/vst3_host/host_context.h"
#include "framework/vst3_host/module.h"

namespace tessork_test {

using vst3_hosting::ComPtr;
using vst3_hosting::HandlerCall;

// One vector per channel.
using Signal = std::vector<std::vector<float>>;

vst3_hosting::Result<vst3_hosting::Module> load_tessork_vst3();

vst3::ParamID param_id(std::string_view text_id);

class Vst3Instance {
 public:
  // The module must outlive the instance.
  explicit Vst3Instance(const vst3_hosting::Module& module);
  ~Vst3Instance();  // terminated and released
  Vst3Instance(const Vst3Instance&) = delete;
  Vst3Instance& operator=(const Vst3Instance&) = delete;

  bool ok() const { return controller_ && processor_; }
  vst3::IEditController& controller() const { return *controller_.get(); }
  vst3_hosting::RecordingComponentHandler& handler() { return handler_; }

  // createView("editor"): a new view, not yet attached.
  ComPtr<vst3::IPlugView> create_view() const;

  // `input` (stereo) processed in blocks of `block` frames at 48 kHz, from activation to
  // deactivation, with `changes` (id, normalised value) as parameter changes of the first block,
  // as a host sends the edits it recorded.
  Signal render(const Signal& input, std::uint32_t block,
                const std::vector<std::pair<vst3::ParamID, double>>& changes = {});

 private:
  vst3_hosting::HostApplication context_;
  vst3_hosting::RecordingComponentHandler handler_;  // outlives the component, which holds it
  ComPtr<vst3::IComponent> component_;
  ComPtr<vst3::IEditController> controller_;
  ComPtr<vst3::IAudioProcessor> processor_;
};

// What hosts do to open a view: setFrame, isPlatformTypeSupported, canResize, getSize, attached.
testing::AssertionResult attach(vst3::IPlugView& view, vst3::IPlugFrame* frame, void* parent,
                                const char* platform_type);
// And to close it, in the SDK's editor host's order: setFrame(nullptr), then removed().
void detach(vst3::IPlugView& view);

// The calls of `id`, in order.
std::vector<HandlerCall> calls_of(const std::vector<HandlerCall>& calls, vst3::ParamID id);
// Whether `calls` hold an endEdit of `id`.
bool ended(const std::vector<HandlerCall>& calls, vst3::ParamID id);

}  // namespace tessork_test
