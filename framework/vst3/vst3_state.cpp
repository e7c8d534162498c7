// Saved state of a Vst3Plugin: the component's state is the CLAP plug-in's, byte for byte, so
// projects and presets move between the formats. The controller is this same object, so its
// values are the loaded ones already: setComponentState only checks what it is given, and the
// controller's own state is empty.
#include "framework/vst3/vst3_plugin.h"
#include "framework/vst3/vst3_streams.h"

namespace fw::vst3_front {
vst3::tresult Vst3Plugin::getState(vst3::IBStream* stream) {
  if (!initialized() || stream == nullptr) return vst3::kResultFalse;
  Vst3Writer writer(*stream);
  return core_.save(writer, product_.version) ? vst3::kResultOk : vst3::kResultFalse;
}

vst3::tresult Vst3Plugin::setState(vst3::IBStream* stream) {
  if (!initialized() || stream == nullptr) return vst3::kResultFalse;
  Vst3Reader reader(*stream);
  const Outcome outcome = core_.load(reader, active());
  if (outcome == Outcome::Failed) return vst3::kResultFalse;
  // Hosts take a new latency by restarting the component; this call is on their UI thread.
  if (outcome == Outcome::LatencyChanged && handler_ != nullptr) {
    handler_->restartComponent(vst3::RestartFlags::kLatencyChanged);
  }
  return vst3::kResultOk;
}

vst3::tresult Vst3Plugin::setComponentState(vst3::IBStream* stream) {
  if (!initialized() || stream == nullptr) return vst3::kResultFalse;
  Vst3Reader reader(*stream);
  return core_.check(reader) ? vst3::kResultOk : vst3::kResultFalse;
}

vst3::tresult Vst3Plugin::setControllerState(vst3::IBStream*) {
  return initialized() ? vst3::kResultOk : vst3::kResultFalse;
}

vst3::tresult Vst3Plugin::getControllerState(vst3::IBStream*) {
  return initialized() ? vst3::kResultOk : vst3::kResultFalse;
}

}  // namespace fw::vst3_front
