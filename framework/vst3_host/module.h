// A .vst3 module opened the way hosts open it. The binary is found inside the bundle by the
// bundle's own name (<name>.vst3/Contents/x86_64-linux/<name>.so, or
// <name>.vst3/Contents/x86_64-win/<name>.vst3; on Windows a bare <name>.vst3 file too, which
// hosts still load), loaded with every symbol resolved at once and kept to itself
// (clap_host/shared_library.h), entered (ModuleEntry with the library handle on Linux, where
// hosts refuse a module without ModuleEntry and ModuleExit; InitDll on Windows if exported), and
// its factory taken: one reference, given back when the Module goes, before ModuleExit/ExitDll
// and the unload. Every failure is a message naming the file. Objects made from the factory must
// be released before the Module goes. [UI thread]
#pragma once

#include <memory>
#include <string>

#include "framework/clap_host/result.h"
#include "framework/vst3/interfaces/plugin_factory.h"
#include "framework/vst3_host/com_ptr.h"

namespace vst3_hosting {

using clap_hosting::Failure;
using clap_hosting::Result;

class Module {
 public:
  // `bundle_path` is UTF-8.
  static Result<Module> load(const std::string& bundle_path);

  vst3::IPluginFactory* factory() const { return handle_->factory; }
  // The absolute path of the binary loaded, UTF-8.
  const std::string& binary_path() const { return binary_path_; }

  // An object of the class `cid` (16 raw bytes) as `Interface`, or empty when the factory
  // makes none.
  template <typename Interface>
  ComPtr<Interface> create(const char* cid) const {
    void* object = nullptr;
    if (factory()->createInstance(cid, Interface::iid.data(), &object) != vst3::kResultOk ||
        object == nullptr) {
      return {};
    }
    return ComPtr<Interface>::adopt(static_cast<Interface*>(object));
  }

 private:
  using ExitFunction = bool(VST3_CALL*)();

  struct Handle {
    void* library = nullptr;
    ExitFunction exit = nullptr;  // set once entered
    vst3::IPluginFactory* factory = nullptr;
    ~Handle();
  };

  std::unique_ptr<Handle> handle_;
  std::string binary_path_;
};

}  // namespace vst3_hosting
