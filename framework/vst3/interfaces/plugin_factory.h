// The module's factory (what GetPluginFactory returns) and the base of every plug-in object.
// Versions 2 and 3 of the factory add per-class details and UTF-16 texts; a host asks for the
// newest it knows with queryInterface. Texts in the char8 fields are NUL-terminated UTF-8.
// [UI thread]
#pragma once

#include <cstddef>
#include <type_traits>

#include "framework/vst3/interfaces/base.h"

namespace vst3 {

// Slots 3-4. IComponent and IEditController derive from it, so their own methods start at 5.
class IPluginBase : public FUnknown {
 public:
  // `context` is the host's IHostApplication (or, given to a factory, anything: ask it).
  virtual tresult VST3_CALL initialize(FUnknown* context) = 0;
  virtual tresult VST3_CALL terminate() = 0;

  static constexpr Uid iid = make_uid(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);

 protected:
  ~IPluginBase() = default;
};

struct PFactoryInfo {
  static constexpr int32 kNoFlags = 0;
  static constexpr int32 kClassesDiscardable = 1 << 0;
  static constexpr int32 kLicenseCheck = 1 << 1;  // deprecated, ignored by hosts
  static constexpr int32 kComponentNonDiscardable = 1 << 3;
  static constexpr int32 kUnicode = 1 << 4;  // texts are UTF-16 where the factory offers them

  static constexpr int kNameSize = 64;
  static constexpr int kURLSize = 256;
  static constexpr int kEmailSize = 128;

  char8 vendor[kNameSize];
  char8 url[kURLSize];
  char8 email[kEmailSize];
  int32 flags;
};

struct PClassInfo {
  static constexpr int32 kManyInstances = 0x7FFFFFFF;  // cardinality

  static constexpr int kCategorySize = 32;
  static constexpr int kNameSize = 64;

  TUID cid;
  int32 cardinality;
  char8 category[kCategorySize];
  char8 name[kNameSize];
};

// classFlags of PClassInfo2 and PClassInfoW.
namespace ComponentFlags {
inline constexpr uint32 kDistributable = 1 << 0;  // processor and controller may run apart
inline constexpr uint32 kSimpleModeSupported = 1 << 1;
}  // namespace ComponentFlags

struct PClassInfo2 {
  static constexpr int kSubCategoriesSize = 128;
  static constexpr int kVendorSize = 64;
  static constexpr int kVersionSize = 64;

  TUID cid;
  int32 cardinality;
  char8 category[PClassInfo::kCategorySize];
  char8 name[PClassInfo::kNameSize];
  uint32 classFlags;
  char8 subCategories[kSubCategoriesSize];  // '|'-separated, e.g. "Fx|Dynamics"
  char8 vendor[kVendorSize];
  char8 version[kVersionSize];
  char8 sdkVersion[kVersionSize];
};

// PClassInfo2 with UTF-16 name, vendor and versions; category and subcategories stay char8.
struct PClassInfoW {
  TUID cid;
  int32 cardinality;
  char8 category[PClassInfo::kCategorySize];
  char16 name[PClassInfo::kNameSize];
  uint32 classFlags;
  char8 subCategories[PClassInfo2::kSubCategoriesSize];
  char16 vendor[PClassInfo2::kVendorSize];
  char16 version[PClassInfo2::kVersionSize];
  char16 sdkVersion[PClassInfo2::kVersionSize];
};

// Category of an audio processor class.
inline constexpr CString kAudioEffectClass = "Audio Module Class";
// The interface version these declarations follow, for PClassInfo2::sdkVersion. Hosts read
// "VST 3.x"; from 3.7 on the validator expects IProcessContextRequirements.
inline constexpr CString kSdkVersionString = "VST 3.7.14";

class IPluginFactory : public FUnknown {
 public:
  virtual tresult VST3_CALL getFactoryInfo(PFactoryInfo* info) = 0;
  virtual int32 VST3_CALL countClasses() = 0;
  virtual tresult VST3_CALL getClassInfo(int32 index, PClassInfo* info) = 0;
  // `cid` and `interfaceId` are 16 raw bytes each, not strings. The new object comes with one
  // reference.
  virtual tresult VST3_CALL createInstance(FIDString cid, FIDString interfaceId, void** obj) = 0;

  static constexpr Uid iid = make_uid(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);

 protected:
  ~IPluginFactory() = default;
};

class IPluginFactory2 : public IPluginFactory {
 public:
  virtual tresult VST3_CALL getClassInfo2(int32 index, PClassInfo2* info) = 0;

  static constexpr Uid iid = make_uid(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);

 protected:
  ~IPluginFactory2() = default;
};

class IPluginFactory3 : public IPluginFactory2 {
 public:
  virtual tresult VST3_CALL getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
  // On Linux the context is often only a run loop (IRunLoop): ask it, assume nothing.
  virtual tresult VST3_CALL setHostContext(FUnknown* context) = 0;

  static constexpr Uid iid = make_uid(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);

 protected:
  ~IPluginFactory3() = default;
};

static_assert(std::is_standard_layout_v<PFactoryInfo> && sizeof(PFactoryInfo) == 452);
static_assert(offsetof(PFactoryInfo, url) == 64 && offsetof(PFactoryInfo, email) == 320 &&
              offsetof(PFactoryInfo, flags) == 448);
static_assert(std::is_standard_layout_v<PClassInfo> && sizeof(PClassInfo) == 116);
static_assert(offsetof(PClassInfo, cardinality) == 16 && offsetof(PClassInfo, category) == 20 &&
              offsetof(PClassInfo, name) == 52);
static_assert(std::is_standard_layout_v<PClassInfo2> && sizeof(PClassInfo2) == 440);
static_assert(offsetof(PClassInfo2, classFlags) == 116 &&
              offsetof(PClassInfo2, subCategories) == 120 && offsetof(PClassInfo2, vendor) == 248 &&
              offsetof(PClassInfo2, version) == 312 && offsetof(PClassInfo2, sdkVersion) == 376);
static_assert(std::is_standard_layout_v<PClassInfoW> && sizeof(PClassInfoW) == 696);
static_assert(offsetof(PClassInfoW, name) == 52 && offsetof(PClassInfoW, classFlags) == 180 &&
              offsetof(PClassInfoW, subCategories) == 184 && offsetof(PClassInfoW, vendor) == 312 &&
              offsetof(PClassInfoW, version) == 440 && offsetof(PClassInfoW, sdkVersion) == 568);

}  // namespace vst3
