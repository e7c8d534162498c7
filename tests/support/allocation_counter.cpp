#include "tests/support/allocation_counter.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

// glibc's allocator under its own names: what its malloc, calloc, ... are aliases of.
extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* p, std::size_t size) noexcept;
void __libc_free(void* p) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;
void* __libc_valloc(std::size_t size) noexcept;
void* __libc_pvalloc(std::size_t size) noexcept;
}

namespace {

// Constant-initialised: the dynamic loader and libc may allocate before any constructor runs.
constinit std::atomic<bool> counting{false};
constinit std::atomic<long> allocations{0};

void note_allocation() {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

namespace test_support {

// Calls must not nest or overlap: an inner one zeroes the total and lowers the flag for the outer.
long allocations_during(const std::function<void()>& call) {
  allocations = 0;
  counting = true;
  call();
  counting = false;
  return allocations.load();
}

}  // namespace test_support

// Default visibility whatever the build's preset: a plug-in can only bind to what is exported.
#define TESSORK_EXPORTED [[gnu::visibility("default")]]

extern "C" {

TESSORK_EXPORTED void* malloc(std::size_t size) noexcept {
  note_allocation();
  return __libc_malloc(size);
}

TESSORK_EXPORTED void* calloc(std::size_t n, std::size_t size) noexcept {
  note_allocation();
  return __libc_calloc(n, size);
}

TESSORK_EXPORTED void* realloc(void* p, std::size_t size) noexcept {
  note_allocation();
  return __libc_realloc(p, size);
}

TESSORK_EXPORTED void free(void* p) noexcept {
  __libc_free(p);
}

// glibc 2.36's aligned_alloc is memalign under another name.
TESSORK_EXPORTED void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  note_allocation();
  return __libc_memalign(alignment, size);
}

TESSORK_EXPORTED void* memalign(std::size_t alignment, std::size_t size) noexcept {
  note_allocation();
  return __libc_memalign(alignment, size);
}

TESSORK_EXPORTED int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
  note_allocation();
  if (alignment == 0 || alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
    return EINVAL;
  void* p = __libc_memalign(alignment, size);
  if (p == nullptr) return ENOMEM;
  *out = p;
  return 0;
}

TESSORK_EXPORTED void* valloc(std::size_t size) noexcept {
  note_allocation();
  return __libc_valloc(size);
}

TESSORK_EXPORTED void* pvalloc(std::size_t size) noexcept {
  note_allocation();
  return __libc_pvalloc(size);
}

}  // extern "C"
