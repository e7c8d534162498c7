// Flush-to-zero and denormals-are-zero for the length of a scope, restoring the caller's mode on
// exit: decaying filter and envelope state then ends in exact zeros instead of slow subnormals,
// and no subnormal can leave the plug-in. Engine tests and benchmarks run under it too, to get
// the bits the plug-in gets. [the thread that owns the scope]
#pragma once

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include <cstdint>

namespace fw {

class FpuGuard {
 public:
#if defined(__SSE__)
  FpuGuard() : saved_(_mm_getcsr()) {
    _mm_setcsr(saved_ | kFlushToZero | kDenormalsAreZero);
  }
  ~FpuGuard() {
    _mm_setcsr(saved_);
  }

 private:
  static constexpr unsigned kFlushToZero = 0x8000;
  static constexpr unsigned kDenormalsAreZero = 0x0040;
  unsigned saved_;
#elif defined(__aarch64__)
  FpuGuard() {
    __asm__ __volatile__("mrs %0, fpcr" : "=r"(saved_));
    const std::uint64_t flushed = saved_ | kFlushToZero;
    __asm__ __volatile__("msr fpcr, %0" : : "r"(flushed));
  }
  ~FpuGuard() {
    __asm__ __volatile__("msr fpcr, %0" : : "r"(saved_));
  }

 private:
  static constexpr std::uint64_t kFlushToZero = std::uint64_t{1} << 24;
  std::uint64_t saved_ = 0;
#else
  FpuGuard() = default;
#endif

 public:
  FpuGuard(const FpuGuard&) = delete;
  FpuGuard& operator=(const FpuGuard&) = delete;
};

}  // namespace fw
