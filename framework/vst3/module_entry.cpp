// The symbols a VST3 module exports, compiled into each plug-in module: GetPluginFactory, and the
// system's entry and exit calls. Several hosts or scanners in one process may enter and exit in
// turn, so entries are counted; nothing needs setting up, so the count only answers exits
// without entries. DllMain stays the toolchain's own: the loader lock holds while it runs.
#include <mutex>

#include "framework/vst3/factory.h"

#ifdef _WIN32
#define VST3_EXPORT extern "C" __declspec(dllexport)
#else
#define VST3_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

std::mutex entry_lock;
int entries = 0;

bool enter() {
  const std::lock_guard lock(entry_lock);
  ++entries;
  return true;
}

bool leave() {
  const std::lock_guard lock(entry_lock);
  if (entries == 0) return false;
  --entries;
  return true;
}

}  // namespace

VST3_EXPORT vst3::IPluginFactory* VST3_CALL GetPluginFactory() {
  return fw::vst3_front::plugin_factory();
}

#ifdef _WIN32
VST3_EXPORT bool VST3_CALL InitDll() {
  return enter();
}
VST3_EXPORT bool VST3_CALL ExitDll() {
  return leave();
}
#else
VST3_EXPORT bool ModuleEntry(void*) {
  return enter();
}
VST3_EXPORT bool ModuleExit() {
  return leave();
}
#endif
