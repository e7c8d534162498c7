// An owning pointer to a VST3 interface: one reference, given back when it goes. adopt() takes
// over a reference the caller already holds (what createInstance, GetPluginFactory and
// queryInterface hand out); share() adds one of its own. [the thread that owns it]
#pragma once

#include <utility>

#include "framework/vst3/interfaces/base.h"

namespace vst3_hosting {

template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr& other) : object_(other.object_) {
    if (object_ != nullptr) object_->addRef();
  }
  ComPtr(ComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~ComPtr() { reset(); }

  static ComPtr adopt(Interface* object) {
    ComPtr owner;
    owner.object_ = object;
    return owner;
  }
  static ComPtr share(Interface* object) {
    if (object != nullptr) object->addRef();
    return adopt(object);
  }

  void reset() {
    if (Interface* object = std::exchange(object_, nullptr)) object->release();
  }

  Interface* get() const { return object_; }
  Interface* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  Interface* object_ = nullptr;
};

// The object's `Interface`, or empty when it has none (or answers kResultOk with null).
template <typename Interface>
ComPtr<Interface> query(vst3::FUnknown* object) {
  void* found = nullptr;
  if (object == nullptr ||
      object->queryInterface(Interface::iid.data(), &found) != vst3::kResultOk ||
      found == nullptr) {
    return {};
  }
  return ComPtr<Interface>::adopt(static_cast<Interface*>(found));
}

}  // namespace vst3_hosting
