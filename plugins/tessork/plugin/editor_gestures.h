// How one editor frame's edits reach the host: the page edits a copy of the Settings it was given,
// and every field that differs afterwards becomes a parameter gesture.
//
// The twelve float parameters and the three band edges keep their gestures open while a pointer
// button is held, so a knob or edge drag is one begin, a set per changed frame and one end, in the
// first frame after the release, and the host's undo holds one entry per drag. A change made with
// no button held (typed, reset by double-click, a preset's click) is a whole gesture in its frame,
// as is every other field's change. Values reach the host normalised over their parameter's
// range. [gui]
#pragma once

#include <array>

#include "framework/editor/editor_delegate.h"
#include "tessork/core/settings.h"
#include "tessork/plugin/plugin_params.h"
#include "tessork/ui/ui_state.h"

namespace tessork {

inline constexpr std::size_t kFloatParamCount = 12;
static_assert(std::tuple_size_v<decltype(OpenGestures::floats)> == kFloatParamCount);

// The float parameters in the order their changes reach the host: Depth, Time, Upward, Downward,
// Drive, Band 1 to 4 gain, Smooth, Gate, Output.
std::array<const fw::FloatParam*, kFloatParamCount> float_params(const PluginParams& params);

// Writes the differences between `before` and `after`, opening and closing the float and edge
// gestures by `open` (its float flags in the order above).
void write_gestures(const PluginParams& params, const Settings& before, const Settings& after,
                    bool pointer_down, OpenGestures& open, fw::GestureSink& sink);

// Ends every gesture still open.
void end_open_gestures(const PluginParams& params, OpenGestures& open, fw::GestureSink& sink);

}  // namespace tessork
