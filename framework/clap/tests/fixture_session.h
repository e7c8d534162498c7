// The framework's fixture plug-in loaded from its built .clap, with a checking host around it.
#pragma once

#include <string>
#include <vector>

#include "framework/clap/tests/host/plugin_under_test.h"
#include "framework/params/param_id.h"

namespace fw {

struct FixtureSession {
  explicit FixtureSession(clap_test::HostOptions options = {}) : host(options) {}

  clap_test::PluginLibrary library{FW_FIXTURE_PATH};
  clap_test::TestHost host;
  clap_test::PluginUnderTest plugin{library, host};
};

inline clap_id id_of(const char* text_id) {
  return param_hash(text_id);
}

// Fixture parameters in the host's value domain.
inline double gain_db_to_host(double db) {
  return (db + 24.0) / 48.0;
}

inline std::string joined(const std::vector<std::string>& errors) {
  std::string all;
  for (const auto& e : errors) all += e + "\n";
  return all;
}

}  // namespace fw
