// Counts heap allocations by replacing the global operator new (every form) in the executable
// that links it. An executable built with ENABLE_EXPORTS also serves a dlopen'ed plug-in, so its
// allocations count too. Each user gets an executable of its own, and none is built under ASan,
// whose own operator new the replacement would fight.
#pragma once

#include <functional>

namespace test_support {

// Allocations made on any thread while `call` runs.
long allocations_during(const std::function<void()>& call);

}  // namespace test_support
