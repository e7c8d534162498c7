// A VST3 module with an empty factory, built once per way of breaking its loading (FIXTURE_<STEP>;
// FIXTURE_WORKING breaks nothing). It writes what the host does to it, one word a line, into the
// file named by FW_VST3_FIXTURE_LOG, so a test can check the order of entry, factory references
// and exit after the module is gone.
#include <cstdio>
#include <cstdlib>

#include "framework/vst3/interfaces/plugin_factory.h"

#ifdef _WIN32
#define FIXTURE_EXPORT extern "C" __declspec(dllexport)
#else
#define FIXTURE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

void note(const char* word) {
  const char* path = std::getenv("FW_VST3_FIXTURE_LOG");
  if (path == nullptr) return;
  if (std::FILE* log = std::fopen(path, "a")) {
    std::fprintf(log, "%s\n", word);
    std::fclose(log);
  }
}

class Factory final : public vst3::IPluginFactory {
 public:
  vst3::tresult VST3_CALL queryInterface(const vst3::TUID interfaceId, void** obj) override {
    if (obj == nullptr) return vst3::kInvalidArgument;
    *obj = nullptr;
    if (!vst3::uid_equal(interfaceId, vst3::FUnknown::iid) &&
        !vst3::uid_equal(interfaceId, vst3::IPluginFactory::iid)) {
      return vst3::kNoInterface;
    }
    addRef();
    *obj = this;
    return vst3::kResultOk;
  }
  vst3::uint32 VST3_CALL addRef() override {
    note("addRef");
    return ++references_;
  }
  vst3::uint32 VST3_CALL release() override {
    note("release");
    return --references_;
  }

  vst3::tresult VST3_CALL getFactoryInfo(vst3::PFactoryInfo* info) override {
    if (info == nullptr) return vst3::kInvalidArgument;
    *info = {};
    return vst3::kResultOk;
  }
  vst3::int32 VST3_CALL countClasses() override { return 0; }
  vst3::tresult VST3_CALL getClassInfo(vst3::int32, vst3::PClassInfo*) override {
    return vst3::kInvalidArgument;
  }
  vst3::tresult VST3_CALL createInstance(vst3::FIDString, vst3::FIDString, void** obj) override {
    if (obj != nullptr) *obj = nullptr;
    return vst3::kNoInterface;
  }

 private:
  vst3::uint32 references_ = 0;
};

#ifndef FIXTURE_NO_ENTRY
bool enter() {
  note("enter");
#ifdef FIXTURE_ENTRY_FAILS
  return false;
#else
  return true;
#endif
}

bool leave() {
  note("exit");
  return true;
}
#endif

}  // namespace

#ifndef FIXTURE_NO_FACTORY_SYMBOL
FIXTURE_EXPORT vst3::IPluginFactory* VST3_CALL GetPluginFactory() {
#ifdef FIXTURE_NULL_FACTORY
  return nullptr;
#else
  static Factory factory;
  factory.addRef();
  return &factory;
#endif
}
#endif

// Windows hosts load a module without InitDll and ExitDll; Linux hosts refuse one without
// ModuleEntry and ModuleExit.
#ifndef FIXTURE_NO_ENTRY
#ifdef _WIN32
FIXTURE_EXPORT bool VST3_CALL InitDll() {
  return enter();
}
FIXTURE_EXPORT bool VST3_CALL ExitDll() {
  return leave();
}
#else
FIXTURE_EXPORT bool VST3_CALL ModuleEntry(void*) {
  return enter();
}
FIXTURE_EXPORT bool VST3_CALL ModuleExit() {
  return leave();
}
#endif
#endif
