/*
 * Governs the instance's lifetime and the interfaces a host can reach on it. The count starts at 1
 * for the creator, queryInterface adds to it, and the release that reaches zero deletes the
 * object. initialize and terminate move phase_, which other methods check before acting.
 */
#include "framework/vst3/vst3_plugin.h"

#include <utility>

namespace fw::vst3_front {

// params_ refers into core_, so core_ must stay declared before it; product is held by reference
// and must outlive the instance.
Vst3Plugin::Vst3Plugin(const ProductInfo& product, std::unique_ptr<Processor> processor)
    : product_(product), core_(std::move(processor)), params_(core_.params()) {}

Vst3Plugin::~Vst3Plugin() {
  if (handler_ != nullptr) handler_->release();
}

vst3::tresult Vst3Plugin::queryInterface(const vst3::TUID wanted, void** object) {
  if (object == nullptr) return vst3::kInvalidArgument;
  const auto is = [wanted](const vst3::Uid& other) { return vst3::uid_equal(wanted, other); };
  void* found = nullptr;
  // Several bases lead to FUnknown; answering it through IComponent every time gives hosts one
  // pointer to compare for identity.
  if (is(vst3::FUnknown::iid) || is(vst3::IPluginBase::iid) || is(vst3::IComponent::iid)) {
    found = static_cast<vst3::IComponent*>(this);
  } else if (is(vst3::IAudioProcessor::iid)) {
    found = static_cast<vst3::IAudioProcessor*>(this);
  } else if (is(vst3::IEditController::iid)) {
    found = static_cast<vst3::IEditController*>(this);
  } else if (is(vst3::IProcessContextRequirements::iid)) {
    found = static_cast<vst3::IProcessContextRequirements*>(this);
  }
  *object = found;
  if (found == nullptr) return vst3::kNoInterface;
  addRef();
  return vst3::kResultOk;
}

vst3::uint32 Vst3Plugin::addRef() {
  return references_.fetch_add(1) + 1;
}

vst3::uint32 Vst3Plugin::release() {
  // Kept in a local because references_ is gone after the delete.
  const std::uint32_t left = references_.fetch_sub(1) - 1;
  if (left == 0) delete this;
  return left;
}

// Hosts initialise the controller of a single object too, and some terminate twice: both calls
// are idempotent.
vst3::tresult Vst3Plugin::initialize(vst3::FUnknown*) {
  // Only Created advances, so a repeated call cannot drop an Active instance back to Initialized.
  Phase expected = Phase::Created;
  phase_.compare_exchange_strong(expected, Phase::Initialized);
  return vst3::kResultOk;
}

vst3::tresult Vst3Plugin::terminate() {
  phase_ = Phase::Created;
  // Clearing handler_ keeps a second terminate or the destructor from releasing it again.
  if (handler_ != nullptr) std::exchange(handler_, nullptr)->release();
  return vst3::kResultOk;
}

// One object is both halves: there is no controller class to create.
vst3::tresult Vst3Plugin::getControllerClassId(vst3::TUID) {
  return vst3::kResultFalse;
}

vst3::tresult Vst3Plugin::setIoMode(vst3::IoMode) {
  return vst3::kResultOk;
}

vst3::uint32 Vst3Plugin::getProcessContextRequirements() {
  return 0;  // the processor reads nothing of the transport
}

}  // namespace fw::vst3_front
