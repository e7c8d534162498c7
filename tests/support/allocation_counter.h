// Counts heap allocations at the C allocator: the executable that links this defines malloc,
// calloc, realloc and the aligned forms, forwarding to glibc's own (__libc_malloc and friends),
// which neither allocate nor call back into these. Every operator new, the standard library's and
// a dlopen'ed plug-in's, ends in one of them: a plug-in that carries its own static, hidden C++
// runtime has an operator new no replacement in the executable reaches, but it still takes
// malloc from libc dynamically, so the executable's definition interposes. Each user gets an
// executable of its own, and none is built under a sanitizer, whose allocator this would bypass.
#pragma once

#include <functional>

namespace test_support {

// Allocations made on any thread while `call` runs.
long allocations_during(const std::function<void()>& call);

}  // namespace test_support
