// Runs a test once per instruction set the hot loops are compiled for, and skips (never fails)
// the sets this processor lacks.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/dsp/isa.h"

namespace tessork::test {

class IsaTest : public ::testing::TestWithParam<dsp::Isa> {
 protected:
  void SetUp() override {
    if (!dsp::isa_supported(GetParam()))
      GTEST_SKIP() << "this processor lacks " << dsp::isa_name(GetParam());
  }
};

inline std::string isa_test_name(const ::testing::TestParamInfo<dsp::Isa>& info) {
  return dsp::isa_name(info.param);
}

}  // namespace tessork::test
