// The paths of the plug-ins the host library's tests load. [main]
#pragma once

#include <string>

namespace clap_hosting::test {

inline const std::string kFixture = FW_FIXTURE_PATH;

// The build of broken_plugin.cpp that fails at `step` ("no_entry", "plugin_init", …).
inline std::string broken_plugin(const std::string& step) {
  return std::string(FW_BROKEN_DIR) + "/fw_broken_" + step + ".clap";
}

}  // namespace clap_hosting::test
