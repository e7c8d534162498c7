// Debian's prebuilt Dear ImGui keeps its current context in one process-wide global, so no two
// editors may be inside ImGui at once. Every editor holds this lock from making its context
// current until its draw data is rendered, and around setting up and tearing down. The audio
// thread never takes it. [gui]
#pragma once

#include <mutex>

namespace fw {

std::mutex& imgui_frame_lock();

}  // namespace fw
