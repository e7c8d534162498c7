// One plug-in of a Library: created through the factory (by id, or the factory's first plug-in),
// checked for a complete interface and initialised; destroyed with the Instance. Activation, and
// the thread of every later call, are the host's business: deactivate before the Instance goes.
// [main]
#pragma once

#include <clap/host.h>
#include <clap/plugin.h>

#include "framework/clap_host/library.h"
#include "framework/clap_host/result.h"

namespace clap_hosting {

class Instance {
 public:
  // `library` and `host` must outlive the instance; a null `id` takes the library's first plug-in.
  static Result<Instance> create(const Library& library, const clap_host_t* host,
                                 const char* id = nullptr);
  Instance(Instance&& other) noexcept;
  Instance& operator=(Instance&&) = delete;
  ~Instance();

  const clap_plugin_t* plugin() const { return plugin_; }
  // The descriptor's name, or "?" when it has none.
  const char* name() const;

  // [any] The extension with this id, or null.
  template <typename Extension>
  const Extension* extension(const char* id) const {
    return static_cast<const Extension*>(plugin_->get_extension(plugin_, id));
  }

 private:
  explicit Instance(const clap_plugin_t* plugin) : plugin_(plugin) {}

  const clap_plugin_t* plugin_;
};

}  // namespace clap_hosting
