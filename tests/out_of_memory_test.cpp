// An activation the machine has no memory for. The engine's buffers cannot be had, so an
// allocation throws inside Tessork.clap; the plug-in catches it, through the unwinder it carries
// in its own static runtime, and fails the activation, and the host's next try, with memory,
// works. A child process caps its address space at what it has already mapped.
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/support/tessork_session.h"

namespace tessork_test {
namespace {

// Bytes of address space this process has mapped now.
rlim_t mapped_bytes() {
  std::ifstream statm("/proc/self/statm");
  unsigned long pages = 0;
  statm >> pages;
  return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

void activate_without_then_with_memory() {
  Session s;
  rlimit original{};
  getrlimit(RLIMIT_AS, &original);
  rlimit capped = original;
  capped.rlim_cur = mapped_bytes();
  setrlimit(RLIMIT_AS, &capped);
  const bool starved = s.plugin.activate(192000.0, 1, 4096);
  setrlimit(RLIMIT_AS, &original);
  const bool fed = s.plugin.activate(48000.0, 1, 512);
  std::fprintf(stderr, "without memory %s, with memory %s\n", starved ? "active" : "refused",
               fed ? "active" : "refused");
  std::exit(!starved && fed && s.host.errors().empty() ? 0 : 1);
}

TEST(OutOfMemory, AnActivationWithoutMemoryFailsAndTheNextWorks) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(activate_without_then_with_memory(), testing::ExitedWithCode(0),
              "without memory refused, with memory active");
}

}  // namespace
}  // namespace tessork_test
