/*
 * Keeps two views of the same parameters: the list in the host's order, scanned for text ids, and
 * a copy of the hashes sorted for binary search.
 */
#include "framework/params/param_set.h"

#include <algorithm>

namespace fw {

ParamSet::ParamSet(std::vector<ParamEntry> entries) : entries_(std::move(entries)) {
  by_hash_.reserve(entries_.size());
  for (const auto& entry : entries_) by_hash_.emplace_back(entry.param->hash(), entry.param);
  std::sort(by_hash_.begin(), by_hash_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
}

Param* ParamSet::find(std::uint32_t hash) const {
  const auto it =
      std::lower_bound(by_hash_.begin(), by_hash_.end(), hash,
                       [](const auto& entry, std::uint32_t h) { return entry.first < h; });
  // lower_bound gives the first hash not below the wanted one, which may be a larger neighbour.
  return it != by_hash_.end() && it->first == hash ? it->second : nullptr;
}

Param* ParamSet::find(std::string_view id) const {
  for (const auto& entry : entries_) {
    if (entry.id == id) return entry.param;
  }
  return nullptr;
}

}  // namespace fw
