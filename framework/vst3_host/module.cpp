/*
 * Turns a bundle path into a loaded and entered module with its factory. load finds the binary,
 * loads it, looks up its exports, runs its entry function and asks for the factory, storing what
 * each step gains in the Handle. An early return therefore lets ~Handle undo just the steps that
 * succeeded.
 */
#include "framework/vst3_host/module.h"

#include <filesystem>
#include <system_error>

#include "framework/clap_host/shared_library.h"

namespace vst3_hosting {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr const char* kArchitecture = "x86_64-win";
constexpr const char* kBinarySuffix = ".vst3";
constexpr bool kSingleFileModules = true;
#else
constexpr const char* kArchitecture = "x86_64-linux";
constexpr const char* kBinarySuffix = ".so";
constexpr bool kSingleFileModules = false;
#endif

using EntryFunction = bool(VST3_CALL*)(void*);
using InitFunction = bool(VST3_CALL*)();
using FactoryFunction = vst3::IPluginFactory*(VST3_CALL*)();

std::string utf8(const fs::path& path) {
  // u8string gives char8_t text, which does not convert to std::string, so the bytes are copied
  // one by one.
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

// The cast checks nothing: Function must match the export's real signature. Callers test the
// result for null.
template <typename Function>
Function symbol(void* library, const char* name) {
  return reinterpret_cast<Function>(clap_hosting::find_symbol(library, name));
}

}  // namespace

// A null member marks a step that load never reached. The library goes last because the code
// behind release and exit lives in it.
Module::Handle::~Handle() {
  if (factory != nullptr) factory->release();
  if (exit != nullptr) exit();
  if (library != nullptr) clap_hosting::unload_shared_library(library);
}

Result<Module> Module::load(const std::string& bundle_path) {
  std::error_code error;
  // Paths are UTF-8 on every system; Windows would read a narrow string in its ANSI code page.
  fs::path bundle =
      fs::absolute(std::u8string(bundle_path.begin(), bundle_path.end()), error).lexically_normal();
  // "/a/Foo.vst3/" has an empty last component, and stem() below would then give an empty name.
  if (!bundle.has_filename()) bundle = bundle.parent_path();  // a trailing separator
  if (error || !fs::exists(bundle, error)) return Failure{"plug-in not found: " + bundle_path};

  fs::path binary = bundle;
  if (fs::is_directory(bundle, error)) {
    fs::path name = bundle.stem();
    // Appends to the name itself, where /= would add a folder level: "My.Synth.vst3" has the stem
    // "My.Synth" and gives "My.Synth.so".
    name += kBinarySuffix;
    const fs::path inside = fs::path("Contents") / kArchitecture / name;
    binary = bundle / inside;
    if (!fs::is_regular_file(binary, error)) {
      return Failure{bundle_path + " is not a VST3 bundle for this system (no " + utf8(inside) +
                     ")"};
    }
  } else if (!kSingleFileModules) {
    return Failure{bundle_path + " is not a VST3 bundle (a file, not a folder)"};
  }

  Module module;
  module.binary_path_ = utf8(binary);
  module.handle_ = std::make_unique<Handle>();
  Handle& handle = *module.handle_;
  const std::string& file = module.binary_path_;
  Result<void*> loaded = clap_hosting::load_shared_library(binary);
  if (!loaded.ok()) return Failure{"cannot load plug-in: " + loaded.error()};
  handle.library = *loaded;

  const auto get_factory = symbol<FactoryFunction>(handle.library, "GetPluginFactory");
  if (get_factory == nullptr) return Failure{file + " is not a VST3 module (no GetPluginFactory)"};
#ifdef _WIN32
  const auto init = symbol<InitFunction>(handle.library, "InitDll");
  // handle.exit is still null here, so a module that refused to start is unloaded without ExitDll.
  if (init != nullptr && !init()) return Failure{file + " failed to initialise (InitDll)"};
  handle.exit = symbol<ExitFunction>(handle.library, "ExitDll");
#else
  const auto entry = symbol<EntryFunction>(handle.library, "ModuleEntry");
  const auto exit = symbol<ExitFunction>(handle.library, "ModuleExit");
  if (entry == nullptr || exit == nullptr) {
    return Failure{file + " is not a VST3 module for Linux (no ModuleEntry or ModuleExit)"};
  }
  if (!entry(handle.library)) return Failure{file + " failed to initialise (ModuleEntry)"};
  // Set only after ModuleEntry returned true, so ModuleExit is not called for a failed entry.
  handle.exit = exit;
#endif

  handle.factory = get_factory();
  // The module has been entered by now, so this return also runs its exit function before the
  // unload.
  if (handle.factory == nullptr) return Failure{file + " offers no plug-in factory"};
  return module;
}

}  // namespace vst3_hosting
