// The state extension of a PluginInstance. A load that succeeds while the plug-in is active
// rebuilds the processor (the audio thread passes blocks through meanwhile); a latency that
// changes on the way asks the host for a restart, since hosts take latency changes only inside
// activate.
#include "framework/clap/clap_streams.h"
#include "framework/clap/plugin_instance.h"

namespace fw {

bool PluginInstance::save(const clap_ostream_t* stream) const {
  if (!may_describe() || stream == nullptr || stream->write == nullptr) return false;
  ClapWriter writer(*stream);
  return core_.save(writer, product_.version);
}

bool PluginInstance::load(const clap_istream_t* stream) {
  if (!may_describe() || stream == nullptr || stream->read == nullptr) return false;
  ClapReader reader(*stream);
  const Phase phase = phase_.load();
  const Outcome outcome = core_.load(reader, phase == Phase::Active || phase == Phase::Processing);
  if (outcome == Outcome::Failed) return false;
  if (outcome == Outcome::LatencyChanged) host_->request_restart(host_);
  if (host_params_ != nullptr) host_params_->rescan(host_, CLAP_PARAM_RESCAN_VALUES);
  return true;
}

}  // namespace fw
