/*
 * Plays the host's side for a plug-in and records what the plug-in reports. HostApplication
 * answers with its name and supported interfaces, both fixed at construction.
 * RecordingComponentHandler turns each edit, restart or other notice into a HandlerCall, which
 * record appends under mutex_ before waking wait_for_calls, so one thread can wait for and read
 * what another sent.
 */
#include "framework/vst3_host/host_context.h"

#include <algorithm>
#include <utility>

#include "framework/vst3/interfaces/audio_processor.h"
#include "framework/vst3/interfaces/component.h"

namespace vst3_hosting {

HostApplication::HostApplication(std::u16string name)
    : HostApplication(std::move(name),
                      {vst3::IComponent::iid, vst3::IAudioProcessor::iid,
                       vst3::IEditController::iid, vst3::IProcessContextRequirements::iid}) {}

HostApplication::HostApplication(std::u16string name, std::vector<vst3::Uid> supported)
    : name_(std::move(name)), supported_(std::move(supported)) {}

vst3::tresult HostApplication::queryInterface(const vst3::TUID interfaceId, void** obj) {
  // Both bases derive from FUnknown, so a bare this would be ambiguous. FUnknown is answered
  // through IHostApplication each time, which keeps the object's identity to one pointer.
  return answer_query(
      interfaceId, obj,
      {{vst3::FUnknown::iid, static_cast<vst3::IHostApplication*>(this)},
       {vst3::IHostApplication::iid, static_cast<vst3::IHostApplication*>(this)},
       {vst3::IPlugInterfaceSupport::iid, static_cast<vst3::IPlugInterfaceSupport*>(this)}});
}

vst3::tresult HostApplication::getName(vst3::String128 name) {
  if (name == nullptr) return vst3::kInvalidArgument;
  // String128 holds 128 units, one of them for the terminator: a name of 200 units is cut to 127
  // with the null at index 127, while "test host" puts it at index 9.
  const std::size_t length = std::min<std::size_t>(name_.size(), 127);
  std::copy_n(name_.begin(), length, name);
  name[length] = u'\0';
  return vst3::kResultOk;
}

vst3::tresult HostApplication::createInstance(vst3::TUID, vst3::TUID, void** obj) {
  if (obj != nullptr) *obj = nullptr;
  return vst3::kResultFalse;
}

vst3::tresult HostApplication::isPlugInterfaceSupported(const vst3::TUID interfaceId) {
  if (interfaceId == nullptr) return vst3::kInvalidArgument;
  const bool supported =
      std::any_of(supported_.begin(), supported_.end(),
                  [interfaceId](const vst3::Uid& id) { return vst3::uid_equal(interfaceId, id); });
  return supported ? vst3::kResultTrue : vst3::kResultFalse;
}

RecordingComponentHandler::RecordingComponentHandler(bool offer_handler2)
    : offer_handler2_(offer_handler2) {}

// Returns a copy made under the lock, so the caller can walk it while other threads go on
// recording.
std::vector<HandlerCall> RecordingComponentHandler::calls() const {
  const std::lock_guard lock(mutex_);
  return calls_;
}

// A later wait_for_calls counts only what is recorded after this.
void RecordingComponentHandler::clear() {
  const std::lock_guard lock(mutex_);
  calls_.clear();
}

bool RecordingComponentHandler::wait_for_calls(std::size_t count,
                                               std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // The condition is tested before waiting and after each wake, so calls already recorded count
  // and spurious wakes do not end the wait.
  return recorded_.wait_for(lock, timeout, [&] { return calls_.size() >= count; });
}

vst3::tresult RecordingComponentHandler::queryInterface(const vst3::TUID interfaceId, void** obj) {
  auto* handler = static_cast<vst3::IComponentHandler*>(this);
  // The class implements IComponentHandler2 either way; leaving it out of the list makes the query
  // answer kNoInterface.
  if (!offer_handler2_) {
    return answer_query(interfaceId, obj,
                        {{vst3::FUnknown::iid, handler}, {vst3::IComponentHandler::iid, handler}});
  }
  return answer_query(
      interfaceId, obj,
      {{vst3::FUnknown::iid, handler},
       {vst3::IComponentHandler::iid, handler},
       {vst3::IComponentHandler2::iid, static_cast<vst3::IComponentHandler2*>(this)}});
}

vst3::tresult RecordingComponentHandler::record(HandlerCall call) {
  // Runs on the thread that made the handler call, so this is the plug-in's thread and not the
  // reader's.
  call.thread = std::this_thread::get_id();
  {
    // The inner scope frees the mutex before the notify, so a woken waiter can take it at once.
    const std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }
  recorded_.notify_all();
  return vst3::kResultOk;
}

vst3::tresult RecordingComponentHandler::beginEdit(vst3::ParamID id) {
  return record({.kind = HandlerCall::Kind::BeginEdit, .id = id});
}

vst3::tresult RecordingComponentHandler::performEdit(vst3::ParamID id,
                                                     vst3::ParamValue valueNormalized) {
  return record({.kind = HandlerCall::Kind::PerformEdit, .id = id, .value = valueNormalized});
}

vst3::tresult RecordingComponentHandler::endEdit(vst3::ParamID id) {
  return record({.kind = HandlerCall::Kind::EndEdit, .id = id});
}

vst3::tresult RecordingComponentHandler::restartComponent(vst3::int32 flags) {
  return record({.kind = HandlerCall::Kind::RestartComponent, .flags = flags});
}

vst3::tresult RecordingComponentHandler::setDirty(vst3::TBool state) {
  return record({.kind = HandlerCall::Kind::SetDirty, .flags = state});
}

vst3::tresult RecordingComponentHandler::requestOpenEditor(vst3::FIDString name) {
  // Building a std::string from null is undefined, hence the empty text. The copy also outlives
  // the plug-in's buffer.
  return record({.kind = HandlerCall::Kind::RequestOpenEditor, .name = name ? name : ""});
}

vst3::tresult RecordingComponentHandler::startGroupEdit() {
  return record({.kind = HandlerCall::Kind::StartGroupEdit});
}

vst3::tresult RecordingComponentHandler::finishGroupEdit() {
  return record({.kind = HandlerCall::Kind::FinishGroupEdit});
}

}  // namespace vst3_hosting
