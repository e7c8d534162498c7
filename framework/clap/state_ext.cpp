// The state extension of a PluginInstance. A load that succeeds while the plug-in is active
// rebuilds the processor under the processor lock (the audio thread passes blocks through
// meanwhile); a latency that changes on the way asks the host for a restart, since hosts take
// latency changes only inside activate.
#include "framework/clap/fpu_guard.h"
#include "framework/clap/plugin_instance.h"
#include "framework/state/state_io.h"

namespace fw {

bool PluginInstance::save(const clap_ostream_t* stream) const {
  if (!may_describe()) return false;
  try {
    return save_state(stream, product_.descriptor->version, params_, processor_->save_fields());
  } catch (...) {  // out of memory: the host keeps its previous state
    return false;
  }
}

bool PluginInstance::load(const clap_istream_t* stream) {
  if (!may_describe()) return false;
  try {
    const auto fields = load_state(stream, params_);
    if (!fields) return false;
    processor_->load_fields(*fields);
  } catch (...) {  // out of memory: the host is told the load failed
    return false;
  }
  const Phase phase = phase_.load();
  if (phase == Phase::Active || phase == Phase::Processing) rebuild_after_load();
  if (host_params_ != nullptr) host_params_->rescan(host_, CLAP_PARAM_RESCAN_VALUES);
  return true;
}

void PluginInstance::rebuild_after_load() {
  std::uint32_t latency = 0;
  {
    const std::lock_guard lock(processor_lock_);
    try {
      if (!processor_->initialize(setup_)) return;
    } catch (...) {  // the previous processor state stays, as after any failed initialize
      return;
    }
    const FpuGuard fpu;
    processor_->reset();
    latency = processor_->latency();
  }
  if (latency != latency_.exchange(latency)) host_->request_restart(host_);
}

}  // namespace fw
