// A .clap or program linked with fw_static_cxx_runtime carries libstdc++ and libgcc inside it, and
// the copies Debian 12 ships were built against glibc 2.36: two of their members reach for
// functions glibc gained after 2.34, the oldest it is meant to run on. Defined here, inside the
// file, those references bind to these; they are not exported, so the host's own stay untouched.
// Each does what glibc's does, with calls every glibc since 2.25 has.
#include <dlfcn.h>
#include <link.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace {

struct Search {
  std::uintptr_t address;
  dl_find_object* result;
};

// Fills in the loaded object whose segments hold the address, as glibc 2.35's lookup does.
int describe_if_holding(dl_phdr_info* info, std::size_t, void* data) {
  auto* search = static_cast<Search*>(data);
  std::uintptr_t start = UINTPTR_MAX;
  std::uintptr_t end = 0;
  std::uintptr_t eh_frame = 0;
  bool holds = false;
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
    if (segment.p_type == PT_LOAD) {
      start = std::min(start, begin);
      end = std::max(end, begin + segment.p_memsz);
      holds = holds || (search->address >= begin && search->address - begin < segment.p_memsz);
    } else if (segment.p_type == PT_GNU_EH_FRAME) {
      eh_frame = begin;
    }
  }
  if (!holds) return 0;
  *search->result = {};
  search->result->dlfo_map_start = reinterpret_cast<void*>(start);
  search->result->dlfo_map_end = reinterpret_cast<void*>(end);
  search->result->dlfo_eh_frame = reinterpret_cast<void*>(eh_frame);
  return 1;
}

}  // namespace

// The unwinder asks this for the exception tables of each frame's code (glibc 2.35 on).
extern "C" int _dl_find_object(void* address, dl_find_object* result) noexcept {
  Search search{reinterpret_cast<std::uintptr_t>(address), result};
  return dl_iterate_phdr(describe_if_holding, &search) == 1 ? 0 : -1;
}

// std::random_device's default source (glibc 2.36 on). Like glibc's, it ends the process when
// the kernel has no randomness to give rather than return a predictable number.
extern "C" std::uint32_t arc4random() noexcept {
  std::uint32_t value = 0;
  ssize_t got = 0;
  do {
    got = getrandom(&value, sizeof value, 0);
  } while (got < 0 && errno == EINTR);
  if (got != static_cast<ssize_t>(sizeof value)) std::abort();
  return value;
}
