/*
 * Counts the host's init and deinit calls under one mutex and hands out the factory of a single
 * plug-in while the count is above zero. A host goes from entry_get_factory to the descriptor at
 * index 0, then passes that descriptor's id to factory_create, which checks the count again.
 */
#include "framework/clap/entry.h"

#include <clap/plugin-factory.h>

#include <cstring>
#include <memory>
#include <mutex>

#include "framework/clap/descriptor.h"
#include "framework/clap/plugin_instance.h"
#include "framework/plugin/product.h"

namespace fw {
namespace {

// Built on the first call, so it is ready however early that call comes.
std::mutex& init_lock() {
  static std::mutex lock;
  return lock;
}
int init_count = 0;

bool initialized() {
  const std::lock_guard lock(init_lock());
  return init_count > 0;
}

std::uint32_t factory_count(const clap_plugin_factory_t*) {
  return 1;
}

const clap_plugin_descriptor_t* factory_descriptor(const clap_plugin_factory_t*,
                                                   std::uint32_t index) {
  return index == 0 ? &clap_descriptor() : nullptr;
}

const clap_plugin_t* factory_create(const clap_plugin_factory_t*, const clap_host_t* host,
                                    const char* plugin_id) {
  const ProductInfo& info = product();
  // The order matters: || stops at the first true test, so host and plugin_id are read only after
  // their null tests.
  if (!initialized() || host == nullptr || host->get_extension == nullptr ||
      !clap_version_is_compatible(host->clap_version) || plugin_id == nullptr ||
      std::strcmp(plugin_id, info.clap_id) != 0) {
    return nullptr;
  }
  try {
    auto processor = info.create();
    if (processor == nullptr) return nullptr;
    // Nothing here keeps this pointer; the caller's only handle on the instance is what clap()
    // returns.
    auto* instance = new PluginInstance(host, info, std::move(processor));
    return instance->clap();
  } catch (...) {  // out of memory: the host gets no instance
    return nullptr;
  }
}

const clap_plugin_factory_t kFactory = {factory_count, factory_descriptor, factory_create};

}  // namespace

bool entry_init(const char*) {
  const std::lock_guard lock(init_lock());
  ++init_count;
  return true;
}

void entry_deinit() {
  const std::lock_guard lock(init_lock());
  // A surplus deinit leaves the count at 0, so the next init still brings it to 1.
  if (init_count > 0) --init_count;
}

const void* entry_get_factory(const char* factory_id) {
  if (factory_id == nullptr || std::strcmp(factory_id, CLAP_PLUGIN_FACTORY_ID) != 0) return nullptr;
  return initialized() ? &kFactory : nullptr;
}

}  // namespace fw
