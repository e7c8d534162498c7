// The test host's window-side extensions: gui (resize requests answered as the options say;
// every call checked for the main thread), timer-support and posix-fd-support (registrations
// recorded and checked for balance: unregistering what was never registered is an error).
// [main, checked]
#pragma once

#include "framework/clap/tests/host/test_host.h"

namespace clap_test {

// The extension for `id` when the options offer it; null otherwise and for other ids.
const void* window_support_extension(const char* id, const HostOptions& options);

}  // namespace clap_test
