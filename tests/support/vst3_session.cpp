/*
 * Turns plain test values into what the plug-in's controller and audio processor take, and turns
 * their answers back. A value in CLAP range is scaled by the step count the plug-in itself reports
 * before the controller gets it. Script calls only queue closures; render empties one event set
 * for each block, lets the script fill it, and passes it to process, whose errors go back to the
 * block renderer. Parameter texts arrive as UTF-16 and leave as UTF-8.
 */
#include "tests/support/vst3_session.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace tessork_test {
namespace {

// A continuous parameter reports stepCount 0 and counts as one step here, which keeps its range at
// 0..1 and the divisor in normalized_of above zero.
double steps_of(const vst3::ParameterInfo& info) {
  return info.stepCount > 0 ? info.stepCount : 1.0;
}

}  // namespace

void Vst3Session::set(std::initializer_list<std::pair<const char*, double>> clap_values) {
  for (const auto& [id, value] : clap_values) {
    const vst3::ParamID param = id_of(id);
    // A refused value fails the test but does not end the loop, so the values after it are still
    // set.
    EXPECT_TRUE(plugin.set(param, normalized_of(info_of(plugin, param), value))) << id;
  }
}

double normalized_of(const vst3::ParameterInfo& info, double clap_value) {
  // With 4 steps, 3 gives 0.75, and 9 is clamped to 4 and gives 1.0.
  return std::clamp(clap_value, 0.0, steps_of(info)) / steps_of(info);
}

double clap_value_of(const vst3::ParameterInfo& info, double normalized) {
  if (info.stepCount == 0) return normalized;
  const double n = info.stepCount;
  // With 4 steps, 0.75 gives floor(3.75) = 3. Only 1.0 needs the min: it gives 5, one past the
  // last step.
  return std::min(n, std::floor(normalized * (n + 1.0)));
}

vst3::ParameterInfo info_of(const Vst3PluginUnderTest& plugin, vst3::ParamID id) {
  for (const auto& info : plugin.param_infos()) {
    if (info.id == id) return info;
  }
  ADD_FAILURE() << "no parameter " << id;
  return {};
}

void Vst3Script::note_on(std::uint32_t time, std::int16_t pitch, float velocity) {
  // Captured by value, because the closure runs when a block is filled, after these arguments are
  // gone.
  at(time, [=](Vst3Events& e, std::uint32_t offset) {
    e.notes.add_note_on(static_cast<vst3::int32>(offset), pitch, velocity);
  });
}

void Vst3Script::note_off(std::uint32_t time, std::int16_t pitch) {
  at(time, [=](Vst3Events& e, std::uint32_t offset) {
    e.notes.add_note_off(static_cast<vst3::int32>(offset), pitch);
  });
}

void Vst3Script::param(std::uint32_t time, const char* id, double normalized) {
  const vst3::ParamID param = id_of(id);
  at(time, [=](Vst3Events& e, std::uint32_t offset) {
    EXPECT_TRUE(e.params.add(param, static_cast<vst3::int32>(offset), normalized))
        << "room for the point";
  });
}

Rendered render(Vst3PluginUnderTest& plugin, const Signal& input, const Vst3Script& script,
                const std::vector<std::uint32_t>& sizes, bool in_place) {
  const auto events = std::make_unique<Vst3Events>();
  return render_blocks(input, sizes, in_place,
                       [&](AudioBlock& block, std::uint32_t start, std::uint32_t frames) {
                         // The same set serves every block, so without this the previous block's
                         // events would play again.
                         events->clear();
                         script.fill(*events, start, frames);
                         return plugin.process(block, frames, events.get()).errors;
                       });
}

std::string utf8(const vst3::char16* text) {
  std::string out;
  for (std::size_t i = 0; text[i] != 0; ++i) {
    char32_t c = text[i];
    // Looking one unit ahead stays inside the text, since at worst it reads the terminating NUL.
    // D83D DE00 becomes 1F600, and the increment skips the second half.
    if (c >= 0xD800 && c < 0xDC00 && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u16string utf16(const std::string& text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = [&](std::size_t k) { return static_cast<char32_t>(text[i + k] & 0x3F); };
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A sequence cut off by the end of the text is dropped, which keeps byte() from reading past
    // it.
    if (i + length > text.size()) break;
    char32_t c = length == 1   ? lead
                 : length == 2 ? ((lead & 0x1F) << 6) | byte(1)
                 : length == 3 ? ((lead & 0x0F) << 12) | (byte(1) << 6) | byte(2)
                               : ((lead & 0x07) << 18) | (byte(1) << 12) | (byte(2) << 6) | byte(3);
    // 1F600 leaves F600: the upper bits give D83D, appended here, and the lower ten give DE00,
    // appended below.
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      c = 0xDC00 + (c & 0x3FF);
    }
    out += static_cast<char16_t>(c);
    i += length;
  }
  return out;
}

std::string text_of(const Vst3PluginUnderTest& plugin, vst3::ParamID id, double normalized) {
  // Zeroed first, so a short text still ends where utf8 looks for the NUL.
  vst3::String128 text{};
  if (plugin.controller()->getParamStringByValue(id, normalized, text) != vst3::kResultOk)
    return "<failed>";
  return utf8(text);
}

}  // namespace tessork_test
