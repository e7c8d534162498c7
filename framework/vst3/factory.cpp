/*
 * Describes the product to a VST3 host and creates instances of it. The host gets the one static
 * factory from plugin_factory, picks an interface version through queryInterface, reads the class
 * description and hands the class id back to createInstance. The class info calls share
 * describe_class and then add the texts their own struct has room for. Everything reported comes
 * from product() or constants; the factory's only state is its reference count.
 */
#include "framework/vst3/factory.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <type_traits>

#include "framework/plugin/product.h"
#include "framework/vst3/utf16.h"
#include "framework/vst3/vst3_plugin.h"

namespace fw::vst3_front {
namespace {

// N is deduced from the destination array, so the limit always matches the field. At most N - 1
// characters are copied and the last byte stays zero: longer text is cut but still terminated.
template <std::size_t N>
void copy_text(const char* text, vst3::char8 (&out)[N]) {
  std::memset(out, 0, N);
  std::strncpy(out, text, N - 1);
}

// Both the class description and the check in createInstance take the id from here, so the id a
// host reads is the one it can create.
vst3::Uid class_uid() {
  const ClassId& id = product().vst3_class_id;
  return vst3::make_uid(id[0], id[1], id[2], id[3]);
}

// The fields every version of the class info starts with.
template <typename Info>
void describe_class(Info& info) {
  // Has to come first, since it would wipe any field set before it. Callers likewise add their
  // texts after describe_class returns.
  std::memset(&info, 0, sizeof(info));
  std::memcpy(info.cid, class_uid().data(), 16);
  info.cardinality = vst3::PClassInfo::kManyInstances;
  copy_text(vst3::kAudioEffectClass, info.category);
  // The plain PClassInfo has no such members, so this branch must be discarded at compile time for
  // it.
  if constexpr (!std::is_same_v<Info, vst3::PClassInfo>) {
    info.classFlags = 0;  // one object is both halves, so they cannot be distributed
    copy_text(product().vst3_subcategories, info.subCategories);
  }
}

class Factory final : public vst3::IPluginFactory3 {
 public:
  // All four interfaces lie on one inheritance chain, so the same pointer serves each of them. The
  // reference added here belongs to the caller.
  vst3::tresult VST3_CALL queryInterface(const vst3::TUID wanted, void** object) override {
    if (object == nullptr) return vst3::kInvalidArgument;
    const auto is = [wanted](const vst3::Uid& other) { return vst3::uid_equal(wanted, other); };
    if (is(vst3::FUnknown::iid) || is(vst3::IPluginFactory::iid) ||
        is(vst3::IPluginFactory2::iid) || is(vst3::IPluginFactory3::iid)) {
      *object = this;
      addRef();
      return vst3::kResultOk;
    }
    *object = nullptr;
    return vst3::kNoInterface;
  }
  vst3::uint32 VST3_CALL addRef() override { return references_.fetch_add(1) + 1; }
  vst3::uint32 VST3_CALL release() override {
    const std::uint32_t now = references_.load();
    return now > 0 ? references_.fetch_sub(1) - 1 : 0;
  }

  vst3::tresult VST3_CALL getFactoryInfo(vst3::PFactoryInfo* info) override {
    if (info == nullptr) return vst3::kInvalidArgument;
    copy_text(product().vendor, info->vendor);
    copy_text(product().url, info->url);
    copy_text("", info->email);
    info->flags = vst3::PFactoryInfo::kUnicode;
    return vst3::kResultOk;
  }

  // The class info calls accept index 0 alone, in step with this count.
  vst3::int32 VST3_CALL countClasses() override { return 1; }

  vst3::tresult VST3_CALL getClassInfo(vst3::int32 index, vst3::PClassInfo* info) override {
    if (index != 0 || info == nullptr) return vst3::kInvalidArgument;
    describe_class(*info);
    copy_text(product().name, info->name);
    return vst3::kResultOk;
  }

  vst3::tresult VST3_CALL createInstance(vst3::FIDString cid, vst3::FIDString interface_id,
                                         void** object) override {
    if (object == nullptr) return vst3::kInvalidArgument;
    *object = nullptr;
    // The null checks come before uid_equal reads the id. An unknown class gets the same answer as
    // a missing id, with the host's pointer already cleared.
    if (cid == nullptr || interface_id == nullptr || !vst3::uid_equal(cid, class_uid())) {
      return vst3::kNoInterface;
    }
    // An exception must not cross into the host, which may be built with another compiler or
    // runtime, so it becomes a result code here.
    try {
      auto processor = product().create();
      if (processor == nullptr) return vst3::kOutOfMemory;
      auto* plugin = new Vst3Plugin(product(), std::move(processor));
      const vst3::tresult result = plugin->queryInterface(interface_id, object);
      // Runs whether or not the query succeeded, so the reference held since creation is given up
      // on both paths.
      plugin->release();  // the reference of the query, if any, is the host's
      return result;
    } catch (...) {  // out of memory: the host gets no instance
      return vst3::kOutOfMemory;
    }
  }

  vst3::tresult VST3_CALL getClassInfo2(vst3::int32 index, vst3::PClassInfo2* info) override {
    if (index != 0 || info == nullptr) return vst3::kInvalidArgument;
    describe_class(*info);
    copy_text(product().name, info->name);
    copy_text(product().vendor, info->vendor);
    copy_text(product().version, info->version);
    copy_text(vst3::kSdkVersionString, info->sdkVersion);
    return vst3::kResultOk;
  }

  // Name, vendor and version are UTF-16 here, with their sizes passed explicitly, while the
  // category texts filled by describe_class remain char8.
  vst3::tresult VST3_CALL getClassInfoUnicode(vst3::int32 index, vst3::PClassInfoW* info) override {
    if (index != 0 || info == nullptr) return vst3::kInvalidArgument;
    describe_class(*info);
    copy_utf16(product().name, info->name, vst3::PClassInfo::kNameSize);
    copy_utf16(product().vendor, info->vendor, vst3::PClassInfo2::kVendorSize);
    copy_utf16(product().version, info->version, vst3::PClassInfo2::kVersionSize);
    copy_utf16(vst3::kSdkVersionString, info->sdkVersion, vst3::PClassInfo2::kVersionSize);
    return vst3::kResultOk;
  }

  // Nothing here needs the host's context: instances get theirs at initialize.
  vst3::tresult VST3_CALL setHostContext(vst3::FUnknown*) override { return vst3::kResultOk; }

 private:
  std::atomic<std::uint32_t> references_{0};
};

// Built on the first call; C++ guarantees that this happens once even if threads arrive together.
Factory& the_factory() {
  static Factory factory;
  return factory;
}

}  // namespace

vst3::IPluginFactory* plugin_factory() {
  Factory& factory = the_factory();
  // Counted before the pointer is handed out, so each call gives its caller a reference of its own
  // to release.
  factory.addRef();
  return &factory;
}

}  // namespace fw::vst3_front
