// The ordered list of a plug-in's parameters as hosts see it, with lookup by numeric id (for
// events) and by text id (for saved states). It refers to parameters owned elsewhere, which must
// outlive it. Construction: [main]. Lookups: [any], allocation-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/params/param.h"

namespace fw {

struct ParamEntry {
  std::string_view id;
  Param* param = nullptr;
  std::string_view group;  // the host's module path; empty for the root
};

class ParamSet {
 public:
  ParamSet() = default;
  explicit ParamSet(std::vector<ParamEntry> entries);

  std::span<const ParamEntry> entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  Param* find(std::uint32_t hash) const;
  Param* find(std::string_view id) const;

 private:
  std::vector<ParamEntry> entries_;
  std::vector<std::pair<std::uint32_t, Param*>> by_hash_;  // sorted by hash
};

}  // namespace fw
