/*
 * Holds the editor size in one atomic 64-bit word, width in the upper half and height in the
 * lower, and converts it to and from JSON. load_json checks the complete shape of the text before
 * its single set_size call, so a refused text leaves the old size in place.
 */
#include "tessork/plugin/editor_state.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "framework/state/json_writer.h"

namespace tessork {
namespace {

std::optional<std::uint32_t> side(const nlohmann::json& value) {
  if (!value.is_number_unsigned()) return std::nullopt;  // negative numbers parse as integers
  const auto v = value.get<std::uint64_t>();
  // Limited while still 64 bits wide: narrowing first would turn 4294967297 into 1.
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(v, EditorState::kMaximumSide));
}

}  // namespace

EditorState::Size EditorState::size() const {
  const std::uint64_t packed = size_.load(std::memory_order_relaxed);
  return {static_cast<std::uint32_t>(packed >> 32),
          static_cast<std::uint32_t>(packed & 0xFFFFFFFFu)};
}

void EditorState::set_size(Size size) {
  size_.store(pack(size), std::memory_order_relaxed);
}

std::string EditorState::to_json() const {
  const Size s = size();
  fw::JsonWriter out;
  out.begin_object();
  out.key("size");
  out.begin_array();
  out.number(std::int64_t{s.width});
  out.number(std::int64_t{s.height});
  out.end_array();
  out.end_object();
  return out.text();
}

bool EditorState::load_json(std::string_view text) {
  try {
    const auto root =
        nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    // Malformed text does not throw here but yields a discarded value, which is not an object
    // either.
    if (!root.is_object()) return false;
    const auto it = root.find("size");
    if (it == root.end() || !it->is_array() || it->size() != 2) return false;
    const auto width = side((*it)[0]);
    const auto height = side((*it)[1]);
    if (!width || !height) return false;
    // side has already applied the upper limit, so just the minimum is left: 100 by 20000 becomes
    // 960 by 16384.
    set_size({std::max(*width, kMinimumSize.width), std::max(*height, kMinimumSize.height)});
    return true;
  } catch (...) {  // the JSON library throws on exhaustion; a failed load changes nothing
    return false;
  }
}

}  // namespace tessork
