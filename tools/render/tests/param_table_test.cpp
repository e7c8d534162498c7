#include "param_table.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace render {
namespace {

TEST(ParamIdFromTextId, MatchesHashesWorkedOutByHand) {
  struct Case {
    std::string_view text_id;
    uint32_t id;
  };
  // h = h * 31 + byte, 32-bit wrap-around, bit 31 cleared; computed outside this code.
  constexpr std::array kCases{Case{"depth", 95472323u},    Case{"gain-1", 894135651u},
                              Case{"gain-2", 894135652u},  Case{"bypass", 773352680u},
                              Case{"source", 1250977819u}, Case{"", 0u}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.text_id));
    EXPECT_EQ(param_id_from_text_id(c.text_id), c.id);
  }
}

}  // namespace
}  // namespace render
