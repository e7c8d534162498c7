#pragma once
// One plug-in instance and its lifecycle: create → init → (activate → start_processing →
// process… → stop_processing → deactivate) → destroy, each call on its own thread.

#include <clap/plugin.h>

#include <memory>
#include <utility>

#include "framework/clap_host/instance.h"
#include "framework/clap_host/library.h"
#include "host.h"
#include "result.h"

namespace render {

class PluginInstance {
 public:
  // [main] Creates and initialises the library's first plug-in. `library` and `host` must
  // outlive the instance.
  static Result<std::unique_ptr<PluginInstance>> create(const clap_hosting::Library& library,
                                                        Host& host);
  ~PluginInstance();  // [main] deactivates if needed, then destroys
  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;

  const clap_plugin_t* clap() const { return instance_.plugin(); }
  Host& host() { return host_; }
  const char* name() const { return instance_.name(); }

  // [any] The extension with this id, or null.
  template <typename Extension>
  const Extension* extension(const char* id) const {
    return instance_.extension<Extension>(id);
  }

  // [main] Asks for offline rendering when the plug-in supports the choice.
  void prefer_offline_render();
  // [main] Runs on_main_thread if the plug-in asked for it.
  void run_main_thread_callback();

  Status activate(double sample_rate, uint32_t max_frames);  // [main]
  void deactivate();                                         // [main]
  uint32_t latency() const;  // [main, active] 0 when the plug-in reports none

  bool start_processing();                               // [audio]
  void stop_processing();                                // [audio]
  clap_process_status process(const clap_process_t& p);  // [audio]

 private:
  PluginInstance(clap_hosting::Instance instance, Host& host)
      : instance_(std::move(instance)), host_(host) {}

  clap_hosting::Instance instance_;
  Host& host_;
  bool active_ = false;
};

}  // namespace render
