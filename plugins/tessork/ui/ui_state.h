// The editor's working state of one plug-in instance: created with the editor object, kept while
// the instance lives (through closing and reopening the window), never persisted. The bridge
// copies telemetry into it and owns the gesture flags; the page reads it and writes the hint, the
// pointer state, the view and the edge drag. [GUI thread]
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessork {

inline constexpr std::string_view kDefaultHint =
    "Band edges are harmonic numbers: band 2 holds harmonics 2–4 on every note, wherever they are "
    "in Hz.";
static_assert(kDefaultHint.size() == 101, "the default hint is 101 bytes of UTF-8");

enum class View : std::uint8_t { Main, Advanced };

struct EdgeDrag {
  bool dragging = false;
  int edge = 0;  // 0, 1 or 2: low, mid, high
};

// The help texts the controls offer during one frame. The page picks one before it draws the hint
// line, so which control is drawn first does not matter: a hovered control (or one being dragged)
// wins over the control that holds keyboard focus.
struct HintOffers {
  std::optional<std::string> hovered;
  std::optional<std::string> focused;

  void offer(std::string_view text, bool is_hovered, bool is_focused) {
    if (is_hovered) {
      hovered = text;
    } else if (is_focused) {
      focused = text;
    }
  }
  std::string_view pick() const {
    if (hovered) return *hovered;
    return focused ? std::string_view(*focused) : kDefaultHint;
  }
};

// The host gestures that editor frames left open, owned by the bridge: a drag keeps its
// parameter's gesture open until the button is released.
struct OpenGestures {
  std::array<bool, 12> floats{};  // one per float parameter
  std::array<bool, 3> edges{};    // low, mid, high
};

struct UiState {
  std::string hint{kDefaultHint};                   // the hint line's text for the current frame
  HintOffers hint_offers;                           // this frame's candidates for `hint`
  float band_pitch = 0.0f;                          // Hz; 0 until the first pitch
  std::array<float, 3> edges = {0.0f, 0.0f, 0.0f};  // Hz, carried from telemetry, not shown
  std::array<float, 4> levels = {-120.0f, -120.0f, -120.0f, -120.0f};  // dB, peak-held
  std::array<float, 4> gains = {0.0f, 0.0f, 0.0f, 0.0f};               // dB
  std::uint32_t latency = 0;                                           // samples
  float sample_rate = 48000.0f;
  bool note_present = false;
  std::uint8_t note = 0;  // MIDI note number
  // Whether any pointer button is held this frame: keeps a drag's parameter gesture open.
  bool pointer_down = false;
  View view = View::Main;
  EdgeDrag edge_drag;
  OpenGestures gesture_flags;
};

}  // namespace tessork
