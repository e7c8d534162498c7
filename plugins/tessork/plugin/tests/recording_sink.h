// A GestureSink that writes down what an editor frame sends, as "begin depth", "set depth 0.25",
// "end depth", so a test compares whole sequences. [test thread]
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "framework/editor/editor_delegate.h"
#include "framework/params/param.h"

namespace tessork {

class RecordingSink final : public fw::GestureSink {
 public:
  void begin(const fw::Param& param) override { log.push_back("begin " + param.info().id); }
  void set(const fw::Param& param, double normalized) override {
    char value[32];
    std::snprintf(value, sizeof(value), "%.4g", normalized);
    log.push_back("set " + param.info().id + " " + value);
  }
  void end(const fw::Param& param) override { log.push_back("end " + param.info().id); }

  std::vector<std::string> take() { return std::exchange(log, {}); }

  std::vector<std::string> log;
};

}  // namespace tessork
