/*
 * Makes one to eight edits whose kind, place and content all come from the fuzz input, so the same
 * input and state give the same result.
 */
#include "tests/support/state_mutation.h"

#include <cstdint>

namespace tessork_fuzz {
namespace {

constexpr std::size_t kFrame = 8;
constexpr std::size_t kMaxEdits = 8;
constexpr std::size_t kMaxRun = 64;

void edit(FuzzedDataProvider& in, std::string& bytes) {
  const auto at = in.ConsumeIntegralInRange<std::size_t>(0, bytes.size());
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      if (at < bytes.size()) bytes[at] = static_cast<char>(bytes[at] ^ in.ConsumeIntegral<char>());
      break;
    case 1:
      bytes.insert(at, in.ConsumeRandomLengthString(kMaxRun));
      break;
    case 2:
      // Near the end fewer bytes are replaced, and the new run may differ in length from the old.
      bytes.replace(at, kMaxRun, in.ConsumeRandomLengthString(kMaxRun));
      break;
    default:
      bytes.resize(at);
      break;
  }
}

}  // namespace

std::string mutate_state(FuzzedDataProvider& in, std::string state) {
  const auto edits = in.ConsumeIntegralInRange<std::size_t>(1, kMaxEdits);
  // A state shorter than the frame has no text to split off; for the others this is a one in eight
  // draw.
  if (state.size() < kFrame || in.ConsumeIntegralInRange(0, 7) == 0) {
    for (std::size_t e = 0; e < edits; ++e) edit(in, state);
    return state;
  }
  std::string text = state.substr(kFrame);
  for (std::size_t e = 0; e < edits; ++e) edit(in, text);
  std::string framed(kFrame, '\0');
  for (std::size_t i = 0; i < kFrame; ++i)
    framed[i] = static_cast<char>((text.size() >> (8 * i)) & 0xFF);
  return framed + text;
}

}  // namespace tessork_fuzz
