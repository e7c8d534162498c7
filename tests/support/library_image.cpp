/*
 * Reads a shared library's exports and the libraries it needs straight from the file's bytes,
 * without loading it. parse_library_image picks the ELF or PE parser by the leading magic; both go
 * through Bytes, which checks each read against the file's end, so a truncated or damaged file
 * ends in an error text instead of a stray read. A failure returns an empty image with that text,
 * a success a filled image with an empty text.
 */
#include "tests/support/library_image.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>

namespace tessork_test {
namespace {

// Little-endian reads that say when they would leave the file.
class Bytes {
 public:
  // Only a reference is kept, so the string must outlive this object.
  explicit Bytes(const std::string& bytes) : bytes_(bytes) {}

  std::optional<std::uint64_t> at(std::uint64_t offset, int size) const {
    // The offset is checked first, so the subtraction cannot wrap, as offset + size could with a
    // huge offset. In a file of 100 bytes, four bytes at 98 fail: only 2 are left.
    if (offset > bytes_.size() || bytes_.size() - offset < static_cast<std::uint64_t>(size))
      return std::nullopt;
    std::uint64_t value = 0;
    // Starts at the last byte, the most significant: 34 12 in the file gives 0x12, then 0x1234.
    // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended.
    for (int i = size - 1; i >= 0; --i)
      value = value << 8 | static_cast<unsigned char>(bytes_[offset + static_cast<unsigned>(i)]);
    return value;
  }

  // The NUL-terminated text at `offset`, which must end before `end`.
  std::optional<std::string> text(std::uint64_t offset, std::uint64_t end) const {
    if (end > bytes_.size()) end = bytes_.size();
    // An offset at or past the end skips the loop and counts as unterminated.
    for (std::uint64_t i = offset; i < end; ++i)
      if (bytes_[i] == '\0') return bytes_.substr(offset, i - offset);
    return std::nullopt;
  }

  std::uint64_t size() const { return bytes_.size(); }

