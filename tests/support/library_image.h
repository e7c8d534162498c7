// What a built plug-in file asks of the system that loads it and offers to the host, read from
// the file itself (an ELF shared object or a PE DLL) on whichever system the test runs, so the
// same checks hold for both builds without nm, readelf or objdump. [any]
#pragma once

#include <string>
#include <vector>

namespace tessork_test {

struct LibraryImage {
  enum class Format { Elf, Pe };
  Format format = Format::Elf;
  std::vector<std::string> exports;  // defined dynamic symbols (ELF) or export names (PE)
  std::vector<std::string> needed;   // DT_NEEDED entries (ELF) or imported DLLs (PE), in order
  // ELF only: every version the file needs, as "library version", e.g. "libc.so.6 GLIBC_2.34".
  std::vector<std::string> needed_versions;
};

struct ReadImage {
  LibraryImage value;
  std::string error;  // "" when read
};

// Reads an ELF64 little-endian or PE32+ file; any truncation or inconsistency is an error.
ReadImage read_library_image(const std::string& path);
ReadImage parse_library_image(const std::string& bytes);

}  // namespace tessork_test
