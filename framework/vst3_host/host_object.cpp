/*
 * Answers queryInterface from a list of interface ids and objects: the first match is handed out
 * with a reference that the caller must release.
 */
#include "framework/vst3_host/host_object.h"

namespace vst3_hosting {

vst3::tresult answer_query(const char* iid, void** obj, std::initializer_list<Offered> offered) {
  if (obj == nullptr) return vst3::kInvalidArgument;
  *obj = nullptr;
  if (iid == nullptr) return vst3::kInvalidArgument;
  for (const Offered& candidate : offered) {
    if (vst3::uid_equal(iid, candidate.iid)) {
      candidate.object->addRef();
      *obj = candidate.object;
      return vst3::kResultOk;
    }
  }
  return vst3::kNoInterface;
}

}  // namespace vst3_hosting