 private:
  const std::string& bytes_;
};

struct Section {
  std::uint32_t type = 0;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  std::uint32_t link = 0;
  std::uint32_t info = 0;
};

constexpr std::uint32_t kShtDynamic = 6;
constexpr std::uint32_t kShtDynsym = 11;
constexpr std::uint32_t kShtGnuVerneed = 0x6ffffffe;
constexpr std::uint64_t kDtNeeded = 1;

// Declares `name` with the value read, or returns the error from the enclosing function. It
// therefore fits only where a ReadImage is returned, not in the lambdas below, and as several
// statements it cannot be the body of an if without braces.
#define TRY(name, expr)                              \
  const auto name##_read = (expr);                   \
  if (!name##_read) return fail("truncated " #name); \
  const std::uint64_t name = *name##_read

ReadImage fail(const std::string& what) {
  return {{}, what};
}

ReadImage parse_elf(const Bytes& b) {
  // An empty optional equals no number, so a file too short for these bytes is turned away here as
  // well.
  if (b.at(4, 1) != 2u || b.at(5, 1) != 1u) return fail("not a 64-bit little-endian ELF file");
  TRY(section_table, b.at(0x28, 8));
  TRY(entry_size, b.at(0x3a, 2));
  TRY(count, b.at(0x3c, 2));
  if (entry_size != 64) return fail("unexpected section header size");

  std::vector<Section> sections;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t at = section_table + i * 64;
    TRY(type, b.at(at + 0x04, 4));
    TRY(offset, b.at(at + 0x18, 8));
    TRY(size, b.at(at + 0x20, 8));
    TRY(link, b.at(at + 0x28, 4));
    TRY(info, b.at(at + 0x2c, 4));
    // SHT_NOBITS sections, such as .bss, take no room in the file, so their size may reach past
    // its end. For the others this check also keeps offset + size in the loops below from
    // wrapping.
    if (type != 8 /* SHT_NOBITS */ && (offset > b.size() || b.size() - offset < size))
      return fail("a section lies outside the file");
    sections.push_back({static_cast<std::uint32_t>(type), offset, size,
                        static_cast<std::uint32_t>(link), static_cast<std::uint32_t>(info)});
  }
  // A section's link field is the index of the string table that its names are offsets into.
  auto strings = [&](const Section& s) -> const Section* {
    return s.link < sections.size() ? &sections[s.link] : nullptr;
  };
  auto string_at = [&](const Section* table, std::uint64_t index) -> std::optional<std::string> {
    if (table == nullptr || index >= table->size) return std::nullopt;
    return b.text(table->offset + index, table->offset + table->size);
  };

  LibraryImage image;
  image.format = LibraryImage::Format::Elf;
  for (const Section& s : sections) {
    const Section* names = strings(s);
    if (s.type == kShtDynsym) {
      // Entries are 24 bytes and the first is the reserved null symbol: a table of 72 bytes yields
      // those at 24 and 48.
      for (std::uint64_t at = s.offset + 24; at + 24 <= s.offset + s.size; at += 24) {
        TRY(name, b.at(at, 4));
        TRY(info, b.at(at + 4, 1));
        TRY(section, b.at(at + 6, 2));
        // Section 0 marks a symbol the library imports. The binding is the high half of info: 0x12
        // gives 1, a global; weak symbols, 2, are kept too.
        if (section == 0 || info >> 4 == 0 /* STB_LOCAL */) continue;
        const auto text = string_at(names, name);
        if (!text) return fail("a symbol name lies outside its table");
        if (!text->empty()) image.exports.push_back(*text);
      }
    } else if (s.type == kShtDynamic) {
      for (std::uint64_t at = s.offset; at + 16 <= s.offset + s.size; at += 16) {
        TRY(tag, b.at(at, 8));
        TRY(value, b.at(at + 8, 8));
        // A null tag ends the dynamic array, even if the section has room for more entries.
        if (tag == 0) break;
        if (tag != kDtNeeded) continue;
        const auto text = string_at(names, value);
        if (!text) return fail("a needed library's name lies outside its table");
        image.needed.push_back(*text);
      }
    } else if (s.type == kShtGnuVerneed) {
      std::uint64_t at = s.offset;
      // The section's info field holds the number of records, one for each library, and each
      // record counts its own versions. The links are byte distances, not file offsets: aux and
      // next from the record's start, aux_next from the current version entry.
      for (std::uint32_t i = 0; i < s.info; ++i) {
        if (at < s.offset || at + 16 > s.offset + s.size) return fail("a version need overruns");
        TRY(aux_count, b.at(at + 2, 2));
        TRY(file, b.at(at + 4, 4));
        TRY(aux, b.at(at + 8, 4));
        TRY(next, b.at(at + 12, 4));
        const auto library = string_at(names, file);
        if (!library) return fail("a versioned library's name lies outside its table");
        std::uint64_t aux_at = at + aux;
        for (std::uint64_t j = 0; j < aux_count; ++j) {
          if (aux_at + 16 > s.offset + s.size) return fail("a version need overruns");
          TRY(version_name, b.at(aux_at + 8, 4));
          TRY(aux_next, b.at(aux_at + 12, 4));
          const auto version = string_at(names, version_name);
          if (!version) return fail("a version's name lies outside its table");
          // Gives one entry for each pair, such as "libc.so.6 GLIBC_2.17".
          image.needed_versions.push_back(*library + " " + *version);
          aux_at += aux_next;
        }
        at += next;
      }
    }
  }
  return {image, ""};
}

struct PeSection {
  std::uint64_t address = 0;  // relative virtual address
  std::uint64_t span = 0;
  std::uint64_t raw_offset = 0;
  std::uint64_t raw_size = 0;
};

ReadImage parse_pe(const Bytes& b) {
  // The DOS header keeps the offset of the PE signature at 0x3c.
  TRY(header, b.at(0x3c, 4));
  if (b.at(header, 4) != 0x00004550u) return fail("no PE signature");
  TRY(section_count, b.at(header + 6, 2));
  TRY(optional_size, b.at(header + 20, 2));
  // Skips the 4-byte signature and the 20-byte COFF header.
  const std::uint64_t optional = header + 24;
  if (b.at(optional, 2) != 0x20bu) return fail("not a PE32+ file");
  TRY(directory_count, b.at(optional + 108, 4));
  // The directories start at 112, 8 bytes each, exports first and imports second, hence at least
  // two. They must fit in the optional header: 16 of them need 112 + 128 = 240 bytes.
  if (directory_count < 2 || 112 + 8 * directory_count > optional_size)
    return fail("too few data directories");

  std::vector<PeSection> sections;
  for (std::uint64_t i = 0; i < section_count; ++i) {
    // The section table follows the optional header, whose size is taken from the file since it
    // can vary.
    const std::uint64_t at = optional + optional_size + i * 40;
    TRY(virtual_size, b.at(at + 8, 4));
    TRY(address, b.at(at + 12, 4));
    TRY(raw_size, b.at(at + 16, 4));
    TRY(raw_offset, b.at(at + 20, 4));
    sections.push_back(
        {address, virtual_size > raw_size ? virtual_size : raw_size, raw_offset, raw_size});
  }
  // The file offset of an address, if the file holds bytes for it.
  auto offset_of = [&](std::uint64_t rva) -> std::optional<std::uint64_t> {
    // Compares with raw_size because an address beyond it is zero-filled in memory and has no
    // bytes in the file. With a section at 0x1000 stored from 0x400, address 0x1010 is found at
    // 0x410.
    for (const PeSection& s : sections)
      if (rva >= s.address && rva - s.address < s.raw_size) return s.raw_offset + rva - s.address;
    return std::nullopt;
  };
  auto text_at = [&](std::uint64_t rva) -> std::optional<std::string> {
    const auto at = offset_of(rva);
    if (!at) return std::nullopt;
    return b.text(*at, b.size());
  };

  LibraryImage image;
  image.format = LibraryImage::Format::Pe;
  TRY(export_rva, b.at(optional + 112, 4));
  // Address 0 means the library has no export directory, which is no error; the same goes for the
  // imports below.
  if (export_rva != 0) {
    const auto dir = offset_of(export_rva);
    if (!dir) return fail("the export directory lies outside the file");
    TRY(functions, b.at(*dir + 20, 4));
    TRY(named, b.at(*dir + 24, 4));
    TRY(names_rva, b.at(*dir + 32, 4));
    for (std::uint64_t i = 0; i < named; ++i) {
      // The name table holds 4-byte addresses, so a name takes two translations: one to find its
      // entry, one to find the text.
      const auto entry = offset_of(names_rva + 4 * i);
      if (!entry) return fail("an export's name lies outside the file");
      TRY(name_rva, b.at(*entry, 4));
      const auto name = text_at(name_rva);
      if (!name) return fail("an export's name lies outside the file");
      image.exports.push_back(*name);
    }
    // Exports by ordinal alone have no name, but are exports all the same.
    for (std::uint64_t i = named; i < functions; ++i) image.exports.push_back("(by ordinal)");
  }
  TRY(import_rva, b.at(optional + 120, 4));
  if (import_rva != 0) {
    // The directory gives no count: its 20-byte entries run until one whose lookup, name and thunk
    // addresses are all zero. Without that entry the loop ends in an error once an address or a
    // read leaves the file.
    for (std::uint64_t i = 0;; ++i) {
      const auto entry = offset_of(import_rva + 20 * i);
      if (!entry) return fail("the import directory overruns");
      TRY(lookup, b.at(*entry, 4));
      TRY(name_rva, b.at(*entry + 12, 4));
      TRY(thunks, b.at(*entry + 16, 4));
      if (lookup == 0 && name_rva == 0 && thunks == 0) break;
      const auto name = text_at(name_rva);
      if (!name) return fail("an imported library's name lies outside the file");
      image.needed.push_back(*name);
    }
  }
  return {image, ""};
}

#undef TRY

}  // namespace

ReadImage parse_library_image(const std::string& bytes) {
  const Bytes b(bytes);
  // The E is written as \x45 because a hex escape takes in every hex digit that follows, and a
  // plain E is one. On input shorter than the magic, compare looks at what there is and finds it
  // unequal.
  if (bytes.compare(0, 4, "\x7f\x45LF") == 0) return parse_elf(b);
  if (bytes.compare(0, 2, "MZ") == 0) return parse_pe(b);
  return {{}, "neither an ELF nor a PE file"};
}

ReadImage read_library_image(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {{}, "cannot open " + path};
  // The whole file is held here until the parser returns; the image keeps its own copies of the
  // names.
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return parse_library_image(bytes);
}

}  // namespace tessork_test
