// What every host object of the test host shares. They belong to the test that makes them (on the
// stack or as members), so reference counting only counts: release() never deletes, and the
// object ends with its owner's scope, which must outlast every plug-in call that holds it. The
// count starts at the owner's 1, so `references() == 1` after a call shows that the plug-in gave
// back every reference it took (an extra release wraps to a huge count, which shows too).
// [any thread]
#pragma once

#include <atomic>
#include <initializer_list>

#include "framework/vst3/interfaces/base.h"

namespace vst3_hosting {

class ReferenceCount {
 public:
  vst3::uint32 add() { return count_.fetch_add(1) + 1; }
  vst3::uint32 drop() { return count_.fetch_sub(1) - 1; }
  vst3::uint32 count() const { return count_.load(); }

 private:
  std::atomic<vst3::uint32> count_{1};
};

// One interface an object answers for: its id and the object as that interface.
struct Offered {
  const vst3::Uid& iid;
  vst3::FUnknown* object;
};

// queryInterface over `offered`: *obj is the match with a reference added, or null and
// kNoInterface.
vst3::tresult answer_query(const char* iid, void** obj, std::initializer_list<Offered> offered);

}  // namespace vst3_hosting
