// A .clap that fails one step of being loaded or created, chosen when it is built, so the host
// library's refusals are met through dlopen and the ABI, as a host meets them:
//   BROKEN_NO_ENTRY     exports no clap_entry
//   BROKEN_NULL_INIT    clap_entry has no init
//   BROKEN_OLD_VERSION  clap_entry claims CLAP 0.9
//   BROKEN_ENTRY_INIT   entry.init fails
//   BROKEN_NO_FACTORY   no plug-in factory
//   BROKEN_NO_PLUGINS   the factory is empty
//   BROKEN_DESCRIPTOR   the first descriptor lacks an id
//   BROKEN_INCOMPLETE   the plug-in has no process
//   BROKEN_PLUGIN_INIT  plugin.init fails
#include <clap/entry.h>
#include <clap/plugin-factory.h>
#include <clap/plugin.h>

#include <cstring>

// Named, not anonymous: each build uses a different part, and the rest must not warn as unused.
namespace broken {

constexpr const char* kId = "org.tessork.broken";

const char* kFeatures[] = {CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, nullptr};
#if defined(BROKEN_DESCRIPTOR)
const clap_plugin_descriptor_t kDescriptor{
    CLAP_VERSION_INIT, nullptr, "Broken", "", "", "", "", "0", "", kFeatures};
#else
const clap_plugin_descriptor_t kDescriptor{
    CLAP_VERSION_INIT, kId, "Broken", "", "", "", "", "0", "", kFeatures};
#endif

bool plugin_init(const clap_plugin_t*) {
#if defined(BROKEN_PLUGIN_INIT)
  return false;
#else
  return true;
#endif
}
void plugin_destroy(const clap_plugin_t* plugin) {
  delete plugin;
}
bool plugin_activate(const clap_plugin_t*, double, std::uint32_t, std::uint32_t) {
  return true;
}
void plugin_deactivate(const clap_plugin_t*) {}
bool plugin_start_processing(const clap_plugin_t*) {
  return true;
}
void plugin_stop_processing(const clap_plugin_t*) {}
void plugin_reset(const clap_plugin_t*) {}
#if defined(BROKEN_INCOMPLETE)
constexpr auto plugin_process = nullptr;
#else
clap_process_status plugin_process(const clap_plugin_t*, const clap_process_t*) {
  return CLAP_PROCESS_CONTINUE;
}
#endif
const void* plugin_get_extension(const clap_plugin_t*, const char*) {
  return nullptr;
}
void plugin_on_main_thread(const clap_plugin_t*) {}

std::uint32_t factory_count(const clap_plugin_factory_t*) {
#if defined(BROKEN_NO_PLUGINS)
  return 0;
#else
  return 1;
#endif
}
const clap_plugin_descriptor_t* factory_descriptor(const clap_plugin_factory_t*,
                                                   std::uint32_t index) {
  return index == 0 ? &kDescriptor : nullptr;
}
const clap_plugin_t* factory_create(const clap_plugin_factory_t*, const clap_host_t*,
                                    const char* id) {
  if (id == nullptr || std::strcmp(id, kId) != 0) return nullptr;
  return new clap_plugin_t{&kDescriptor,
                           nullptr,
                           plugin_init,
                           plugin_destroy,
                           plugin_activate,
                           plugin_deactivate,
                           plugin_start_processing,
                           plugin_stop_processing,
                           plugin_reset,
                           plugin_process,
                           plugin_get_extension,
                           plugin_on_main_thread};
}

[[maybe_unused]] const clap_plugin_factory_t kFactory{factory_count, factory_descriptor,
                                                      factory_create};

bool entry_init(const char*) {
#if defined(BROKEN_ENTRY_INIT)
  return false;
#else
  return true;
#endif
}
void entry_deinit() {}
const void* entry_get_factory(const char* id) {
#if defined(BROKEN_NO_FACTORY)
  (void)id;
  return nullptr;
#else
  return std::strcmp(id, CLAP_PLUGIN_FACTORY_ID) == 0 ? &kFactory : nullptr;
#endif
}

}  // namespace broken

#if defined(BROKEN_OLD_VERSION)
extern "C" CLAP_EXPORT const clap_plugin_entry_t clap_entry{
    {0, 9, 0}, broken::entry_init, broken::entry_deinit, broken::entry_get_factory};
#elif defined(BROKEN_NULL_INIT)
extern "C" CLAP_EXPORT const clap_plugin_entry_t clap_entry{
    CLAP_VERSION_INIT, nullptr, broken::entry_deinit, broken::entry_get_factory};
#elif !defined(BROKEN_NO_ENTRY)
extern "C" CLAP_EXPORT const clap_plugin_entry_t clap_entry{
    CLAP_VERSION_INIT, broken::entry_init, broken::entry_deinit, broken::entry_get_factory};
#endif
