// Any byte string: parse_note must return nothing or a note below 128, never crash or read past
// the text. The text is copied into an exact-size heap block so ASan sees any overread.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "common/dsp/pitch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto copy = std::make_unique<char[]>(size);
  if (size > 0) std::memcpy(copy.get(), data, size);
  const auto note = dsp::parse_note(std::string_view(copy.get(), size));
  if (note && *note >= 128) std::abort();
  if (note && dsp::parse_note(dsp::note_name(*note)) != note) std::abort();
  return 0;
}
