// The host objects a plug-in talks back to. HostApplication is the context given to initialize():
// a name, and the plug-in interfaces the host drives (IPlugInterfaceSupport); it makes no host
// classes (messages, attribute lists), which a single-object plug-in never needs.
// RecordingComponentHandler takes the controller's calls (edits, restarts, dirty marks) and keeps
// each with the thread it came from, so tests can check order, pairing and threads; a plug-in
// may call from any thread, and tests read from theirs. [any thread]
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/vst3/interfaces/edit_controller.h"
#include "framework/vst3/interfaces/host_application.h"
#include "framework/vst3_host/host_object.h"

namespace vst3_hosting {

class HostApplication final : public vst3::IHostApplication, public vst3::IPlugInterfaceSupport {
 public:
  // By default the host supports what a single-object effect offers: IComponent,
  // IAudioProcessor, IEditController and IProcessContextRequirements.
  explicit HostApplication(std::u16string name = u"test host");
  HostApplication(std::u16string name, std::vector<vst3::Uid> supported);
  HostApplication(const HostApplication&) = delete;
  HostApplication& operator=(const HostApplication&) = delete;

  vst3::uint32 references() const { return references_.count(); }

  vst3::tresult VST3_CALL queryInterface(const vst3::TUID interfaceId, void** obj) override;
  vst3::uint32 VST3_CALL addRef() override { return references_.add(); }
  vst3::uint32 VST3_CALL release() override { return references_.drop(); }

  // The name cut to 127 units.
  vst3::tresult VST3_CALL getName(vst3::String128 name) override;
  // kResultFalse, *obj null: there are no host classes to make.
  vst3::tresult VST3_CALL createInstance(vst3::TUID cid, vst3::TUID interfaceId,
                                         void** obj) override;
  vst3::tresult VST3_CALL isPlugInterfaceSupported(const vst3::TUID interfaceId) override;

 private:
  std::u16string name_;
  std::vector<vst3::Uid> supported_;
  ReferenceCount references_;
};

struct HandlerCall {
  enum class Kind {
    BeginEdit,
    PerformEdit,
    EndEdit,
    RestartComponent,
    SetDirty,
    RequestOpenEditor,
    StartGroupEdit,
    FinishGroupEdit,
  };

  Kind kind{};
  vst3::ParamID id = 0;        // the edits'
  vst3::ParamValue value = 0;  // performEdit's normalised value
  vst3::int32 flags = 0;       // restartComponent's flags; setDirty's state
  std::string name{};          // requestOpenEditor's (empty for null)
  std::thread::id thread{};
};

class RecordingComponentHandler final : public vst3::IComponentHandler,
                                        public vst3::IComponentHandler2 {
 public:
  // `offer_handler2` false: the handler answers no IComponentHandler2, as some hosts'.
  explicit RecordingComponentHandler(bool offer_handler2 = true);
  RecordingComponentHandler(const RecordingComponentHandler&) = delete;
  RecordingComponentHandler& operator=(const RecordingComponentHandler&) = delete;

  std::vector<HandlerCall> calls() const;
  void clear();
  // Until `count` calls are recorded; false when `timeout` (a bound on failure, not a pause)
  // passes first.
  bool wait_for_calls(std::size_t count, std::chrono::milliseconds timeout) const;
  vst3::uint32 references() const { return references_.count(); }

  vst3::tresult VST3_CALL queryInterface(const vst3::TUID interfaceId, void** obj) override;
  vst3::uint32 VST3_CALL addRef() override { return references_.add(); }
  vst3::uint32 VST3_CALL release() override { return references_.drop(); }

  vst3::tresult VST3_CALL beginEdit(vst3::ParamID id) override;
  vst3::tresult VST3_CALL performEdit(vst3::ParamID id, vst3::ParamValue valueNormalized) override;
  vst3::tresult VST3_CALL endEdit(vst3::ParamID id) override;
  vst3::tresult VST3_CALL restartComponent(vst3::int32 flags) override;

  vst3::tresult VST3_CALL setDirty(vst3::TBool state) override;
  vst3::tresult VST3_CALL requestOpenEditor(vst3::FIDString name) override;
  vst3::tresult VST3_CALL startGroupEdit() override;
  vst3::tresult VST3_CALL finishGroupEdit() override;

 private:
  vst3::tresult record(HandlerCall call);

  const bool offer_handler2_;
  mutable std::mutex mutex_;
  mutable std::condition_variable recorded_;
  std::vector<HandlerCall> calls_;
  ReferenceCount references_;
};

}  // namespace vst3_hosting
